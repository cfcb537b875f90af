/*
 * Reads what the editing tools need of one page and hands it to their caches. read_page_tool_lists
 * touches the document alone and take_page_tool_lists the tools alone, so the two steps can run at
 * different times, joined by the PageToolLists value and a revision number.
 */
#include "ui/canvas/page_tool_lists.hpp"

#include <utility>

#include "engine/session/page_objects.hpp"
#include "ui/canvas/tool_states.hpp"
#include "ui/content/added_items.hpp"

namespace folionix::ui::canvas {

namespace {

ObjectKind canvas_kind(edit::ObjectKind kind) {
    switch (kind) {
    case edit::ObjectKind::TextBlock: return ObjectKind::Paragraph;
    case edit::ObjectKind::Drawing: return ObjectKind::ContentObject;
    default: return ObjectKind::AddedItem;
    }
}

}  // namespace

PageObjectList every_page_object(const engine::OpenDocument& doc, std::uint64_t page) {
    auto listed = engine::select_objects(doc, page);
    // A failed reading is passed on as an error, so it stays distinct from a page with no objects.
    // read_page_tool_lists stores that error in its list and still reads the others.
    if (!listed) return std::unexpected(std::move(listed.error()));
    std::vector<SelectedObject> objects;
    for (const edit::PageObject& o : *listed) {
        if (o.kind == edit::ObjectKind::Drawing) continue;
        objects.push_back({o.text, o.index, canvas_kind(o.kind), o.label,
                           geom::Rect{o.rect[0], o.rect[1], o.rect[2], o.rect[3]}});
    }
    return objects;
}

std::vector<PageAddedItem> added_items_of(const engine::OpenDocument& doc, std::uint64_t page) {
    const std::vector<edit::AddedItemEntry> entries = engine::added_items_on_page(doc, page);
    std::vector<PageAddedItem> items;
    for (const auto& [index, entry] : content::items_on_page(entries, page))
        items.push_back({index, entry.get().item});
    return items;
}

PageToolLists read_page_tool_lists(const engine::OpenDocument& doc, std::uint64_t page) {
    PageToolLists lists;
    lists.page = page;
    lists.objects = every_page_object(doc, page);
    lists.added_items = added_items_of(doc, page);
    lists.unreadable_text = engine::unreadable_text_on_page(doc, page);
    lists.shape_text = engine::shape_text_on_page(doc, page);
    lists.form_text = engine::form_text_on_page(doc, page);
    return lists;
}

void take_page_tool_lists(CanvasTools& tools, std::uint64_t revision, PageToolLists lists) {
    // The caches of the revision before go, as a frame at the new revision drops them.
    if (tools.items_revision != revision) {
        tools.objects.cache.clear();
        tools.added_items.clear();
        tools.items_revision = revision;
    }
    // The two groups of caches carry separate revision stamps and may be out of step. Clearing
    // each by its own stamp keeps other pages' lists that were already read at this revision.
    if (tools.unreadable_revision != revision) {
        tools.unreadable_text.clear();
        tools.shape_text.clear();
        tools.form_text.clear();
        tools.unreadable_revision = revision;
    }
    const std::uint64_t page = lists.page;
    // This has to follow the clearing, which would otherwise drop the new lists. An entry already
    // held for the page is replaced.
    tools.objects.cache.insert_or_assign(page, std::move(lists.objects));
    tools.added_items.insert_or_assign(page, std::move(lists.added_items));
    tools.unreadable_text.insert_or_assign(page, std::move(lists.unreadable_text));
    tools.shape_text.insert_or_assign(page, std::move(lists.shape_text));
    tools.form_text.insert_or_assign(page, std::move(lists.form_text));
}

}  // namespace folionix::ui::canvas
