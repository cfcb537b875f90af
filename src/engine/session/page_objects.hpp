// What the canvas may pick on a page as whole objects, read from the session's document so the
// interface never reaches the document itself.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "edit/objects/added_item.hpp"
#include "edit/objects/image_placements.hpp"
#include "edit/objects/page_objects.hpp"
#include "edit/text/text_run.hpp"
#include "engine/session/open_document.hpp"
#include "geom/rect.hpp"

namespace folionix::engine {

// Added items, paragraphs and drawings of the page with their rectangles; the error's display
// text when the page can't be listed, "the document can't be read" without a document.
std::expected<std::vector<edit::PageObject>, std::string> select_objects(const OpenDocument& doc,
                                                                        std::uint64_t page);

// The rectangles (PDF units) of the page's drawn text whose font doesn't say which letters its
// glyphs are, which no paragraph holds; empty when there is none or the page can't be read.
std::vector<geom::Rect> unreadable_text_on_page(const OpenDocument& doc, std::uint64_t page);

// The rectangles (PDF units) of the page's lines whose letters are drawn as filled shapes, not
// as text; empty when there is none or the page can't be read.
std::vector<geom::Rect> shape_text_on_page(const OpenDocument& doc, std::uint64_t page);

// The rectangles (PDF units) of the text the page draws inside Form XObjects, which paragraph
// editing, reading the page's own content, does not open; empty when none or unreadable.
std::vector<geom::Rect> form_text_on_page(const OpenDocument& doc, std::uint64_t page);

// The text boxes and pictures added to the page, numbered as the added-item edits take them.
std::vector<edit::AddedItemEntry> added_items_on_page(const OpenDocument& doc, std::uint64_t page);

// The page's image and form drawings, numbered as the image edits take them.
std::expected<std::vector<edit::ImagePlacement>, std::string> page_images(const OpenDocument& doc,
                                                                         std::uint64_t page);

}  // namespace folionix::engine
