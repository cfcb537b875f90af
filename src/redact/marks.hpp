#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "cos/object_id_set.hpp"
#include "redact/area.hpp"
#include "redact/error.hpp"

// Redaction marks: the Redact annotations of a document that have not been applied yet, read
// into plain records, and their removal without applying them.
namespace folionix::redact {

enum class OverlayFont : std::uint8_t { Helvetica, Times, Courier };

using Rgb = std::array<double, 3>;

struct RedactionMark {
    std::uint64_t page = 0;  // 0-based, in the order of the page tree
    cos::ObjectId annotation;
    std::vector<Area> areas;  // never empty
    std::string overlay_text;  // UTF-8
    bool repeat = false;
    OverlayFont font = OverlayFont::Helvetica;
    double font_size = 0;  // 0: the overlay chooses; never negative
    std::uint8_t alignment = 1;  // left, centre, right
    std::optional<Rgb> fill;  // nothing is painted without one
    Rgb text_color{1, 0, 0};  // as read, not clamped
};

// Every usable mark, in page order and within a page in the order of its Annots array. Only
// annotations named by reference count: a mark is an object the document can unlink. Never fails.
std::vector<RedactionMark> collect_marks(const cos::Document& document);

// The elements of the page's Annots array (a reference to the array followed), unresolved.
std::vector<cos::Object> page_annots(const cos::Document& document, const cos::Dictionary& page);

// The annotations the pages' Annots arrays refer to; ones written inline have no id.
cos::ObjectIdSet placed_annotation_ids(const cos::Document& document);

// A Rect value as an area: exactly four finite numbers, in any corner order.
std::optional<Area> annotation_rect(const cos::Document& document, const cos::Object* value);

// Unlinks the marks of the listed pages (all pages without a list) and their pop-up notes from
// the pages, leaving the objects themselves; the number of marks removed.
Result<std::uint64_t> remove_marks(cos::Document& document,
                                   std::optional<std::span<const std::uint64_t>> pages);

}  // namespace folionix::redact
