/*
 * Answers questions about an image's dictionary entries without changing the document: which
 * supported colour class a colour space has, whether a Decode array is the plain one, and how the
 * filters can be handled. Values that are not recognised give an empty result, false or
 * Unsupported, not an error. Colour spaces and Decode arrays are resolved through the document,
 * while filter_class and whole_entry take no document and see only what the dictionary itself
 * holds.
 */
#include "optimize/image_dictionary.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "optimize/object_store.hpp"

namespace folionix::optimize::images {

namespace {

// Full filter names, each followed by its short form.
constexpr std::array<std::string_view, 10> LOSSLESS_FILTERS = {
    "FlateDecode",    "Fl",  "LZWDecode",       "LZW", "ASCII85Decode", "A85",
    "ASCIIHexDecode", "AHx", "RunLengthDecode", "RL"};

bool is_lossless(std::string_view name) {
    return std::find(LOSSLESS_FILTERS.begin(), LOSSLESS_FILTERS.end(), name) !=
           LOSSLESS_FILTERS.end();
}

bool is_dct(std::string_view name) {
    return name == "DCTDecode" || name == "DCT";
}

}  // namespace

std::optional<std::uint8_t> colour_class(const cos::Document& document,
                                         const cos::Object& colour_space) {
    const cos::Object value = resolve_owned(document, colour_space);
    if (auto name = value.as_name()) {
        if (*name == "DeviceGray" || *name == "G")
            return 1;
        if (*name == "DeviceRGB" || *name == "RGB")
            return 3;
        return std::nullopt;
    }
    const cos::Array* array = value.as_array();
    if (array == nullptr || array->empty())
        return std::nullopt;
    auto family = array->front().as_name();
    if (!family)
        return std::nullopt;
    if (*family == "CalGray")
        return 1;
    if (*family == "CalRGB")
        return 3;
    if (*family == "ICCBased" && array->size() >= 2) {
        const cos::SharedObject profile = document.resolve((*array)[1]);
        const cos::Stream* stream = profile->as_stream();
        if (stream == nullptr)
            return std::nullopt;
        // An ICC profile states its component count in N. Counts other than 1 and 3, such as 4 for
        // CMYK, give no class.
        auto n = stream->dict.get_integer("N");
        if (n == 1 || n == 3)
            return static_cast<std::uint8_t>(*n);
    }
    return std::nullopt;
}

// Expects the pair 0 1 for each component, so three components need 0 1 0 1 0 1. An inverted 1 0
// gives false.
bool has_default_decode(const cos::Document& document, const cos::Object& decode,
                        std::uint8_t components) {
    const cos::Object value = resolve_owned(document, decode);
    const cos::Array* array = value.as_array();
    if (array == nullptr || array->size() != std::size_t{components} * 2)
        return false;
    for (std::size_t i = 0; i < array->size(); ++i) {
        auto number = resolve_owned(document, (*array)[i]).as_number();
        if (!number || *number != (i % 2 == 0 ? 0.0 : 1.0))
            return false;
    }
    return true;
}

FilterClass filter_class(const cos::Dictionary& dict) {
    const cos::Object* filter = dict.get("Filter");
    // Without a filter the data is stored raw, so nothing is lost in reading it.
    if (filter == nullptr)
        return FilterClass::Lossless;
    if (auto name = filter->as_name()) {
        if (is_dct(*name))
            return FilterClass::Jpeg;
        return is_lossless(*name) ? FilterClass::Lossless : FilterClass::Unsupported;
    }
    const cos::Array* array = filter->as_array();
    if (array == nullptr)
        return FilterClass::Unsupported;
    bool lossless = true;
    for (const cos::Object& element : *array) {
        auto name = element.as_name();
        if (!name)
            return FilterClass::Unsupported;
        lossless = lossless && is_lossless(*name);
    }
    // JPEG counts only as the sole filter: DCTDecode alone gives Jpeg, FlateDecode followed by
    // DCTDecode gives Unsupported. The loop has shown that each element is a name, which the
    // dereference needs. An empty array ends as Lossless.
    if (array->size() == 1 && is_dct(*array->front().as_name()))
        return FilterClass::Jpeg;
    return lossless ? FilterClass::Lossless : FilterClass::Unsupported;
}

// A missing key and a value that is not a whole number look the same to the caller.
std::optional<std::int64_t> whole_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value != nullptr ? value->as_whole_number() : std::nullopt;
}

}  // namespace folionix::optimize::images
