// A picture placed on a page as the image commands take it: its own file for "Copy Image in
// Original Format" and "Save Image As", its own pixels for "Copy Image". Placements are numbered
// as `page_images` lists them; grouped artwork stands for the largest picture inside it.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "codec/rgba.hpp"
#include "create/image_export.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// Bitmaps put on the clipboard stay at or below this many pixels (a few hundred megabytes).
inline constexpr std::uint64_t kMaxClipboardPixels = 64'000'000;
// Decoding the exported file for the clipboard may take at most this many bytes.
inline constexpr std::uint64_t kMaxClipboardDecodeBytes = 256'000'000;

inline constexpr std::string_view kArtworkIsNotABitmap =
    "grouped Form artwork is not a bitmap; Save Image As is only available for raster images";

// The picture's file as the exporter makes it: its stored JPEG, or a PNG of its samples with
// the mask as alpha; the exporter's refusal otherwise.
std::expected<create::ExportedImage, std::string> image_bytes(const OpenDocument& doc, std::uint64_t page,
                                                    std::uint64_t placement);

// As `image_bytes`, after the copy permission check; grouped artwork is refused, as its picture
// is not what the page shows.
std::expected<create::ExportedImage, std::string> save_image_bytes(const OpenDocument& doc,
                                                         std::uint64_t page,
                                                         std::uint64_t placement);

// The exported file's pixels, straight alpha. A size over `kMaxClipboardPixels` is refused,
// the size claimed by the picture before anything is exported.
std::expected<codec::Rgba, std::string> clipboard_picture(const OpenDocument& doc,
                                                          std::uint64_t page,
                                                          std::uint64_t placement);

}  // namespace folionix::engine
