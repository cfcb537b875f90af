// Text and pictures of pages for the export job.
#include "engine/output/page_export.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "engine/output/drawn_letters.hpp"
#include "engine/output/page_encoders.hpp"
#include "render/page_job.hpp"

namespace folionix::engine {
namespace {

// Callers count pages from 0 and readers from 1, so index 4 gives "page 5 does not exist".
std::string missing_page(std::uint64_t page) {
    return fmt::format("page {} does not exist", page + 1);
}

// The text without Unicode white space at its end.
std::string_view trim_end(std::string_view text) {
    const std::string_view both = base::trim_white_space(text);
    // Blank text leaves here because the pointer arithmetic below needs a trimmed view that still
    // lies inside the text.
    if (both.empty())
        return {};
    // The offset of the trimmed part plus its length is where the text ends, so white space at the
    // front survives. For two spaces, "ab" and a line feed the offset is 2 and the length 2, and
    // the first 4 bytes are kept.
    const std::size_t end = static_cast<std::size_t>(both.data() - text.data()) + both.size();
    return text.substr(0, end);
}

}  // namespace

std::expected<std::string, std::string> page_text_for_export(const PageRenderSource& source,
                                                             std::uint64_t page) {
    if (page >= source.page_count || !source.context)
        return std::unexpected(missing_page(page));
    const render::RenderResult result = source.context->render_page(render::page_text_job(page));
    if (result.text) {
        // The field values may cover fewer pages than the document has; a page beyond them is
        // exported with its drawn text alone.
        const std::span<const FieldText> fields =
            page < source.field_values.size() ? std::span<const FieldText>(source.field_values[page])
                                              : std::span<const FieldText>();
        return text_with_field_values(drawn_letters(*result.text), fields);
    }
    // A render without text is a failure even when the renderer gives no error of its own; the
    // fallback words then say why.
    return std::unexpected(
        fmt::format("page {}: {}", page + 1, result.error.value_or("no text layer")));
}

std::expected<std::string, std::string> export_text(const PageRenderSource& source,
                                                    std::span<const std::uint64_t> pages) {
    std::string text;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto page = page_text_for_export(source, pages[i]);
        if (!page)
            return std::unexpected(std::move(page).error());
        // The separator goes in front of a page, so none follows the last one. Texts "A" and "B"
        // give "A", line feed, form feed, "B", line feed, and a blank page still adds its line
        // feed.
        if (i > 0)
            text += '\f';
        text += trim_end(*page);
        text += '\n';
    }
    return text;
}

double clamp_export_dpi(double dpi) {
    // NaN compares false with everything, so std::clamp would hand it back unchanged and it would
    // end up in the drawing scale.
    if (std::isnan(dpi))
        return kMinExportDpi;
    return std::clamp(dpi, kMinExportDpi, kMaxExportDpi);
}

double recorded_dpi(std::optional<std::pair<float, float>> page_size, float scale,
                    double clamped_dpi) {
    if (!page_size)
        return clamped_dpi;
    // Sides shorter than a point count as one point, which keeps zero and negative sizes out of
    // the divisions below.
    const double w = std::max(1.0, static_cast<double>(page_size->first));
    const double h = std::max(1.0, static_cast<double>(page_size->second));
    // Both caps are scales in pixels per point, and the smallest of the request and the caps wins.
    // A page of 612 by 792 points asked at 1200 dpi wants 16.67, but the longer side allows only
    // 8192 / 792 = 10.34, so about 744.7 dpi is recorded.
    const double side_limit = static_cast<double>(render::max_page_side) / std::max(w, h);
    const double pixel_limit = std::sqrt(static_cast<double>(render::max_page_pixels) / (w * h));
    double s = std::min({static_cast<double>(scale), side_limit, pixel_limit});
    // The test is negated so that NaN fails it as well as zero, negative and infinite scales. The
    // largest scale the caps allow then stands in, kept above zero so that the recorded resolution
    // is positive.
    if (!(s > 0 && std::isfinite(s))) {
        s = std::max(std::min(side_limit, pixel_limit),
                     static_cast<double>(std::numeric_limits<float>::min()));
    }
    // A point is 1/72 inch, so pixels per point times 72 are dots per inch.
    return s * 72;
}

std::optional<ResolutionShortfall> resolution_shortfall(
    std::span<const std::pair<float, float>> page_sizes, std::span<const std::uint64_t> pages,
    double dpi) {
    // Computed in single precision, as the drawing layer sizes its pictures.
    const auto asked = static_cast<float>(clamp_export_dpi(dpi));
    ResolutionShortfall shortfall;
    // Starts at the request, so the first page that falls short replaces it.
    float lowest = asked;
    for (const std::uint64_t page : pages) {
        if (page >= page_sizes.size()) continue;
        const float w = std::max(page_sizes[page].first, 1.0f);
        const float h = std::max(page_sizes[page].second, 1.0f);
        // These are the same caps as in recorded_dpi; the two must change together, or the
        // shortfall announced would differ from the resolution written to the files.
        const float scale = std::min({asked / 72.0f, render::max_page_side / std::max(w, h),
                                      std::sqrt(render::max_page_pixels / (w * h))});
        const float drawn = scale * 72.0f;
        // Half a dot per inch of slack keeps single-precision rounding from being counted as a
        // shortfall.
        if (!(drawn < asked - 0.5f)) continue;
        ++shortfall.pages;
        lowest = std::min(lowest, drawn);
    }
    if (shortfall.pages == 0) return std::nullopt;
    // Rounded down so that the figure never promises more than was drawn: 744.7 becomes 744.
    shortfall.lowest_dpi = static_cast<std::uint64_t>(std::floor(std::max(lowest, 0.0f)));
    return shortfall;
}

std::expected<std::vector<std::uint8_t>, std::string> export_page_image(
    const PageRenderSource& source, std::uint64_t page, double dpi, ImageFormat format,
    std::uint8_t jpeg_quality) {
    if (page >= source.page_count || !source.context)
        return std::unexpected(missing_page(page));
    const double clamped = clamp_export_dpi(dpi);
    // The scale goes to the renderer without the page caps applied. The renderer shrinks the
    // picture where needed, and recorded_dpi works out afterwards what that came to.
    const float scale = static_cast<float>(clamped / 72);
    const render::RenderResult drawn =
        source.context->render_page(render::page_image_job(page, scale));
    if (drawn.error)
        return std::unexpected(fmt::format("page {}: {}", page + 1, *drawn.error));

    // Stays empty when the source lists no size for the page; recorded_dpi then falls back to the
    // clamped request.
    std::optional<std::pair<float, float>> size;
    if (page < source.page_sizes.size())
        size = source.page_sizes[page];
    const double recorded = recorded_dpi(size, scale, clamped);
    // The drawing layer stores each pixel as four bytes R, G, B, A in memory order.
    const std::span<const std::uint8_t> pixels(
        reinterpret_cast<const std::uint8_t*>(drawn.pixels.data()), drawn.pixels.size() * 4);
    // The recorded resolution goes only into JPEG and TIFF, and the quality only into JPEG.
    switch (format) {
        case ImageFormat::Png:
            return encode_png(drawn.width, drawn.height, pixels);
        case ImageFormat::Jpeg:
            return encode_jpeg(drawn.width, drawn.height, pixels, jpeg_quality, recorded);
        case ImageFormat::Tiff:
            return encode_tiff(drawn.width, drawn.height, pixels, recorded);
    }
    // Reached only by a value outside the three enumerators, such as one cast from a stored
    // number.
    return std::unexpected(std::string("unknown picture format"));
}

}  // namespace folionix::engine
