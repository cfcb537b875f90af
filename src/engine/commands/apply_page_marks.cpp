// Page decorations (header and footer, watermark, background), their removal, and flattening.
#include <numeric>

#include <fmt/format.h>

#include "edit/error.hpp"
#include "edit/flatten/flatten.hpp"
#include "edit/header_footer.hpp"
#include "edit/mark_removal.hpp"
#include "edit/page_object.hpp"
#include "edit/watermark.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/mark_picture.hpp"
#include "engine/commands/static_form.hpp"
#include "pages/page.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::engine {
namespace {

Error marks_error(const edit::Error& error) {
    return Error::wrapped(Error::Kind::Editing, error.to_string());
}

template <typename T>
Result<void> marks_result(const edit::Result<T>& result) {
    if (!result)
        return std::unexpected(marks_error(result.error()));
    return {};
}

std::vector<std::uint64_t> all_page_indices(const cos::Document& document) {
    std::vector<std::uint64_t> indices(pages::catalog_pages(document).size());
    std::iota(indices.begin(), indices.end(), std::uint64_t{0});
    return indices;
}

// The form field boxes flattening would take that are still on the pages, hidden ones aside
// (signed signatures are never taken): after flattening, the boxes whose present state has no
// appearance to draw, which stay with their fields.
std::uint64_t shown_widgets_left(const cos::Document& document) {
    std::uint64_t left = 0;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const cos::Object* annots = page.dict.get("Annots");
        const auto list = annots ? document.resolve(*annots) : nullptr;
        const cos::Array* array = list ? list->as_array() : nullptr;
        if (array == nullptr) continue;
        for (const cos::Object& element : *array) {
            const auto annotation = document.resolve_dict(element);
            if (!annotation || annotation->get_name("Subtype") != std::string_view("Widget"))
                continue;
            using edit::flatten::CommentScope;
            if (edit::flatten::is_selected(document, *annotation, CommentScope::NoComments, true) &&
                !edit::flatten::is_hidden(document, *annotation))
                ++left;
        }
    }
    return left;
}

edit::Rgb mark_colour(const Colour& colour) {
    return {colour[0], colour[1], colour[2]};
}

// The picture or page the mark shows: one the command layer already stored, or a picture file
// stored now; none (kind None) for text and colour.
Result<edit::PlacedXObject> placed_xobject_of(cos::Document& document,
                                              const std::optional<PictureXObject>& placed,
                                              const std::optional<PictureSource>& source) {
    edit::PlacedXObject out;
    if (placed) {
        out.object = cos::ObjectId{placed->object, placed->generation};
        out.width = placed->width;
        out.height = placed->height;
        out.kind = placed->is_image ? edit::PlacedXObject::Image : edit::PlacedXObject::Page;
    } else if (source) {
        return store_mark_picture(document, *source);
    }
    return out;
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::SetHeaderFooter& op,
                        ChangeContext& context) {
    const HeaderFooterSettings& s = op.settings;
    edit::HeaderFooter settings;
    settings.texts = s.texts;
    settings.font_size = s.font_size;
    settings.colour = mark_colour(s.colour);
    settings.margin_top = s.margin_top;
    settings.margin_bottom = s.margin_bottom;
    settings.margin_left = s.margin_left;
    settings.margin_right = s.margin_right;
    settings.start_number = s.start_number;
    settings.underline = s.underline;
    const DateTimeParts& now = context.date_parts;
    const edit::MarkDate date{now.year, now.month, now.day};
    return marks_result(edit::add_header_footer(document, op.pages, settings, op.update, date));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetWatermark& op, ChangeContext&) {
    auto placed = placed_xobject_of(document, op.placed_picture, op.picture);
    if (!placed)
        return std::unexpected(placed.error());
    edit::WatermarkSettings settings;
    settings.text = op.text;
    settings.placed = *placed;
    settings.scale = op.scale;
    settings.font_size = op.font_size;
    settings.colour = mark_colour(op.colour);
    settings.opacity = op.opacity;
    settings.rotation = op.rotation;
    settings.offset_x = op.offset_x;
    settings.offset_y = op.offset_y;
    settings.behind = op.behind;
    return marks_result(edit::add_watermark(document, op.pages, settings, op.update));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetBackground& op, ChangeContext&) {
    auto placed = placed_xobject_of(document, op.placed_picture, op.picture);
    if (!placed)
        return std::unexpected(placed.error());
    edit::BackgroundSettings settings;
    settings.colour = mark_colour(op.colour);
    settings.opacity = op.opacity;
    settings.scale = op.scale;
    settings.placed = *placed;
    return marks_result(edit::add_background(document, op.pages, settings, op.update));
}

Result<void> apply_kind(cos::Document& document, const EditOp::RemovePageMarks& op,
                        ChangeContext&) {
    const auto kind = edit::mark_kind_from_number(op.mark);
    if (!kind)
        return std::unexpected(Error::message("there is nothing to remove"));
    auto removed = edit::remove_page_marks(document, all_page_indices(document), *kind);
    if (!removed)
        return std::unexpected(marks_error(removed.error()));
    if (*removed == 0)
        return std::unexpected(Error::message("there is nothing to remove"));
    return {};
}

// Once the fields are page content, an XFA form would bring them back to life in readers that
// prefer XFA: the form keeps only its static part, unless it has none to keep.
Result<void> apply_kind(cos::Document& document, const EditOp::Flatten& op,
                        ChangeContext& context) {
    const auto xfa_kind = op.form_fields ? xfa::classify(document) : std::nullopt;
    const auto scope = op.comments ? edit::flatten::CommentScope::Comments
                                   : edit::flatten::CommentScope::NoComments;
    if (xfa_kind && xfa_kind->laid_out) {
        if (auto drawn_widgets = draw_laid_out_widgets(document); !drawn_widgets)
            return drawn_widgets;
    }
    auto drawn =
        edit::flatten::flatten(document, all_page_indices(document), scope, op.form_fields);
    if (!drawn)
        return std::unexpected(marks_error(drawn.error()));
    const std::uint64_t kept = op.form_fields ? shown_widgets_left(document) : 0;
    if (xfa_kind && !xfa_kind->has_static_form()) {
        context.notes.emplace_back(
            "The XFA was kept: this dynamic form was not laid out, so its fields were not baked in");
        return {};
    }
    if (xfa_kind) {
        if (auto kept_static = keep_static_form(document, context); !kept_static)
            return kept_static;
    }
    // A box with nothing to draw for its present state (a check box whose appearances have no
    // off state) stays a field, so that no value is lost; the user is told, or the form would
    // look flattened and still hold live fields.
    if (kept > 0) {
        context.notes.push_back(
            kept == 1 ? std::string("1 form field box stayed a field: it has no appearance for "
                                    "its present state to draw into the page")
                      : fmt::format("{} form field boxes stayed as fields: they have no "
                                    "appearance for their present state to draw into the page",
                                    kept));
    }
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::FlattenFillAndSign&,
                        ChangeContext&) {
    return marks_result(edit::flatten::flatten(document, all_page_indices(document),
                                               edit::flatten::CommentScope::FillSign, false));
}

}  // namespace folionix::engine
