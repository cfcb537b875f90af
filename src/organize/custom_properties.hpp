#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"

namespace folionix::organize {

// The most custom properties one listing yields, however many the information dictionary holds.
inline constexpr std::size_t MAX_CUSTOM_PROPERTIES = 256;

// A custom property: the key read as UTF-8 (broken sequences as U+FFFD) and its trimmed text.
using CustomProperty = std::pair<std::string, std::string>;

// The custom properties among an information dictionary's entries, in their stored order: the
// standard keys are passed over, and so is an entry whose value (read through a reference) is
// no string or is blank once decoded and trimmed. The limit counts pairs yielded, not entries
// looked at. The dictionary and the document must outlive the iterator.
class CustomProperties {
public:
    CustomProperties(const cos::Document& document, const cos::Dictionary& info);
    // The next pair; none once MAX_CUSTOM_PROPERTIES were yielded or the entries ran out.
    std::optional<CustomProperty> next();

private:
    std::vector<cos::DictEntry>::const_iterator at_;
    std::vector<cos::DictEntry>::const_iterator end_;
    const cos::Document* document_;
    std::size_t remaining_ = MAX_CUSTOM_PROPERTIES;
};

// Every pair CustomProperties yields over the trailer's Info (a reference read, a stream's
// dictionary used); empty without an information dictionary. Never fails.
std::vector<CustomProperty> custom_properties(const cos::Document& document);

}  // namespace folionix::organize
