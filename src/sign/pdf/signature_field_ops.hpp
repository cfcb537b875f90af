#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "cos/document.hpp"
#include "sign/error.hpp"
#include "sign/pdf/signature_fields.hpp"

namespace folionix::sign::pdf {

// The signature field with exactly this full name; "there is no signature field {}" otherwise.
Result<SignatureField> find_signature_field(const cos::Document& document, std::string_view name);

// The errors of a named field that cannot take a signature.
Error field_not_indirect();
Error field_without_widget();

// A copy of the field's /V when it is a signature dictionary (a stream's dictionary counts);
// nothing for a missing, dangling or other value.
std::optional<cos::Dictionary> signature_value_dict(const cos::Dictionary& field,
                                                    const cos::Document& document);

// Whether /V holds a value that is not a signature: a boolean, number, string, name or array.
bool has_non_signature_value(const cos::Dictionary& field, const cos::Document& document);

// "Signature1", "Signature2" ...: the first that no existing field has.
std::string new_field_name(const std::set<std::string>& existing);

// (lower-left x, lower-left y, upper-right x, upper-right y) of a /Rect's four numbers; a NaN
// corner takes the other corner's value.
std::array<double, 4> normalized_rect(const std::array<double, 4>& rect);

// A copy of the catalog's /AcroForm value as it stands, a reference not resolved.
std::optional<cos::Object> acroform_of(const cos::Dictionary& catalog);

// The dictionary of an 8-bit image XObject of a visible signature ("DeviceRGB" for the picture,
// "DeviceGray" for its mask).
cos::Dictionary image_xobject_dict(std::uint32_t width, std::uint32_t height,
                                   std::string_view color_space);

// How a drawn signature's points map into its appearance: (p - minimum) * scale + offset.
struct DrawingPlacement {
    double min_x = 0;
    double min_y = 0;
    double scale = 1;
    double offset_x = 0;
    double offset_y = 0;
};

// A number of a signature appearance: two decimals, trailing zeros and point removed.
std::string format_number(double value);

// The mapped point as path operands: "X Y".
std::string point_text(const DrawingPlacement& placement, double x, double y);

}  // namespace folionix::sign::pdf
