#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace folionix::ui::icons {

// One built-in icon as drawn by the icon set's authors: a line drawing in "currentColor".
struct IconSource {
    std::string_view name;
    std::string_view svg;
};

// The icons built into the executable, in table order.
extern const std::span<const IconSource> ICON_TABLE;

using SharedText = std::shared_ptr<const std::string>;

// An icon ready to draw: its prepared picture and the image address the toolkit caches it by.
struct IconPicture {
    SharedText svg;  // empty text when not even the fallback exists
    std::string address;
};

// Drawn white (the painter tints the rasterised icon) with slightly finer lines.
std::string prepare_icon(std::string_view svg);

struct IconSet {
    std::unordered_map<std::string, SharedText> icons;
    std::string address_prefix = "bytes://icons/";
    std::string fallback = "square";

    // The named icon; an unknown name gives the fallback, and without that an empty picture.
    IconPicture get(std::string_view name) const;
};

IconSet build_icon_set(std::span<const IconSource> table);

// The set of ICON_TABLE, built by the first caller and shared afterwards.
const IconSet& icon_set();

}  // namespace folionix::ui::icons
