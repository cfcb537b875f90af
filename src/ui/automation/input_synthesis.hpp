#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "ui/automation/input_events.hpp"

struct ImGuiIO;

// Feeding queued automation input to the toolkit. The toolkit reads input as state (is the button
// down now?), not as events, so a press and a release in one frame would go unseen: each batch is
// planned into toolkit frames in which every button and key changes at most once.
namespace folionix::ui::control {

struct InputQueue;

// The toolkit frames of one batch, in order.
std::vector<InputBatch> plan_frames(const InputBatch& batch);

using WidgetActions = std::vector<std::pair<WidgetAction, std::uint64_t>>;

class InputSynthesis {
  public:
    // Before the frame: takes the next toolkit frame of queued input (nothing when none waits)
    // and counts the frame as delivered once its batch is complete, or when nothing waits.
    const std::optional<InputBatch>& prepare(InputQueue& shared);

    // After the platform back end has read the real input and before the toolkit's frame starts:
    // writes the prepared frame over the real input; a synthetic pointer and held buttons stay in
    // force until the real pointer moves. Returns the widget actions the frame carries.
    WidgetActions apply(ImGuiIO& io);

  private:
    // Applies one frame of events; returns the modifiers held during it.
    Modifiers write(const InputBatch& frame, ImGuiIO& io, WidgetActions& actions);

    std::optional<InputBatch> current_;
    std::deque<InputBatch> frames_;  // the rest of the batch being delivered
    std::optional<std::pair<float, float>> pointer_;
    std::optional<std::pair<float, float>> last_real_pointer_;
    std::array<bool, 3> buttons_{};
    Modifiers held_;
};

}  // namespace folionix::ui::control
