#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_files.hpp"

namespace folionix::testing_support {

// A test with a fresh folder of its own, removed afterwards.
class TempFolderTest : public ::testing::Test {
  protected:
    std::filesystem::path put(const std::string& name, const std::string& text) const {
        return folder_.put(name, text);
    }

    folionix::testing::TempFolder folder_{"folionix-ui-services"};
    const std::filesystem::path& dir_ = folder_.path();
};

}  // namespace folionix::testing_support
