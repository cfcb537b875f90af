/*
 * Reads annotations into plain Comment records. For each page, the /Annots elements are resolved,
 * filtered by subtype, converted one by one and sorted by top edge; the document-wide list joins
 * these page lists in page order. An element's index is recorded before filtering and sorting can
 * shift it, so it still addresses the original array. Missing or unusable values leave a field at
 * its default instead of failing.
 */
#include "annot/comment_list.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

#include "annot/annot_store.hpp"
#include "annot/annotation_kinds.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/text_tokens.hpp"
#include "cos/utf8.hpp"

namespace folionix::annot {
namespace {

// Corners in either order; a missing number of a pair takes the other one's value.
std::array<float, 4> normalised_rect(const std::vector<float>& v) {
    if (v.size() != 4) {
        return {0, 0, 0, 0};
    }
    // std::min and std::max give an answer that depends on argument order when one is NaN, hence
    // the explicit tests; two NaNs still give NaN. Corners (200, 50) and (100, 80) become 100, 50,
    // 200, 80.
    const auto low = [](float a, float b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
    };
    const auto high = [](float a, float b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
    };
    return {low(v[0], v[2]), low(v[1], v[3]), high(v[0], v[2]), high(v[1], v[3])};
}

// The fill colour a free text's /DA sets with its first "rg", when three operands precede it.
std::optional<std::array<float, 3>> da_fill_colour(const std::string& da) {
    const std::vector<std::string_view> tokens = split_white_space(da);
    const auto rg = std::find(tokens.begin(), tokens.end(), "rg");
    // Checking the distance first keeps `rg - 3` inside the token list.
    if (rg == tokens.end() || rg - tokens.begin() < 3) {
        return std::nullopt;
    }
    std::array<float, 3> colour{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The operands are the three tokens just before the operator: "1 0 0 rg /Helv 12 Tf" gives
        // {1, 0, 0}. One that doesn't parse counts as 0.
        colour[i] = static_cast<float>(
            parse_decimal(*(rg - 3 + static_cast<std::ptrdiff_t>(i))).value_or(0));
    }
    return colour;
}

std::string with_lf_line_ends(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // Skipping the LF of a CR LF pair makes it one line end: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<std::string> reply_target_name(const cos::Document& document,
                                             const cos::Dictionary& annotation) {
    const cos::Object* irt = annotation.get("IRT");
    if (!irt) {
        return std::nullopt;
    }
    const cos::SharedObject target = document.resolve(*irt);
    const cos::Dictionary* dict = dictionary_of(*target);
    // A target without an NM gives nothing, so such a reply looks like a comment that answers
    // none.
    return dict ? dict_get_text(document, *dict, "NM") : std::nullopt;
}

Comment read_comment(const cos::Document& document, const cos::Dictionary& dict,
                     std::string subtype, std::size_t page, std::size_t index) {
    Comment c;
    c.page = page;
    c.index = index;
    c.rect = normalised_rect(dict_get_floats(document, dict, "Rect"));
    // Only three components are taken as RGB; an array of any other length leaves the colour
    // unset.
    if (const auto colour = dict_get_floats(document, dict, "C"); colour.size() == 3) {
        c.colour = std::array<float, 3>{colour[0], colour[1], colour[2]};
    }
    // For a free text, the fill colour in DA replaces the one from C; without a usable "rg", C's
    // colour stays.
    if (subtype == "FreeText") {
        if (const auto da = dict_get_text(document, dict, "DA")) {
            if (const auto fill = da_fill_colour(*da)) {
                c.colour = fill;
            }
        }
    }
    const std::vector<float> quads = dict_get_floats(document, dict, "QuadPoints");
    // Only whole groups of eight are read: 20 numbers give two quads and the last four are
    // dropped. Adding to i, not subtracting from the unsigned size, avoids wrapping on short
    // lists.
    for (std::size_t i = 0; i + 8 <= quads.size(); i += 8) {
        std::array<float, 8> quad{};
        std::copy_n(quads.begin() + static_cast<std::ptrdiff_t>(i), 8, quad.begin());
        c.quad_points.push_back(quad);
    }
    c.in_reply_to = reply_target_name(document, dict);
    c.author = dict_get_text(document, dict, "T");
    if (auto contents = dict_get_text(document, dict, "Contents")) {
        c.contents = with_lf_line_ends(std::move(*contents));
    }
    c.modified = dict_get_text(document, dict, "M");
    c.name = dict_get_text(document, dict, "NM");
    c.state = dict_get_text(document, dict, "State");
    c.locked = (flags_value(document, dict) & kLockedFlag) != 0;
    if (const cos::Object* it = dict.get("IT")) {
        // Held here: the name is a view into the resolved object, a copy for a direct value.
        const cos::SharedObject resolved = document.resolve(*it);
        if (const auto intent = resolved->as_name()) {
            c.intent = cos::utf8::decode_lossy(*intent);
        }
    }
    c.fill_sign = is_fill_sign_item(document, dict);
    // Moved last because the FreeText test above still needs the string.
    c.subtype = std::move(subtype);
    return c;
}

// IEEE 754 total order on floats, so a NaN top sorts the same way every time.
std::int32_t total_order_key(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    // Non-negative floats already order like their bits as integers, but negative ones run
    // backwards; flipping all bits except the sign reverses them. So -2 sorts below -1, and -0
    // gets key -1, just below +0. A NaN with a clear sign bit ranks above infinity and is listed
    // first.
    return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}

}  // namespace

std::vector<Comment> list_page_comments(const cos::Document& document,
                                        std::span<const cos::ObjectId> page_ids,
                                        std::size_t page) {
    std::vector<Comment> comments;
    if (page >= page_ids.size()) {
        return comments;
    }
    const cos::Array annots = page_annots(document, page_ids[page].number);
    for (std::size_t k = 0; k < annots.size(); ++k) {
        // The shared object must outlive `dict`, which points into it until the comment is read.
        const cos::SharedObject element = document.resolve(annots[k]);
        const cos::Dictionary* dict = dictionary_of(*element);
        const auto subtype = dict ? dict->get_name("Subtype") : std::nullopt;
        if (!subtype) {
            continue;
        }
        std::string kind = cos::utf8::decode_lossy(*subtype);
        if (!is_comment_subtype(kind)) {
            continue;
        }
        comments.push_back(read_comment(document, *dict, std::move(kind), page, k));
    }
    // Descending keys put the highest top first, as PDF's y axis points up. The sort must be
    // stable to keep equal tops in /Annots order.
    std::stable_sort(comments.begin(), comments.end(), [](const Comment& a, const Comment& b) {
        return total_order_key(a.rect[3]) > total_order_key(b.rect[3]);
    });
    return comments;
}

std::vector<Comment> list_comments(const cos::Document& document) {
    std::vector<Comment> comments;
    const auto ids = page_refs(document);
    // A document without a usable page tree gives an empty list, not an error.
    if (!ids) {
        return comments;
    }
    for (std::size_t p = 0; p < ids->size(); ++p) {
        std::vector<Comment> page = list_page_comments(document, *ids, p);
        comments.insert(comments.end(), std::make_move_iterator(page.begin()),
                        std::make_move_iterator(page.end()));
    }
    return comments;
}

}  // namespace folionix::annot
