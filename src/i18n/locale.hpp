#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "i18n/language.hpp"

namespace folionix::i18n {

// The built-in language whose tag equals the text, ASCII letters compared without case.
const Language* find_language(std::string_view text);

// The language tags a locale text such as "pt_PT.UTF-8@euro" may mean, most specific first: the
// part before "@" or "." with "_" as "-", lower-cased, and its "-"-separated prefixes longest
// first. Chinese gains the script its region implies ("zh-hant" for TW, HK and MO, else
// "zh-hans") and any Portuguese gains "pt-br", each just before the bare language, since those
// are the catalogues we ship.
std::vector<std::string> locale_candidates(std::string_view locale);

// The built-in language for a locale text: English for the C and POSIX locales, else the first
// candidate that is a built-in tag; none when nothing matches.
const Language* match_locale(std::string_view locale);

// True for the C and POSIX locales ("C", "C.UTF-8", "POSIX"), which name no language.
bool is_c_locale(std::string_view locale);

}  // namespace folionix::i18n
