#pragma once

#include <memory>

namespace folionix::jobs {

// The interface toolkit's context as the workers see it: something that runs a frame soon for the
// viewport being drawn. Workers call it after delivering a result so the frame that picks the
// result up happens even when the user does not touch anything. Must be callable from any thread.
class RepaintTarget {
public:
    virtual ~RepaintTarget() = default;
    virtual void request_repaint() = 0;
};

using RepaintHandle = std::shared_ptr<RepaintTarget>;

// Asks for a repaint when a target is present; absent during start-up.
inline void request_repaint(const RepaintHandle& target) {
    if (target) {
        target->request_repaint();
    }
}

}  // namespace folionix::jobs
