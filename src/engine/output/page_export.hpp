#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/output/field_values_text.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {

// What the text and picture exports read: built by the export job from a snapshot and read on
// its worker thread, while the document stays open.
struct PageRenderSource {
    std::vector<std::pair<float, float>> page_sizes;  // displayed width and height, in points
    std::shared_ptr<render::PdfContext> context;
    std::uint64_t page_count = 0;
    // Form-field values by page, written into the text where their fields sit (text exports).
    std::vector<std::vector<FieldText>> field_values;
};

enum class ImageFormat : std::uint8_t { Png = 0, Jpeg = 1, Tiff = 2 };

// The resolutions a page picture may be asked for, in dots per inch.
inline constexpr double kMinExportDpi = 18;
inline constexpr double kMaxExportDpi = 1200;

// The page's whole text in reading order with its field values, or the error text.
std::expected<std::string, std::string> page_text_for_export(const PageRenderSource& source,
                                                             std::uint64_t page);
// The pages' texts in the given order: each without trailing white space and ended by a line
// feed, a form feed before every page but the first. The first failing page fails the whole.
std::expected<std::string, std::string> export_text(const PageRenderSource& source,
                                                    std::span<const std::uint64_t> pages);
// One page drawn at the resolution (held to 18..1200 dpi) as a picture file.
std::expected<std::vector<std::uint8_t>, std::string> export_page_image(
    const PageRenderSource& source, std::uint64_t page, double dpi, ImageFormat format,
    std::uint8_t jpeg_quality);

// The requested resolution held to the exportable range (NaN counts as the lowest).
double clamp_export_dpi(double dpi);
// The resolution a page was actually drawn at: the drawing layer shrinks pages beyond 8192
// pixels a side or 64 million pixels, and the file must say what was drawn. Without the page's
// displayed size the clamped request is recorded.
double recorded_dpi(std::optional<std::pair<float, float>> page_size, float scale,
                    double clamped_dpi);

// The pages of a picture export that the drawing layer draws below the asked resolution (each
// listing counted, a page listed twice twice) and the lowest resolution one of them gets, whole
// dots per inch; none when every page gets what was asked. A page without a known size gets it.
struct ResolutionShortfall {
    std::uint64_t pages = 0;
    std::uint64_t lowest_dpi = 0;
};
std::optional<ResolutionShortfall> resolution_shortfall(
    std::span<const std::pair<float, float>> page_sizes, std::span<const std::uint64_t> pages,
    double dpi);

}  // namespace folionix::engine
