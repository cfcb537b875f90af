#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "create/error.hpp"

namespace folionix::create {

struct ImageFile {
    std::string name;
    std::span<const std::uint8_t> bytes;
    std::optional<double> resolution = std::nullopt;  // this file's own, before the call's
};

// A new document with a page per picture, each page the picture's size at the file's resolution,
// else the given one (1 to 1200 dots per inch), else the picture's own, shrunk to 14400 points on its longer side. Every file
// is decoded before a page is made; the first that fails fails the whole call.
Result<cos::Document> images_to_pdf(std::span<const ImageFile> images,
                                    std::optional<double> resolution);

// The first picture of an image file stored in `target` for a page the caller builds: the
// image's object and the page size it asks for, with no ceiling on that size.
struct PlacedImage {
    cos::ObjectId image;
    double width = 0;
    double height = 0;
};
Result<PlacedImage> image_file_to_pages(cos::Document& target, std::string_view name,
                                        std::span<const std::uint8_t> bytes);

}  // namespace folionix::create
