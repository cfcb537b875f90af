/*
 * Small read-only lookups that turn loosely written PDF values into plain results. Each resolves
 * references before it judges a type, and a missing or unsuitable value gives false or nothing,
 * not an error.
 */
#include "organize/object_lookups.hpp"

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "organize/info_entries.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"
#include "organize/xmp_property.hpp"

namespace folionix::organize {

// True when a destination is one of the given names or leads to one of the given pages. Strings
// and names are both compared byte for byte with `names`, and such a destination is not tested
// against `pages`.
bool destination_matches(const cos::Document& document, const std::vector<std::string>& names,
                         const cos::ObjectIdSet& pages, const cos::Object* destination) {
    if (!destination)
        return false;
    const cos::SharedObject value = document.resolve(*destination);
    std::optional<std::string_view> name;
    if (const cos::String* text = value->as_string()) {
        name = text->bytes;
    } else {
        name = value->as_name();
    }
    if (name)
        return std::find(names.begin(), names.end(), *name) != names.end();
    return destination_targets_pages(document, *value, pages);
}

std::optional<std::string> info_or_xmp_value(const cos::Document& document,
                                            std::optional<std::string_view> packet,
                                            std::string_view info_key, std::string_view xmp_name) {
    if (auto info = info_string(document, info_key)) {
        const std::string_view trimmed = base::trim_white_space(*info);
        // An entry of white space alone counts as missing, so the XMP packet gets its turn.
        // Otherwise the information dictionary wins, and its value is returned trimmed.
        if (!trimmed.empty())
            return std::string(trimmed);
    }
    if (!packet)
        return std::nullopt;
    return xmp_property(*packet, xmp_name);
}

std::optional<std::string> dict_name_resolved(const cos::Document& document,
                                              const cos::Dictionary& dictionary,
                                              std::string_view key) {
    const cos::Object* value = dictionary.get(key);
    if (!value)
        return std::nullopt;
    // One step only: a reference leading to another reference names nothing.
    const auto id = value->as_reference();
    // A direct value is wrapped as a shared object, so both cases can be read in the same way.
    const cos::SharedObject resolved = id ? document.get_object(id->number) : cos::share(*value);
    const auto name = resolved->as_name();
    return name ? std::optional(std::string(*name)) : std::nullopt;
}

std::optional<std::array<double, 4>> dict_rect(const cos::Document& document,
                                               const cos::Dictionary& dictionary,
                                               std::string_view key) {
    const cos::Object* value = dictionary.get(key);
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array)
        return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        // Elements that are not numbers are skipped, and exactly four numbers must remain. An
        // array of five elements with one name among them is therefore accepted.
        if (auto number = document.resolve(element)->as_number())
            numbers.push_back(*number);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    // A second corner that is not a number takes the first corner's value for both ends.
    const auto low = [](double a, double b) { return std::isnan(b) ? a : std::min(a, b); };
    const auto high = [](double a, double b) { return std::isnan(b) ? a : std::max(a, b); };
    // The corners may come in either order: [100 700 50 600] gives 50, 600, 100, 700, with the
    // lower values first.
    return std::array<double, 4>{low(numbers[0], numbers[2]), low(numbers[1], numbers[3]),
                                 high(numbers[0], numbers[2]), high(numbers[1], numbers[3])};
}

}  // namespace folionix::organize
