#pragma once

#include <memory>
#include <optional>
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

// The icons built into the executable, in table order (data/icons/icons.tsv; the table is
// generated at build time from those drawings).
extern const std::span<const IconSource> ICON_TABLE;

// The first entry whose name is byte-for-byte equal, searched from the start of the table.
std::optional<IconSource> find_icon(std::string_view name);
std::optional<IconSource> find_icon(std::span<const IconSource> table, std::string_view name);

// The drawing as the rasteriser must read it: MuPDF's SVG reader does not inherit
// stroke-linecap and stroke-linejoin from the root, so the root's values are copied onto every
// shape that does not name its own. Only the rasteriser's input changes, never the table.
std::string with_shape_strokes(std::string_view svg);

using SharedText = std::shared_ptr<const std::string>;

// An icon ready to draw: its prepared picture and the image address the toolkit caches it by.
struct IconPicture {
    SharedText svg;  // empty text when not even the fallback exists
    std::string address;
};

// The icon with every "currentColor" replaced by the colour and, when a width is given, every
// stroke-width="2" by that width; other widths and attributes stay as drawn.
std::string recolor_icon(std::string_view svg, std::string_view colour,
                         std::optional<std::string_view> stroke_width);

struct IconSet {
    std::unordered_map<std::string, SharedText> icons;
    std::string address_prefix = "bytes://icons/";
    std::string fallback = "square";

    // The named icon; an unknown name gives the fallback's picture, and without that an empty
    // one. The address is always the asked name's, so each address names one picture for good.
    IconPicture get(std::string_view name) const;
};

// Every icon of the table recoloured; a later entry of the same name replaces an earlier one.
IconSet recolor_svg(std::span<const IconSource> table, std::string_view colour,
                    std::optional<std::string_view> stroke_width, std::string_view address_prefix,
                    std::string_view fallback);

// The interface's set: white, lines 1.75 wide, addresses "bytes://icons/<name>", "square"
// for unknown names.
IconSet build_icon_set(std::span<const IconSource> table);

// The set of ICON_TABLE, built by the first caller and shared afterwards.
const IconSet& icon_set();

}  // namespace folionix::ui::icons
