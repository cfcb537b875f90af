#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/canvas/tools/comment_drawing.hpp"

// Text-markup comments made a moment ago, drawn over their page until the page's new image,
// which shows them, has arrived.
namespace folionix::ui::canvas {

struct RecentMarkups {
    // Markups older than this are in the page image by now, or never will be.
    static constexpr double lifetime = 20;
    static constexpr std::size_t limit = 16;
    // The comment kinds that are recorded: the text-markup tools, Highlight to Squiggly.
    static constexpr auto first_kind = static_cast<std::uint8_t>(CommentKind::Highlight);
    static constexpr auto last_kind = static_cast<std::uint8_t>(CommentKind::Squiggly);

    struct Entry {
        std::vector<std::array<float, 4>> rects{};
        std::uint64_t page = 0;
        double time = 0;
        bool settled = false;  // a rendering that includes it was asked for
        std::uint8_t kind = first_kind;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;  // oldest first

    void record(double now, std::uint64_t page, std::uint8_t kind,
                std::span<const std::array<float, 4>> rects);
    // A fresh image of the page arrived: its settled entries are in it.
    void clear_page(std::uint64_t page);
    // The entries of a page that are still drawn at `now`.
    std::vector<const Entry*> shown_on(std::uint64_t page, double now) const;
};

}  // namespace folionix::ui::canvas
