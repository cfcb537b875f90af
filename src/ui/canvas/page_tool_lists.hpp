#pragma once

#include <cstdint>
#include <vector>

#include "engine/session/open_document.hpp"
#include "geom/rect.hpp"
#include "ui/canvas/tools/object_selection.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"

// What the editing tools read of one page: its selectable objects, its added items and the text
// the edit-text tool marks as not editable. Each reading interprets the page's whole content, so
// a long paragraph's page costs a noticeable pause to read; an edit made on a worker reads them
// there from its changed copy, and the window takes them in with the change.
namespace folionix::ui::canvas {

struct CanvasTools;

struct PageToolLists {
    std::uint64_t page = 0;
    PageObjectList objects;
    std::vector<PageAddedItem> added_items;
    std::vector<geom::Rect> unreadable_text;
    std::vector<geom::Rect> shape_text;
    std::vector<geom::Rect> form_text;
};

// Every selectable object of a page: added items, paragraphs and drawings, in PDF units; images
// and form drawings are left to the image overlay.
PageObjectList every_page_object(const engine::OpenDocument& doc, std::uint64_t page);
std::vector<PageAddedItem> added_items_of(const engine::OpenDocument& doc, std::uint64_t page);

// All of the page's lists, on any thread that owns `doc`.
PageToolLists read_page_tool_lists(const engine::OpenDocument& doc, std::uint64_t page);

// The tools' lists of the document at `revision` start from these, read for that revision: the
// lists of other pages are read again when asked for.
void take_page_tool_lists(CanvasTools& tools, std::uint64_t revision, PageToolLists lists);

}  // namespace folionix::ui::canvas
