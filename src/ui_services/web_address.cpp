#include "ui_services/web_address.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "jobs/worker.hpp"

extern char** environ;

namespace folionix::ui {

namespace {

bool starts_with_scheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = address[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) return false;
    }
    return true;
}

// Web and e-mail addresses only, with no spaces or control characters an opener could misread;
// the desktop's handler picks the browser or the mail program by the scheme.
bool plain_openable_address(std::string_view address) {
    if (!starts_with_scheme(address, "https://") && !starts_with_scheme(address, "http://") &&
        !starts_with_scheme(address, "mailto:")) {
        return false;
    }
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F)
            return false;
    }
    return true;
}

// A mail address's subject or body may hold spaces; the mail program reads them written %20.
std::string with_spaces_escaped(std::string_view address) {
    std::string out;
    for (const char c : address) {
        if (c == ' ') out += "%20";
        else out += c;
    }
    return out;
}

}  // namespace

platform::Result<void> open_web_address(std::string_view address) {
    std::string argument = starts_with_scheme(address, "mailto:") ? with_spaces_escaped(address)
                                                                   : std::string(address);
    if (!plain_openable_address(argument)) {
        return std::unexpected(platform::Error::from_errno(EINVAL));
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (const int rc = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
        rc != 0) {
        return std::unexpected(platform::Error::from_errno(rc));
    }
    // The browser may keep xdg-open waiting; nobody waits on the interface thread.
    auto reaped = jobs::start_waiter([child] { ::waitpid(child, nullptr, 0); });
    if (!reaped) {
        ::waitpid(child, nullptr, WNOHANG);
    }
    return {};
}

}  // namespace folionix::ui
