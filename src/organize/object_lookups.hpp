#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"

namespace folionix::organize {

// Whether an optional destination names one of `names` (a string or name, exact bytes) or leads
// to one of the pages.
bool destination_matches(const cos::Document& document, const std::vector<std::string>& names,
                         const cos::ObjectIdSet& pages, const cos::Object* destination);

// The Info entry trimmed when it says something, else the packet's simple property.
std::optional<std::string> info_or_xmp_value(const cos::Document& document,
                                            std::optional<std::string_view> packet,
                                            std::string_view info_key, std::string_view xmp_name);

// The name under a key, through one reference at most.
std::optional<std::string> dict_name_resolved(const cos::Document& document,
                                              const cos::Dictionary& dictionary,
                                              std::string_view key);

// The rectangle under a key (lower-left x, y, upper-right x, y), through one reference for the
// array and each element; nothing unless exactly four numbers are found.
std::optional<std::array<double, 4>> dict_rect(const cos::Document& document,
                                               const cos::Dictionary& dictionary,
                                               std::string_view key);

}  // namespace folionix::organize
