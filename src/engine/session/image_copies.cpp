/*
 * Resolves a page index and a placement index to one image object, then hands that object to the
 * exporter for its file or goes on to decode the file into pixels. The three public functions
 * share one lookup, which swaps grouped artwork for the largest picture inside it and remembers
 * that it did. Saving checks the copy permission first and refuses such artwork, while the other
 * two accept the swapped picture. The clipboard path tests the size twice, on the claimed
 * dimensions before the export and on the real ones after decoding. Failures come back as message
 * text, and the document is not changed.
 */
#include "engine/session/image_copies.hpp"

#include <fmt/format.h>

#include "edit/objects/image_placements.hpp"
#include "engine/document/document_facts.hpp"
#include "engine/document/exported_pixels.hpp"
#include "engine/document/largest_image.hpp"

namespace folionix::engine {
namespace {

constexpr std::string_view kNoReadableDocument = "the document can't be read";

// The picture object a placement stands for, kept alive with the stream it holds.
struct PlacedPicture {
    cos::ObjectId id;
    cos::SharedObject object;
    // Points into `object`, so it must not be used after that object is released.
    const cos::Stream* stream = nullptr;
    // Set when `id` names a picture found inside a form rather than the placed object itself.
    bool artwork = false;
};

std::expected<PlacedPicture, std::string> copied_placement(const OpenDocument& doc,
                                                           std::uint64_t page,
                                                           std::uint64_t placement) {
    if (!doc.document)
        return std::unexpected(std::string(kNoReadableDocument));
    const cos::Document& document = *doc.document;
    // A page that can't be listed holds no pictures to copy.
    auto placements = edit::image_placements(document, page);
    const std::size_t count = placements ? placements->size() : 0;
    // Both indices count from zero but the message counts from one: page 0 with placement 2 out of
    // two images gives "page 1 has no image 3". A failed listing has a count of 0, so it ends here
    // too and `placements` is not dereferenced below.
    if (placement >= count)
        return std::unexpected(fmt::format("page {} has no image {}", page + 1, placement + 1));
    const edit::ImagePlacement& found = (*placements)[placement];
    if (!found.object)
        return std::unexpected(std::string("the image has no object"));
    cos::ObjectId id = *found.object;
    if (found.form) {
        const LargestImage inside = largest_image_in_artwork(document, id);
        if (!inside)
            return std::unexpected(std::string("this artwork holds no picture"));
        id = inside->id;
    }
    PlacedPicture picture{id, document.get_object(id.number), nullptr, found.form};
    picture.stream = picture.object ? picture.object->as_stream() : nullptr;
    if (picture.stream == nullptr)
        return std::unexpected(std::string("the image has no object"));
    return picture;
}

std::string too_large_to_copy(std::uint64_t width, std::uint64_t height) {
    return fmt::format("the image is too large to copy ({} \u00D7 {} pixels); use Save Image As",
                       width, height);
}

// The limit itself is allowed: 8000 by 8000 is exactly 64,000,000 and passes, 8001 by 8000 is
// 64,008,000 and is refused.
bool over_clipboard_limit(std::uint64_t width, std::uint64_t height) {
    // Each side is checked first so that the product cannot wrap round.
    return width > kMaxClipboardPixels || height > kMaxClipboardPixels ||
           width * height > kMaxClipboardPixels;
}

// Gives 0 for an entry that is missing, not a whole number, zero or negative. A 0 passes the limit
// check, so such a picture is judged by its decoded size instead.
std::uint64_t claimed_size(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const auto whole = value ? value->as_whole_number() : std::nullopt;
    return whole && *whole > 0 ? static_cast<std::uint64_t>(*whole) : 0;
}

}  // namespace

std::expected<create::ExportedImage, std::string> image_bytes(const OpenDocument& doc,
                                                              std::uint64_t page,
                                                              std::uint64_t placement) {
    auto picture = copied_placement(doc, page, placement);
    if (!picture)
        return std::unexpected(picture.error());
    // The lookup succeeds only with a document present, which is what allows this dereference.
    return create::export_image_object(*doc.document, picture->id.number, picture->id.generation);
}

std::expected<create::ExportedImage, std::string> save_image_bytes(const OpenDocument& doc,
                                                         std::uint64_t page,
                                                         std::uint64_t placement) {
    if (!doc.document)
        return std::unexpected(std::string(kNoReadableDocument));
    if (auto allowed = check_copy_allowed(doc); !allowed)
        return std::unexpected(allowed.error().to_string());
    auto picture = copied_placement(doc, page, placement);
    if (!picture) {
        // Matched by its text, so this literal and the one in `copied_placement` have to change
        // together; otherwise the caller gets the lookup's wording instead of the Save Image As
        // one.
        if (picture.error() == "this artwork holds no picture")
            return std::unexpected(std::string(kArtworkIsNotABitmap));
        return std::unexpected(picture.error());
    }
    if (picture->artwork)
        return std::unexpected(std::string(kArtworkIsNotABitmap));
    return create::export_image_object(*doc.document, picture->id.number, picture->id.generation);
}

std::expected<codec::Rgba, std::string> clipboard_picture(const OpenDocument& doc,
                                                          std::uint64_t page,
                                                          std::uint64_t placement) {
    auto picture = copied_placement(doc, page, placement);
    if (!picture)
        return std::unexpected(picture.error());
    const cos::Stream& stream = *picture->stream;
    // The claim is refused before any decoding, so a huge picture costs nothing.
    const std::uint64_t claimed_w = claimed_size(stream.dict, "Width");
    const std::uint64_t claimed_h = claimed_size(stream.dict, "Height");
    if (over_clipboard_limit(claimed_w, claimed_h))
        return std::unexpected(too_large_to_copy(claimed_w, claimed_h));
    auto file = create::export_image_object(*doc.document, picture->id.number,
                                            picture->id.generation);
    if (!file)
        return std::unexpected(file.error());
    auto pixels = exported_image_pixels(*file, kMaxClipboardDecodeBytes);
    if (!pixels)
        return std::unexpected(pixels.error());
    if (pixels->width == 0 || pixels->height == 0)
        return std::unexpected(std::string("the image is empty"));
    // The decoded size can differ from the claim, for instance when Width was unreadable and
    // counted as 0, so the limit is applied again to the real pixels.
    if (over_clipboard_limit(pixels->width, pixels->height))
        return std::unexpected(too_large_to_copy(pixels->width, pixels->height));
    return pixels;
}

}  // namespace folionix::engine
