/*
 * Works out how a picture's samples map to colours: directly, with 1, 3 or 4 components, or
 * through a palette over such a space. The entry function resolves the space, tells a palette from
 * a plain one, and takes the component count from one helper and the palette bytes from the other.
 * A space of neither form gives nothing, as does a palette that cannot be read.
 */
#include "engine/document/picture_colours.hpp"

#include <algorithm>

namespace folionix::engine {
namespace {

// A palette of more than 256 colours can't be indexed by 8-bit samples.
constexpr std::int64_t kMaxPaletteIndex = 255;

// The component count of a space that is no palette, 0 for one read only by drawing.
std::size_t plain_space_components(const cos::Document& document, const cos::Object& space) {
    const cos::SharedObject resolved = document.resolve(space);
    if (!resolved)
        return 0;
    if (resolved->is_name("DeviceGray") || resolved->is_name("CalGray") || resolved->is_name("G"))
        return 1;
    if (resolved->is_name("DeviceRGB") || resolved->is_name("CalRGB") || resolved->is_name("RGB"))
        return 3;
    if (resolved->is_name("DeviceCMYK") || resolved->is_name("CMYK"))
        return 4;
    const cos::Array* array = resolved->as_array();
    if (array == nullptr || array->empty())
        return 0;
    if ((*array)[0].is_name("CalGray"))
        return 1;
    if ((*array)[0].is_name("CalRGB"))
        return 3;
    // An ICC space takes its count from the /N of the profile stream, without reading the profile
    // itself. A count other than 1, 3 or 4 gives 0.
    if (array->size() != 2 || !(*array)[0].is_name("ICCBased"))
        return 0;
    const cos::SharedObject profile = document.resolve((*array)[1]);
    const cos::Stream* stream = profile ? profile->as_stream() : nullptr;
    const auto n = stream ? stream->dict.get_integer("N") : std::nullopt;
    return n && (*n == 1 || *n == 3 || *n == 4) ? static_cast<std::size_t>(*n) : 0;
}

// The palette's colours from a string or a stream.
std::optional<cos::Bytes> palette_bytes(const cos::Document& document, const cos::Object& lookup,
                                        std::size_t wanted) {
    const cos::SharedObject resolved = document.resolve(lookup);
    if (!resolved)
        return std::nullopt;
    if (const cos::String* text = resolved->as_string())
        return cos::Bytes(text->bytes.begin(), text->bytes.end());
    if (const cos::Stream* stream = resolved->as_stream()) {
        auto decoded = stream->decode(wanted);
        if (decoded)
            return std::move(*decoded);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureColours> picture_colours(const cos::Document& document,
                                              const cos::Object* space) {
    if (space == nullptr)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*space);
    if (!resolved)
        return std::nullopt;
    const cos::Array* array = resolved->as_array();
    const bool indexed =
        array && array->size() == 4 && ((*array)[0].is_name("Indexed") || (*array)[0].is_name("I"));
    PictureColours colours;
    // The helper gives 0 for an indexed base, so a palette over a palette is refused.
    colours.base = plain_space_components(document, indexed ? (*array)[1] : *resolved);
    if (colours.base == 0)
        return std::nullopt;
    if (!indexed)
        return colours;
    const cos::SharedObject hival = document.resolve((*array)[2]);
    const auto highest = hival ? hival->as_whole_number() : std::nullopt;
    // Checked before the cast below, so a negative index cannot turn into a huge one and the table
    // stays within 256 entries.
    if (!highest || *highest < 0 || *highest > kMaxPaletteIndex)
        return std::nullopt;
    colours.indexed = true;
    colours.highest_index = static_cast<std::uint32_t>(*highest);
    // Indices start at 0, hence the extra one: a highest index of 15 over RGB needs 16 × 3 = 48
    // bytes.
    const std::size_t wanted = (colours.highest_index + 1) * colours.base;
    auto palette = palette_bytes(document, (*array)[3], wanted);
    if (!palette)
        return std::nullopt;
    colours.palette = std::move(*palette);
    // Short tables are filled up with zeros and long ones cut, so an index up to the highest finds
    // its full set of components.
    colours.palette.resize(wanted, 0);
    return colours;
}

}  // namespace folionix::engine
