#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/objects/added_item.hpp"

namespace folionix::edit {

// Checks the item, draws it into a content stream of its own carrying its FXAdded description,
// merges its resources into the page, and either appends the stream to the page's content or
// stores it over `replaces` (keeping the item's place in the drawing order). Returns the
// stream's id.
Result<cos::ObjectId> write_added_item(cos::Document& document, std::uint64_t page_index,
                                       const AddedItem& item,
                                       std::optional<cos::ObjectId> replaces);

// Why the item would be refused as it is written (a text box in the installed face that draws
// its text when its own font can't), none when it would be accepted. The editor asks before it
// lets an open text box go, so that a refusal never costs the typing.
// The font program a text box's FXFont font dictionary embeds (its descendant's, for a Type0
// font), shared; none when it has none the font reader can load.
std::shared_ptr<const std::vector<std::uint8_t>> load_font_program(const cos::Document& document,
                                                                  const cos::Dictionary& font);

std::optional<std::string> added_item_refusal(const AddedItem& item);

// What the streams of the pages' /Contents say about themselves: the kinds of page decoration
// their FXMark names (0 header and footer, 1 watermark, 2 background; each once, in the order
// first met) and every added item, pages in order, each page's items in /Contents order.
// Unreadable objects are skipped; the scan never fails.
struct MarkedContentScan {
    std::vector<std::uint8_t> decoration_kinds;
    std::vector<AddedItemEntry> items;
};
MarkedContentScan scan_marked_content(const cos::Document& document);

// One page's part of the scan, appended to `marks`: `contents` is /Contents as the page
// dictionary writes it, `resolved` the same with a reference followed. An array has each
// element read in order, any other value is read once.
void read_page_marks(const cos::Document& document, const cos::Dictionary& page,
                     std::uint64_t page_index, const cos::Object& contents,
                     const cos::Object& resolved, MarkedContentScan& marks);
// One content stream's mark: `entry` is its /Contents element as written, `stream` the object
// it names. A decoration kind is noted; an added item is read only when `entry` is a reference,
// whose id it keeps.
void read_stream_mark(MarkedContentScan& marks, const cos::Document& document,
                      const cos::Dictionary& page, std::uint64_t page_index,
                      const cos::Object& entry, const cos::Object& stream);

// The scan's items.
std::vector<AddedItemEntry> list_added_items(const cos::Document& document);
// The added items of one page, given its dictionary and place, in /Contents order: what a view
// of a large document asks for each page it draws, without walking the page tree.
std::vector<AddedItemEntry> list_page_added_items(const cos::Document& document,
                                                  const cos::Dictionary& page,
                                                  std::uint64_t page_index);

// The item with a 0-based number among the page's added items.
Result<AddedItemEntry> find_added_item(const cos::Document& document, std::uint64_t page_index,
                                       std::uint64_t item_number);

// The lifecycle operations. Each works on a copy of the document and swaps it in only when
// everything succeeded, so a late failure leaves no merged resources or fonts behind.
// add_item returns the new item's number on its page.
Result<std::uint64_t> add_item(cos::Document& document, std::uint64_t page_index,
                               const AddedItem& item);
Result<void> change_added_item(cos::Document& document, std::uint64_t page_index,
                               std::uint64_t item_number, const AddedItem& item);
Result<void> remove_added_item(cos::Document& document, std::uint64_t page_index,
                               std::uint64_t item_number);

}  // namespace folionix::edit
