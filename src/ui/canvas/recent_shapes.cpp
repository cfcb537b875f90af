/*
 * Tracks drawn shapes through two independent marks: settled, which lets clear_page remove a
 * shape, and committed, which saves it from drop_uncommitted. record_recent_shape adds entries
 * with both marks unset, and age alone ends their display.
 */
#include "ui/canvas/recent_shapes.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

namespace {

bool kept_kind(CommentKind kind) {
    switch (kind) {
    case CommentKind::Ink:
    case CommentKind::Line:
    case CommentKind::Arrow:
    case CommentKind::Square:
    case CommentKind::Circle: return true;
    default: return false;
    }
}

}  // namespace

void RecentShapes::settle(std::optional<std::uint64_t> page) {
    for (Entry& e : entries)
        if (!page || e.page == *page) e.settled = true;
}

void RecentShapes::commit_all() {
    for (Entry& e : entries) e.committed = true;
}

void RecentShapes::drop_uncommitted() {
    std::erase_if(entries, [](const Entry& e) { return !e.committed; });
}

void RecentShapes::clear_page(std::uint64_t page) {
    // A shape drawn after the image was asked for is not settled yet, so it stays until a later
    // image arrives.
    std::erase_if(entries, [&](const Entry& e) { return e.page == page && e.settled; });
}

std::vector<const RecentShapes::Entry*> RecentShapes::shown_on(std::uint64_t page, double now) const {
    std::vector<const Entry*> shown;
    for (const Entry& e : entries)
        if (e.page == page && now - e.time < lifetime) shown.push_back(&e);
    // These pointers into entries become invalid once a shape is added or removed.
    return shown;
}

void record_recent_shape(RecentShapes& shapes, double time, std::uint64_t page, CommentKind kind,
                         std::span<const geom::Point> points) {
    // Expired entries are dropped even when the new shape is then refused for its kind or for
    // having no points.
    std::erase_if(shapes.entries,
                  [&](const RecentShapes::Entry& e) { return time - e.time >= RecentShapes::lifetime; });
    if (!kept_kind(kind) || points.empty()) return;
    shapes.entries.push_back({{points.begin(), points.end()}, page, time, kind, false, false});
}

}  // namespace folionix::ui::canvas
