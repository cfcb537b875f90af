/*
 * Answers small matching questions over lists the caller passes in, such as which object, tab or
 * comment is meant and which cards may expand. The functions keep no state between calls and can
 * run in any order. Searches for one entry return an empty optional when nothing fits. Both expand
 * queries share one predicate, so they agree.
 */
#include "settings/matching_rules.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::settings {

namespace {

bool alphanumeric(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool usable_for_expand(const CombineCard& c) {
    // An absent page count fails before it is dereferenced. 1 page is refused, 2 and 2000 pass,
    // 2001 is refused.
    return c.protection == CombineCard::Protection::Usable && !c.error && c.selected_pages &&
           *c.selected_pages >= 2 && *c.selected_pages <= kMaxExpandablePages;
}

}  // namespace

// Characters are judged as decoded UTF-8 but copied as their original bytes: "Ann/2.b" becomes
// "Ann_2_b".
std::string id_file_stem(std::string_view name) {
    std::string out;
    const auto* s = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // U8_NEXT sets c negative for ill-formed bytes, so each such sequence becomes one "_".
        if (c >= 0 && (c == '-' || c == ' ' || alphanumeric(c))) {
            out.append(name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        } else {
            out += '_';
        }
    }
    return out;
}

std::optional<std::size_t> find_same_object(std::span<const PageObjectRef> objects,
                                            const PageObjectRef& sel, std::size_t from) {
    for (std::size_t i = from; i < objects.size(); ++i) {
        const auto& o = objects[i];
        if (o.kind != sel.kind || o.name != sel.name || o.text != sel.text) continue;
        bool close = true;
        // The limit is strict, and a NaN coordinate fails it, so an object with one matches
        // nothing.
        for (std::size_t k = 0; k < 4; ++k) close = close && std::fabs(o.rect[k] - sel.rect[k]) < 0.01;
        if (close) return i;
    }
    return std::nullopt;
}

ScreenRect selection_screen_bounds(std::span<const std::array<double, 4>> rects,
                                   const std::function<ScreenRect(ScreenRect)>& map) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first real value win; with no rectangles this inverted infinite
    // box is the result.
    ScreenRect out{inf, inf, -inf, -inf};
    for (const auto& r : rects) {
        const ScreenRect m = map({static_cast<float>(r[0]), static_cast<float>(r[1]),
                                  static_cast<float>(r[2]), static_cast<float>(r[3])});
        // fmin/fmax skip a NaN operand, component by component.
        out.left = std::fmin(out.left, m.left);
        out.top = std::fmin(out.top, m.top);
        out.right = std::fmax(out.right, m.right);
        out.bottom = std::fmax(out.bottom, m.bottom);
    }
    return out;
}

std::optional<std::uint64_t> last_tab_for_path(std::span<const TabRef> tabs,
                                               std::span<const DocumentRef> documents,
                                               std::string_view path) {
    // Walking backwards makes the last tab win; tabs whose document is unlisted or has no path are
    // passed over.
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) {
        auto doc = std::find_if(documents.begin(), documents.end(),
                                [&](const DocumentRef& d) { return d.id == it->document_id; });
        if (doc != documents.end() && doc->path && *doc->path == path) return it->document_id;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> newest_top_level_comment(std::span<const CommentRef> comments,
                                                      std::uint64_t page) {
    std::optional<std::uint64_t> newest;
    for (const CommentRef& c : comments) {
        // The 0 is only a floor: a lone comment at index 0 still yields 0, not none.
        if (c.page == page && !c.is_reply) newest = std::max(newest.value_or(0), c.index);
    }
    return newest;
}

bool contains_eof_marker(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view marker = "%%EOF";
    return std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) != bytes.end();
}

bool card_can_expand(std::span<const CombineCard> cards, std::uint64_t id) {
    return std::any_of(cards.begin(), cards.end(),
                       [&](const CombineCard& c) { return c.id == id && usable_for_expand(c); });
}

std::set<std::uint64_t> expandable_card_ids(std::span<const CombineCard> cards) {
    std::set<std::uint64_t> out;
    for (const auto& c : cards) {
        if (usable_for_expand(c)) out.insert(c.id);
    }
    return out;
}

std::set<std::uint64_t> locked_card_ids(std::span<const CombineCard> cards) {
    std::set<std::uint64_t> out;
    for (const auto& c : cards) {
        // Protection alone decides: a Usable card with an error is neither locked nor expandable.
        if (c.protection != CombineCard::Protection::Usable) out.insert(c.id);
    }
    return out;
}

}  // namespace folionix::settings
