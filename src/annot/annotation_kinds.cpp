/*
 * Classifies annotations by their dictionary entries: whether a subtype counts as a comment,
 * whether the annotation is a Fill & Sign item, and which drawn label holds a character outside
 * WinAnsi. The three tests are independent and change nothing. The Fill & Sign test follows
 * references through the document, while the label test has no document and sees just what is
 * stored in place.
 */
#include "annot/annotation_kinds.hpp"

#include <array>

#include "annot/dict_values.hpp"
#include "cos/text_string.hpp"
#include "fonts/winansi.hpp"

namespace folionix::annot {
namespace {

// This is an exclusion list, so an unknown subtype counts as a comment until it is added here.
constexpr std::array<std::string_view, 10> kNotComments = {
    "3D",     "Link",    "Popup",     "Movie",     "Widget",
    "Screen", "TrapNet", "RichMedia", "Watermark", "PrinterMark"};

constexpr std::array<std::string_view, 5> kFillSignStampNames = {"FXCheck", "FXCross", "FXDot",
                                                                 "FXLine", "FXTypedSignature"};

// Compares with an engaged true because an optional holding false would itself test as true. A
// missing value or a non-boolean gives false.
bool is_true(const cos::Document& document, const cos::Object* value) {
    if (!value)
        return false;
    return document.resolve(*value)->as_bool() == std::optional<bool>(true);
}

}  // namespace

bool is_comment_subtype(std::string_view subtype) {
    for (const std::string_view other : kNotComments) {
        if (subtype == other)
            return false;
    }
    return true;
}

// A true marker decides at once, whatever the subtype. A false or missing marker rules nothing
// out: the subtype checks below still run.
bool is_fill_sign_item(const cos::Document& document, const cos::Dictionary& annotation) {
    if (is_true(document, annotation.get("FXFillSign")))
        return true;
    const auto subtype = annotation.get_name("Subtype");
    if (!subtype)
        return false;
    if (*subtype == "Ink") {
        // The subject may be stored by reference or as a name; both are read as trimmed text.
        return dict_get_text(document, annotation, "Subj") == std::optional<std::string>("Signature");
    }
    if (*subtype == "Stamp") {
        const auto name = annotation.get_name("Name");
        if (!name)
            return false;
        for (const std::string_view stamp : kFillSignStampNames) {
            if (*name == stamp)
                return true;
        }
        // These two names are not enough alone; the stamp must also carry a true FXPictureImage.
        if (*name == "FXCustomSignature" || *name == "FXCustomInitials") {
            return is_true(document, annotation.get("FXPictureImage"));
        }
        return false;
    }
    if (*subtype == "FreeText")
        return annotation.get_name("IT") == std::optional<std::string_view>("FreeTextTypeWriter");
    return false;
}

// Picks the text entry by subtype, then looks for the first character that can't be encoded. For
// example, a FreeText with Contents "a→b" gives "the comment's text" and U+2192. No result also
// covers other subtypes and a missing or non-string entry. The returned place views a string
// literal, so it outlives the annotation.
std::optional<std::pair<std::string_view, char32_t>> label_key(const cos::Dictionary& annotation) {
    const auto subtype = annotation.get_name("Subtype");
    if (!subtype)
        return std::nullopt;
    std::string_view key;
    std::string_view place;
    if (*subtype == "FreeText") {
        key = "Contents";
        place = "the comment's text";
    } else if (*subtype == "Line" || *subtype == "PolyLine" || *subtype == "Polygon") {
        key = "FXMeasureValue";
        place = "the measurement label";
    } else if (*subtype == "Stamp") {
        const cos::Object* flag = annotation.get("FXStamp");
        if (!flag || flag->as_bool() != std::optional<bool>(true))
            return std::nullopt;
        key = "FXByLine";
        place = "the stamp's \"By\" line";
    } else if (*subtype == "Redact") {
        key = "OverlayText";
        place = "the redaction's overlay text";
    } else {
        return std::nullopt;
    }
    const cos::Object* value = annotation.get(key);
    const cos::String* text = value ? value->as_string() : nullptr;
    if (!text)
        return std::nullopt;
    const auto c = fonts::first_unencodable(cos::decode_text_string(text->bytes));
    if (!c)
        return std::nullopt;
    return std::pair{place, *c};
}

}  // namespace folionix::annot
