/*
 * Turns a table of SVG sources into recoloured icons by plain text search and replacement, without
 * parsing XML. Each source is rewritten once and stored as shared text under its name; a lookup
 * hands out that text with an address built from the set's prefix and the requested name. The
 * process-wide set is built on first use and is constant afterwards. Copying the root's line caps
 * and joins onto the shapes is a transformation of its own, apart from the recolouring.
 */
#include "ui_services/icon_set.hpp"

#include <fmt/format.h>

#include <cctype>
#include <utility>
#include <vector>

namespace folionix::ui::icons {

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched text
// isn't replaced again. `from` must not be empty, since an empty text is found at every position.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The value of `attribute="..."` inside one tag, or nothing.
std::optional<std::string_view> icon_tag_attribute(std::string_view tag, std::string_view attribute) {
    // The leading space keeps a short name from matching the end of a longer one: "width" is not
    // found in "stroke-width".
    const std::string key = fmt::format(" {}=\"", attribute);
    std::size_t at = tag.find(key);
    // Attributes may also follow a line break or tab instead of a space.
    for (const char separator : {'\n', '\t', '\r'}) {
        if (at != std::string_view::npos) break;
        at = tag.find(std::string(1, separator) + key.substr(1));
    }
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t begin = at + key.size();
    const std::size_t end = tag.find('"', begin);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(begin, end - begin);
}

bool is_icon_shape_tag(std::string_view name) {
    constexpr std::string_view shapes[] = {"path", "circle", "rect", "line",
                                           "polygon", "polyline", "ellipse"};
    for (const auto shape : shapes) {
        if (name == shape) return true;
    }
    return false;
}

}  // namespace

std::optional<IconSource> find_icon(std::span<const IconSource> table, std::string_view name) {
    for (const IconSource& icon : table) {
        if (icon.name == name) return icon;
    }
    return std::nullopt;
}

std::optional<IconSource> find_icon(std::string_view name) { return find_icon(ICON_TABLE, name); }

std::string with_shape_strokes(std::string_view svg) {
    const std::size_t root_at = svg.find("<svg");
    if (root_at == std::string_view::npos) return std::string(svg);
    const std::size_t root_end = svg.find('>', root_at);
    if (root_end == std::string_view::npos) return std::string(svg);
    const std::string_view root = svg.substr(root_at, root_end - root_at);
    std::vector<std::pair<std::string_view, std::string_view>> inherited;
    for (const std::string_view attribute : {"stroke-linecap", "stroke-linejoin"}) {
        if (const auto value = icon_tag_attribute(root, attribute)) inherited.emplace_back(attribute, *value);
    }
    // With nothing to hand down, the source is returned unchanged.
    if (inherited.empty()) return std::string(svg);

    std::string out(svg.substr(0, root_end + 1));
    std::size_t at = root_end + 1;
    while (at < svg.size()) {
        const std::size_t open = svg.find('<', at);
        if (open == std::string_view::npos) break;
        out.append(svg.substr(at, open - at));
        std::size_t name_end = open + 1;
        // For a closing tag or a comment the name comes out empty, as '/' and '!' stop the loop at
        // once; such a tag is copied through untouched.
        while (name_end < svg.size() && (std::isalnum(static_cast<unsigned char>(svg[name_end])) != 0))
            ++name_end;
        const std::string_view name = svg.substr(open + 1, name_end - open - 1);
        const std::size_t close = svg.find('>', open);
        const std::string_view tag = svg.substr(open, (close == std::string_view::npos ? svg.size() : close) - open);
        // Added attributes go directly after the name, so a self-closing "/>" needs no care: <path
        // d="..."/> becomes <path stroke-linecap="round" d="..."/>.
        out.append(svg.substr(open, name_end - open));
        if (is_icon_shape_tag(name)) {
            for (const auto& [attribute, value] : inherited) {
                // A shape's own value wins over the root's.
                if (!icon_tag_attribute(tag, attribute)) out += fmt::format(" {}=\"{}\"", attribute, value);
            }
        }
        // The rest of the tag is copied by the next round, or after the loop when no '<' follows.
        at = name_end;
    }
    if (at < svg.size()) out.append(svg.substr(at));
    return out;
}

std::string recolor_icon(std::string_view svg, std::string_view colour,
                         std::optional<std::string_view> stroke_width) {
    std::string text(svg);
    replace_all(text, "currentColor", colour);
    if (stroke_width) {
        // The quotes are part of the searched text, so only a width of exactly 2 changes; "2.5"
        // stays.
        replace_all(text, "stroke-width=\"2\"", fmt::format("stroke-width=\"{}\"", *stroke_width));
    }
    return text;
}

IconPicture IconSet::get(std::string_view name) const {
    // The address keeps the requested name even when the fallback's picture is returned.
    std::string address = address_prefix + std::string(name);
    if (icons.empty()) {
        // Callers get an empty text here and not a null pointer.
        return {std::make_shared<const std::string>(), std::move(address)};
    }
    auto it = icons.find(std::string(name));
    if (it == icons.end()) {
        it = icons.find(fallback);
    }
    if (it == icons.end()) {
        return {std::make_shared<const std::string>(), std::move(address)};
    }
    return {it->second, std::move(address)};
}

IconSet recolor_svg(std::span<const IconSource> table, std::string_view colour,
                    std::optional<std::string_view> stroke_width, std::string_view address_prefix,
                    std::string_view fallback) {
    IconSet set;
    set.address_prefix = address_prefix;
    set.fallback = fallback;
    for (const auto& icon : table) {
        // When a name occurs twice the later row wins, whereas find_icon returns the first.
        set.icons.insert_or_assign(
            std::string(icon.name),
            std::make_shared<const std::string>(recolor_icon(icon.svg, colour, stroke_width)));
    }
    return set;
}

IconSet build_icon_set(std::span<const IconSource> table) {
    return recolor_svg(table, "#ffffff", "1.75", "bytes://icons/", "square");
}

const IconSet& icon_set() {
    static const IconSet set = build_icon_set(ICON_TABLE);
    return set;
}

}  // namespace folionix::ui::icons
