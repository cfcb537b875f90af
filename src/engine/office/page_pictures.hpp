#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id.hpp"
#include "engine/document/page_info.hpp"
#include "engine/office/office_model.hpp"

// The pictures a page shows, as files an office document can hold.
namespace folionix::engine::office {

// What one export made of each picture object, so a logo drawn on every page is encoded once.
// Pictures whose pixels can be read only by drawing the page have no file.
struct PictureFiles {
    struct File {
        PictureBytes data;
        std::string format;  // "jpg" or "png"
    };
    std::unordered_map<cos::ObjectId, std::optional<File>> by_object;
};

// The page's pictures, also those inside forms, in points on the displayed page: a JPEG of gray
// or RGB samples as stored, any other readable picture as PNG with its soft mask as alpha.
std::vector<PageImage> page_pictures(const cos::Document& document, std::size_t page_index,
                                     const PageInfo& page, PictureFiles& files);

}  // namespace folionix::engine::office
