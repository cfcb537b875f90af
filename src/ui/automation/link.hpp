#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/automation/input_events.hpp"
#include "ui/automation/input_synthesis.hpp"
#include "ui/automation/screenshot.hpp"
#include "ui/widgets/widget_registry.hpp"

// The automation link between a driver's transport and the window: requests wait in a channel,
// replies that need later frames wait in the pending list, and the state shared with the toolkit
// side (injected input and the delivered-frame counter; the widget snapshot) sits behind locks.
namespace folionix::ui::control {

// Objects are ordered maps, so every reply writes its keys in ascending byte order.
using Json = nlohmann::json;

// A JSON value on success, else the error text.
using Reply = std::expected<Json, std::string>;

// Carries the one reply back to whoever sent the request; callable from the interface thread,
// must not block, and ignores a driver that went away.
using ReplySink = std::function<void(Reply)>;

struct Request {
    std::string method;
    Json params;
    ReplySink reply;
};

// A screenshot region in points: x0, y0, x1, y1.
struct Region {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Region&) const = default;
};

// What the dispatcher decided for one request.
struct ReplyNow {
    Reply reply;
};
struct AfterInput {
    std::uint32_t frames = 0;
    Json value;
};
struct TakeScreenshot {
    std::optional<Region> region;
};
using Outcome = std::variant<ReplyNow, AfterInput, TakeScreenshot>;

inline Outcome error_outcome(std::string text) {
    return ReplyNow{std::unexpected(std::move(text))};
}
inline Outcome value_outcome(Json value) {
    return ReplyNow{std::move(value)};
}

// The automation input queue: batches of synthetic input waiting for their frames and the count
// of frames played, behind one mutex, shared between the dispatcher and the toolkit side of the
// frame; with it the widget snapshot the dispatcher reads, behind a lock of its own so that the
// queue's lock is held only for the queue.
struct InputQueue {
    std::mutex snapshot_mutex;
    WidgetTree snapshot;

    std::mutex mutex;
    std::deque<InputBatch> input;
    // Frames for which the toolkit side prepared input: counted every frame, with or without a
    // batch; a batch that needs several toolkit frames counts once, in its last frame.
    std::uint64_t delivered = 0;

    // Appends the batches in one step, so one request's batches stay together; returns the number
    // of frames to wait for: the batches plus one, so the reply follows the frame that saw the
    // last one.
    std::uint32_t push_frames(std::vector<InputBatch> batches);
    std::uint64_t frame_count();
};

// A picture of the window as read back before the buffer swap, in physical pixels, for the
// screenshot request with this number.
struct Screenshot {
    std::uint64_t number = 0;
    RgbaImage image;
};

struct PendingInput {
    Json value;
    std::uint64_t target = 0;
};
struct PendingScreenshot {
    std::uint64_t number = 0;
    std::optional<Region> region;
};
struct PendingReply {
    ReplySink reply;
    double started = 0;  // seconds since the process clock origin
    std::variant<PendingInput, PendingScreenshot> kind;
};

// Requests from the transport threads, taken up by the interface thread once per frame.
class RequestQueue {
  public:
    void push(Request request);
    std::deque<Request> take_all();

  private:
    std::mutex mutex_;
    std::deque<Request> queue_;
};

struct Link {
    std::shared_ptr<RequestQueue> requests = std::make_shared<RequestQueue>();
    std::vector<PendingReply> pending;
    std::shared_ptr<InputQueue> shared = std::make_shared<InputQueue>();
    std::uint64_t next_screenshot = 1;
    // Screenshot numbers the frame must read back before its swap, and the pictures it took, which
    // the next automation step answers.
    std::vector<std::uint64_t> screenshots_wanted;
    std::vector<Screenshot> screenshots_taken;
    InputSynthesis synthesis;
};

}  // namespace folionix::ui::control
