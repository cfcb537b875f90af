#include <gtest/gtest.h>

#include <string_view>

#include "base/version.hpp"

namespace folionix {
namespace {

// The build's project version is read from the header; a header changed since the build was
// configured must configure it again rather than leave the old number behind.
TEST(BuildVersion, TheBuildsVersionIsTheOneTheProgramReports) {
    EXPECT_EQ(std::string_view(FOLIONIX_BUILD_VERSION), base::program_version);
}

}  // namespace
}  // namespace folionix
