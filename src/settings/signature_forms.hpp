#pragma once

#include "settings/value_result.hpp"
#include "signature_image/picture.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace folionix::settings {

using Picture = signature_image::Picture;
using Point = std::array<float, 2>;
using Stroke = std::vector<Point>;
using Strokes = std::vector<Stroke>;

// The Fill & Sign signature or initials: drawn strokes, a typed text or a picture.
struct Drawn {
    Strokes strokes;
};
struct Typed {
    std::string text;
};
struct Image {
    Picture picture;
};
using SavedSignature = std::variant<Drawn, Typed, Image>;

// The graphic of a visible digital signature.
struct SignGraphic {
    enum class Kind : std::uint8_t { Name, FillSign, Image };
    Kind kind = Kind::Name;
    Picture picture;  // only for Image
};

// The Base64 length of exactly 4 MiB: longer texts can't hold an acceptable picture.
inline constexpr std::size_t kMaxPictureBase64 = 5'592'408;

read::Result<Strokes> strokes_from_value(const Json& v);
Json strokes_to_value(const Strokes& strokes);

// Decodes the stored PNG and passes it through the signature-image loader again, so a stored
// picture that no longer meets the loader's limits is dropped rather than trusted.
read::Result<Picture> signature_image_from_value(const Json& v);

read::Result<SavedSignature> saved_signature_from_value(const Json& v);
Json saved_signature_to_value(const SavedSignature& s);

read::Result<SignGraphic> sign_graphic_from_value(const Json& v);
Json sign_graphic_to_value(const SignGraphic& g);

// Binary data as standard Base64 text, and back (strict).
Json bytes_to_base64_value(std::span<const std::uint8_t> bytes);
read::Result<std::vector<std::uint8_t>> bytes_from_base64_value(const Json& v);

bool same_picture(const Picture& a, const Picture& b);
bool same_signature(const SavedSignature& a, const SavedSignature& b);

}  // namespace folionix::settings
