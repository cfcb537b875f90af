/*
 * Finds the inked rectangle of a page for label printing. A caller picks the pages with
 * label_search_pages, draws each at label_search_scale and passes the pixels to inked_area, which
 * maps the result back to page points.
 */
#include "ui/print/label_areas.hpp"

#include <algorithm>

namespace folionix::ui::print_ui {

namespace {

constexpr std::size_t kMaxSearchedPages = 50;
constexpr double kMargin = 1.5;

}  // namespace

std::vector<std::uint64_t> label_search_pages(std::vector<std::uint64_t> pages) {
    // unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    if (pages.size() > kMaxSearchedPages)
        pages.resize(kMaxSearchedPages);
    return pages;
}

float label_search_scale(double width, double height) {
    // A page 2000 points long is drawn at 0.5; one of 100 points would need 10 and is held to 4.
    return static_cast<float>(std::clamp(1000.0 / std::max(width, height), 0.1, 4.0));
}

std::optional<print::Rect> inked_area(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                      std::uint32_t height, double page_width, double page_height) {
    // Dividing the buffer size avoids the overflow that width * height * 4 could cause.
    if (width == 0 || height == 0 || pixels.size() / 4 / width < height)
        return std::nullopt;
    // Left and top start at the far edges and right and bottom are exclusive, so a right of 0
    // afterwards means no ink was found.
    std::uint32_t left = width, right = 0, top = height, bottom = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row + std::size_t{x} * 4;
            if (p[3] < 17 || (p[0] >= 240 && p[1] >= 240 && p[2] >= 240))
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (right == 0)
        return std::nullopt;
    const double w = width, h = height;
    // Rows count down from the top while page space counts up, hence 1 - bottom / h. With 1000
    // rows, a bottom of 900 and an 800-point page, the lower edge is 80 - 1.5 = 78.5.
    return print::Rect{page_width * left / w - kMargin, page_height * (1 - bottom / h) - kMargin,
                       page_width * right / w + kMargin, page_height * (1 - top / h) + kMargin};
}

}  // namespace folionix::ui::print_ui
