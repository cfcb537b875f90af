/*
 * Converts reading colours to and from JSON. Reading accepts each struct as an object or as an
 * array of its members in order, while writing gives the object form. reading_colors_from_value
 * unwraps the optional outer layer and passes the rest to reading_params_from_value, which fills
 * one field at a time by position through read_field. The first failure ends the reading and is
 * handed up, so a partly filled result never reaches the caller.
 */
#include "settings/reading_params.hpp"
#include "settings/value_read.hpp"

namespace folionix::settings {

namespace {

constexpr std::string_view kColorExpected = "an array of length 3";

// Accepts whole numbers from 0 to 255. 256 and -1 are reported as wrong values, 1.5 or a string as
// a wrong type.
read::Result<std::uint8_t> component(const Json& v) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > 255) return std::unexpected(read::invalid_value(v, "u8"));
        return static_cast<std::uint8_t>(v.get<std::uint64_t>());
    }
    // is_number_integer is true for unsigned numbers too, so the unsigned case has to be handled
    // before this test.
    if (v.is_number_integer()) return std::unexpected(read::invalid_value(v, "u8"));
    return std::unexpected(read::invalid_type(v, "u8"));
}

// One field by its position: 0 text, 1 background, 2 only_black, 3 line_art.
read::Result<void> read_field(ReadingParams& p, int field, const Json& v) {
    if (field <= 1) {
        auto c = rgb_from_value(v);
        if (!c) return std::unexpected(c.error());
        (field == 0 ? p.text : p.background) = *c;
        return {};
    }
    auto b = read::boolean(v);
    if (!b) return std::unexpected(b.error());
    (field == 2 ? p.only_black : p.line_art) = *b;
    return {};
}

}  // namespace

read::Result<ByteColor> rgb_from_value(const Json& v) {
    if (!v.is_array()) return std::unexpected(read::invalid_type(v, kColorExpected));
    // Exactly three components are needed; too few and too many are reported by different errors.
    if (v.size() < 3) return std::unexpected(read::invalid_length(v.size(), kColorExpected));
    if (v.size() > 3) return std::unexpected(read::too_long(v.size()));
    ByteColor c{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto x = component(v[i]);
        if (!x) return std::unexpected(x.error());
        c[i] = *x;
    }
    return c;
}

Json rgb_to_value(const ByteColor& c) {
    return Json::array({c[0], c[1], c[2]});
}

read::Result<ReadingParams> reading_params_from_value(const Json& v) {
    static constexpr std::array<std::string_view, 4> fields = {"text", "background", "only_black",
                                                               "line_art"};
    ReadingParams p;
    // The array form has no names, so all four members must be present and in order.
    if (v.is_array()) {
        if (v.size() < 4) {
            return std::unexpected(
                read::invalid_length(v.size(), "struct ReadingParams with 4 elements"));
        }
        if (v.size() > 4) return std::unexpected(read::too_long(v.size()));
        for (int i = 0; i < 4; ++i) {
            if (auto ok = read_field(p, i, v[static_cast<std::size_t>(i)]); !ok) {
                return std::unexpected(ok.error());
            }
        }
        return p;
    }
    if (!v.is_object()) return std::unexpected(read::invalid_type(v, "struct ReadingParams"));
    std::array<bool, 4> seen{};
    // Unknown keys are passed over. Fields are checked in key order, so with both "text" and
    // "background" malformed, the error is about "background".
    for (const auto& [key, value] : v.items()) {  // ascending key order
        for (int i = 0; i < 4; ++i) {
            if (key == fields[static_cast<std::size_t>(i)]) {
                if (auto ok = read_field(p, i, value); !ok) return std::unexpected(ok.error());
                seen[static_cast<std::size_t>(i)] = true;
            }
        }
    }
    // Absent fields are looked for only after every present one has been read, and in the order of
    // the names: an empty object reports "text", but a malformed "line_art" is reported before a
    // missing "text".
    for (std::size_t i = 0; i < 4; ++i) {
        if (!seen[i]) return std::unexpected(read::missing_field(fields[i]));
    }
    return p;
}

Json reading_params_to_value(const ReadingParams& p) {
    Json out = Json::object();
    out["text"] = rgb_to_value(p.text);
    out["background"] = rgb_to_value(p.background);
    out["only_black"] = p.only_black;
    out["line_art"] = p.line_art;
    return out;
}

read::Result<std::optional<ReadingParams>> reading_colors_from_value(const Json& v) {
    const Json* params = nullptr;
    if (v.is_object()) {
        params = read::member(v, "params");
    } else if (v.is_array()) {
        if (v.empty()) return std::unexpected(read::invalid_length(0, "struct ReadingColors with 1 element"));
        if (v.size() > 1) return std::unexpected(read::too_long(v.size()));
        params = &v[0];
    } else {
        return std::unexpected(read::invalid_type(v, "struct ReadingColors"));
    }
    // A missing "params" and a null one both mean that no colours are set. That is a success
    // holding an empty optional, distinct from an error.
    if (params == nullptr || params->is_null()) return std::optional<ReadingParams>{};
    auto p = reading_params_from_value(*params);
    if (!p) return std::unexpected(p.error());
    return std::optional<ReadingParams>{*p};
}

Json reading_colors_to_value(const std::optional<ReadingParams>& p) {
    Json out = Json::object();
    // Unset colours are written as an explicit null, which reads back as an empty optional.
    out["params"] = p ? reading_params_to_value(*p) : Json(nullptr);
    return out;
}

}  // namespace folionix::settings
