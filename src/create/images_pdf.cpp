/*
 * Builds a new PDF with one page per decoded picture, or adds a single picture to an existing
 * document and reports its size for the caller to place. Both take pixels and dots per inch to
 * points at 72 per inch and store the picture through add_image_object. That call consumes the
 * picture, so sizes are worked out before it.
 */
#include "create/images_pdf.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "create/image_decoding.hpp"
#include "create/image_objects.hpp"
#include "create/new_pages.hpp"

namespace folionix::create {

namespace {

// Pages no larger than 200 inches on a side, the most PDF viewers are asked to show.
constexpr double kMaxPageSide = 14400;

// An image XObject fills a unit square, so the matrix scales it to the page: 612 by 792 gives "q
// 612.000 0 0 792.000 0 0 cm /Im0 Do Q". The name Im0 must match the key in the page's resources.
std::vector<std::uint8_t> full_page_content(double width, double height) {
    const std::string text = fmt::format("q {:.3f} 0 0 {:.3f} 0 0 cm /Im0 Do Q\n", width, height);
    return {text.begin(), text.end()};
}

}  // namespace

Result<cos::Document> images_to_pdf(std::span<const ImageFile> images,
                                    std::optional<double> resolution) {
    // Every resolution is checked before any input is decoded, which also keeps zero and NaN out
    // of the divisions below.
    if (resolution && !(std::isfinite(*resolution) && *resolution >= 1 && *resolution <= 1200)) {
        return std::unexpected(
            CreateError::plain("image DPI must be finite and between 1 and 1200"));
    }
    for (const ImageFile& file : images)
        if (file.resolution && !(std::isfinite(*file.resolution) && *file.resolution >= 1 &&
                                 *file.resolution <= 1200))
            return std::unexpected(
                CreateError::plain("image DPI must be finite and between 1 and 1200"));
    if (images.empty()) return std::unexpected(CreateError::plain("no images"));
    cos::Document document = cos::Document::new_document();
    IccCache cache;
    // Each input's samples are compressed into the document and let go before the next input is
    // decoded, so memory holds one picture's samples, not all of them. A later input that fails
    // still fails the whole call: the half-built document is dropped, never handed out.
    for (const ImageFile& file : images) {
        auto decoded = decode_image_file(file.name, file.bytes);
        if (!decoded) return std::unexpected(std::move(decoded.error()));
        // A file's own setting beats the one for the whole call, and either replaces the picture's
        // resolution on both axes, making its pixels square.
        const std::optional<double> chosen = file.resolution ? file.resolution : resolution;
        for (PreparedImage& image : *decoded) {
            const double dx = chosen ? *chosen : image.resolution_x;
            const double dy = chosen ? *chosen : image.resolution_y;
            // 3000 pixels at 300 dots per inch give 3000 * 72 / 300 = 720 points.
            const double natural_width = image.width * 72.0 / dx;
            const double natural_height = image.height * 72.0 / dy;
            // One factor for both sides keeps the proportions: 28800 by 7200 points is scaled by
            // 0.5 to 14400 by 3600. Smaller pages are never enlarged.
            const double scale =
                std::min(1.0, kMaxPageSide / std::max(natural_width, natural_height));
            const double width = natural_width * scale;
            const double height = natural_height * scale;
            const std::uint32_t number = add_image_object(document, std::move(image), cache);
            cos::Dictionary xobjects{{"Im0", cos::Object(cos::ObjectId{number, 0})}};
            cos::Dictionary resources{{"XObject", cos::Object(std::move(xobjects))}};
            auto page = add_page(document, width, height, std::move(resources),
                                 full_page_content(width, height));
            if (!page) return std::unexpected(std::move(page.error()));
        }
    }
    // The front element exists because an empty list was refused above.
    set_title_and_producer(document, title_from_name(images.front().name));
    return document;
}

Result<PlacedImage> image_file_to_pages(cos::Document& target, std::string_view name,
                                        std::span<const std::uint8_t> bytes) {
    auto decoded = decode_image_file(name, bytes);
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    if (decoded->empty()) return std::unexpected(CreateError::of_input(name, "the file has no image"));
    // Further pictures, such as later directories of a TIFF, are not placed.
    PreparedImage& image = decoded->front();
    const double width = image.width * 72.0 / image.resolution_x;
    const double height = image.height * 72.0 / image.resolution_y;
    // Lives for this call alone, so a profile is not shared with pictures added by other calls.
    IccCache cache;
    const std::uint32_t number = add_image_object(target, std::move(image), cache);
    return PlacedImage{{number, 0}, width, height};
}

}  // namespace folionix::create
