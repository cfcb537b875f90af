// Changing the look of an existing comment.
#include "annot/edit/restyle_comment.hpp"

#include <algorithm>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/appearance/build_appearance.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit/edit_recipe.hpp"
#include "cos/utf8.hpp"

namespace folionix::annot {
namespace {

bool style_values_acceptable(const StyleChange& change) {
    if (change.colour &&
        !std::all_of(change.colour->begin(), change.colour->end(), acceptable_number))
        return false;
    if (change.opacity && !std::isfinite(*change.opacity))
        return false;
    if (change.border_style && !known_border_style(*change.border_style))
        return false;
    return !change.border_width || std::isfinite(*change.border_width);
}

// How many line endings the kind takes: one for a callout, two for a line or connected line.
std::size_t line_ending_count(const std::string& kind, const cos::Dictionary& entries) {
    if (kind == "FreeText" && entries.contains_key("CL"))
        return 1;
    if (kind == "Line" || kind == "PolyLine")
        return 2;
    return 0;
}

}  // namespace

Result<void> restyle_comment(cos::Document& document, std::uint64_t page, std::uint64_t position,
                             StyleChange change, const EditContext& context) {
    auto ids = find_unlocked(document, page, position);
    if (!ids)
        return std::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    const cos::Dictionary old = comment_entries(document, id.number);
    const auto subtype_name = old.get_name("Subtype");
    const std::string kind = subtype_name ? cos::utf8::decode_lossy(*subtype_name) : std::string();
    if (!build_appearance(old))
        return std::unexpected(AnnotError::not_restylable(kind));
    if (!style_values_acceptable(change))
        return std::unexpected(AnnotError::message("invalid style"));
    if (change.line_endings) {
        const auto& endings = *change.line_endings;
        const std::size_t wanted = line_ending_count(kind, old);
        // A value past the table names no ending; it is refused like a wrong count.
        const bool known = std::all_of(endings.begin(), endings.end(), [](std::uint8_t e) {
            return line_ending_name(e).has_value();
        });
        if (wanted == 0 || endings.size() != wanted || !known)
            return std::unexpected(
                AnnotError::message("this comment has no line endings to change"));
    }
    if (auto checked = check_redrawable(document, old); !checked)
        return checked;
    change.free_text = kind == "FreeText";
    if (auto written = apply_style(document, id, change, context); !written)
        return written;
    auto drawn = rebuild_appearance(document, id);
    if (!drawn)
        set_object(document, id, cos::Object(old));
    return drawn;
}

}  // namespace folionix::annot
