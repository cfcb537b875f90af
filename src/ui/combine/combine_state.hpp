#pragma once

namespace folionix::ui::combine {

// Whether the Combine Files window is open, and shown as the whole window's workspace.
struct State {
    bool open = false;
    bool workspace = false;
};

}  // namespace folionix::ui::combine
