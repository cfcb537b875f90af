/*
 * Keeps a multi-object selection attached to its objects while edits change the page. translate
 * builds a move and stores in `moved` where the objects should end up; after the move is applied,
 * reselect_moved uses that copy up to find them in the refreshed list. Other edits go through
 * reselect_same, which drops the copy and matches the current objects instead. page_objects serves
 * the lists from a cache shared by all pages of the selection tool.
 */
#include "ui/canvas/tools/object_selection.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "settings/matching_rules.hpp"

namespace folionix::ui::canvas {

namespace {

// How far (PDF units, per edge) a moved object may sit from where its move was expected to leave
// it and still count as the same object: a moved paragraph is laid out again.
constexpr double reselect_tolerance = 2;

}  // namespace

void ObjectSelection::clear() {
    objects.clear();
    moved.reset();
    page.reset();
    drag_mode = DragMode::Idle;
}

engine::EditOp ObjectSelection::translate(std::uint64_t page_index, double dx, double dy) {
    // Only the copies are shifted. `objects` keeps the old rectangles until reselect_moved
    // replaces them.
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

void ObjectSelection::reselect_moved(const PageObjectList& refreshed) {
    // Taking the copy out means it serves one reselection; a second call without a new translate
    // finds none and clears the selection.
    const std::optional<std::vector<SelectedObject>> wanted = std::exchange(moved, std::nullopt);
    drag_mode = DragMode::Idle;
    if (!wanted || !page || !refreshed) {
        clear();
        return;
    }
    std::vector<SelectedObject> found;
    for (const SelectedObject& w : *wanted) {
        const SelectedObject* best = nullptr;
        // The limit starts at the tolerance and shrinks with each better match. Edge differences
        // of 0.5, 0, 1.5 and 0 give d = 1.5, which is accepted; the next candidate then has to be
        // within 1.5.
        double best_distance = reselect_tolerance;
        for (const SelectedObject& o : *refreshed) {
            if (o.kind != w.kind) continue;
            const double d =
                std::max({std::fabs(o.rect.x0 - w.rect.x0), std::fabs(o.rect.y0 - w.rect.y0),
                          std::fabs(o.rect.x1 - w.rect.x1), std::fabs(o.rect.y1 - w.rect.y1)});
            // Two objects with nearly equal rectangles must not both claim the same entry of the
            // list.
            const bool taken =
                std::any_of(found.begin(), found.end(),
                            [&](const SelectedObject& f) { return f.same_object(o); });
            if (!taken && d <= best_distance) {
                best = &o;
                best_distance = d;
            }
        }
        // All or nothing: one lost object clears everything, so the next move cannot act on part
        // of the selection.
        if (best == nullptr) {
            clear();
            return;
        }
        found.push_back(*best);
    }
    objects = std::move(found);
}

namespace {

// The index is left out because an edit may renumber the objects.
settings::PageObjectRef object_ref(const SelectedObject& o) {
    return {static_cast<std::uint8_t>(o.kind), std::string(o.kind_label), o.label,
            {o.rect.x0, o.rect.y0, o.rect.x1, o.rect.y1}};
}

}  // namespace

void ObjectSelection::reselect_same(const PageObjectList& refreshed) {
    moved.reset();
    drag_mode = DragMode::Idle;
    if (!page || !refreshed) {
        clear();
        return;
    }
    std::vector<settings::PageObjectRef> refs;
    refs.reserve(refreshed->size());
    for (const SelectedObject& o : *refreshed) refs.push_back(object_ref(o));
    std::vector<SelectedObject> kept;
    for (const SelectedObject& o : objects) {
        const settings::PageObjectRef wanted = object_ref(o);
        const std::optional<std::size_t> first = settings::find_same_object(refs, wanted);
        // Asked twice: a second match makes the object ambiguous, so it drops out.
        if (first && !settings::find_same_object(refs, wanted, *first + 1))
            kept.push_back((*refreshed)[*first]);
    }
    objects = std::move(kept);
    if (objects.empty()) page.reset();
}

PageObjectList ObjectSelection::page_objects(std::uint64_t page_index,
                                             const ListPageObjects& list) {
    if (const auto hit = cache.find(page_index); hit != cache.end())
        return hit->second;
    // Emptied before the insertion, so at most eight pages are held. Errors are cached like lists,
    // and so is the empty list used when `list` holds no function.
    if (cache.size() >= object_cache_pages)
        cache.clear();
    PageObjectList answer = list ? list(page_index) : PageObjectList{};
    cache.emplace(page_index, answer);
    return answer;
}

}  // namespace folionix::ui::canvas
