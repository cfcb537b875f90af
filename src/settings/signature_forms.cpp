/*
 * Converts the signature records to and from their stored JSON values, keeping no state. A saved
 * signature is stored as an object whose single key names the alternative; a sign graphic is a
 * bare name unless it carries a picture. Readers check the type of a value before they open it and
 * pass on the first failure, so a record is read whole or refused. Stored pictures in both records
 * go through signature_image_from_value.
 */
#include "settings/signature_forms.hpp"

#include <cmath>

#include "base/base64.hpp"
#include "settings/value_read.hpp"
#include "signature_image/load.hpp"

namespace folionix::settings {

namespace {

// The order is part of the logic: saved_signature_from_value switches on the index found here, 0
// for Drawn, 1 for Typed, otherwise Image.
constexpr std::array<std::string_view, 3> kSignatureNames = {"Drawn", "Typed", "Image"};
// Must stay in the order of SignGraphic::Kind, because the index is cast to a Kind when reading
// and a Kind indexes this table when writing.
constexpr std::array<std::string_view, 3> kGraphicNames = {"Name", "FillSign", "Image"};

read::Result<Point> point_from_value(const Json& v) {
    if (!v.is_array()) {
        return std::unexpected(read::invalid_type(v, "an array of length 2"));
    }
    // Short and long arrays fail with different texts: [1] reports its length, [1, 2, 3] goes to
    // too_long.
    if (v.size() < 2) {
        return std::unexpected(read::invalid_length(v.size(), "an array of length 2"));
    }
    if (v.size() > 2) {
        return std::unexpected(read::too_long(v.size()));
    }
    Point p{};
    for (std::size_t i = 0; i < 2; ++i) {
        auto f = read::f32(v[i]);
        if (!f) return std::unexpected(f.error());
        p[i] = *f;
    }
    return p;
}

// A picture without PNG bytes is written as an empty text, so png is tested before it is
// dereferenced.
Json picture_to_value(const Picture& p) {
    return p.png ? bytes_to_base64_value(*p.png) : Json("");
}

}  // namespace

Json bytes_to_base64_value(std::span<const std::uint8_t> bytes) {
    return base::base64_encode(bytes);
}

read::Result<std::vector<std::uint8_t>> bytes_from_base64_value(const Json& v) {
    if (!v.is_string()) {
        return std::unexpected(read::invalid_type(v, "a string"));
    }
    auto bytes = base::base64_decode(v.get_ref<const std::string&>());
    if (!bytes) return std::unexpected(Error(std::move(bytes.error())));
    return std::move(*bytes);
}

// One bad point refuses the whole drawing, not just its stroke. Empty arrays pass at both levels:
// [] gives no strokes and [[]] gives one stroke without points.
read::Result<Strokes> strokes_from_value(const Json& v) {
    if (!v.is_array()) {
        return std::unexpected(read::invalid_type(v, "a sequence"));
    }
    Strokes strokes;
    strokes.reserve(v.size());
    for (const auto& s : v) {
        if (!s.is_array()) {
            return std::unexpected(read::invalid_type(s, "a sequence"));
        }
        Stroke stroke;
        stroke.reserve(s.size());
        for (const auto& p : s) {
            auto point = point_from_value(p);
            if (!point) return std::unexpected(point.error());
            // A number past the f32 range reads as infinite: such a mark has no size to draw
            // at, so it is dropped like any mark that fails to read.
            if (!std::isfinite((*point)[0]) || !std::isfinite((*point)[1]))
                return std::unexpected(read::invalid_type(p, "a point of finite numbers"));
            stroke.push_back(*point);
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

// The nesting is drawing, stroke, point: one stroke from (1, 2) to (3, 4) becomes [[[1.0, 2.0],
// [3.0, 4.0]]].
Json strokes_to_value(const Strokes& strokes) {
    Json out = Json::array();
    for (const auto& stroke : strokes) {
        Json s = Json::array();
        for (const auto& p : stroke) {
            s.push_back(Json::array({number_or_null(p[0]), number_or_null(p[1])}));
        }
        out.push_back(std::move(s));
    }
    return out;
}

read::Result<Picture> signature_image_from_value(const Json& v) {
    if (!v.is_string()) {
        return std::unexpected(read::invalid_type(v, "a string"));
    }
    // Measured on the text, before decoding, so an oversized value never costs a decoded buffer. A
    // text of exactly the maximum length still goes on to the loader.
    if (v.get_ref<const std::string&>().size() > kMaxPictureBase64) {
        return std::unexpected(Error("signature image exceeds 4 MiB"));
    }
    auto bytes = bytes_from_base64_value(v);
    if (!bytes) return std::unexpected(bytes.error());
    auto picture = signature_image::load(*bytes);
    if (!picture) return std::unexpected(Error(picture.error().to_string()));
    return *picture;
}

// For {"Typed": "Ann"} the name gives index 1 and the payload is "Ann". The payload is
// dereferenced twice, first out of the result and then to the JSON value it refers to.
read::Result<SavedSignature> saved_signature_from_value(const Json& v) {
    auto variant = read::split_variant(v);
    if (!variant) return std::unexpected(variant.error());
    auto index = read::variant_index(variant->name, kSignatureNames);
    if (!index) return std::unexpected(index.error());
    auto payload = read::newtype_payload(variant->payload);
    if (!payload) return std::unexpected(payload.error());
    switch (*index) {
        case 0: {
            auto strokes = strokes_from_value(**payload);
            if (!strokes) return std::unexpected(strokes.error());
            return Drawn{std::move(*strokes)};
        }
        case 1: {
            auto text = read::string(**payload);
            if (!text) return std::unexpected(text.error());
            return Typed{std::move(*text)};
        }
        default: {
            auto picture = signature_image_from_value(**payload);
            if (!picture) return std::unexpected(picture.error());
            return Image{std::move(*picture)};
        }
    }
}

// The keys must match kSignatureNames or the reader will refuse them. The last branch relies on
// Image being the only alternative left; with a fourth one std::get would throw.
Json saved_signature_to_value(const SavedSignature& s) {
    Json out = Json::object();
    if (const auto* d = std::get_if<Drawn>(&s)) {
        out["Drawn"] = strokes_to_value(d->strokes);
    } else if (const auto* t = std::get_if<Typed>(&s)) {
        out["Typed"] = t->text;
    } else {
        out["Image"] = picture_to_value(std::get<Image>(s).picture);
    }
    return out;
}

read::Result<SignGraphic> sign_graphic_from_value(const Json& v) {
    auto variant = read::split_variant(v);
    if (!variant) return std::unexpected(variant.error());
    auto index = read::variant_index(variant->name, kGraphicNames);
    if (!index) return std::unexpected(index.error());
    SignGraphic g;
    g.kind = static_cast<SignGraphic::Kind>(*index);
    if (g.kind != SignGraphic::Kind::Image) {
        // Name and FillSign stand alone, so a payload given with them makes the value fail rather
        // than being ignored.
        if (auto ok = read::unit_payload(variant->payload); !ok) {
            return std::unexpected(ok.error());
        }
        return g;
    }
    auto payload = read::newtype_payload(variant->payload);
    if (!payload) return std::unexpected(payload.error());
    auto picture = signature_image_from_value(**payload);
    if (!picture) return std::unexpected(picture.error());
    g.picture = std::move(*picture);
    return g;
}

Json sign_graphic_to_value(const SignGraphic& g) {
    if (g.kind == SignGraphic::Kind::Image) {
        Json out = Json::object();
        out["Image"] = picture_to_value(g.picture);
        return out;
    }
    return std::string(kGraphicNames[static_cast<std::size_t>(g.kind)]);
}

// Compares the PNG alone. Equal handles, including two unset ones, settle it without touching the
// bytes; the byte comparison runs only when both are set.
bool same_picture(const Picture& a, const Picture& b) {
    if (a.png == b.png) return true;
    if (!a.png || !b.png) return false;
    return *a.png == *b.png;
}

bool same_signature(const SavedSignature& a, const SavedSignature& b) {
    // Once the indexes agree, the std::get calls on b below cannot throw. Strokes compare number
    // by number and in order, typed texts byte by byte.
    if (a.index() != b.index()) return false;
    if (const auto* d = std::get_if<Drawn>(&a)) return d->strokes == std::get<Drawn>(b).strokes;
    if (const auto* t = std::get_if<Typed>(&a)) return t->text == std::get<Typed>(b).text;
    return same_picture(std::get<Image>(a).picture, std::get<Image>(b).picture);
}

}  // namespace folionix::settings
