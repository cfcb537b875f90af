#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

// A picture object of a document as an ordinary image file: a JPEG stored on its own is handed
// out as it is, every other picture the exporter can read becomes an 8-bit RGB PNG, with alpha
// from its soft mask, mask or colour key. Copying and saving a picture, the office exports and
// the export of all images of pages all take their files from here.
namespace folionix::create {

struct ExportedImage {
    std::string extension;  // "jpg" or "png"
    std::vector<std::uint8_t> bytes;
};

// The file, or a lower-case sentence saying why the picture can't be exported.
using ImageExport = std::expected<ExportedImage, std::string>;

// The image XObject of that number; anything else is "not an image".
ImageExport export_image_object(const cos::Document& document, std::uint32_t number,
                                std::uint16_t generation);

// The export proper, of an image stream already found.
ImageExport export_image_stream(const cos::Document& document, const cos::Stream& image);

// Whether a refusal names a kind of picture the exporter does not read yet (a coding or a
// colour space), rather than a damaged picture.
bool is_unexported_kind(std::string_view message);

}  // namespace folionix::create
