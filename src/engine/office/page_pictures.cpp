#include "engine/office/page_pictures.hpp"

#include <cmath>
#include <numbers>

#include "codec/encode.hpp"
#include "codec/limits.hpp"
#include "edit/objects/image_placements.hpp"
#include "engine/document/picture_pixels.hpp"
#include "engine/office/export_office.hpp"
#include "filters/filter.hpp"

namespace folionix::engine::office {
namespace {

std::uint32_t picture_side(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const auto whole = value ? value->as_whole_number() : std::nullopt;
    return whole && *whole > 0 && *whole <= codec::kMaxSide ? static_cast<std::uint32_t>(*whole)
                                                            : 0;
}

// A JPEG that office readers show as the page does: one DCT filter, gray or RGB, nothing that
// changes its pixels afterwards. CMYK JPEGs are left to the decoder, as readers invert them.
bool keeps_stored_jpeg(const cos::Document& document, const cos::Stream& stream) {
    const auto chain = stream.filter_chain();
    return chain.size() == 1 && chain[0].kind.tag() == filters::FilterKind::Tag::Dct &&
           !stream.dict.get("SMask") && !stream.dict.get("Mask") && !stream.dict.get("Decode") &&
           picture_components(document, stream.dict.get("ColorSpace")) != 0;
}

std::optional<PictureFiles::File> picture_file(const cos::Document& document,
                                               const cos::Stream& stream) {
    if (keeps_stored_jpeg(document, stream)) {
        const cos::ByteView raw = stream.raw_data();
        if (raw.empty()) return std::nullopt;
        return PictureFiles::File{{raw.begin(), raw.end()}, "jpg"};
    }
    const std::uint32_t w = picture_side(stream.dict, "Width");
    const std::uint32_t h = picture_side(stream.dict, "Height");
    if (!codec::within_decode_limits(w, h)) return std::nullopt;
    auto pixels = picture_samples(document, stream, w, h);
    if (!pixels) return std::nullopt;
    apply_picture_soft_mask(document, stream.dict, *pixels);
    auto png = codec::write_png(pixels->width, pixels->height, pixels->pixels);
    if (!png) return std::nullopt;
    return PictureFiles::File{std::move(*png), "png"};
}

const PictureFiles::File* file_of(const cos::Document& document, cos::ObjectId id,
                                  PictureFiles& files) {
    if (auto known = files.by_object.find(id); known != files.by_object.end())
        return known->second ? &*known->second : nullptr;
    std::optional<PictureFiles::File> made;
    const cos::SharedObject object = document.get_object(id.number);
    if (const cos::Stream* stream = object ? object->as_stream() : nullptr)
        made = picture_file(document, *stream);
    auto& slot = files.by_object[id];
    slot = std::move(made);
    return slot ? &*slot : nullptr;
}

}  // namespace

std::vector<PageImage> page_pictures(const cos::Document& document, std::size_t page_index,
                                     const PageInfo& page, PictureFiles& files) {
    std::vector<PageImage> out;
    auto placements = edit::page_images_deep(document, page_index);
    if (!placements) return out;
    for (const edit::ImagePlacement& placement : *placements) {
        // Clipped away entirely, it isn't on the page as shown.
        if (placement.form || !placement.object || !placement.visible) continue;
        const PictureFiles::File* file = file_of(document, *placement.object, files);
        if (file == nullptr || file->data.size() > kOfficePictureBudget - files.bytes) continue;
        files.bytes += file->data.size();
        const geom::Matrix& m = placement.placement;
        const geom::Rect& b = placement.bounds;
        const auto box = displayed_box(page, {b.x0, b.y0, b.x1, b.y1});
        PageImage image;
        image.data = file->data;
        image.format = file->format;
        image.x0 = box[0];
        image.y0 = box[1];
        image.x1 = box[2];
        image.y1 = box[3];
        image.width = std::hypot(m.a, m.b);
        image.height = std::hypot(m.c, m.d);
        image.angle = std::atan2(m.b, m.a) * 180 / std::numbers::pi - page.rotation;
        out.push_back(std::move(image));
    }
    return out;
}

}  // namespace folionix::engine::office
