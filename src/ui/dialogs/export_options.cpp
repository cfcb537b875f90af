/*
 * Turns the choices of the export dialogs into a request for the job and builds the names of the
 * files it writes. export_request resolves the page range and copies the options, so later changes
 * to the dialog do not reach a request already made. The naming functions take the stem kept in
 * that request and 0-based pages, and write page numbers from 1.
 */
#include "ui/dialogs/export_options.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace folionix::ui {

std::string_view format_name(engine::ImageFormat format) {
    switch (format) {
    case engine::ImageFormat::Jpeg: return "JPEG";
    case engine::ImageFormat::Tiff: return "TIFF";
    default: return "PNG";
    }
}

std::string_view format_extension(engine::ImageFormat format) {
    switch (format) {
    case engine::ImageFormat::Jpeg: return ".jpg";
    case engine::ImageFormat::Tiff: return ".tif";
    default: return ".png";
    }
}

// The old format has to be compared before it is overwritten. A quality of 60 survives choosing
// JPEG again, but going to PNG and back resets it to 85.
void choose_format(ExportOptions& options, engine::ImageFormat format) {
    if (format == engine::ImageFormat::Jpeg && options.format != engine::ImageFormat::Jpeg)
        options.jpeg_quality = kDefaultJpegQuality;
    options.format = format;
}

std::string export_stem(std::string_view file_name) {
    while (file_name.ends_with(".pdf"))
        file_name.remove_suffix(4);
    while (file_name.ends_with(".PDF"))
        file_name.remove_suffix(4);
    return std::string(file_name);
}

std::optional<ExportRequest> export_request(ExportKind kind, const ExportOptions& options,
                                            std::string_view file_name,
                                            std::uint64_t page_count) {
    std::vector<std::uint64_t> pages = pages::range_pages(options.page_range, page_count);
    if (pages.empty())
        return std::nullopt;
    ExportRequest request;
    request.kind = kind;
    request.stem = export_stem(file_name);
    request.pages = std::move(pages);
    request.resolution = options.resolution;
    request.format = options.format;
    request.jpeg_quality = options.jpeg_quality;
    request.min_image_size = options.min_image_size;
    request.page_count = page_count;
    return request;
}

std::string page_image_name(std::string_view stem, std::uint64_t page,
                            engine::ImageFormat format) {
    // The extension brings its own dot here, while embedded_image_name adds the dot itself.
    return fmt::format("{}_page_{}{}", stem, page + 1, format_extension(format));
}

std::string embedded_image_name(std::string_view stem, std::uint64_t page,
                                std::uint64_t page_count, std::uint64_t number,
                                std::string_view extension) {
    // Padding to the width of the page count keeps names in page order when sorted as text: page
    // index 6 of 120 becomes "007".
    const std::size_t digits = fmt::format("{}", std::max<std::uint64_t>(page_count, 1)).size();
    return fmt::format("{}_Page_{:0{}}_Image_{:04}.{}", stem, page + 1, digits, number, extension);
}

std::string text_file_name(std::string_view stem) { return fmt::format("{}.txt", stem); }

}  // namespace folionix::ui
