#include "organize/object_lookups.hpp"

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "organize/info_entries.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"
#include "organize/xmp_property.hpp"

namespace folionix::organize {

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
        if (!trimmed.empty())
            return std::string(trimmed);
    }
    if (!packet)
        return std::nullopt;
    return xmp::simple_property(*packet, xmp_name);
}

std::optional<std::string> dict_name_resolved(const cos::Document& document,
                                              const cos::Dictionary& dictionary,
                                              std::string_view key) {
    const cos::Object* value = dictionary.get(key);
    if (!value)
        return std::nullopt;
    // One step only: a reference leading to another reference names nothing.
    const auto id = value->as_reference();
    const cos::SharedObject resolved = id ? document.get_object(id->number) : cos::share(*value);
    const auto name = resolved->as_name();
    return name ? std::optional(std::string(*name)) : std::nullopt;
}

}  // namespace folionix::organize
