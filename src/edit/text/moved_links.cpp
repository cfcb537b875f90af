/*
 * Carries the click areas of a page's link annotations along when an edit has moved the words
 * under them. A link is read as one or more boxes, each box is matched to the old characters it
 * covers, and the pieces those characters now form give the new boxes. A link with an object
 * number of its own is rewritten under that number, so the annotation list changes just when a
 * link is dropped or was stored directly in the list. A separate query runs the same matching
 * without writing, to tell beforehand whether a link lies over the characters.
 */
#include "edit/text/moved_links.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/try.hpp"
#include "edit/page_object.hpp"
#include "edit/text/page_lookup.hpp"

namespace folionix::edit {
namespace {

struct Area {
    double x0, y0, x1, y1;
};

// The corners are sorted because a PDF rectangle may name any two opposite ones: 300 712 100 700
// becomes 100 700 300 712. Fewer than four numbers give no area.
std::optional<Area> area_of(std::span<const double> v) {
    if (v.size() < 4)
        return std::nullopt;
    return Area{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                std::max(v[1], v[3])};
}

// A link's areas: each quadrilateral's bounds, else the Rect.
std::vector<Area> link_areas(const cos::Document& document, const cos::Dictionary& link) {
    std::vector<Area> out;
    const std::vector<double> quads = read_number_array(document, link.get("QuadPoints"));
    // A quadrilateral takes eight numbers, four x y pairs. An absent array, or one whose length is
    // no multiple of eight, falls back to the Rect.
    if (!quads.empty() && quads.size() % 8 == 0) {
        for (std::size_t q = 0; q < quads.size(); q += 8) {
            double x0 = quads[q], x1 = quads[q], y0 = quads[q + 1], y1 = quads[q + 1];
            for (std::size_t k = 2; k < 8; k += 2) {
                x0 = std::min(x0, quads[q + k]);
                x1 = std::max(x1, quads[q + k]);
                y0 = std::min(y0, quads[q + k + 1]);
                y1 = std::max(y1, quads[q + k + 1]);
            }
            out.push_back({x0, y0, x1, y1});
        }
        return out;
    }
    if (const auto rect = area_of(read_number_array(document, link.get("Rect"))))
        out.push_back(*rect);
    return out;
}

// The old characters an area covers when they lie on one line. An area over several lines
// marks a whole passage (a box made a link), not words: it stays over the paragraph where it is.
std::vector<std::size_t> words_under(const Area& area, const CharacterMoves& moves) {
    std::vector<std::size_t> covered = moves.covered(area.x0, area.y0, area.x1, area.y1);
    // On an empty list the lambda never runs, so front() is not reached there.
    const bool one_line = std::ranges::all_of(covered, [&](std::size_t i) {
        return moves.before[i].line == moves.before[covered.front()].line;
    });
    if (!one_line)
        covered.clear();
    return covered;
}

// The page's links: each annotation list element with its dictionary, when it is a link.
template <typename Visit>
void for_each_link(const cos::Document& document, const cos::Array& annots, Visit visit) {
    for (const cos::Object& element : annots) {
        const cos::SharedObject resolved = document.resolve(element);
        const cos::Dictionary* dict = dictionary_of(*resolved);
        const cos::Object* subtype = dict ? dict->get("Subtype") : nullptr;
        // Elements that are no links are visited too, with a null dictionary, so that a caller
        // rebuilding the list can keep them in their places.
        visit(element, subtype && subtype->is_name("Link") ? dict : nullptr);
    }
}

double rounded(double v) { return std::round(v * 1000) / 1000; }

// What becomes of one link: its new areas, or none when it stays as it is.
struct LinkMove {
    std::vector<Area> areas;  // empty: every character it covered was deleted
};

// Two outcomes must be kept apart: no value leaves the link untouched, while a value without areas
// tells the caller to drop it.
std::optional<LinkMove> moved_link(const std::vector<Area>& areas, const CharacterMoves& moves) {
    LinkMove out;
    bool covers = false;
    bool moved = false;
    for (const Area& area : areas) {
        const std::vector<std::size_t> covered = words_under(area, moves);
        if (covered.empty()) {
            // An area over none of the paragraph's words stays put while the link's other areas
            // move, and it keeps the link alive even if the words under those were deleted.
            out.areas.push_back(area);
            continue;
        }
        covers = true;
        double first_x = moves.before[covered.front()].x0, last_x = first_x;
        for (const std::size_t i : covered) {
            first_x = std::min(first_x, moves.before[i].x0);
            last_x = std::max(last_x, moves.before[i].x1);
        }
        const std::vector<MovedPiece> pieces = moves.pieces(covered);
        if (!unmoved(pieces))
            moved = true;
        // The area keeps its margins around its words on every line they now take.
        for (const MovedPiece& piece : pieces) {
            // With words at 100 to 150 under an area from 98 to 152, a piece now at 200 to 240
            // gets 198 to 242. A baseline going from 700 to 686 lowers the area by 14.
            const double dy = piece.new_baseline - piece.old_baseline;
            out.areas.push_back({piece.new_x0 + (area.x0 - first_x), area.y0 + dy,
                                 piece.new_x1 + (area.x1 - last_x), area.y1 + dy});
        }
    }
    if (!covers || !moved)
        return std::nullopt;
    return out;
}

// Needs at least one area, as front() is read; the caller drops a link without areas before coming
// here.
void set_areas(cos::Dictionary& link, const std::vector<Area>& areas) {
    Area all = areas.front();
    for (const Area& a : areas) {
        all = {std::min(all.x0, a.x0), std::min(all.y0, a.y0), std::max(all.x1, a.x1),
               std::max(all.y1, a.y1)};
    }
    link.set("Rect", cos::Array{rounded(all.x0), rounded(all.y0), rounded(all.x1), rounded(all.y1)});
    // The Rect alone describes a single area, so a link without QuadPoints gains none. Existing
    // ones must be rewritten, since link_areas reads them before the Rect.
    if (areas.size() == 1 && !link.get("QuadPoints"))
        return;
    cos::Array quads;
    for (const Area& a : areas) {
        // Upper left, upper right, lower left, lower right: the order readers take.
        for (const double v : {a.x0, a.y1, a.x1, a.y1, a.x0, a.y0, a.x1, a.y0})
            quads.push_back(rounded(v));
    }
    link.set("QuadPoints", std::move(quads));
}

}  // namespace

Result<void> move_links_with_words(cos::Document& document, std::size_t page_index,
                                   const CharacterMoves& moves) {
    if (moves.before.empty())
        return {};
    const PageRef page = FOLIONIX_TRY(page_at(document, page_index));
    const cos::Object* annots_entry = page.dict.get("Annots");
    if (!annots_entry)
        return {};
    const cos::SharedObject annots_object = document.resolve(*annots_entry);
    const cos::Array* annots = annots_object->as_array();
    if (!annots)
        return {};
    // Rebuilt in the old order, but written back only if list_changed is set.
    cos::Array kept;
    bool list_changed = false;
    for_each_link(document, *annots, [&](const cos::Object& element, const cos::Dictionary* link) {
        const auto move = link ? moved_link(link_areas(document, *link), moves) : std::nullopt;
        if (!move) {
            kept.push_back(element);
            return;
        }
        if (move->areas.empty()) {
            list_changed = true;
            return;
        }
        // The edit is made on a copy, because the dictionary visited is a const view of the
        // document's object.
        cos::Dictionary changed = *link;
        set_areas(changed, move->areas);
        // An indirect link keeps its reference in the list, so replacing the object is enough. A
        // direct one exists only inside the list, which then has to be written again.
        if (const auto id = element.as_reference()) {
            document.replace_object(id->number, id->generation, cos::Object(std::move(changed)));
            kept.push_back(element);
        } else {
            kept.push_back(cos::Object(std::move(changed)));
            list_changed = true;
        }
    });
    if (!list_changed)
        return {};
    // A list that is an object of its own is replaced there and the page stays as it is; a direct
    // list is part of the page dictionary, so the page object is rewritten.
    if (const auto list_id = annots_entry->as_reference()) {
        document.replace_object(list_id->number, list_id->generation, cos::Object(std::move(kept)));
        return {};
    }
    cos::Object page_object = FOLIONIX_TRY(editable_object(document, page.id));
    cos::Dictionary* page_dict = dictionary_of(page_object);
    if (kept.empty())
        page_dict->remove("Annots");
    else
        page_dict->set("Annots", std::move(kept));
    document.replace_object(page.id.number, page.id.generation, std::move(page_object));
    return {};
}

bool links_over_characters(const cos::Document& document, std::size_t page_index,
                           const CharacterMoves& moves) {
    // A page that can't be found counts as having no links here, where the moving function passes
    // the error on.
    const auto page = page_at(document, page_index);
    const cos::Object* annots_entry = page ? page->dict.get("Annots") : nullptr;
    if (moves.before.empty() || !annots_entry)
        return false;
    const cos::SharedObject annots_object = document.resolve(*annots_entry);
    const cos::Array* annots = annots_object->as_array();
    bool found = false;
    if (annots) {
        for_each_link(document, *annots, [&](const cos::Object&, const cos::Dictionary* link) {
            // The visit can't be stopped early, so later links are skipped once one has matched.
            if (!link || found)
                return;
            for (const Area& area : link_areas(document, *link))
                found = found || !words_under(area, moves).empty();
        });
    }
    return found;
}

}  // namespace folionix::edit
