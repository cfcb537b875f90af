#include "engine/commands/mark_picture.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "create/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "organize/page_form.hpp"

namespace folionix::engine {
namespace {

// Readers accept a PDF file whose header comes after some leading bytes (a mail or download
// wrapper), as long as it starts within the first kilobyte.
bool holds_pdf_header(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeaderWindow = 1024;
    constexpr std::string_view kHeader = "%PDF-";
    const std::span<const std::uint8_t> head = bytes.first(std::min(bytes.size(), kHeaderWindow));
    return std::search(head.begin(), head.end(), kHeader.begin(), kHeader.end(),
                       [](std::uint8_t b, char a) { return static_cast<std::uint8_t>(a) == b; }) !=
           head.end();
}

// A page of another PDF file, copied in as a form XObject drawn as that page is displayed. The
// file is only read: its own restrictions on changing it do not apply to drawing its page.
Result<edit::PlacedXObject> store_mark_page(cos::Document& document, const PictureSource& source) {
    auto opened = open_pdf_bytes_named(source.name, cos::make_buffer(cos::Bytes(*source.bytes)),
                                       std::nullopt);
    if (!opened) return std::unexpected(std::move(opened.error()));
    const auto page = organize::page_as_form_xobject(
        document, std::make_shared<const cos::Document>(std::move(*opened)), source.page);
    if (!page) {
        return std::unexpected(
            Error::could_not_use(fmt::format("{}: {}", source.name, page.error().to_string())));
    }
    return edit::PlacedXObject{page->form, page->width, page->height, edit::PlacedXObject::Page};
}

}  // namespace

Result<edit::PlacedXObject> store_mark_picture(cos::Document& document,
                                               const PictureSource& source) {
    const std::span<const std::uint8_t> bytes = source.bytes
                                                    ? std::span<const std::uint8_t>(*source.bytes)
                                                    : std::span<const std::uint8_t>();
    if (holds_pdf_header(bytes)) {
        return store_mark_page(document, source);
    }
    // Any picture file the program reads (PNG, JPEG, JPEG 2000, TIFF, GIF, BMP) is stored as
    // the image-to-PDF path stores it, at its natural size in points.
    const auto placed = create::image_file_to_pages(document, source.name, bytes);
    if (!placed)
        return std::unexpected(Error::could_not_use(placed.error().display()));
    return edit::PlacedXObject{placed->image, placed->width, placed->height,
                               edit::PlacedXObject::Image};
}

}  // namespace folionix::engine
