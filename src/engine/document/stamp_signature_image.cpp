#include "engine/document/stamp_signature_image.hpp"

#include <algorithm>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/picture_stamp.hpp"
#include "base/exception_text.hpp"
#include "cos/object_id.hpp"
#include "create/image_export.hpp"
#include "engine/document/exported_pixels.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kStampPictureTooLarge =
    "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it can't be "
    "previewed.";
constexpr const char* kStampPictureDamaged = "the signature image is damaged";

std::uint32_t stamp_whole_of(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const auto whole = value ? value->as_whole_number() : std::nullopt;
    return whole && *whole > 0 && *whole <= 1'000'000 ? static_cast<std::uint32_t>(*whole) : 0;
}

// The comment's dictionary at (page, position of /Annots); none when there is no such entry.
std::optional<cos::Dictionary> stamp_comment_dictionary(const cos::Document& document, std::uint64_t page,
                                                  std::uint64_t position) {
    auto pages = annot::page_refs(document);
    if (!pages || page >= pages->size()) return std::nullopt;
    const cos::Array annots = annot::page_annots(document, (*pages)[page].number);
    if (position >= annots.size()) return std::nullopt;
    const cos::SharedObject entry = document.resolve(annots[position]);
    const cos::Dictionary* dict = entry ? annot::dictionary_of(*entry) : nullptr;
    return dict ? std::optional<cos::Dictionary>(*dict) : std::nullopt;
}

std::expected<std::optional<StampSignatureImage>, std::string> read_stamp_picture(
    const cos::Document& document, std::uint64_t page, std::uint64_t position) {
    // No such page or comment is the comment store's to word.
    const auto picture_id = annot::stamp_picture(document, page, position);
    if (!picture_id) return std::unexpected(picture_id.error().to_string());
    if (!*picture_id) return std::optional<StampSignatureImage>();
    const std::optional<cos::Dictionary> dict = stamp_comment_dictionary(document, page, position);
    if (!dict) return std::unexpected(kStampPictureDamaged);
    const cos::SharedObject picture = document.get_object((*picture_id)->number);
    const cos::Stream* stream = picture ? picture->as_stream() : nullptr;
    if (!stream) return std::unexpected(kStampPictureDamaged);
    // A missing or unusable size is no size at all: it can't be within the limits.
    const std::uint32_t width = stamp_whole_of(stream->dict, "Width");
    const std::uint32_t height = stamp_whole_of(stream->dict, "Height");
    if (width == 0 || height == 0 || width > kMaxPreviewPictureSide || height > kMaxPreviewPictureSide ||
        std::uint64_t{width} * height > kMaxPreviewPicturePixels) {
        return std::unexpected(kStampPictureTooLarge);
    }
    auto file = create::export_image_stream(document, *stream);
    if (!file)
        return std::unexpected(create::is_unexported_kind(file.error())
                                   ? std::string(kStampPictureDamaged)
                                   : file.error());
    auto pixels = exported_image_pixels(*file, std::uint64_t{width} * height * 4);
    if (!pixels) return std::unexpected(pixels.error());
    if (pixels->width != width || pixels->height != height)
        return std::unexpected(kStampPictureDamaged);

    StampSignatureImage image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(pixels->pixels);
    auto rotation = annot::stamp_picture_rotation(document, page, position);
    if (!rotation) return std::unexpected(rotation.error().to_string());
    image.rotation = *rotation;
    if (const cos::Object* r = dict->get("Rect"); r && r->as_array() && r->as_array()->size() == 4) {
        const cos::Array& a = *r->as_array();
        for (std::size_t i = 0; i < 4; ++i) image.rect[i] = a[i].as_number().value_or(0);
        if (image.rect[0] > image.rect[2]) std::swap(image.rect[0], image.rect[2]);
        if (image.rect[1] > image.rect[3]) std::swap(image.rect[1], image.rect[3]);
    }
    if (const cos::Object* ca = dict->get("CA")) {
        const double v = ca->as_number().value_or(1);
        image.opacity = std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 1.0f;
    }
    return std::optional<StampSignatureImage>(std::move(image));
}

}  // namespace

std::expected<std::optional<StampSignatureImage>, std::string> stamp_signature_image(
    const cos::Document& document, std::uint64_t page, std::uint64_t position) {
    // A preview is never worth the program: a failure inside (say, memory for a large
    // picture) is its message.
    try {
        return read_stamp_picture(document, page, position);
    } catch (...) {
        return std::unexpected(base::exception_text(std::current_exception(), "unknown error"));
    }
}

}  // namespace folionix::engine
