/*
 * Adds, changes, removes and lists the text boxes and pictures that live on a page as content
 * streams of their own. Writing goes from choosing a face and checking the item, through building
 * its content and merging its resources into the page, to storing a stream that carries both the
 * drawing and a description of the item. Listing reads those descriptions back in page and content
 * order, and an item's number is its place in that order on its page. The editing functions work
 * on a clone of the document that replaces the original only on success.
 */
#include "edit/objects/added_items.hpp"
#include "edit/objects/cluster_fonts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "edit/objects/installed_box_face.hpp"
#include "edit/objects/item_content.hpp"
#include "edit/objects/private_fonts.hpp"
#include "edit/objects/text_font.hpp"
#include "edit/objects/text_box_layout.hpp"
#include "edit/page_mark.hpp"
#include "edit/page_object.hpp"
#include "edit/text/page_object_services.hpp"
#include "edit/watermark.hpp"
#include "fonts/font_program.hpp"
#include "fonts/winansi.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

// Includes the no-break and the wide Unicode spaces, so a box holding nothing but those counts as
// blank in check_item. The zero-width space U+200B is not in the list.
bool is_white_space(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Decodes UTF-8 and accepts malformed input. A byte that can't start a sequence becomes U+FFFD and
// moves on by one, so the loop advances on any input. A sequence cut off at the end is built from
// the bytes that are there.
std::u32string code_points(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80         ? 1
                           : (byte >> 5) == 6  ? 2
                           : (byte >> 4) == 14 ? 3
                           : (byte >> 3) == 30 ? 4
                                               : 1;
        // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9, 0xC3 keeps 3, and the next byte makes it 3 * 64 + 0x29 = 0xE9.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(length == 1 && byte >= 0x80 ? U'\uFFFD' : c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Meaningful only for characters that needs_shaping accepts, because everything outside the Hebrew
// and Thai ranges is reported as Arabic.
fonts::FallbackScript shaping_script(char32_t c) {
    if ((c >= 0x0591 && c <= 0x05F4) || (c >= 0xFB1D && c <= 0xFB4F))
        return fonts::FallbackScript::Hebrew;
    if (c >= 0x0E00 && c <= 0x0E7F)
        return fonts::FallbackScript::Thai;
    return fonts::FallbackScript::Arabic;
}

// Scripts that need shaping or right-to-left order.
bool needs_shaping(char32_t c) {
    // The Hebrew and Thai ranges are the same as in shaping_script. A range added here alone would
    // be sent to the Arabic face.
    return (c >= 0x0591 && c <= 0x05F4) || (c >= 0xFB1D && c <= 0xFB4F) ||
           (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x0870 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0x0E00 && c <= 0x0E7F);
}

std::string character_shown(char32_t c) {
    std::string out;
    base::append_utf8(out, c);
    return out;
}

// What a standard-face box can't draw. A text with Arabic letters goes by the Arabic rule,
// which passes every Arabic letter (shaping refuses one its face lacks when the box is built);
// Hebrew letters the Hebrew face has are left out of that check, as the Thai ones the Thai face
// has are, so a box may hold both scripts as it may hold either.
std::optional<char32_t> standard_face_undrawable(const AddedText& text) {
    if (!holds_arabic_letter(text.text))
        return first_undrawable_char(text);
    // Hebrew letters the Hebrew face can draw are taken out and the rest is checked as one text. A
    // Hebrew letter that face lacks stays in, so it can be the one reported.
    std::string rest;
    for (const char32_t c : code_points(text.text)) {
        const bool drawn_hebrew = needs_shaping(c) &&
                                  shaping_script(c) == fonts::FallbackScript::Hebrew &&
                                  fonts::hebrew_fallback_has_char(c);
        if (!drawn_hebrew)
            base::append_utf8(rest, c);
    }
    return first_char_standard_fonts_cannot_draw(rest);
}

// The first character the box can't draw, with the refusal to show. The same test runs for
// adding and changing, so a box never turns into question marks when it is edited later.
std::optional<std::string> undrawable_text(const AddedText& text) {
    // This first pass asks only whether a face for the script exists at all; whether that face has
    // the character is settled further down.
    for (char32_t c : code_points(text.text)) {
        if (!needs_shaping(c))
            continue;
        // The standard faces draw these scripts through the built-in face of the script; a
        // chosen font shapes them itself, checked below as any other text.
        const auto script = shaping_script(c);
        if (text.font || fonts::fallback_face_program(script))
            continue;
        return cluster_outline_error(script, fonts::FallbackFailure::NotBuiltIn, "").to_string();
    }
    if (!text.font) {
        // Characters of the shaped scripts are drawn by their own faces, the rest by the
        // standard one; a letter its face lacks is refused by name here, except an Arabic one,
        // which the shaping of its stretch refuses.
        const auto c = standard_face_undrawable(text);
        if (!c)
            return std::nullopt;
        // U+061C, the Arabic letter mark, lies in the Arabic range but has no shape of its own to
        // show, so it takes the general refusal instead of the one that quotes the character.
        if (needs_shaping(*c) && *c != 0x061C)
            return cluster_outline_error(shaping_script(*c), fonts::FallbackFailure::CannotShow,
                                         character_shown(*c))
                .to_string();
        return error_standard_fonts_cannot_draw(*c).to_string();
    }
    // Each line is tried as a whole first, and its characters are tested one by one only after
    // that fails, to find the one to name in the message.
    for (const std::string& line : text_box_lines(text)) {
        if (fonts::font_maps_text(*text.font, line))
            continue;
        for (char32_t c : code_points(line)) {
            if (!fonts::font_maps_text(*text.font, character_shown(c)))
                return fmt::format("the chosen font can't draw \"{}\" (U+{:04X})",
                                   character_shown(c), static_cast<std::uint32_t>(c));
        }
    }
    return std::nullopt;
}

// Shared by added_item_refusal and write_added_item, so an item refused in advance is refused with
// the same words when it is written. The first rule broken decides the message.
Result<void> check_item(const AddedItem& item) {
    const bool finite = std::visit(
        [](const auto& it) {
            return std::isfinite(it.x0) && std::isfinite(it.y0) && std::isfinite(it.x1) &&
                   std::isfinite(it.y1);
        },
        item);
    // This has to come before the size tests: a comparison with NaN is false, so a NaN corner
    // would pass as wide enough.
    if (!finite)
        return std::unexpected(Error::message("invalid position"));
    if (const auto* picture = std::get_if<AddedPicture>(&item)) {
        // Absolute differences are used because the corners may come in either order. Both sides
        // must measure at least 1.
        if (std::fabs(picture->x1 - picture->x0) < 1 || std::fabs(picture->y1 - picture->y0) < 1)
            return std::unexpected(Error::message("the image is too small"));
        return {};
    }
    const auto& text = std::get<AddedText>(item);
    const std::u32string chars = code_points(text.text);
    // all_of is true for an empty range, so an empty text is refused here as well.
    if (std::all_of(chars.begin(), chars.end(), is_white_space))
        return std::unexpected(Error::message("type some text first"));
    // NaN compares false with both limits, so it needs the isfinite test.
    if (!std::isfinite(text.size) || text.size < 1 || text.size > 500)
        return std::unexpected(Error::message("the font size must be between 1 and 500 points"));
    // Only the width is checked, since the stored bounds of a text box come from its layout.
    if (std::fabs(text.x1 - text.x0) < 1)
        return std::unexpected(Error::message("the text box is too narrow"));
    if (auto refusal = undrawable_text(text))
        return std::unexpected(Error::message(std::move(*refusal)));
    return {};
}

cos::Dictionary resolved_dictionary(const cos::Document& document, const cos::Object* value) {
    return dictionary_or_empty(document, value);
}

// Picture corners are put in order: (200, 300) and (100, 50) become {100, 50, 200, 300}.
std::array<double, 4> item_rect(const AddedItem& item) {
    if (const auto* text = std::get_if<AddedText>(&item))
        return text_box_bounds(*text);
    const auto& p = std::get<AddedPicture>(item);
    return {std::min(p.x0, p.x1), std::min(p.y0, p.y1), std::max(p.x0, p.x1), std::max(p.y0, p.y1)};
}

// The embedded program behind an FXFont entry; none when it names no loadable program.
std::shared_ptr<const std::vector<std::uint8_t>> font_program_of(const cos::Document& document,
                                                                 const cos::Object* font) {
    const auto dict = font ? document.resolve_dict(*font) : std::nullopt;
    return dict ? load_font_program(document, *dict) : nullptr;
}

// Runs `edit` on a copy of the document and keeps the copy only when it succeeds.
template <typename T, typename Edit>
Result<T> on_copy(cos::Document& document, Edit&& edit) {
    // The edit may fail halfway through, after it has already replaced objects, and the caller's
    // document still stays as it was. Object ids the edit returns remain usable, because the copy
    // becomes the document. Each call costs one clone.
    cos::Document copy = document.clone();
    auto result = edit(copy);
    if (result)
        document = std::move(copy);
    return result;
}

// A box whose font can't draw its text is written in an installed face that can.
AddedItem as_written(const AddedItem& requested) {
    // Checking and writing both go through this, so the check sees the face that will really be
    // used.
    AddedItem item = requested;
    if (auto* text = std::get_if<AddedText>(&item))
        *text = with_drawing_face(*text);
    return item;
}

}  // namespace

// The program is held by a shared pointer, so copies of a text box share its bytes instead of
// duplicating them.
std::shared_ptr<const std::vector<std::uint8_t>> load_font_program(const cos::Document& document,
                                                                  const cos::Dictionary& font) {
    std::optional<cos::Bytes> program = fonts::embedded_font_program(document, font);
    if (!program) return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*program));
}

// Looks at the item alone, without a document or page, so a page that does not exist is found only
// on writing.
std::optional<std::string> added_item_refusal(const AddedItem& item) {
    if (auto checked = check_item(as_written(item)); !checked)
        return checked.error().to_string();
    return std::nullopt;
}

// With an id in replaces, the stream is rewritten under that id and keeps its place among the
// page's contents; without one, it is appended. The document is changed in several steps, with
// errors possible between them, which is why add_item and change_added_item call this on a copy.
Result<cos::ObjectId> write_added_item(cos::Document& document, std::uint64_t page_index,
                                       const AddedItem& requested,
                                       std::optional<cos::ObjectId> replaces) {
    const AddedItem item = as_written(requested);
    if (auto checked = check_item(item); !checked)
        return std::unexpected(checked.error());
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    if (page_index >= pages.size())
        return std::unexpected(Error::page_missing(page_index));
    const pages::Page& page = pages[page_index];
    const geom::Matrix display = pages::page_display_matrix(page.dict, document);
    const double user_unit = pages::user_unit(page.dict, document);

    // A copy to work on; the page sees nothing of it until the page object is replaced below.
    cos::Dictionary resources = resolved_dictionary(document, page.dict.get("Resources"));
    // The replaced item's shaped-text fonts go, so the page keeps no font nothing draws with.
    if (replaces)
        remove_font_resources(document, resources,
                              added_item_resource_names(document, replaces->number));
    // Taken after the old item's fonts are removed, so the new content is built against the fonts
    // that remain.
    const cos::Dictionary page_fonts = resolved_dictionary(document, resources.get("Font"));
    auto content = build_item_content(document, item, display, page_fonts);
    if (!content)
        return std::unexpected(content.error());

    // A shared resource category becomes a direct copy on this page; the shared one is untouched.
    for (const auto& category : content->resources) {
        // New entries win over old ones of the same name within a category; the category's other
        // entries are kept.
        cos::Dictionary merged = resolved_dictionary(document, resources.get(category.key));
        for (const auto& entry : *category.value.as_dict())
            merged.set(entry.key, entry.value);
        resources.set(category.key, std::move(merged));
    }
    auto page_object = editable_object(document, page.id);
    if (!page_object)
        return std::unexpected(page_object.error());
    dictionary_of(*page_object)->set("Resources", std::move(resources));
    document.replace_object(page.id.number, page.id.generation, std::move(*page_object));

    // read_stream_mark recognises items by this name, and without it the stream would be ordinary
    // page content.
    cos::Dictionary stream_dict{{"FXMark", cos::Object::name("Added")}};
    // Points into the resources held by content, so content has to live until the description is
    // built. The first font entry of the new content is the one recorded.
    const cos::Object* embedded_font = nullptr;
    if (const auto* text = std::get_if<AddedText>(&item); text && text->font) {
        const cos::Object* fonts = content->resources.get("Font");
        if (fonts && fonts->as_dict() && fonts->as_dict()->size() > 0)
            embedded_font = &fonts->as_dict()->begin()->value;
    }
    cos::Dictionary description =
        added_item_description(item, item_rect(item), user_unit, embedded_font);
    stream_dict.set("FXAdded", std::move(description));
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(content->content.data()),
                              content->content.size());
    cos::Object stream = cos::Stream::new_flate(std::move(stream_dict), bytes);

    if (replaces) {
        // The page's content list is not touched, so the item keeps its number and its place in
        // the drawing order.
        document.replace_object(replaces->number, replaces->generation, std::move(stream));
        return *replaces;
    }
    // The mark writer wraps the page's own content when it leaves graphics state behind, so the
    // item starts from the page's initial state; its plain stream is then replaced by ours.
    if (auto appended =
            append_page_mark_stream(document, page.id, "Added", content->content, false);
        !appended)
        return std::unexpected(appended.error());
    // The list is read again because the append has changed it; the new stream is expected as its
    // last entry. That entry must be a reference, since the id is needed to store the final stream
    // and to return it.
    auto refs = page_content_refs(document, page.id);
    if (!refs)
        return std::unexpected(refs.error());
    const auto last = refs->empty() ? std::nullopt : refs->back().as_reference();
    if (!last)
        return std::unexpected(error_could_not_add_content());
    // Stored under the same id, so the page's content list already points to it. This version
    // carries the mark name together with the description.
    document.replace_object(last->number, last->generation, std::move(stream));
    return *last;
}

// Sorts one content stream into the scan. Header, watermark and background marks only leave a
// number for their kind, while added items are read in full. A stream that fits neither is skipped
// without an error.
void read_stream_mark(MarkedContentScan& marks, const cos::Document& document,
                      const cos::Dictionary& page, std::uint64_t page_index,
                      const cos::Object& entry, const cos::Object& stream) {
    const cos::Dictionary* dict = dictionary_of(stream);
    const cos::Object* mark = dict ? dict->get("FXMark") : nullptr;
    if (!mark)
        return;
    std::optional<std::uint8_t> kind;
    if (mark->is_name("HeaderFooter"))
        kind = 0;
    else if (mark->is_name("Watermark"))
        kind = 1;
    else if (mark->is_name("Background"))
        kind = 2;
    if (kind) {
        // Each kind is entered once, in the order first met, however many pages carry it.
        if (std::ranges::find(marks.decoration_kinds, *kind) == marks.decoration_kinds.end())
            marks.decoration_kinds.push_back(*kind);
        return;
    }
    // A stream written straight into /Contents has no id of its own, so it can't be an item.
    const auto id = entry.as_reference();
    if (!mark->is_name("Added") || !id)
        return;
    const cos::Object* description_value = dict->get("FXAdded");
    const auto description =
        description_value ? document.resolve_dict(*description_value) : std::nullopt;
    if (!description)
        return;
    // The page's present user unit is passed in, so the item comes back scaled to the page as it
    // is now.
    auto item = read_added_item(document, *description, pages::user_unit(page, document));
    if (!item)
        return;
    // Reading the description does not load the font, so it is attached here. Without a loadable
    // program the pointer is null and the box uses a standard face.
    if (auto* text = std::get_if<AddedText>(&*item))
        text->font = font_program_of(document, description->get("FXFont"));
    marks.items.push_back(AddedItemEntry{std::move(*item), page_index, *id});
}

// Takes the Contents entry both as written and resolved: the entry supplies the stream's id, the
// resolved object its dictionary. Array elements are read in drawing order, which is the order
// items are numbered in.
void read_page_marks(const cos::Document& document, const cos::Dictionary& page,
                     std::uint64_t page_index, const cos::Object& contents,
                     const cos::Object& resolved, MarkedContentScan& marks) {
    if (const cos::Array* array = resolved.as_array()) {
        for (const cos::Object& element : *array) {
            const auto id = element.as_reference();
            const cos::SharedObject stream =
                id ? document.get_object(id->number) : document.resolve(element);
            read_stream_mark(marks, document, page, page_index, element, *stream);
        }
        return;
    }
    read_stream_mark(marks, document, page, page_index, contents, resolved);
}

std::vector<AddedItemEntry> list_page_added_items(const cos::Document& document,
                                                  const cos::Dictionary& page,
                                                  std::uint64_t page_index) {
    // Neither entry is inherited, so the page's own dictionary answers as the tree walk would.
    const cos::Object* contents = page.get("Contents");
    if (!contents)
        return {};
    MarkedContentScan marks;
    read_page_marks(document, page, page_index, *contents, *document.resolve(*contents), marks);
    // A member of a local is not moved on return by itself, so the move is spelled out to avoid
    // copying the list.
    return std::move(marks.items);
}

MarkedContentScan scan_marked_content(const cos::Document& document) {
    MarkedContentScan out;
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const cos::Object* contents = pages[index].dict.get("Contents");
        if (contents)
            read_page_marks(document, pages[index].dict, index, *contents,
                            *document.resolve(*contents), out);
    }
    return out;
}

std::vector<AddedItemEntry> list_added_items(const cos::Document& document) {
    return scan_marked_content(document).items;
}

// Numbers count from 0 within the page, while the message counts from 1: asking for item 0 on page
// index 2 without one says "page 3 has no added item 1".
Result<AddedItemEntry> find_added_item(const cos::Document& document, std::uint64_t page_index,
                                       std::uint64_t item_number) {
    std::uint64_t seen = 0;
    for (AddedItemEntry& entry : list_added_items(document)) {
        if (entry.page_index != page_index)
            continue;
        // The comparison uses the count before this item, so the first entry on the page answers
        // to 0.
        if (seen++ == item_number)
            return std::move(entry);
    }
    return std::unexpected(Error::message(
        fmt::format("page {} has no added item {}", page_index + 1, item_number + 1)));
}

// The number returned is found by listing the copy again and counting the page's items up to the
// new stream. It can be passed to find_added_item as long as the page's items stay the same.
Result<std::uint64_t> add_item(cos::Document& document, std::uint64_t page_index,
                               const AddedItem& item) {
    return on_copy<std::uint64_t>(document, [&](cos::Document& copy) -> Result<std::uint64_t> {
        auto written = write_added_item(copy, page_index, item, std::nullopt);
        if (!written)
            return std::unexpected(written.error());
        std::uint64_t number = 0;
        for (const AddedItemEntry& entry : list_added_items(copy)) {
            if (entry.page_index != page_index)
                continue;
            if (entry.stream == *written)
                return number;
            ++number;
        }
        // Reached when the stream just written does not read back as an item on the page; the
        // error makes on_copy drop the copy.
        return std::unexpected(error_could_not_add_content());
    });
}

Result<void> change_added_item(cos::Document& document, std::uint64_t page_index,
                               std::uint64_t item_number, const AddedItem& item) {
    return on_copy<void>(document, [&](cos::Document& copy) -> Result<void> {
        auto found = find_added_item(copy, page_index, item_number);
        if (!found)
            return std::unexpected(found.error());
        // The variant index tells text from picture, and the two must agree before the stream is
        // overwritten.
        if (found->item.index() != item.index())
            return std::unexpected(Error::message("an item can't change between text and image"));
        // The new item replaces the old one entirely. Nothing is merged, so the caller supplies
        // every field, including those that did not change.
        auto written = write_added_item(copy, page_index, item, found->stream);
        if (!written)
            return std::unexpected(written.error());
        return {};
    });
}

// Takes the item's stream out of the page's content list and its fonts out of the page's
// resources. Wrap streams around the page's own content are left in place.
Result<void> remove_added_item(cos::Document& document, std::uint64_t page_index,
                               std::uint64_t item_number) {
    return on_copy<void>(document, [&](cos::Document& copy) -> Result<void> {
        auto found = find_added_item(copy, page_index, item_number);
        if (!found)
            return std::unexpected(found.error());
        const std::vector<pages::Page> pages = pages::catalog_pages(copy);
        if (page_index >= pages.size())
            return std::unexpected(Error::page_missing(page_index));
        const cos::ObjectId page_id = pages[page_index].id;
        auto refs = page_content_refs(copy, page_id);
        if (!refs)
            return std::unexpected(refs.error());
        cos::Array kept;
        for (cos::Object& element : *refs) {
            // An element written directly has no reference and compares unequal, so it is kept.
            // Every entry that refers to the stream is dropped.
            if (element.as_reference() != found->stream)
                kept.push_back(std::move(element));
        }
        auto page_object = editable_object(copy, page_id);
        if (!page_object)
            return std::unexpected(page_object.error());
        cos::Dictionary* page_dict = dictionary_of(*page_object);
        page_dict->set("Contents", std::move(kept));
        // Resources shared by reference are left alone: other pages may use those fonts.
        const cos::Object* own = page_dict->get("Resources");
        // Only a dictionary held directly by the page is edited. For a reference, or when the page
        // has no entry of its own, the pointer is null and the resources stay as they are.
        if (const cos::Dictionary* direct = own ? own->as_dict() : nullptr) {
            cos::Dictionary resources = *direct;
            // The names to remove are looked up by the stream's object number, just as
            // write_added_item does when it replaces an item.
            remove_font_resources(copy, resources,
                                  added_item_resource_names(copy, found->stream.number));
            page_dict->set("Resources", std::move(resources));
        }
        copy.replace_object(page_id.number, page_id.generation, std::move(*page_object));
        return {};
    });
}

}  // namespace folionix::edit
