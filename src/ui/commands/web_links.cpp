/*
 * Finds web addresses in a page's text and turns them into areas a link can cover. The text is
 * first flattened to code points, with a parallel list leading back to the page's characters; a
 * found range goes through that list to character boxes and then to user space. Addresses already
 * under a link are dropped at the end. Two small functions word the result messages.
 */
#include "ui/commands/web_links.hpp"

#include <algorithm>
#include <string>

#include "annot/links/web_addresses.hpp"
#include "base/utf8.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::links {

namespace {

// The page's text as code points, with the character each code point came from; line breaks
// and word gaps become a line feed or a space, which end an address.
struct FlatText {
    std::u32string text;
    // Has the same length as text; each push to one needs a push to the other, or found ranges
    // would map to the wrong characters.
    std::vector<std::size_t> char_of;  // per code point; gaps name the character after them
};

FlatText flatten(const render::PageText& page) {
    FlatText flat;
    for (std::size_t i = 0; i < page.chars.size(); ++i) {
        if (i > 0) {
            // The size checks let lines and space_before be shorter than chars; a missing entry
            // means no break. Where both apply, the line break wins and only one separator is
            // added.
            const bool new_line = i < page.lines.size() && page.lines[i] != page.lines[i - 1];
            const bool spaced = i < page.space_before.size() && page.space_before[i];
            if (new_line || spaced) {
                flat.text.push_back(new_line ? U'\n' : U' ');
                flat.char_of.push_back(i);
            }
        }
        const std::string& bytes = page.chars[i].text;
        // One page character may hold several code points, such as a ligature spelled "fi"; each
        // of them maps back to the same character.
        for (std::size_t at = 0; at < bytes.size();) {
            const base::Utf8Step step = base::next_utf8(bytes, at);
            flat.text.push_back(step.code_point);
            flat.char_of.push_back(i);
            // Moving on by at least one byte ends the loop even if a step reports length 0.
            at += std::max<std::size_t>(step.length, 1);
        }
    }
    return flat;
}

// Testing the centre tolerates edges that don't quite match. An area from x 10 to 30 has its
// centre at 20, so a link ending at exactly 20 still covers it horizontally.
bool centre_inside(const engine::Rect& area, const std::array<double, 4>& link) {
    const double x = (area.x0 + area.x1) / 2;
    const double y = (area.y0 + area.y1) / 2;
    return x >= link[0] && x <= link[2] && y >= link[1] && y <= link[3];
}

// Page rotation changes which corner is lowest or leftmost, so the box is taken from the minimum
// and maximum of the corners.
engine::Rect user_space_box(const render::PageGeometry& geometry, const render::Box& box) {
    const auto corners = render::quad_points_for_rect(geometry, box);
    engine::Rect rect{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const render::QuadPoint& corner : corners) {
        rect.x0 = std::min(rect.x0, corner.x);
        rect.y0 = std::min(rect.y0, corner.y);
        rect.x1 = std::max(rect.x1, corner.x);
        rect.y1 = std::max(rect.y1, corner.y);
    }
    return rect;
}

std::string count_text(std::uint64_t count, const char* one, const char* many) {
    if (count == 1) return std::string(i18n::tr(one));
    // The text is translated with {n} still in it, and the number is filled in afterwards; 0 takes
    // this form too.
    return i18n::fill_placeholders(i18n::tr(many), {{"n", std::to_string(count)}});
}

}  // namespace

std::vector<engine::FoundAddress> unlinked_addresses(const render::PageText& text,
                                                     const engine::PageInfo& page,
                                                     std::uint64_t page_index,
                                                     std::span<const std::array<double, 4>> linked) {
    const FlatText flat = flatten(text);
    const render::PageGeometry geometry{
        {page.x0, page.y0, page.x1, page.y1}, page.width, page.height, page.rotation};
    std::vector<engine::FoundAddress> found;
    for (const annot::WebAddress& address : annot::find_web_addresses(flat.text)) {
        // Skips empty or overlong ranges, which would make the look-ups below read outside
        // char_of.
        if (address.start >= address.end || address.end > flat.char_of.size()) continue;
        const std::size_t first = flat.char_of[address.start];
        // The range's end is exclusive: start 4 and end 7 cover code points 4 to 6, so the last
        // character comes from entry 6.
        const std::size_t last = flat.char_of[address.end - 1];
        engine::FoundAddress entry;
        entry.page = page_index;
        entry.address = address.url;
        for (const render::Box& box : text.range_rects(first, last + 1))
            entry.areas.push_back(user_space_box(geometry, box));
        if (entry.areas.empty()) continue;
        // One covered area is enough: an address broken over two lines is left out even if only
        // its first line lies under a link.
        const bool already_linked = std::ranges::any_of(entry.areas, [&](const engine::Rect& area) {
            return std::ranges::any_of(linked, [&](const auto& link) { return centre_inside(area, link); });
        });
        if (!already_linked) found.push_back(std::move(entry));
    }
    return found;
}

std::string created_links_text(std::uint64_t count) {
    return count_text(count, "Created 1 link", "Created {n} links");
}

std::string removed_links_text(std::uint64_t count) {
    return count_text(count, "Removed 1 link", "Removed {n} links");
}

}  // namespace folionix::ui::links
