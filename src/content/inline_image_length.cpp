#include "content/inline_image_length.hpp"

#include <array>
#include <bit>
#include <string_view>

#include "base/numeric.hpp"

namespace folionix::content {
namespace {

struct KeyPair {
    std::string_view full;
    std::string_view abbreviation;
};

constexpr std::array<KeyPair, 5> kKeyPairs{{
    {"Width", "W"},
    {"Height", "H"},
    {"ColorSpace", "CS"},
    {"BitsPerComponent", "BPC"},
    {"ImageMask", "IM"},
}};

// The full key wins over its abbreviation.
const cos::Object* lookup(const cos::Dictionary& dict, std::string_view full,
                          std::string_view abbreviation) {
    const cos::Object* value = dict.get(full);
    return value ? value : dict.get(abbreviation);
}

bool names_a_filter(const cos::Object* filter) {
    if (!filter || filter->is_null()) {
        return false;
    }
    const cos::Array* array = filter->as_array();
    return !array || !array->empty();
}

// Readers differ in which of the two keys they honour, so a filter under either one means the
// data cannot be measured from the image's size.
bool is_filtered(const cos::Dictionary& dict) {
    return names_a_filter(dict.get("Filter")) || names_a_filter(dict.get("F"));
}

bool has_conflict(const cos::Dictionary& dict) {
    for (const auto& pair : kKeyPairs) {
        const cos::Object* full = dict.get(pair.full);
        const cos::Object* abbreviation = dict.get(pair.abbreviation);
        if (full && abbreviation && !(*full == *abbreviation)) {
            return true;
        }
    }
    return false;
}

std::optional<std::int64_t> whole_number(const cos::Object& value) {
    if (const auto i = value.as_integer()) {
        return *i;
    }
    if (const auto r = value.as_real(); r && base::is_whole(*r)) {
        return base::saturating_i64(*r);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> dimension(const cos::Object* value) {
    if (!value) {
        return std::nullopt;
    }
    const auto n = whole_number(*value);
    if (!n || *n <= 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*n);
}

struct Layout {
    std::uint64_t components = 0;
    std::int64_t max_bits = 0;
};

std::optional<Layout> colour_layout(const cos::Object* space) {
    if (!space) {
        return std::nullopt;
    }
    if (space->is_name("G") || space->is_name("DeviceGray")) {
        return Layout{1, 16};
    }
    if (space->is_name("RGB") || space->is_name("DeviceRGB")) {
        return Layout{3, 16};
    }
    if (space->is_name("CMYK") || space->is_name("DeviceCMYK")) {
        return Layout{4, 16};
    }
    if (const cos::Array* array = space->as_array();
        array && array->size() == 4 &&
        ((*array)[0].is_name("I") || (*array)[0].is_name("Indexed"))) {
        return Layout{1, 8};
    }
    return std::nullopt;
}

struct Samples {
    std::uint64_t components = 0;
    std::uint64_t bits = 0;
};

// Components and bits per component, or none when the entries do not settle them.
std::optional<Samples> sample_layout(const cos::Dictionary& dict) {
    bool mask = false;
    if (const cos::Object* im = lookup(dict, "ImageMask", "IM"); im && !im->is_null()) {
        const auto flag = im->as_bool();
        if (!flag) {
            return std::nullopt;
        }
        mask = *flag;
    }
    std::optional<std::int64_t> bits;
    if (const cos::Object* bpc = lookup(dict, "BitsPerComponent", "BPC"); bpc && !bpc->is_null()) {
        bits = whole_number(*bpc);
        if (!bits) {
            return std::nullopt;
        }
    }
    if (mask) {
        if (bits && *bits != 1) {
            return std::nullopt;
        }
        return Samples{1, 1};
    }
    const auto layout = colour_layout(lookup(dict, "ColorSpace", "CS"));
    if (!layout || !bits || *bits < 1 || *bits > layout->max_bits ||
        !std::has_single_bit(static_cast<std::uint64_t>(*bits))) {
        return std::nullopt;
    }
    return Samples{layout->components, static_cast<std::uint64_t>(*bits)};
}

}  // namespace

std::optional<std::uint64_t> inline_image_data_length(const cos::Dictionary& dict) {
    if (is_filtered(dict) || has_conflict(dict)) {
        return std::nullopt;
    }
    const auto width = dimension(lookup(dict, "Width", "W"));
    const auto height = dimension(lookup(dict, "Height", "H"));
    const auto samples = sample_layout(dict);
    if (!width || !height || !samples) {
        return std::nullopt;
    }
    std::uint64_t row_bits = 0;
    std::uint64_t length = 0;
    if (__builtin_mul_overflow(*width, samples->components, &row_bits) ||
        __builtin_mul_overflow(row_bits, samples->bits, &row_bits)) {
        return std::nullopt;
    }
    const std::uint64_t row_bytes = row_bits / 8 + (row_bits % 8 != 0 ? 1 : 0);
    if (__builtin_mul_overflow(*height, row_bytes, &length)) {
        return std::nullopt;
    }
    return length;
}

}  // namespace folionix::content
