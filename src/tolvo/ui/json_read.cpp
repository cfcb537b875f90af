#include "tolvo/ui/json_read.hpp"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>

namespace folionix::tolvo_ui::read {

Json number_or_null(double v) {
    if (!std::isfinite(v))
        return nullptr;
    return v;
}

std::string describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "boolean `true`" : "boolean `false`";
        case Json::value_t::number_unsigned:
            return fmt::format("integer `{}`", v.get<std::uint64_t>());
        case Json::value_t::number_integer:
            return fmt::format("integer `{}`", v.get<std::int64_t>());
        case Json::value_t::number_float:
            // The library's own number form keeps ".0" on whole numbers, as the texts want.
            return fmt::format("floating point `{}`", v.dump());
        case Json::value_t::string:
            return "string " + v.dump();
        case Json::value_t::array:
        case Json::value_t::binary:
            return "sequence";
        case Json::value_t::object:
            return "map";
    }
    return "null";
}

Error invalid_type_text(std::string_view found, std::string_view expected) {
    return Error(fmt::format("invalid type: {}, expected {}", found, expected));
}

Error invalid_type(const Json& found, std::string_view expected) {
    return invalid_type_text(describe(found), expected);
}

Error invalid_value(const Json& found, std::string_view expected) {
    return Error(fmt::format("invalid value: {}, expected {}", describe(found), expected));
}

Error invalid_length(std::size_t found, std::string_view expected) {
    return Error(fmt::format("invalid length {}, expected {}", found, expected));
}

Error too_long(std::size_t found) {
    return invalid_length(found, "fewer elements in array");
}

Error missing_field(std::string_view key) {
    return Error(fmt::format("missing field `{}`", key));
}

Error unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string expected;
    if (names.empty()) {
        expected = "there are no variants";
    } else if (names.size() == 1) {
        expected = fmt::format("`{}`", names[0]);
    } else if (names.size() == 2) {
        expected = fmt::format("`{}` or `{}`", names[0], names[1]);
    } else {
        expected = "one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            expected += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
        }
    }
    return Error(fmt::format("unknown variant `{}`, expected {}", name, expected));
}

Result<bool> boolean(const Json& v) {
    if (!v.is_boolean())
        return std::unexpected(invalid_type(v, "a boolean"));
    return v.get<bool>();
}

Result<std::string> string(const Json& v) {
    if (!v.is_string())
        return std::unexpected(invalid_type(v, "a string"));
    return v.get<std::string>();
}

Result<std::uint64_t> usize(const Json& v) {
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>();
    if (v.is_number_integer())
        return std::unexpected(invalid_value(v, "usize"));  // negative
    return std::unexpected(invalid_type(v, "usize"));
}

float to_f32(double d) {
    // Converting an out-of-range double to float is undefined in C++; round as IEEE does:
    // everything from FLT_MAX plus half an ulp upwards becomes infinity.
    const double overflow = 0x1.ffffffp+127;
    if (std::isnan(d))
        return static_cast<float>(d);
    if (std::fabs(d) >= overflow)
        return d > 0 ? INFINITY : -INFINITY;
    if (std::fabs(d) > FLT_MAX)
        return d > 0 ? FLT_MAX : -FLT_MAX;
    return static_cast<float>(d);
}

Result<float> f32(const Json& v) {
    if (!v.is_number())
        return std::unexpected(invalid_type(v, "f32"));
    return to_f32(v.get<double>());
}

Result<std::optional<float>> optional_f32(const Json& v) {
    if (v.is_null())
        return std::optional<float>{};
    auto f = f32(v);
    if (!f)
        return std::unexpected(f.error());
    return std::optional<float>{*f};
}

Result<Variant> split_variant(const Json& v) {
    if (v.is_string())
        return Variant{v.get<std::string>(), nullptr};
    if (v.is_object()) {
        if (v.size() != 1) {
            return std::unexpected(Error("invalid value: map, expected map with a single key"));
        }
        auto it = v.begin();
        return Variant{it.key(), &it.value()};
    }
    return std::unexpected(invalid_type(v, "string or map"));
}

Result<std::size_t> variant_index(std::string_view name, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return i;
    }
    return std::unexpected(unknown_variant(name, names));
}

Result<const Json*> newtype_payload(const Json* payload) {
    if (payload == nullptr) {
        return std::unexpected(invalid_type_text("unit variant", "newtype variant"));
    }
    return payload;
}

Result<const Json*> struct_payload(const Json* payload) {
    if (payload == nullptr) {
        return std::unexpected(invalid_type_text("unit variant", "struct variant"));
    }
    if (!payload->is_object())
        return std::unexpected(invalid_type(*payload, "struct variant"));
    return payload;
}

Result<void> unit_payload(const Json* payload, std::string_view expected) {
    if (payload != nullptr && !payload->is_null())
        return std::unexpected(invalid_type(*payload, expected));
    return {};
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

Result<std::size_t> unit_enum(const Json& v, std::span<const std::string_view> names,
                              std::string_view unit_expected) {
    auto variant = split_variant(v);
    if (!variant)
        return std::unexpected(variant.error());
    auto index = variant_index(variant->name, names);
    if (!index)
        return index;
    if (auto ok = unit_payload(variant->payload, unit_expected); !ok)
        return std::unexpected(ok.error());
    return *index;
}

Result<void> require(std::uint32_t seen, std::span<const std::string_view> keys,
                     std::initializer_list<std::size_t> required) {
    for (std::size_t i : required) {
        if ((seen & (1u << i)) == 0)
            return std::unexpected(missing_field(keys[i]));
    }
    return {};
}

Result<void> positional(const Json& array, std::size_t min, std::size_t max,
                        std::string_view short_expected) {
    if (array.size() < min)
        return std::unexpected(invalid_length(array.size(), short_expected));
    if (array.size() > max)
        return std::unexpected(too_long(array.size()));
    return {};
}

}  // namespace folionix::tolvo_ui::read
