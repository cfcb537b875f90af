#pragma once

#include <memory>

#include "ui/automation/link.hpp"
#include "ui/automation/socket.hpp"

namespace folionix::ui::control {

// The automation channel of the window: the link the frame serves and the socket that feeds it
// (absent when the socket could not be opened; the link then stays idle).
struct State {
    Link link;
    std::unique_ptr<SocketServer> server;
    // The window's state as last answered: while the window waits for a script or a save it
    // answers with this and what runs, since the document must not be read from two threads.
    Json last_state;
};

}  // namespace folionix::ui::control
