#include "ui/canvas/tools/object_selection.hpp"

namespace folionix::ui::canvas {

void ObjectSelection::clear() {
    objects.clear();
    moved.reset();
    page.reset();
    drag_mode = DragMode::Idle;
}

engine::EditOp ObjectSelection::translate(std::uint64_t page_index, double dx, double dy) {
    std::vector<SelectedObject> copies = objects;
    engine::EditOp::MoveObjects op;
    op.page = page_index;
    op.dx = dx;
    op.dy = dy;
    for (SelectedObject& o : copies) {
        o.rect = {o.rect.x0 + dx, o.rect.y0 + dy, o.rect.x1 + dx, o.rect.y1 + dy};
        op.objects.push_back({o.index, static_cast<std::uint64_t>(o.kind)});
    }
    moved = std::move(copies);
    return op;
}

PageObjectList ObjectSelection::page_objects(std::uint64_t page_index,
                                             const ListPageObjects& list) {
    if (const auto hit = cache.find(page_index); hit != cache.end())
        return hit->second;
    if (cache.size() >= object_cache_pages)
        cache.clear();
    PageObjectList answer = list ? list(page_index) : PageObjectList{};
    cache.emplace(page_index, answer);
    return answer;
}

}  // namespace folionix::ui::canvas
