#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace folionix::testing {

// A private X server for one test. Xvfb picks a free display itself and writes its number to a
// pipe (-displayfd), so tests starting servers side by side never share one. It never resets:
// a plain server resets when its last client leaves, and drops a client that connected in the
// meantime, which a test starting one program after another would take for that program's own
// failure.
class XvfbDisplay {
public:
    XvfbDisplay() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::fcntl(fds[1], F_SETFD, 0);  // the one descriptor the server keeps
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                    "1600x1000x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return;
        }
        // The number comes once the server listens. The limit only stops a hung start; it is
        // generous because a busy machine can take seconds.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        for (;;) {
            const int ready = ::poll(&p, 1, 60000);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || ::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", or nothing when Xvfb is missing or did not start.
    const std::optional<std::string>& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

}  // namespace folionix::testing
