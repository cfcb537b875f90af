/*
 * Reads typed values out of dictionaries and objects, looking through a reference first. The
 * accessors share one path: followed yields the value to inspect, the kind is tested, and anything
 * else ends in type_mismatch, which gives an empty result. The fixed names and codes of the
 * inspection are kept here as well.
 */
#include "render/inspect_values.hpp"

#include <array>
#include <cmath>

#include "render/inspect_readers.hpp"
#include "render/inspect_value_rules.hpp"

namespace folionix::render::inspect {

namespace {

// The value itself, or what its reference points to (kept alive by `holder`).
const cos::Object* followed(const Resolver& resolve, const cos::Object& value,
                            cos::SharedObject& holder) {
    // A direct value leaves the holder untouched. For a reference the pointer is good only while
    // the caller's holder lives; it is null when the resolver is empty or finds nothing.
    if (value.kind() != cos::Kind::Reference) return &value;
    holder = resolve ? resolve(value) : nullptr;
    return holder.get();
}

// T appears only in the return type, so callers must name it. A null pointer is described as kind
// Null.
template <typename T>
std::optional<T> type_mismatch(std::string expected, const cos::Object* found) {
    // The error is built as the accessors of the inspection always do, then discarded.
    const TypeError discarded{std::move(expected),
                              kind_name(found ? found->kind() : cos::Kind::Null)};
    (void)discarded;
    return std::nullopt;
}

}  // namespace

// The views point at string literals, so they stay valid for as long as the program runs.
std::string_view kind_name(cos::Kind kind) {
    switch (kind) {
        case cos::Kind::Null: return "Null";
        case cos::Kind::Boolean: return "Boolean";
        case cos::Kind::Integer: return "Integer";
        case cos::Kind::Real: return "Real";
        case cos::Kind::Name: return "Name";
        case cos::Kind::String: return "String";
        case cos::Kind::Array: return "Array";
        case cos::Kind::Dictionary: return "Dictionary";
        case cos::Kind::Stream: return "Stream";
        case cos::Kind::Reference: return "Reference";
    }
    return "Null";
}

Resolver resolver_of(const cos::Document& document) {
    // The document is captured by reference and must outlive the resolver. A chain that leads
    // nowhere comes back as the reference itself, which the accessors then reject by its kind.
    return [&document](const cos::Object& value) { return resolve_or_self(document, value); };
}

std::optional<float> number_entry(const cos::Dictionary& dict, const Resolver& resolve,
                                  std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr) return std::nullopt;
    cos::SharedObject holder;
    const cos::Object* value = followed(resolve, *entry, holder);
    std::optional<float> number;
    if (value && value->kind() == cos::Kind::Integer) {
        number = static_cast<float>(*value->as_integer());
    } else if (value && value->kind() == cos::Kind::Real) {
        number = narrow_real(*value->as_real());
    } else {
        return type_mismatch<float>("Integer or Real", value);
    }
    // A Real such as 1e39 has become infinity in narrow_real and is dropped here, as is NaN.
    if (!std::isfinite(*number)) return std::nullopt;
    return number;
}

std::optional<std::int64_t> integer_value(const Resolver& resolve, const cos::Object& value) {
    cos::SharedObject holder;
    const cos::Object* v = followed(resolve, value, holder);
    if (v && v->kind() == cos::Kind::Integer) return v->as_integer();
    return type_mismatch<std::int64_t>("Integer", v);
}

std::optional<std::string> string_value(const Resolver& resolve, const cos::Object& value) {
    cos::SharedObject holder;
    const cos::Object* v = followed(resolve, value, holder);
    // The bytes are returned by value, so the result does not depend on the holder, which ends
    // with this call.
    if (v && v->as_string()) return v->as_string()->bytes;
    return type_mismatch<std::string>("String", v);
}

std::uint8_t transition_style(std::string_view name) {
    static constexpr std::array<std::string_view, 12> styles{
        "Split", "Blinds", "Box", "Wipe", "Dissolve", "Glitter",
        "",  // 6: replace, also for every unknown name
        "Fly", "Push", "Cover", "Uncover", "Fade"};
    // The index in the table is the code, so the order must not change. The comparison is exact:
    // "Fade" gives 11, "fade" gives 6.
    for (std::uint8_t code = 0; code < styles.size(); ++code) {
        if (code != 6 && styles[code] == name) return code;
    }
    return 6;
}

OtherAction remote_go_to_summary() {
    return OtherAction{"GoToR"};
}

}  // namespace folionix::render::inspect
