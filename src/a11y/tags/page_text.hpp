#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "cos/document.hpp"

namespace folionix::a11y::tags {

// The text shown under each MCID of one page.
using McidTexts = std::unordered_map<std::int64_t, std::string>;

// A text stops growing once it has passed this many bytes.
inline constexpr std::size_t kMaxMcidText = 1023;
inline constexpr std::size_t kMaxSavedStates = 256;

// Reads the page's own content (forms are not entered) like a text extractor: every shown code's
// Unicode text goes to the current MCID, with a space between pieces that lie visibly apart.
McidTexts scan_page_content(const cos::Document& document, const cos::Dictionary& page);

}  // namespace folionix::a11y::tags
