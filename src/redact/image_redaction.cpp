/*
 * Blanks the samples of an image that fall under marked areas and hands back a new Flate stream,
 * or tells the caller that nothing was covered or that the image must go. redact_image first vets
 * masks, filters, size and colour space, since the later bit arithmetic relies on those limits. It
 * then decodes the samples, maps row strips and pixel cells of the unit square to page space, and
 * overwrites the bits of covered pixels. The source stream stays as it is; changes go into a
 * decoded buffer and a copied dictionary.
 */
#include "redact/image_redaction.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "cos/stream_data.hpp"

namespace folionix::redact {

namespace {

constexpr std::uint64_t kMaxPixels = 1ull << 26;
// A total below 2^61 bytes keeps eight times that total below 2^64, so bit positions in the sample
// buffer fit a 64-bit integer.
constexpr std::uint64_t kMaxBytes = 1ull << 61;
// The largest image accepted has 2^26 pixels of 4 components at 16 bits, or 2^29 bytes, which
// stays under this limit.
constexpr std::uint64_t kDecodeLimit = 1ull << 30;

std::optional<std::uint64_t> whole_positive(const cos::Object* value) {
    const std::optional<std::int64_t> number = value ? value->as_whole_number() : std::nullopt;
    // Zero gets through in spite of the name: width and height are tested against 1 by the caller,
    // and a bit depth of 0 fails the list of allowed depths.
    if (!number || *number < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(*number);
}

bool filters_supported(const cos::Object* filter) {
    // No filter means raw samples, which need no decoding. In a chain, one unaccepted name refuses
    // the image, while an empty chain passes like a missing entry.
    if (filter == nullptr)
        return true;
    if (const std::optional<std::string_view> name = filter->as_name())
        return is_supported_image_filter(*name);
    const cos::Array* chain = filter->as_array();
    if (chain == nullptr)
        return false;
    for (const cos::Object& item : *chain) {
        const std::optional<std::string_view> name = item.as_name();
        if (!name || !is_supported_image_filter(*name))
            return false;
    }
    return true;
}

Area to_area(const geom::Rect& r) {
    return {r.x0, r.y0, r.x1, r.y1};
}

bool covered(std::span<const Area> marks, const Area& box) {
    for (const Area& mark : marks) {
        if (overlaps(box, mark))
            return true;
    }
    return false;
}

// Checked a * b.
std::optional<std::uint64_t> times(std::uint64_t a, std::uint64_t b) {
    std::uint64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out))
        return std::nullopt;
    return out;
}

}  // namespace

bool is_supported_image_filter(std::string_view name) {
    // Full names and their short forms are both listed; a name not in the table, such as
    // DCTDecode, makes redact_image refuse.
    static constexpr std::array<std::string_view, 10> kAccepted{"FlateDecode",
                                                                "LZWDecode",
                                                                "ASCII85Decode",
                                                                "ASCIIHexDecode",
                                                                "RunLengthDecode",
                                                                "Fl",
                                                                "LZW",
                                                                "A85",
                                                                "AHx",
                                                                "RL"};
    for (const std::string_view accepted : kAccepted) {
        if (name == accepted)
            return true;
    }
    return false;
}

std::optional<std::uint64_t> image_components(const cos::Document& document,
                                              const cos::Dictionary& image) {
    const cos::Object* entry = image.get("ColorSpace");
    if (entry == nullptr)
        return std::nullopt;
    const cos::SharedObject space = entry->as_reference()
                                        ? document.get_object(entry->as_reference()->number)
                                        : document.resolve(*entry);
    std::optional<std::string_view> family = space->as_name();
    const cos::Array* array = space->as_array();
    if (!family && array != nullptr && !array->empty())
        family = array->front().as_name();
    if (!family)
        return std::nullopt;
    const std::string_view f = *family;
    // Indexed samples are single palette indexes, so one component is stored whatever the base
    // space has.
    if (f == "DeviceGray" || f == "CalGray" || f == "G" || f == "Indexed" || f == "I" ||
        f == "Separation")
        return 1;
    if (f == "DeviceRGB" || f == "CalRGB" || f == "RGB" || f == "Lab")
        return 3;
    if (f == "DeviceCMYK" || f == "CMYK")
        return 4;
    if (f == "ICCBased" && array != nullptr && array->size() >= 2) {
        const cos::SharedObject profile = document.resolve((*array)[1]);
        const cos::Stream* stream = profile->as_stream();
        const cos::Object* count = stream ? stream->dict.get("N") : nullptr;
        const std::optional<std::int64_t> n = count ? count->as_integer() : std::nullopt;
        if (n == 1 || n == 3 || n == 4)
            return static_cast<std::uint64_t>(*n);
    }
    return std::nullopt;
}

std::string fresh_xobject_name(std::vector<std::string>& issued, const cos::Dictionary& xobjects) {
    // Starting past the number of names issued avoids retrying the earlier ones: with two issued,
    // the first try is FXRedacted3, and if xobjects holds that name, FXRedacted4 follows.
    for (std::uint64_t n = issued.size() + 1;; ++n) {
        std::string name = "FXRedacted" + std::to_string(n);
        if (xobjects.contains_key(name) || std::find(issued.begin(), issued.end(), name) != issued.end())
            continue;
        issued.push_back(name);
        return name;
    }
}

ImageRewrite redact_image(const cos::Document& document, const cos::Stream& image,
                          const geom::Matrix& matrix, std::span<const Area> marks) {
    const cos::Dictionary& dict = image.dict;
    if (dict.contains_key("SMask") || dict.contains_key("Mask") ||
        !filters_supported(dict.get("Filter")))
        return ImageRefused{};
    const std::optional<std::uint64_t> width = whole_positive(dict.get("Width"));
    const std::optional<std::uint64_t> height = whole_positive(dict.get("Height"));
    if (!width || !height || *width < 1 || *height < 1)
        return ImageRefused{};
    const std::optional<std::uint64_t> pixels = times(*width, *height);
    if (!pixels || *pixels > kMaxPixels)
        return ImageRefused{};
    const cos::Object* mask_flag = dict.get("ImageMask");
    const bool mask = mask_flag != nullptr && mask_flag->as_bool() == true;
    std::uint64_t components = 1;
    std::uint64_t bits = 1;
    if (!mask) {
        const std::optional<std::uint64_t> n = image_components(document, dict);
        const std::optional<std::uint64_t> bpc = whole_positive(dict.get("BitsPerComponent"));
        if (!n || !bpc || (*bpc != 1 && *bpc != 2 && *bpc != 4 && *bpc != 8 && *bpc != 16))
            return ImageRefused{};
        components = *n;
        bits = *bpc;
    }
    const std::uint64_t pixel_bits = components * bits;
    const std::optional<std::uint64_t> row_bits = times(*width, pixel_bits);
    if (!row_bits)
        return ImageRefused{};
    // Rows start on byte boundaries, so the bit count is rounded up: 10 pixels of 1 bit take (10 +
    // 7) / 8 = 2 bytes.
    const std::uint64_t row_bytes = (*row_bits + 7) / 8;
    const std::optional<std::uint64_t> total = times(row_bytes, *height);
    if (row_bytes >= kMaxBytes || !total || *total >= kMaxBytes)
        return ImageRefused{};
    auto decoded = image.decode(kDecodeLimit);
    // Short data refuses, because the loop below may write anywhere in the total bytes; surplus
    // bytes past the last row are cut off.
    if (!decoded || decoded->size() < *total)
        return ImageRefused{};
    cos::Bytes samples = std::move(*decoded);
    samples.resize(*total);

    // An image mask paints its 0 bits unless Decode is [1 0]; a covered bit must paint nothing.
    bool mask_blank = true;
    if (mask) {
        const cos::Object* decode = dict.get("Decode");
        const cos::Array* values = decode ? decode->as_array() : nullptr;
        const std::optional<double> first =
            values && !values->empty() ? values->front().as_number() : std::nullopt;
        mask_blank = !(first && *first == 1.0);
    }
    const double w = static_cast<double>(*width);
    const double h = static_cast<double>(*height);
    bool any = false;
    for (std::uint64_t r = 0; r < *height; ++r) {
        // Row 0 is the top of the image while y grows upward in the unit square: with 4 rows, row
        // 0 spans 0.75 to 1. A strip that meets no mark is skipped before its cells are tested.
        const double top = 1.0 - static_cast<double>(r) / h;
        const double bottom = 1.0 - static_cast<double>(r + 1) / h;
        if (!covered(marks, to_area(matrix.transform_rect({0, bottom, 1, top}))))
            continue;
        for (std::uint64_t c = 0; c < *width; ++c) {
            const geom::Rect cell{static_cast<double>(c) / w, bottom,
                                  static_cast<double>(c + 1) / w, top};
            if (!covered(marks, to_area(matrix.transform_rect(cell))))
                continue;
            any = true;
            // Bits are numbered from the high end of a byte. With 10 pixels of 4 bits a row takes
            // 5 bytes, so row 2, column 3 starts at 2 * 5 * 8 + 3 * 4 = 92, the low half of byte
            // 11.
            const std::uint64_t first_bit = r * row_bytes * 8 + c * pixel_bits;
            for (std::uint64_t bit = first_bit; bit < first_bit + pixel_bits; ++bit) {
                std::uint8_t& byte = samples[bit / 8];
                const std::uint8_t flag = static_cast<std::uint8_t>(0x80u >> (bit % 8));
                byte = mask_blank && mask ? static_cast<std::uint8_t>(byte | flag)
                                          : static_cast<std::uint8_t>(byte & ~flag);
            }
        }
    }
    if (!any)
        return ImageUntouched{};
    cos::Dictionary copy = dict;
    // DecodeParms belongs to the old filters and would mislead a reader of the Flate data;
    // Alternates could still lead to other renditions of the picture with the covered part intact.
    for (const std::string_view key : {"Length", "DecodeParms", "Alternates"})
        copy.remove(key);
    return cos::Stream::new_flate(std::move(copy), samples);
}

}  // namespace folionix::redact
