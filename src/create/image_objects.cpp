/*
 * Writes a prepared picture into a document as an image XObject. Streams it refers to are added
 * first, because the image dictionary needs their object numbers. A profile is checked against the
 * device colour space, then looked up in the caller's cache so that equal profiles become one
 * stream.
 */
#include "create/image_objects.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "create/new_pages.hpp"

namespace folionix::create {

namespace {

struct DeviceSpace {
    std::string_view name;
    std::int64_t components;
    // Four bytes each, padded with a space for RGB, because profile_fits compares exactly four.
    std::string_view profile_space;  // the profile header's data colour space
};

// The views point at string literals, not into the dictionary, so the result stays valid after
// /ColorSpace is replaced. A colour space that is not one of these three names gives none, and the
// profile is then left out.
std::optional<DeviceSpace> device_space(const cos::Dictionary& dictionary) {
    const auto name = dictionary.get_name("ColorSpace");
    if (!name) return std::nullopt;
    if (*name == "DeviceGray") return DeviceSpace{"DeviceGray", 1, "GRAY"};
    if (*name == "DeviceRGB") return DeviceSpace{"DeviceRGB", 3, "RGB "};
    if (*name == "DeviceCMYK") return DeviceSpace{"DeviceCMYK", 4, "CMYK"};
    return std::nullopt;
}

bool profile_fits(const std::vector<std::uint8_t>& profile, const DeviceSpace& space) {
    // An ICC header is 128 bytes, with its signature at offset 36 and its colour space at 16. The
    // length test comes first so that both comparisons stay inside the data.
    return profile.size() >= 128 && std::memcmp(profile.data() + 36, "acsp", 4) == 0 &&
           std::memcmp(profile.data() + 16, space.profile_space.data(), 4) == 0;
}

std::uint32_t icc_stream(cos::Document& document, std::vector<std::uint8_t> profile,
                         const DeviceSpace& space, IccCache& cache) {
    const auto known = std::find_if(cache.begin(), cache.end(),
                                    [&](const auto& entry) { return entry.first == profile; });
    if (known != cache.end()) return known->second;
    cos::Dictionary dict{{"N", cos::Object(space.components)},
                         {"Alternate", cos::Object::name(space.name)}};
    const std::uint32_t number =
        add_object(document, cos::Object(cos::Stream::new_flate(std::move(dict), profile)));
    // The cache takes the profile's bytes, so this must follow the compression above, which still
    // reads them.
    cache.emplace_back(std::move(profile), number);
    return number;
}

}  // namespace

std::uint32_t add_image_object(cos::Document& document, PreparedImage image, IccCache& cache) {
    cos::Dictionary dict = std::move(image.dictionary);
    dict.set("Type", cos::Object::name("XObject"));
    dict.set("Subtype", cos::Object::name("Image"));
    dict.set("Width", cos::Object(static_cast<std::int64_t>(image.width)));
    dict.set("Height", cos::Object(static_cast<std::int64_t>(image.height)));
    // Reads /ColorSpace while it is still a plain device name; the ICCBased array set below would
    // no longer match.
    if (const auto space = device_space(dict); space && image.icc_profile &&
                                               profile_fits(*image.icc_profile, *space)) {
        const std::uint32_t icc = icc_stream(document, std::move(*image.icc_profile), *space, cache);
        dict.set("ColorSpace", cos::Object(cos::Array{cos::Object::name("ICCBased"),
                                                      cos::Object(cos::ObjectId{icc, 0})}));
    }
    if (image.soft_mask) {
        const std::uint32_t mask = add_object(
            document, cos::Object(cos::Stream::new_flate(std::move(image.soft_mask->first),
                                                         image.soft_mask->second)));
        dict.set("SMask", cos::Object(cos::ObjectId{mask, 0}));
    }
    // Encoded data is stored as it stands, so the prepared dictionary has to name its filter; raw
    // samples are compressed here.
    cos::Stream stream = image.encoded ? cos::Stream::make(std::move(dict), std::move(image.data))
                                       : cos::Stream::new_flate(std::move(dict), image.data);
    return add_object(document, cos::Object(std::move(stream)));
}

}  // namespace folionix::create
