#pragma once

#include <cstdint>
#include <string>

// The option rows of Find text and redact, each drawn where the dialog's layout puts it and
// editing the dialog's form in place.
namespace folionix::ui::redact_ui {

// "Text to find": a one-line field 380 points wide and at least 30 high. `submitted` is written
// every frame: true in the frame the field lets go of the keyboard on Enter.
void find_text_row(std::string& text, bool& submitted, bool disabled);

// The word list, one word or phrase a line, growing to 120 points before it scrolls, and below
// it "Import list…" with the count of entries.
void word_list_row(std::string& word_list, bool& import_requested, bool disabled);

// "Whole words only" and "Case-sensitive".
void match_options_row(bool& whole_words, bool& case_sensitive);

// The pattern drop-down, 240 points wide.
void pattern_row(std::uint8_t& pattern);

}  // namespace folionix::ui::redact_ui
