/*
 * Finds which handle or corner of a box lies under the pointer, converts screen directions to page
 * directions, and turns typed text into an edit operation. The hit tests return the first match
 * within reach and none otherwise. Nothing here changes a document: commit_text_entry hands its
 * operation back to the caller.
 */
#include "ui/menus/canvas_handles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/white_space.hpp"
#include "ui/fill_sign/nonblank_text.hpp"
#include "ui/fill_sign/text_box.hpp"

namespace folionix::ui::canvas {


bool is_box_comment(const annot::Comment& comment) {
    const std::string_view subtype = comment.subtype;
    // A FreeText comment without an intent counts as a box; only the callout intent rules it out.
    if (subtype == "FreeText") return comment.intent.value_or("") != "FreeTextCallout";
    return subtype == "Ink" || subtype == "Square" || subtype == "Circle" || subtype == "Stamp";
}

std::optional<Handle> comment_handle_at(const annot::Comment* comment, bool selection_enabled,
                                        const ScreenRect& box, ScreenPoint pointer) {
    if (comment == nullptr || !selection_enabled || !is_box_comment(*comment)) return std::nullopt;
    const float x0 = box.min.x, y0 = box.min.y, x1 = box.max.x, y1 = box.max.y;
    const float xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    // The pair beside a point gives its side on both axes: -1 for the minimum edge, 0 for the
    // middle, 1 for the maximum. On a small box the reaches overlap and the earlier entry wins, so
    // the minimum corner comes before the middle of its edge.
    const std::array<std::pair<ScreenPoint, Handle>, 8> handles{{
        {{x0, y0}, {-1, -1}}, {{xm, y0}, {0, -1}}, {{x1, y0}, {1, -1}}, {{x1, ym}, {1, 0}},
        {{x1, y1}, {1, 1}},   {{xm, y1}, {0, 1}},  {{x0, y1}, {-1, 1}}, {{x0, ym}, {-1, 0}},
    }};
    for (const auto& [at, handle] : handles) {
        if (std::hypot(pointer.x - at.x, pointer.y - at.y) <= handle_reach) return handle;
    }
    return std::nullopt;
}

std::optional<CornerHit> corner_hit(ScreenPoint pointer, const ScreenRect& rect) {
    // The two flags say whether the corner lies on the minimum x and the minimum y edge.
    const std::array<CornerHit, 4> corners{{
        {{rect.min.x, rect.min.y}, true, true},
        {{rect.max.x, rect.min.y}, false, true},
        {{rect.min.x, rect.max.y}, true, false},
        {{rect.max.x, rect.max.y}, false, false},
    }};
    for (const CornerHit& corner : corners) {
        // In double: the reach's bound is exact for the distances a test of 6 and 6.01 asks.
        const double dx = static_cast<double>(pointer.x) - corner.at.x;
        const double dy = static_cast<double>(pointer.y) - corner.at.y;
        if (std::hypot(dx, dy) <= corner_reach) return corner;
    }
    return std::nullopt;
}

ScreenPoint page_direction(const LaidOutPage& page, float x, float y, float dx, float dy) {
    // The floor avoids dividing by zero on a page laid out with no width or height.
    const float span_x = std::max(page.rect.max.x - page.rect.min.x, 0.001f);
    const float span_y = std::max(page.rect.max.y - page.rect.min.y, 0.001f);
    const auto fraction = [&](float px, float py) {
        return unturned_fraction({(px - page.rect.min.x) / span_x, (py - page.rect.min.y) / span_y},
                        page.rotation);
    };
    const ScreenPoint from = fraction(x, y);
    const ScreenPoint to = fraction(x + dx, y + dy);
    // Fractions must be scaled to page units before normalising, or the angle would be wrong on a
    // page that is not square. On a 600 by 800 page, a step of 0.01 on both axes is 6 by 8, which
    // gives the direction (0.6, 0.8).
    const ScreenPoint step{(to.x - from.x) * page.width, (to.y - from.y) * page.height};
    const float length = std::hypot(step.x, step.y);
    // A zero, NaN or infinite length has no direction; the negated comparison catches NaN. Callers
    // must expect (0, 0) as well as unit vectors.
    if (!(length > 0) || !std::isfinite(length)) return {0, 0};
    return {step.x / length, step.y / length};
}

std::optional<engine::EditOp> commit_text_entry(FillTextEntry entry,
                                                std::span<const std::uint16_t> page_rotations,
                                                std::string author) {
    const std::optional<FillTextEntry> kept =
        fill_sign::keep_nonblank_text(std::optional(std::move(entry)));
    // Blank text yields no operation, so an entry left empty adds no mark.
    if (!kept) return std::nullopt;
    // A page beyond the end of the rotation list is treated as unrotated instead of being read out
    // of bounds.
    const std::uint16_t rotation =
        kept->page < page_rotations.size() ? page_rotations[kept->page] : 0;
    // The mark holds the text without the spaces around it.
    return fill_sign::new_text_item(kept->page, kept->at,
                                    std::string(base::trim_white_space(kept->text)), kept->size,
                                    rotation, std::move(author));
}

}  // namespace folionix::ui::canvas
