#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "ui/automation_input_events.hpp"

struct ImGuiIO;

// Feeding queued automation input to the toolkit. The toolkit reads input as state (is the button
// down now?), not as events, so a press and a release in one frame would go unseen: each batch is
// planned into toolkit frames in which every button and key changes at most once.
namespace folionix::ui::control {

struct Shared;

// The toolkit frames of one batch, in order.
std::vector<InputBatch> plan_frames(const InputBatch& batch);

using WidgetActions = std::vector<std::pair<WidgetAction, std::uint64_t>>;

class InputSynthesis {
  public:
    // Runs after the platform back end has read the real input and before the toolkit's frame
    // starts. Takes the next frame of queued input, writes it over the real input and counts the
    // frame as delivered once its batch is complete (or when nothing waits). Returns the widget
    // actions this frame carries.
    WidgetActions apply(Shared& shared, ImGuiIO& io);

    // The same over plain state, for tests: the frame of input applied this time.
    std::optional<InputBatch> next_frame(Shared& shared);

  private:
    // Applies one frame of events; returns the modifiers held during it.
    Modifiers write(const InputBatch& frame, ImGuiIO& io, WidgetActions& actions);

    std::deque<InputBatch> frames_;  // the rest of the batch being delivered
    std::optional<std::pair<float, float>> pointer_;
    std::optional<std::pair<float, float>> last_real_pointer_;
    std::array<bool, 3> buttons_{};
    Modifiers held_;
};

}  // namespace folionix::ui::control
