/*
 * Helpers that look up signature fields, classify their /V, choose a free field name and build
 * small pieces of a visible signature. Both readers of /V go through field_value, which resolves
 * references first, so an indirect value is judged like a direct one. The functions keep no state
 * and hand out copies or moved values, so a result does not depend on the document staying alive.
 * The last function checks label texts for characters that the appearance font's encoding lacks.
 */
#include "sign/pdf/signature_field_ops.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/format_number.hpp"
#include "fonts/winansi.hpp"
#include "sign/appearance_labels.hpp"

namespace folionix::sign::pdf {
namespace {

// The field's /V, a reference resolved (a dangling one gives Null); nothing without /V.
cos::SharedObject field_value(const cos::Dictionary& field, const cos::Document& document) {
    const cos::Object* value = field.get("V");
    return value ? document.resolve(*value) : nullptr;
}

// Minimum and maximum that take the number when the other operand is NaN.
double lower(double a, double b) {
    // With both operands NaN the result is NaN. The tests come first because std::min gives an
    // answer that depends on operand order when one is NaN.
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}
double upper(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

}  // namespace

Result<SignatureField> find_signature_field(const cos::Document& document, std::string_view name) {
    for (SignatureField& field : signature_fields(document)) {
        if (field.full_name == name) {
            // The vector is a temporary that lives until the loop ends, so moving an element out
            // spares a copy. With duplicate names the first in tree order wins.
            return std::move(field);
        }
    }
    return std::unexpected(Error::document(fmt::format("there is no signature field {}", name)));
}

Error field_not_indirect() {
    return Error::document("the field is not an indirect object");
}

Error field_without_widget() {
    return Error::document("the field has no widget");
}

std::optional<cos::Dictionary> signature_value_dict(const cos::Dictionary& field,
                                                    const cos::Document& document) {
    const cos::SharedObject value = field_value(field, document);
    if (!value) {
        return std::nullopt;
    }
    // The copy is needed because value may hold the last reference to the resolved object.
    if (const cos::Dictionary* dictionary = value->as_dict()) {
        return *dictionary;
    }
    if (const cos::Stream* stream = value->as_stream()) {
        return stream->dict;
    }
    return std::nullopt;
}

bool has_non_signature_value(const cos::Dictionary& field, const cos::Document& document) {
    const cos::SharedObject value = field_value(field, document);
    // A null object counts as no value, so a dangling reference gives false here, as does a
    // missing /V.
    return value && !value->is_null() && !value->as_dict() && !value->as_stream();
}

std::string new_field_name(const std::set<std::string>& existing) {
    // A finite set cannot hold every number, so the loop ends. With Signature1 and Signature3
    // taken, the result is Signature2: gaps are filled.
    for (std::uint64_t n = 1;; ++n) {
        std::string name = fmt::format("Signature{}", n);
        if (!existing.contains(name)) {
            return name;
        }
    }
}

std::array<double, 4> normalized_rect(const std::array<double, 4>& r) {
    // Each axis is ordered on its own: {200, 700, 100, 750} becomes {100, 700, 200, 750}.
    return {lower(r[0], r[2]), lower(r[1], r[3]), upper(r[0], r[2]), upper(r[1], r[3])};
}

std::optional<cos::Object> acroform_of(const cos::Dictionary& catalog) {
    const cos::Object* form = catalog.get("AcroForm");
    return form ? std::optional<cos::Object>(form->clone()) : std::nullopt;
}

cos::Dictionary image_xobject_dict(std::uint32_t width, std::uint32_t height,
                                   std::string_view color_space) {
    cos::Dictionary image;
    image.set("Type", cos::Object::name("XObject"));
    image.set("Subtype", cos::Object::name("Image"));
    image.set("Width", cos::Object(width));
    image.set("Height", cos::Object(height));
    image.set("ColorSpace", cos::Object::name(color_space));
    image.set("BitsPerComponent", cos::Object(8));
    return image;
}

std::string format_number(double value) {
    return annot::format_number(value, 2);
}

std::string point_text(const DrawingPlacement& placement, double x, double y) {
    // With min_x 10, scale 0.5 and offset_x 4, an x of 30 maps to (30 - 10) * 0.5 + 4 = 14.
    // Neither axis is flipped, so y keeps its direction under a positive scale.
    return fmt::format("{} {}",
                       format_number((x - placement.min_x) * placement.scale + placement.offset_x),
                       format_number((y - placement.min_y) * placement.scale + placement.offset_y));
}

}  // namespace folionix::sign::pdf

namespace folionix::sign {

std::optional<std::pair<std::string_view, char32_t>> AppearanceLabels::first_unencodable() const {
    // The order of this table decides which label is reported when several fail. The identifiers
    // are literals, so the returned view stays valid after the labels are gone.
    const std::pair<std::string_view, const std::string*> labels[] = {
        {"signed_by", &signed_by}, {"distinguished_name", &distinguished_name},
        {"reason", &reason},       {"location", &location},
        {"date", &date},
    };
    for (const auto& [identifier, text] : labels) {
        if (const auto character = fonts::first_unencodable(*text)) {
            return std::pair{identifier, *character};
        }
    }
    return std::nullopt;
}

}  // namespace folionix::sign
