#include "engine/document/signature_drag_preview.hpp"

#include <algorithm>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/picture_stamp.hpp"
#include "base/exception_text.hpp"
#include "create/image_export.hpp"
#include "signature_image/load.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kPictureTooLarge =
    "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it can't be "
    "previewed.";
constexpr const char* kPictureDamaged = "the signature image is damaged";

// A whole number, as an integer or a real with no fraction; anything else is no size (0).
std::uint32_t picture_side(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const auto whole = value ? value->as_whole_number() : std::nullopt;
    return whole && *whole > 0 && *whole <= 1'000'000 ? static_cast<std::uint32_t>(*whole) : 0;
}

float comment_opacity(const cos::Document& document, std::uint64_t page, std::uint64_t position) {
    auto pages = annot::page_refs(document);
    if (!pages || page >= pages->size()) return 1;
    const cos::Array annots = annot::page_annots(document, (*pages)[page].number);
    if (position >= annots.size()) return 1;
    const cos::SharedObject entry = document.resolve(annots[position]);
    const cos::Dictionary* dict = entry ? annot::dictionary_of(*entry) : nullptr;
    const cos::Object* ca = dict ? dict->get("CA") : nullptr;
    const double value = ca ? ca->as_number().value_or(1) : 1;
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 1.0f;
}

std::expected<std::optional<SignatureDragPreview>, std::string> preview_of(
    const cos::Document& document, std::uint64_t page, std::uint64_t position) {
    // No such page or comment is the comment store's to word.
    const auto picture_id = annot::stamp_picture(document, page, position);
    if (!picture_id) return std::unexpected(picture_id.error().to_string());
    if (!*picture_id) return std::optional<SignatureDragPreview>();
    const cos::SharedObject picture = document.get_object((*picture_id)->number);
    const cos::Stream* stream = picture ? picture->as_stream() : nullptr;
    if (!stream) return std::unexpected(kPictureDamaged);
    const std::uint32_t width = picture_side(stream->dict, "Width");
    const std::uint32_t height = picture_side(stream->dict, "Height");
    if (width == 0 || height == 0 || width > kMaxPreviewPictureSide || height > kMaxPreviewPictureSide ||
        std::uint64_t{width} * height > kMaxPreviewPicturePixels) {
        return std::unexpected(kPictureTooLarge);
    }
    auto file = create::export_image_stream(document, *stream);
    if (!file) return std::unexpected(file.error());
    // The stored picture is made a signature picture as a picked file would be, so the preview
    // shows exactly what the signature list would.
    auto image = signature_image::load(file->bytes);
    if (!image) return std::unexpected(image.error().to_string());

    SignatureDragPreview preview;
    preview.image = std::move(*image);
    preview.opacity = comment_opacity(document, page, position);
    auto rotation = annot::stamp_picture_rotation(document, page, position);
    if (!rotation) return std::unexpected(rotation.error().to_string());
    preview.rotation = *rotation;
    return std::optional<SignatureDragPreview>(std::move(preview));
}

}  // namespace

std::expected<std::optional<SignatureDragPreview>, std::string> signature_drag_preview(
    const OpenDocument& document, std::uint64_t page, std::uint64_t position) {
    // A preview is never worth the program: a failure inside (say, memory for a large
    // picture) is its message.
    try {
        if (!document.document) return std::unexpected(std::string("the document can't be read"));
        return preview_of(*document.document, page, position);
    } catch (...) {
        return std::unexpected(base::exception_text(std::current_exception(), "unknown error"));
    }
}

}  // namespace folionix::engine
