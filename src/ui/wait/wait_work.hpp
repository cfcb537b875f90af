#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace folionix::ui {

// What the window shows while a command waits for long work of its own: the card over the
// last picture and the automation state's record of it.
struct WaitCard {
    std::string job;             // the automation state's name of the work: "script", "save"
    std::string title;           // the card's line
    std::string stop_label;      // its button
    std::string stopping_label;  // the button once pressed, greyed
    std::string stop_command;    // the automation command that presses it
    // Work that cannot stop once started (a commit) has a card without a button: no stop label
    // and no stop command.
};

// Shared between the work and the waiting window: the work reports how far it is and looks at
// the stop request where it can stop.
struct WaitProgress {
    std::atomic<float> fraction{0};  // 0 to 1
    std::atomic<bool> stop{false};
};

// Runs work on a thread of its own while the calling (window) thread keeps drawing the card and
// answering, and returns when the work has ended. The window thread touches nothing of the
// documents meanwhile, so the work may read and change them.
using WaitingRunner = std::function<void(const WaitCard&, std::function<void(WaitProgress&)>)>;

// The card of writing a file of this name, with its Cancel.
WaitCard saving_card(std::string_view file_name);

}  // namespace folionix::ui
