#pragma once

#include <string>
#include <string_view>

namespace folionix::platform {

// Names the calling thread. The system keeps at most 15 bytes (what debuggers and ps show); the
// full name is kept for log lines.
void set_current_thread_name(std::string_view name);

// The calling thread's full name as set above; for a thread never named, "main" on the main
// thread and "?" elsewhere.
std::string current_thread_name();

}  // namespace folionix::platform
