#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geom/point.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"

// Shapes drawn with the comment tools a moment ago, painted over their page while the page's new
// image, which shows them, is being made.
namespace folionix::ui::canvas {

struct RecentShapes {
    // Shapes older than this are in the page image by now, or never will be.
    static constexpr double lifetime = 20;

    struct Entry {
        std::vector<geom::Point> points{};  // page units
        std::uint64_t page = 0;
        double time = 0;
        CommentKind kind = CommentKind::Ink;
        bool settled = false;  // a rendering that includes it was asked for
        bool committed = false;  // its comment is in the document
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;  // oldest first

    // An image that includes every shape made so far was asked for: of one page, or of all.
    void settle(std::optional<std::uint64_t> page);
    // The comments of every shape so far are in the document.
    void commit_all();
    // An edit was refused: the shapes whose comments are not in the document go.
    void drop_uncommitted();
    // A fresh image of the page arrived: its settled shapes are in it.
    void clear_page(std::uint64_t page);
    // The shapes of a page that are still painted at `now`.
    std::vector<const Entry*> shown_on(std::uint64_t page, double now) const;
};

// Keeps a finished ink stroke, line, arrow, rectangle or oval with the input time; other kinds
// are not kept. Entries older than the lifetime are dropped.
void record_recent_shape(RecentShapes& shapes, double time, std::uint64_t page, CommentKind kind,
                         std::span<const geom::Point> points);

}  // namespace folionix::ui::canvas
