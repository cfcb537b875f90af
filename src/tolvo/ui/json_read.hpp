#pragma once

#include "tolvo/ui/error.hpp"
#include "tolvo/ui/json_value.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Small readers of stored JSON values. Their failure texts keep the wording that stored docking
// records and automation requests have always been answered with, so callers and scripts that
// match on them keep working.
namespace folionix::tolvo_ui::read {

// A JSON number from a double: null when it is not finite.
Json number_or_null(double v);

// What a value is, as failure texts name it: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string describe(const Json& v);

Error invalid_type_text(std::string_view found, std::string_view expected);
Error invalid_type(const Json& found, std::string_view expected);
Error invalid_value(const Json& found, std::string_view expected);
Error invalid_length(std::size_t found, std::string_view expected);
Error too_long(std::size_t found);  // "invalid length {n}, expected fewer elements in array"
Error missing_field(std::string_view key);
// "unknown variant `x`, expected ..." listing the accepted names in their order.
Error unknown_variant(std::string_view name, std::span<const std::string_view> names);

Result<bool> boolean(const Json& v);                       // expected "a boolean"
Result<std::string> string(const Json& v);                 // expected "a string"
Result<std::uint64_t> usize(const Json& v);                // expected "usize"
Result<float> f32(const Json& v);                          // expected "f32", any number
Result<std::optional<float>> optional_f32(const Json& v);  // null or f32

// Nearest single-precision value of a double; beyond the float range an infinity.
float to_f32(double d);

// A tagged value split into its variant name and payload (nullptr for the bare string form).
struct Variant {
    std::string name;
    const Json* payload = nullptr;
};
Result<Variant> split_variant(const Json& v);

// Looks a variant name up among names; the index, or the unknown-variant error.
Result<std::size_t> variant_index(std::string_view name, std::span<const std::string_view> names);

// Payload of a variant without data: absent or null. `expected` is the reader's own wording.
Result<void> unit_payload(const Json* payload, std::string_view expected = "unit variant");
// Payload of a variant that carries one value: present.
Result<const Json*> newtype_payload(const Json* payload);
// Payload of a variant with named fields: a JSON object.
Result<const Json*> struct_payload(const Json* payload);

// A member of an object, or nullptr when the key is missing.
const Json* member(const Json& object, std::string_view key);

// Reads a whole enumeration without data from its stored value.
Result<std::size_t> unit_enum(const Json& v, std::span<const std::string_view> names,
                              std::string_view unit_expected = "unit variant");

// Visits the members of a record object in ascending key order, calling fn(index, value) for
// those whose key is among keys; the first failure ends the visit. Gives the mask of keys seen.
template <typename F>
Result<std::uint32_t> visit_fields(const Json& object, std::span<const std::string_view> keys,
                                   F&& fn) {
    std::uint32_t seen = 0;
    for (const auto& [key, value] : object.items()) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (key == keys[i]) {
                if (auto ok = fn(i, value); !ok)
                    return std::unexpected(ok.error());
                seen |= 1u << i;
            }
        }
    }
    return seen;
}

// Stores a read value into its field, or passes the failure on.
template <typename T, typename U>
Result<void> assign(T& target, Result<U> r) {
    if (!r)
        return std::unexpected(r.error());
    target = std::move(*r);
    return {};
}

// The first of the required fields (indices into keys, in reporting order) not seen.
Result<void> require(std::uint32_t seen, std::span<const std::string_view> keys,
                     std::initializer_list<std::size_t> required);

// The positional form of a record: an array of min to max elements.
Result<void> positional(const Json& array, std::size_t min, std::size_t max,
                        std::string_view short_expected);

}  // namespace folionix::tolvo_ui::read
