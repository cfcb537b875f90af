#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/office/office_model.hpp"
#include "engine/output/page_export.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

// The office formats a document can be exported to, in the order the commands number them.
enum class OfficeKind : std::uint8_t { Docx = 0, Pptx = 1, Html = 2, Rtf = 3 };

namespace office {
// A user-space box (min x, min y, max x, max y) on the displayed page: the page's rotation
// applied clockwise, the origin at the bottom left of its box.
std::array<double, 4> displayed_box(const PageInfo& page, const std::array<double, 4>& box);
// Points on the displayed page per user-space unit: the page's user unit, read off its shown
// size; 1 when the box gives no width to read it from.
double page_scale(const PageInfo& page);
// Bold and italic as the font's name says them, whatever the font itself declares: a name with
// "bold", "black" or "heavy" is bold, one with "italic" or "oblique" italic, in any letter case.
struct NameStyle {
    bool bold = false;
    bool italic = false;
};
NameStyle name_style(std::string_view font_name);
}  // namespace office

// Every page's text and pictures, in points on the displayed page. With a source to read the
// pages' text from, the text comes in the reading order and with the word spaces of the text
// extraction, the form's values where their fields sit (what the text export writes); without
// one, or where a page's text can't be extracted, from the page's text blocks ordered by where
// they sit. A page whose content can't
// be read gives an empty page, so the export keeps the document's page count.
std::vector<office::Page> office_pages(const OpenDocument& document,
                                       const PageRenderSource* text = nullptr);

// The office file of the document, also for a document without text; fails only when a
// package would be larger than its archive can hold.
Result<std::vector<std::uint8_t>> export_office_document(const OpenDocument& document,
                                                         OfficeKind kind,
                                                         const PageRenderSource* text = nullptr);

}  // namespace folionix::engine
