#include "ui_services/web_address.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.hpp"

namespace folionix::ui {
namespace {

// A stand-in for the desktop's handler on PATH that records every address it is asked to open.
class WebAddressOpening : public testing_support::TempFolderTest {
  protected:
    void SetUp() override {
        const auto stub = put("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.asked\"\n");
        ::chmod(stub.c_str(), 0755);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        ::setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", old_path_.c_str(), 1); }

    // The handler runs in its own process: wait until it has written `lines` addresses.
    std::string asked(std::size_t lines) const {
        std::string text;
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(dir_ / "xdg-open.asked");
            std::stringstream all;
            all << in.rdbuf();
            text = all.str();
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::string old_path_;
};

TEST_F(WebAddressOpening, WebAndEmailAddressesGoToTheHandlerAndOthersAreRefused) {
    const struct {
        std::string_view address;
        bool opened;
    } cases[] = {
        {"http://example.org/report", true},
        {"mailto:someone@example.org?subject=Report", true},
        {"HTTPS://example.org/", true},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"https://example.org/a b", false},
        {"file:///etc/passwd", false},
        {"http://", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(open_web_address(c.address).has_value(), c.opened) << c.address;
        if (c.opened) expected.emplace_back(c.address);
    }
    // The handlers run side by side, so their records may come in any order.
    std::vector<std::string> seen;
    std::istringstream lines(asked(expected.size()));
    for (std::string line; std::getline(lines, line);) seen.push_back(line);
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace folionix::ui
