#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace folionix::ui::measure_ui {

// Writes the measurement panel's CSV text to the picked file and returns the status-line text:
// "Saved measurements." in the current language, or the write error's own text.
std::string save_measurements_csv(std::string_view csv, const std::filesystem::path& path);

}  // namespace folionix::ui::measure_ui
