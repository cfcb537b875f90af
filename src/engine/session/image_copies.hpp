// A picture placed on a page as the image commands take it: its own file for "Copy Image in
// Original Format" and "Save Image As", its own pixels for "Copy Image". Placements are numbered
// as `page_images` lists them; grouped artwork stands for the largest picture inside it.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "codec/rgba.hpp"
#include "engine/document/picture_file.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// Bitmaps put on the clipboard stay at or below this many pixels (a few hundred megabytes).
inline constexpr std::uint64_t kMaxClipboardPixels = 64'000'000;

inline constexpr std::string_view kArtworkIsNotABitmap =
    "grouped Form artwork is not a bitmap; Save Image As is only available for raster images";

// The picture's file: its stored JPEG when that is the picture as shown, else a PNG of its
// samples with the soft mask as alpha. Pictures that only drawing can read give
// `kPictureSamplesUnreadable`.
std::expected<PictureFile, std::string> image_bytes(const OpenDocument& doc, std::uint64_t page,
                                                    std::uint64_t placement);

// As `image_bytes`, after the copy permission check; grouped artwork is refused, as its picture
// is not what the page shows.
std::expected<PictureFile, std::string> save_image_bytes(const OpenDocument& doc,
                                                         std::uint64_t page,
                                                         std::uint64_t placement);

// The picture's own pixels at its own size, straight alpha. A size over `kMaxClipboardPixels`
// is refused, the size claimed by the picture before anything is decoded.
std::expected<codec::Rgba, std::string> clipboard_picture(const OpenDocument& doc,
                                                          std::uint64_t page,
                                                          std::uint64_t placement);

}  // namespace folionix::engine
