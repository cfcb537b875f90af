/*
 * Translates the Sign dialog's choices into the values the signing library takes, and its errors
 * into text to show. appearance_labels and appearance_graphic yield the types that
 * make_sign_request takes over, together with the dialog's state, to fill one request. The state
 * is only read, and nothing is signed here.
 */
#include "ui/sign_ui/sign_request.hpp"

#include "base/white_space.hpp"
#include "i18n/catalog.hpp"

namespace folionix::ui::sign_ui {

namespace {

std::optional<std::string> trimmed_or_none(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

}  // namespace

std::pair<sign::AppearanceLabels, bool> appearance_labels(const i18n::Language& language) {
    const sign::AppearanceLabels defaults;
    // English needs no lookup, and its defaults are no fallback, so the flag stays false.
    if (language.tag == i18n::english().tag)
        return {defaults, false};
    const i18n::Catalog& catalog = language.catalog();
    sign::AppearanceLabels shown;
    // One label left untranslated would mix two languages in one signature: all five or none.
    for (auto [field, english] :
         {std::pair{&shown.signed_by, &defaults.signed_by},
          std::pair{&shown.distinguished_name, &defaults.distinguished_name},
          std::pair{&shown.reason, &defaults.reason},
          std::pair{&shown.location, &defaults.location}, std::pair{&shown.date, &defaults.date}}) {
        // The English label itself is the lookup key, so changing a default label also changes
        // which translation is found.
        const std::optional<std::string_view> found = catalog.lookup(*english);
        if (!found)
            return {defaults, true};
        *field = std::string(*found);
    }
    // Checked once all five labels are in place: one character that can't be drawn sends the whole
    // set back to English.
    if (shown.first_unencodable())
        return {defaults, true};
    return {shown, false};
}

sign::SignatureGraphic appearance_graphic(const fill_sign::SignatureGraphic& graphic) {
    sign::SignatureGraphic out;
    if (const auto* strokes = std::get_if<fill_sign::StrokesGraphic>(&graphic)) {
        sign::SignatureGraphic::Strokes shape;
        // The pad's strokes run downwards like the screen; the page's y axis runs upwards.
        for (const auto& stroke : strokes->strokes) {
            auto& points = shape.strokes.emplace_back();
            // Only the sign of y changes, with no offset or scaling: (3, 10) becomes (3, -10).
            for (const auto& [x, y] : stroke)
                points.push_back({x, -y});
        }
        out.shape = std::move(shape);
    } else if (const auto* outlines = std::get_if<fill_sign::OutlinesGraphic>(&graphic)) {
        sign::SignatureGraphic::Outlines shape;
        // Unlike the strokes, outline points keep the sign of their y.
        for (const auto& outline : outlines->outlines) {
            auto& polygon = shape.polygons.emplace_back();
            for (const folionix::fonts::OutlinePoint& p : outline)
                polygon.push_back({p.x, p.y});
        }
        out.shape = std::move(shape);
    } else {
        // std::get throws for a kind other than the three handled here, so a new kind needs a
        // branch of its own.
        const auto& picture = std::get<fill_sign::ImageGraphic>(graphic).picture;
        out.shape = sign::SignatureGraphic::Image{picture.width, picture.height, picture.rgba};
    }
    return out;
}

sign::SignRequest make_sign_request(const SignDialogState& state,
                                    sign::AppearanceLabels labels,
                                    std::optional<sign::SignatureGraphic> graphic) {
    sign::SignRequest request;
    if (state.target.box) {
        const engine::Rect& box = *state.target.box;
        // The corners are passed on in the order x0, y0, x1, y1, without sorting them. With no
        // box, the request keeps its default.
        request.rect = std::array<double, 4>{box.x0, box.y0, box.x1, box.y1};
    }
    request.field_name = state.field_name;
    request.page = state.page_index;
    request.reason = trimmed_or_none(state.reason);
    request.location = trimmed_or_none(state.location);
    // The flag and the level are set together, so a level is never passed on without the flag.
    if (state.certify) {
        request.certify = true;
        request.certify_level = *state.certify;
    }
    sign::AppearanceOptions& look = request.appearance;
    look.labels = std::move(labels);
    look.show_name = state.show_name;
    look.show_date = state.show_date;
    look.show_reason = state.show_reason;
    look.show_location = state.show_location;
    look.show_distinguished_name = state.show_distinguished_name;
    look.show_labels = state.show_labels;
    // Testing the box alone would not be enough: an existing field has no new box but still shows
    // the picture.
    if (state.visible())
        look.graphic = std::move(graphic);
    return request;
}

std::string signed_file_name(std::string_view document_name) {
    std::string_view stem = document_name;
    // The two loops run one after the other and do not alternate: "a.PDF.pdf" gives
    // "a_signed.pdf", while "a.pdf.PDF" gives "a.pdf_signed.pdf". Mixed case such as ".Pdf" is
    // kept.
    while (stem.ends_with(".pdf"))
        stem.remove_suffix(4);
    while (stem.ends_with(".PDF"))
        stem.remove_suffix(4);
    return std::string(stem) + "_signed.pdf";
}

std::string sign_error_text(const sign::Error& error) {
    if (error.kind() == sign::Error::Kind::PasswordIncorrect)
        return "The password is incorrect.";
    return error.to_string();
}

}  // namespace folionix::ui::sign_ui
