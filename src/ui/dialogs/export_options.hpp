#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output/page_export.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/pages/page_range.hpp"

// The export dialogs' choices, kept for the run so the next export starts from the last one,
// and the request a confirmed export turns into.
namespace folionix::ui {

inline constexpr std::array<double, 5> kExportResolutions = {72, 96, 150, 300, 600};
inline constexpr std::array<std::uint32_t, 6> kMinImageSizes = {0, 16, 32, 64, 128, 256};
inline constexpr std::uint8_t kDefaultJpegQuality = 85;

struct ExportOptions {
    double resolution = 150;  // pixels per inch
    pages::PageRange page_range;
    std::uint32_t min_image_size = 0;  // pixels; 0 is no limit
    engine::ImageFormat format = engine::ImageFormat::Png;
    std::uint8_t jpeg_quality = kDefaultJpegQuality;  // 10..100, used while JPEG is chosen
};

// "PNG", "JPEG", "TIFF": shown as they are, never translated.
std::string_view format_name(engine::ImageFormat format);
// The file ending of a format, with its dot.
std::string_view format_extension(engine::ImageFormat format);

// Choosing JPEG from another format starts its quality again at 85.
void choose_format(ExportOptions& options, engine::ImageFormat format);

// The document's file name without every trailing ".pdf", then every trailing ".PDF"; other
// letter cases stay ("Report.Pdf" keeps its ending).
std::string export_stem(std::string_view file_name);

// What a confirmed export hands to the job.
struct ExportRequest {
    ExportKind kind = ExportKind::Image;
    std::string stem;
    std::vector<std::uint64_t> pages;  // 0-based, ascending
    double resolution = 150;
    engine::ImageFormat format = engine::ImageFormat::Png;
    std::uint8_t jpeg_quality = kDefaultJpegQuality;
    std::uint32_t min_image_size = 0;
    std::uint64_t page_count = 0;  // of the document, for the width of page numbers in names
};

// None when the range selects no page, which keeps "Export" disabled.
std::optional<ExportRequest> export_request(ExportKind kind, const ExportOptions& options,
                                            std::string_view file_name,
                                            std::uint64_t page_count);

// "{stem}_page_{n}.png": one picture file per page, 1-based page numbers.
std::string page_image_name(std::string_view stem, std::uint64_t page,
                            engine::ImageFormat format);
// "{stem}_Page_{p}_Image_{k}.{ext}" for an embedded image: p is 1-based and zero-padded to the
// digits of the page count, k the running number from 1 padded to four digits.
std::string embedded_image_name(std::string_view stem, std::uint64_t page,
                                std::uint64_t page_count, std::uint64_t number,
                                std::string_view extension);
// "{stem}.txt".
std::string text_file_name(std::string_view stem);

}  // namespace folionix::ui
