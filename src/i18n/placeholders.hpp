#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folionix::i18n {

// One named value for a `{name}` placeholder.
using Placeholder = std::pair<std::string_view, std::string_view>;

// The message with each `{name}` replaced by the value of the first pair of that name. Unknown
// names and an unclosed "{" stay as written; values are not scanned again, and there is no escape
// for a literal brace.
std::string fill_placeholders(std::string_view message, std::span<const Placeholder> pairs);
std::string fill_placeholders(std::string_view message, std::initializer_list<Placeholder> pairs);

// The placeholder names of a text in byte order, duplicates kept, so two texts compare equal only
// when they use the same names equally often.
std::vector<std::string> placeholders(std::string_view text);

// True when some plural form has other placeholders than the English source; false for no forms.
bool placeholders_differ(std::string_view source, std::span<const std::string_view> forms);

}  // namespace folionix::i18n
