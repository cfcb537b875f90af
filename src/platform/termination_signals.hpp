#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP are how the system asks a program to end: a desktop session or a
// service manager ending, Ctrl+C in a terminal, the terminal closing. Their default action ends
// the process on the spot, leaving a save's temporary file beside its document and its workers
// cut off mid-write. Heard here instead, each one becomes a request the window answers as it
// answers its own close: the running save ends first, unsaved changes are asked about, and the
// end waits for the workers as any quit does.
namespace folionix::platform {

// From now on the three signals are heard rather than ending the process; after each one `wake`
// runs on a thread of its own (never in the signal handler), so a window waiting for events looks
// at the request at once. A second call replaces `wake`. Programs that never call this keep the
// default actions.
void listen_for_termination(std::function<void()> wake);

// No `wake` runs after this returns (the window system it reaches is about to end). Signals are
// still heard and kept as requests nobody takes: the program is ending anyway.
void stop_waking_on_termination();

// Whether a signal came since the last take; `peek` leaves the request for the window's frame.
bool take_termination_request();
bool termination_requested();

}  // namespace folionix::platform
