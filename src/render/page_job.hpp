#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/page_text.hpp"

namespace folionix::render {

// A rectangle of the page image in device pixels.
struct Tile {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const Tile&) const = default;
};

// Caller data carried through a job unchanged; not part of the job's identity.
struct JobExtra {
    std::uint32_t a = 0;
    std::uint16_t b = 0;
};

// Asks for the image of a whole page or a tile, or for the page's text.
struct PageJob {
    std::uint64_t page = 0;
    std::uint64_t tag = 0;  // caller's own; bits 60 and 59 ask for own colours, print layers
    std::optional<Tile> area;
    float scale = 1;
    bool text = false;
    std::uint8_t annotations = 1;
    JobExtra extra;

    // Identity: every field but `extra`; the scale compares as a float (NaN equals nothing).
    bool operator==(const PageJob& o) const {
        return page == o.page && tag == o.tag && area == o.area && scale == o.scale &&
               text == o.text && annotations == o.annotations;
    }
};

// A whole-page image job with the annotations drawn.
inline PageJob page_image_job(std::uint64_t page, float scale, std::uint64_t tag = 0) {
    PageJob job;
    job.page = page;
    job.tag = tag;
    job.scale = scale;
    return job;
}

// The text job of a page.
inline PageJob page_text_job(std::uint64_t page, std::uint64_t tag = 0) {
    PageJob job;
    job.page = page;
    job.tag = tag;
    job.text = true;
    return job;
}

struct PageJobHash {
    std::size_t operator()(const PageJob& j) const noexcept;
};

inline constexpr std::uint64_t own_colours_tag_bit = std::uint64_t{1} << 60;
// A tag bit asking for the layers as they print rather than as the screen shows them (a print
// preview's pages), whatever the renderer's own settings say.
inline constexpr std::uint64_t print_usage_tag_bit = std::uint64_t{1} << 59;

// What one page job produced.
struct PageOutput {
    std::vector<std::uint32_t> pixels;  // RGBA, row by row
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::shared_ptr<const PageText> text;
    std::optional<std::string> error;
    bool crashed = false;

    static PageOutput failure(std::string message, bool crashed = false) {
        PageOutput out;
        out.error = std::move(message);
        out.crashed = crashed;
        return out;
    }
};

// The text a caught abnormal failure carries: an exception's message or a thrown string, else
// "unknown panic".
std::string panic_message(std::exception_ptr failure);

// Pixel size, scale and origin of a raster job, or the message that refuses it.
struct RasterPlan {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float scale = 1;
    std::uint32_t origin_x = 0;
    std::uint32_t origin_y = 0;
};

// Largest side and pixel count of a whole page, largest tile side, scale range of tiles.
inline constexpr float max_page_side = 8192;
inline constexpr float max_page_pixels = 64'000'000;
inline constexpr std::uint32_t max_tile_side = 4096;
inline constexpr float min_tile_scale = 0.01f;
inline constexpr float max_tile_scale = 400;

// Plans the raster of page `page_index` (0-based) whose displayed size is width × height points.
std::optional<RasterPlan> plan_raster(const PageJob& job, float width, float height,
                                      bool exact_scale, std::string& error);

// The scale cap of a whole page of that size: 8192 pixels per side, 64 million in all.
float page_scale_limit(float width, float height);

}  // namespace folionix::render
