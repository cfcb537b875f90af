// Every test program runs with a home of the build's own and one locale, whoever runs it. The
// settings, recent files and recovery the program keeps, fontconfig's configuration and cache and
// the other XDG folders would otherwise be the user's, and the interface language and measurement
// unit would follow the user's locale: a test could pass for one user and fail for another.
// Linked into each test program as an object of its own (a static library would leave it out,
// nothing referring to it), it sets the environment before any test reads it.
#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace {

struct PrivateEnvironment {
    PrivateEnvironment() {
        const std::filesystem::path home = FOLIONIX_TEST_HOME;
        const struct {
            const char* name;
            const char* folder;
        } folders[] = {{"XDG_CONFIG_HOME", "config"},
                       {"XDG_DATA_HOME", "data"},
                       {"XDG_STATE_HOME", "state"},
                       {"XDG_CACHE_HOME", "cache"}};
        std::error_code ignored;
        std::filesystem::create_directories(home, ignored);
        ::setenv("HOME", home.c_str(), 1);
        for (const auto& [name, folder] : folders)
            ::setenv(name, (home / folder).c_str(), 1);
        ::setenv("LANG", "C.UTF-8", 1);
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_MEASUREMENT", "LC_CTYPE",
                                 "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_PAPER"})
            ::unsetenv(name);
    }
};

const PrivateEnvironment private_environment;

}  // namespace
