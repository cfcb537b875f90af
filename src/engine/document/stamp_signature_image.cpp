/*
 * Builds the canvas's stamp image in two lookups: signature_drag_preview gives the picture, turn
 * and opacity, then stamp_rect reads the rectangle from the same annotation. Both go by page and
 * position, so the document must not change between them. A missing rectangle leaves zeros and
 * does not fail the call.
 */
#include "engine/document/stamp_signature_image.hpp"

#include <algorithm>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"

namespace folionix::engine {
namespace {

// The comment's /Rect, corners ordered; zeros when it has none.
std::array<double, 4> stamp_rect(const cos::Document& document, std::uint64_t page,
                                 std::uint64_t position) {
    std::array<double, 4> rect{};
    auto pages = annot::page_refs(document);
    if (!pages || page >= pages->size()) return rect;
    const cos::Array annots = annot::page_annots(document, (*pages)[page].number);
    if (position >= annots.size()) return rect;
    const cos::SharedObject entry = document.resolve(annots[position]);
    const cos::Dictionary* dict = entry ? annot::dictionary_of(*entry) : nullptr;
    const cos::Object* r = dict ? dict->get("Rect") : nullptr;
    if (!r || !r->as_array() || r->as_array()->size() != 4) return rect;
    const cos::Array& a = *r->as_array();
    // An entry that gives no number counts as 0.
    for (std::size_t i = 0; i < 4; ++i) rect[i] = a[i].as_number().value_or(0);
    // The corners may come in either order: [200 50 100 90] becomes [100 50 200 90].
    if (rect[0] > rect[2]) std::swap(rect[0], rect[2]);
    if (rect[1] > rect[3]) std::swap(rect[1], rect[3]);
    return rect;
}

}  // namespace

std::expected<std::optional<StampSignatureImage>, std::string> stamp_signature_image(
    const OpenDocument& document, std::uint64_t page, std::uint64_t position) {
    auto preview = signature_drag_preview(document, page, position);
    if (!preview) return std::unexpected(std::move(preview.error()));
    if (!*preview) return std::optional<StampSignatureImage>();
    const SignatureDragPreview& found = **preview;
    StampSignatureImage image;
    image.width = found.image.width;
    image.height = found.image.height;
    // The pixels are copied, so the result owns them; without a buffer rgba stays empty although
    // width and height are set.
    if (found.image.rgba) image.rgba = *found.image.rgba;
    image.rotation = found.rotation;
    image.opacity = found.opacity;
    // A null document.document has already returned as an error from signature_drag_preview, which
    // this dereference relies on.
    image.rect = stamp_rect(*document.document, page, position);
    return std::optional<StampSignatureImage>(std::move(image));
}

}  // namespace folionix::engine
