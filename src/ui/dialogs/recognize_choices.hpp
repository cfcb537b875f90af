#pragma once

#include <cstdint>
#include <string>

// The entries of the Recognize Text dialog's three lists, drawn into the list the user opened.
namespace folionix::ui::ocr_ui {

// "English", selected while `code` is "en"; choosing it stores "en".
void language_choices(std::string& code);
// The only output there is, as a button that stores nothing, with a hover text saying what it
// makes of the pages.
void output_choices();
// 600, 300, 150 and 72 dpi, the one equal to `dpi` selected; choosing another stores it.
void downsample_choices(std::uint32_t& dpi);

// "300 dpi": a unit, the same in every language.
std::string resolution_label(std::uint32_t dpi);

}  // namespace folionix::ui::ocr_ui
