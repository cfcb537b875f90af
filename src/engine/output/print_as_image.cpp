/*
 * Prints pages as pictures: each page is drawn, laid on white, encoded as PNG and placed in a new
 * PDF. The resolution is settled per page before drawing, so that the picture is placed at the
 * same resolution it was drawn at. layout_for_pictures prepares the matching layout; the page list
 * it fills must be the one the picture PDF is made from, in the same order, because the new page
 * numbers are positions in that list.
 */
#include "engine/output/print_as_image.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "codec/encode.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/open_document.hpp"
#include "render/page_job.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {

namespace {

// Lays premultiplied pixels over white and, when asked, turns them to grey (R, G, B, A bytes).
void flatten_on_white(std::span<std::uint8_t> pixels, bool grayscale) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Premultiplied colour already carries its alpha, so adding the missing part of 255 puts
        // it on white. Red 128 at alpha 128 gets 127 added to each channel and becomes 255, 127,
        // 127. The cap at 255 stops a colour larger than its alpha from wrapping when stored as a
        // byte.
        const unsigned white = 255u - pixels[i + 3];
        unsigned rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = std::min(pixels[i + c] + white, 255u);
        if (grayscale) {
            // The weights add up to 1000, so white stays 255 and black 0; 255, 127, 127 gives 165.
            const unsigned grey = (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000;
            rgb[0] = rgb[1] = rgb[2] = grey;
        }
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>(rgb[c]);
        // With full alpha, premultiplied and straight colour are the same, so the buffer can go to
        // the PNG encoder as it is.
        pixels[i + 3] = 255;
    }
}

}  // namespace

Result<cos::Bytes> print_as_image(const DocumentSnapshot& snapshot,
                                  const render::RenderSettings& settings,
                                  std::span<const std::uint64_t> pages,
                                  const print::ImagePrintOptions& options, bool annotations,
                                  std::shared_ptr<render::PageEngine> page_engine) {
    render::PdfContext context(std::move(page_engine), snapshot.bytes, settings);
    const double dpi = std::isnan(options.dpi)
                           ? kMinImagePrintDpi
                           : std::clamp(options.dpi, kMinImagePrintDpi, kMaxImagePrintDpi);
    const float pixels_per_point = static_cast<float>(dpi / 72);

    std::vector<ImageInput> pictures;
    pictures.reserve(pages.size());
    for (const std::uint64_t page : pages) {
        // One page outside the snapshot fails the whole job, and the pictures made so far are
        // dropped.
        if (page >= snapshot.page_sizes.size())
            return std::unexpected(Error::message(fmt::format("page {} does not exist", page + 1)));
        // The caps are applied before drawing. A page of 1000 by 1440 points asked at 600 dpi is
        // drawn at 8192 / 1440 * 72 = 409.6 dpi, and placing its picture at that figure gives the
        // page its size back.
        const double drawn_dpi = recorded_dpi(snapshot.page_sizes[page], pixels_per_point, dpi);
        const auto scale = static_cast<float>(drawn_dpi / 72);
        render::PageJob job = render::page_image_job(page, scale);
        job.annotations = annotations ? 1 : 0;
        render::RenderResult drawn = context.render_page(job);
        if (drawn.error)
            return std::unexpected(
                Error::message(fmt::format("page {}: {}", page + 1, *drawn.error)));
        // A view of the renderer's own pixels, so the flattening below works in place without a
        // second buffer.
        const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(drawn.pixels.data()),
                                            drawn.pixels.size() * 4);
        flatten_on_white(bytes, options.grayscale);
        auto png = codec::encode_png(drawn.width, drawn.height, bytes, drawn_dpi);
        if (!png)
            return std::unexpected(Error::message(std::move(png).error()));
        pictures.push_back(ImageInput{fmt::format("page-{}.png", page + 1),
                                      share_bytes(std::move(*png)), drawn_dpi});
    }
    auto pdf = pdf_from_images(pictures, dpi, Clock{});
    if (!pdf)
        return std::unexpected(std::move(pdf).error());
    const cos::ByteView written = (*pdf)->bytes();
    // Copied out, so the result does not depend on the PDF object, which ends with this function.
    return cos::Bytes(written.begin(), written.end());
}

print::Layout layout_for_pictures(const print::Layout& layout,
                                  std::vector<std::uint64_t>& distinct_pages) {
    print::Layout pictured = layout;
    pictured.as_image.reset();
    pictured.annotations = print::AnnotationChoice::Document;
    // Refilled below with one entry per distinct page, read from the untouched original layout.
    pictured.printed_areas.clear();
    distinct_pages.clear();
    std::unordered_map<std::uint64_t, std::uint64_t> place;
    for (std::uint64_t& page : pictured.pages) {
        // Inserts the next free position only if the page is new; otherwise it finds the position
        // given at first use. Pages 4, 2, 4 become 0, 1, 0, with 4, 2 as the distinct pages.
        const auto [at, added] = place.try_emplace(page, distinct_pages.size());
        if (added) {
            distinct_pages.push_back(page);
            // Added for each new page, even without an area, so that areas and distinct pages keep
            // the same indices.
            pictured.printed_areas.push_back(
                page < layout.printed_areas.size() ? layout.printed_areas[page] : std::nullopt);
        }
        // The loop variable refers into the layout, so this renumbers the page in place. It must
        // come last, since the old number is still needed above.
        page = at->second;
    }
    return pictured;
}

}  // namespace folionix::engine
