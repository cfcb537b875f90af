// Creating a comment from a tool's gesture: checks, the dictionary in its fixed entry order, the
// appearance, and the page's /Annots.
#include "annot/edit/create_comment.hpp"

#include <algorithm>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/annotation_kinds.hpp"
#include "annot/comment_address.hpp"
#include "annot/comment_builders.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit/kind_entries.hpp"
#include "cos/text_string.hpp"
#include "fonts/undrawn.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::annot {
namespace {

// Colour components must pass acceptable_number, while opacity and border width need only be
// finite, because out-of-range values are brought into range later: create_comment clamps the
// opacity and set_solid_border turns a negative width into 0. NaN has to be stopped here, since
// std::clamp hands it back unchanged.
bool style_valid(const NewComment& request) {
    return std::all_of(request.colour.begin(), request.colour.end(), acceptable_number) &&
           std::isfinite(request.opacity) && std::isfinite(request.border_width);
}

// The index is checked again because this list comes from catalog_pages, not from the page_refs
// list that create_comment checked. A page outside it counts as unrotated.
std::uint32_t rotation_of_page(const cos::Document& document, std::uint64_t page) {
    const auto pages = pages::catalog_pages(document);
    if (page >= pages.size())
        return 0;
    return pages::page_rotation(pages[page].dict, document);
}

// Places the pop-up 10 units right of the note with their tops level, 200 wide and 120 high: a
// note at [100 700 120 720] gives [130 600 330 720]. Parent needs the note's object number, so the
// note must be stored first; set_popup then adds the link the other way.
cos::Dictionary popup_dict(const Box& note_rect, std::uint32_t parent) {
    const double x2 = note_rect[2];
    const double y2 = note_rect[3];
    cos::Dictionary popup;
    dict_set(popup, "Type", cos::Object::name("Annot"));
    dict_set(popup, "Subtype", cos::Object::name("Popup"));
    dict_set(popup, "Rect", real_array({x2 + 10, y2 - 120, x2 + 210, y2}));
    dict_set(popup, "Parent", cos::ObjectId{parent, 0});
    dict_set(popup, "Open", false);
    dict_set(popup, "F", 28);
    return popup;
}

}  // namespace

Result<void> set_popup(cos::Document& document, std::uint32_t annotation, std::uint32_t popup) {
    // The stored object is shared, so the entry is added to a clone, which then replaces it under
    // the same number.
    cos::Object copy = document.get_object(annotation)->clone();
    cos::Dictionary* dict = dictionary_of(copy);
    if (!dict)
        return std::unexpected(AnnotError(cos::Error::not_dictionary({annotation, 0})));
    dict_set(*dict, "Popup", cos::ObjectId{popup, 0});
    set_object(document, {annotation, 0}, std::move(copy));
    return {};
}

Result<std::uint64_t> create_comment(cos::Document& document, const NewComment& request,
                                     const EditContext& context) {
    auto pages = page_refs(document);
    if (!pages)
        return std::unexpected(pages.error());
    if (request.page >= pages->size())
        return std::unexpected(AnnotError::page_missing(request.page));
    const cos::ObjectId page_id = (*pages)[request.page];
    if (!style_valid(request))
        return std::unexpected(AnnotError::message("invalid style"));
    // Must pass before write_kind_entries runs, which indexes its name tables with these options
    // unchecked.
    if (auto options = check_kind_options(request); !options)
        return std::unexpected(options.error());
    const auto rect = comment_rect(request.tool, request.border_width);
    if (!rect)
        return std::unexpected(rect.error());

    const KindNames names = kind_names(request.tool);
    cos::Dictionary dict =
        new_annot_dict(names.subtype, *rect, page_id, request.contents, request.author, context);
    dict_set(dict, "Subj", cos::text_string(names.subject));
    // CA is written only below full opacity: 1.4 clamps to 1 and adds no entry, while -0.2 is
    // stored as 0.
    const double opacity = std::clamp(request.opacity, 0.0, 1.0);
    if (opacity < 1)
        dict_set(dict, "CA", opacity);
    const KindPlace place{*rect, rotation_of_page(document, request.page)};
    if (auto entries = write_kind_entries(document, dict, request, place, context); !entries)
        return std::unexpected(entries.error());
    // The label is read from the finished dictionary, so this has to follow write_kind_entries,
    // yet come before add_object so that a refused mark is not stored.
    if (names.subtype == "Redact") {
        if (const auto label = label_key(dict))
            return std::unexpected(AnnotError::undrawable_text(
                fonts::undrawable_char_message(label->first, label->second)));
    }

    // The appearance is rebuilt from the stored object by its number, so the dictionary is added
    // first.
    const std::uint32_t number = add_object(document, cos::Object(std::move(dict)));
    if (auto drawn = rebuild_appearance(document, {number, 0}); !drawn)
        return std::unexpected(drawn.error());
    cos::Array annots = page_annots(document, page_id.number);
    // Taken before the append, so it is the comment's own index even when a pop-up follows: with
    // three entries on the page, a note lands at 3, its pop-up at 4, and 3 is returned.
    const std::uint64_t position = annots.size();
    annots.emplace_back(cos::ObjectId{number, 0});
    if (std::holds_alternative<tool::Note>(request.tool)) {
        const std::uint32_t popup = add_object(document, cos::Object(popup_dict(*rect, number)));
        if (auto linked = set_popup(document, number, popup); !linked)
            return std::unexpected(linked.error());
        annots.emplace_back(cos::ObjectId{popup, 0});
    }
    if (auto stored = set_page_annots(document, page_id, std::move(annots)); !stored)
        return std::unexpected(stored.error());
    return position;
}

}  // namespace folionix::annot
