/*
 * Walks the drawn images in ascending object number and swaps an image's stream for a smaller one
 * where the settings ask for it. For each image, a chain of checks on the dictionary decides
 * whether it may be decoded. Then its resolution and filter decide whether it is resized,
 * re-encoded or left, and the new bytes are weighed against the old. An image and its soft mask
 * are replaced together or not at all, so masks are gathered first and kept out of the walk. The
 * last two functions change nothing and describe plain images with the same colour, filter and
 * Decode tests.
 */
#include "optimize/image_recompression.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "optimize/image_dictionary.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/object_store.hpp"

namespace folionix::optimize::images {

namespace {

bool is_true(const cos::Object* value) {
    return value != nullptr && value->as_bool() == true;
}

// Width and Height as unsigned 32-bit sizes, neither 0.
std::optional<std::pair<std::uint32_t, std::uint32_t>> image_size(const cos::Dictionary& dict) {
    auto width = whole_entry(dict, "Width");
    auto height = whole_entry(dict, "Height");
    if (!width || !height)
        return std::nullopt;
    // The result is used for pixel counts and as a divisor-free base for scaling, so a side of 0
    // is refused here rather than later.
    const auto w = static_cast<std::uint32_t>(*width);
    const auto h = static_cast<std::uint32_t>(*height);
    if (w == 0 || h == 0)
        return std::nullopt;
    return std::make_pair(w, h);
}

// Halves away from zero, held to 1 .. 2^32 - 1.
std::uint32_t scaled_side(std::uint32_t side, double scale) {
    // A side of 5 at scale 0.5 gives 2.5 and rounds to 3; a side of 2 at scale 0.1 gives 0.2,
    // rounds to 0 and is raised to 1.
    const double value = std::round(static_cast<double>(side) * scale);
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends as 1 and never reaches the cast.
    if (!(value >= 2))
        return 1;
    return value >= 4294967295.0 ? UINT32_MAX : static_cast<std::uint32_t>(value);
}

// Whether the image of this dictionary may be decoded at all; its colour class when so.
std::optional<std::uint8_t> candidate_class(const cos::Document& document,
                                            const cos::Dictionary& dict) {
    const cos::Object* colour_space = dict.get("ColorSpace");
    if (dict.empty() || colour_space == nullptr)
        return std::nullopt;
    auto components = colour_class(document, *colour_space);
    if (!components)
        return std::nullopt;
    const cos::Object* decode = dict.get("Decode");
    // encode_image drops the Decode entry from the new dictionary, so an array that changes the
    // samples would be lost and the picture would look different. Only the default mapping can go.
    if (decode != nullptr && !has_default_decode(document, *decode, *components)) {
        return std::nullopt;
    }
    // Mask may be a colour key that matches exact sample values, which resampling or JPEG would
    // shift. The presence of the key is enough to refuse, whichever form it has.
    if (dict.contains_key("Mask"))
        return std::nullopt;
    const cos::Object* image_mask = dict.get("ImageMask");
    if (image_mask != nullptr && (image_mask->as_name() || is_true(image_mask))) {
        return std::nullopt;
    }
    // An absent entry compares unequal to 8 and is refused too.
    if (whole_entry(dict, "BitsPerComponent") != 8)
        return std::nullopt;
    if (filter_class(dict) == FilterClass::Unsupported)
        return std::nullopt;
    auto size = image_size(dict);
    // The product is taken in 64 bits, since 65536 × 65536 would wrap to 0 in 32. An image of
    // 10000 × 8000 is exactly at the limit and passes; 10000 × 8001 does not.
    if (!size || std::uint64_t{size->first} * size->second > MAX_IMAGE_PIXELS)
        return std::nullopt;
    return components;
}

// Decides from the setting alone whether work is worth starting. Downsampling is a reason under
// every setting. Without it, Jpeg takes any image that is not small, Zip takes only those that are
// JPEG now, and RetainExisting takes none.
bool wanted(const ImageSettings& settings, FilterClass filter, bool downsample, bool small) {
    switch (settings.compression) {
        case ImageCompression::Jpeg:
            return !small || downsample;
        case ImageCompression::Zip:
            return (!small && filter == FilterClass::Jpeg) || downsample;
        case ImageCompression::RetainExisting:
            return downsample;
    }
    return false;
}

// The soft mask brought to the image's new size as Flate; none skips the whole image.
std::optional<cos::Stream> resized_soft_mask(const cos::Stream& mask, std::uint32_t width,
                                             std::uint32_t height) {
    const cos::Dictionary& dict = mask.dict;
    // With Matte the image's colours are already blended against the mask, so the two cannot be
    // resized independently. Any Decode is refused, even a default one, because encode_image would
    // remove it.
    if (whole_entry(dict, "BitsPerComponent") != 8 || dict.contains_key("Matte") ||
        dict.contains_key("Decode")) {
        return std::nullopt;
    }
    auto mask_width = whole_entry(dict, "Width");
    auto mask_height = whole_entry(dict, "Height");
    if (!mask_width || !mask_height || *mask_width <= 0 || *mask_height <= 0 ||
        *mask_width > UINT32_MAX || *mask_height > UINT32_MAX) {
        return std::nullopt;
    }
    auto samples = decode_samples(mask, 1);
    if (!samples)
        return std::nullopt;
    // The target is the image's new size, whatever size the mask had, so a mask smaller than that
    // is enlarged. A mask already at that size comes back as a copy.
    auto resized = resample(*samples, 1, static_cast<std::uint32_t>(*mask_width),
                            static_cast<std::uint32_t>(*mask_height), width, height);
    if (!resized)
        return std::nullopt;
    // Zip selects the Flate branch, which ignores the quality of 0 and the JPEG flag.
    return encode_image(mask, *resized, 1, width, height, ImageCompression::Zip, 0, false);
}

// What has to be stored for one image. soft_mask is filled only when the image changed size and
// refers to a mask, and it carries the mask's own id so that the new mask takes the old one's
// place.
struct Replacement {
    cos::Stream image;
    std::optional<std::pair<cos::ObjectId, cos::Stream>> soft_mask;
};

// Builds the replacement without touching the document; recompress_images stores it. Every failure
// on the way returns none, which leaves both the image and its mask as they were.
std::optional<Replacement> replace_image(const cos::Document& document, const cos::Stream& stream,
                                         double resolution, const ImageSettings& colour_images,
                                         const ImageSettings& grey_images) {
    const cos::Dictionary& dict = stream.dict;
    auto components = candidate_class(document, dict);
    if (!components)
        return std::nullopt;
    const ImageSettings& settings = *components == 1 ? grey_images : colour_images;
    // The dereference relies on candidate_class, which has already returned none for a dictionary
    // without a usable size.
    const auto [width, height] = *image_size(dict);
    const FilterClass filter = filter_class(dict);
    // The resolution must exceed the threshold, not just reach it. An infinite resolution would
    // give a scale of 0 and shrink the image to one pixel, so it is excluded.
    const bool downsample = settings.target_ppi > 0 && resolution > settings.threshold_ppi &&
                            std::isfinite(resolution) && settings.downsample;
    // An image of 64 × 64 has 4096 pixels and is not small; 64 × 63 has 4032 and is.
    const bool small = std::uint64_t{width} * height < MIN_REENCODED_PIXELS;
    if (!wanted(settings, filter, downsample, small))
        return std::nullopt;
    std::uint32_t new_width = width;
    std::uint32_t new_height = height;
    if (downsample) {
        // With a target of 150 and a resolution of 300 the scale is 0.5, so 1000 × 600 becomes 500
        // × 300. Each side is rounded on its own.
        const double scale = settings.target_ppi / resolution;
        new_width = scaled_side(width, scale);
        new_height = scaled_side(height, scale);
    }
    auto samples = decode_samples(stream, *components);
    if (!samples)
        return std::nullopt;
    // Rounding can leave both sides as they were, for instance for a 1 × 1 image. The samples are
    // then re-encoded without a resize.
    if (new_width != width || new_height != height) {
        samples = resample(*samples, *components, width, height, new_width, new_height);
        if (!samples)
            return std::nullopt;
    }
    auto image = encode_image(stream, *samples, *components, new_width, new_height,
                              settings.compression, settings.quality, filter == FilterClass::Jpeg);
    if (!image)
        return std::nullopt;
    Replacement replacement{std::move(*image), std::nullopt};
    // The comparison uses the encoded bytes as stored in the streams, not the decoded samples.
    std::uint64_t old_size = stream.raw_data().size();
    std::uint64_t new_size = replacement.image.raw_data().size();
    auto mask_id = dict.get_reference("SMask");
    // At an unchanged size the old mask still fits and stays out of both sums. The new image keeps
    // its SMask reference, as encode_image copies the dictionary.
    if ((new_width != width || new_height != height) && mask_id) {
        const cos::SharedObject mask_object = document.get_object(mask_id->number);
        const cos::Stream* mask = mask_object->as_stream();
        if (mask == nullptr)
            return std::nullopt;
        auto resized = resized_soft_mask(*mask, new_width, new_height);
        if (!resized)
            return std::nullopt;
        // Image and mask are judged as a pair. If the image goes from 50000 to 30000 bytes and the
        // mask from 4000 to 6000, then 36000 against 54000 is a gain, although the mask grew.
        old_size += mask->raw_data().size();
        new_size += resized->raw_data().size();
        replacement.soft_mask.emplace(
            cos::ObjectId{mask_id->number, document.generation_of(mask_id->number)},
            std::move(*resized));
    }
    // An equal size counts as no gain, so the original is kept.
    if (new_size >= old_size)
        return std::nullopt;
    return replacement;
}

}  // namespace

Result<void> recompress_images(cos::Document& document, const Resolutions& resolutions,
                               const ImageSettings& colour_images, const ImageSettings& grey_images,
                               const ProgressFn& progress, Report& report) {
    // A soft mask is handled only together with the image that uses it.
    std::unordered_set<std::uint32_t> soft_masks;
    // This pass must finish before candidates are chosen, because a mask can come earlier in the
    // resolutions than the image that uses it.
    for (const auto& [id, resolution] : resolutions) {
        const cos::SharedObject object = document.get_object(id.number);
        if (const cos::Stream* stream = object->as_stream()) {
            if (auto mask = stream->dict.get_reference("SMask"))
                soft_masks.insert(mask->number);
        }
    }
    std::vector<std::pair<cos::ObjectId, double>> candidates;
    for (const auto& [id, resolution] : resolutions) {
        if (!soft_masks.contains(id.number))
            candidates.emplace_back(id, resolution);
    }
    // The order of the resolutions does not decide the order of work; entries with equal object
    // numbers keep their relative order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first.number < b.first.number; });
    const std::uint64_t total = candidates.size();
    for (std::uint64_t i = 0; i < total; ++i) {
        // Progress is reported before each image with the number already done. A cancel ends the
        // walk, but replacements stored up to then remain in the document.
        if (!progress(Progress{Progress::Kind::Images, i, total}))
            return std::unexpected(Error::cancelled());
        const auto& [id, resolution] = candidates[i];
        const cos::SharedObject object = document.get_object(id.number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr)
            continue;
        // Counts each candidate that is a stream, including those replace_image then leaves alone.
        ++report.images_examined;
        auto replacement = replace_image(document, *stream, resolution, colour_images, grey_images);
        if (!replacement)
            continue;
        const cos::Dictionary& old_dict = stream->dict;
        const cos::Dictionary& new_dict = replacement->image.dict;
        // The sizes are compared through the dictionaries, since replace_image does not say
        // whether it resized. A change in either side counts as downsampled.
        const bool same_size = old_dict.get("Width") == nullptr
                                   ? new_dict.get("Width") == nullptr
                                   : (new_dict.get("Width") != nullptr &&
                                      *old_dict.get("Width") == *new_dict.get("Width"));
        const bool same_height = old_dict.get("Height") == nullptr
                                     ? new_dict.get("Height") == nullptr
                                     : (new_dict.get("Height") != nullptr &&
                                        *old_dict.get("Height") == *new_dict.get("Height"));
        if (same_size && same_height) {
            ++report.images_recompressed;
        } else {
            ++report.images_downsampled;
        }
        // The sizes must be read before the image is moved into the document below. Mask bytes are
        // not part of these two totals.
        report.image_bytes_before += stream->raw_data().size();
        report.image_bytes_after += replacement->image.raw_data().size();
        set_object(document, cos::ObjectId{id.number, document.generation_of(id.number)},
                   cos::Object(std::move(replacement->image)));
        if (replacement->soft_mask) {
            set_object(document, replacement->soft_mask->first,
                       cos::Object(std::move(replacement->soft_mask->second)));
        }
    }
    // The closing call reports total of total, also when there were no candidates, and can still
    // cancel.
    if (!progress(Progress{Progress::Kind::Images, total, total})) {
        return std::unexpected(Error::cancelled());
    }
    return {};
}

// Looks at neither bit depth nor masks; tile_image_info tests those itself before it calls this.
bool is_plain_image(const cos::Document& document, const cos::Dictionary& image) {
    const cos::Object* colour_space = image.get("ColorSpace");
    if (colour_space == nullptr)
        return false;
    auto components = colour_class(document, *colour_space);
    if (!components || filter_class(image) == FilterClass::Unsupported)
        return false;
    const cos::Object* decode = image.get("Decode");
    return decode == nullptr || has_default_decode(document, *decode, *components);
}

std::optional<TileImageInfo> tile_image_info(const cos::Document& document,
                                             const cos::Dictionary& xobjects,
                                             std::string_view name) {
    const cos::Object* entry = xobjects.get(name);
    // The entry has to be a reference, because the result hands the object's id to the caller.
    auto id = entry != nullptr ? entry->as_reference() : std::nullopt;
    if (!id)
        return std::nullopt;
    const cos::SharedObject object = document.get_object(id->number);
    const cos::Stream* stream = object->as_stream();
    if (stream == nullptr)
        return std::nullopt;
    const cos::Dictionary& dict = stream->dict;
    const cos::Object* subtype = dict.get("Subtype");
    if (subtype == nullptr || !subtype->is_name("Image"))
        return std::nullopt;
    if (whole_entry(dict, "BitsPerComponent") != 8)
        return std::nullopt;
    if (dict.contains_key("Mask") || dict.contains_key("SMask"))
        return std::nullopt;
    if (is_true(dict.get("ImageMask")))
        return std::nullopt;
    if (!is_plain_image(document, dict))
        return std::nullopt;
    // is_plain_image has returned false for a missing ColorSpace, so the pointer is not null here.
    auto components = colour_class(document, *dict.get("ColorSpace"));
    if (!components)
        return std::nullopt;
    auto width = whole_entry(dict, "Width");
    auto height = whole_entry(dict, "Height");
    // The range is tested on the 64-bit values, before the casts below could cut them down.
    if (!width || !height || *width <= 0 || *height <= 0 || *width > UINT32_MAX ||
        *height > UINT32_MAX) {
        return std::nullopt;
    }
    // The colour space is cloned so that the result does not depend on the stream's dictionary.
    return TileImageInfo{dict.get("ColorSpace")->clone(), *id, static_cast<std::uint32_t>(*width),
                         static_cast<std::uint32_t>(*height), *components};
}

}  // namespace folionix::optimize::images
