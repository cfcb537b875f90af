#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"

// Every distinct picture the chosen pages can draw, directly or inside form XObjects, exported
// one by one as image files.
namespace folionix::create {

struct PageImage {
    std::vector<std::uint8_t> bytes;
    std::string extension;         // "jpg" or "png"
    std::uint64_t page_index = 0;  // of the first chosen page that draws it
    cos::ObjectId id;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct PageImageFailure {
    std::uint64_t page_index = 0;
    cos::ObjectId id;
    std::string message;  // the exporter's, unchanged
};

// Both lists in the order the pictures were found.
struct PageImageExport {
    std::vector<PageImage> exported;
    std::vector<PageImageFailure> failed;
};

// Forms are entered down to this depth below a page's own resources.
inline constexpr std::uint32_t kMaxFormDepth = 12;

// The pictures of the pages (0-based, in the given order; indexes past the end skipped), each
// once however many pages or forms show it. Pictures whose shorter side is under `min_side`
// pixels, or without a size, are skipped without a record. It never fails as a whole.
PageImageExport export_page_images(const cos::Document& document,
                                   const std::vector<std::uint64_t>& pages, std::uint32_t min_side);

// Appends the ids of the image XObjects of the resources and, depth first, of the forms they
// hold that `visited` has not seen yet.
void collect_image_ids(const cos::Document& document, const cos::Dictionary& resources,
                       std::uint32_t depth, cos::ObjectIdSet& visited,
                       std::vector<cos::ObjectId>& out);

// A copy of the object's dictionary (a stream's own), or none for other objects.
std::optional<cos::Dictionary> dictionary_of(const cos::SharedObject& object);

}  // namespace folionix::create
