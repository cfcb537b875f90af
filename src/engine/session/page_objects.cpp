/*
 * Answers questions about one page by passing the session's document to the editing library and
 * handing back what it finds. Two of the queries go through read_document, which turns a missing
 * document or a library error into display text. The others return an empty list in those cases,
 * so their callers can't tell a failed read from a page with nothing to list. Each query takes the
 * session by const reference and keeps nothing between calls.
 */
#include "engine/session/page_objects.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "edit/objects/added_items.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/shape_text.hpp"

namespace folionix::engine {
namespace {

constexpr const char* kUnreadable = "the document can't be read";

// A reading of the session's document, with the editing library's error as display text.
template <typename Read>
auto read_document(const OpenDocument& doc, Read&& read)
    -> std::expected<typename decltype(read(*doc.document))::value_type, std::string> {
    if (!doc.document)
        return std::unexpected(kUnreadable);
    // read must return an expected whose error fmt can format; its value type becomes this
    // function's own.
    auto result = read(*doc.document);
    if (!result)
        return std::unexpected(fmt::format("{}", result.error()));
    return std::move(*result);
}

}  // namespace

std::expected<std::vector<edit::PageObject>, std::string> select_objects(const OpenDocument& doc,
                                                                         std::uint64_t page) {
    return read_document(
        doc, [page](const cos::Document& d) { return edit::list_page_objects(d, page); });
}

namespace {

std::vector<geom::Rect> finite_rects(const std::vector<edit::Box>& boxes) {
    std::vector<geom::Rect> rects;
    for (const edit::Box& b : boxes) {
        // A box with a NaN or infinite edge is dropped whole, so positions in the result needn't
        // match the input: of {0, 0, 10, inf} and {5, 5, 9, 9} only the second is kept, at index
        // 0.
        if (std::ranges::all_of(b, [](double v) { return std::isfinite(v); }))
            rects.push_back(geom::Rect{b[0], b[1], b[2], b[3]});
    }
    return rects;
}

}  // namespace

std::vector<geom::Rect> unreadable_text_on_page(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.document)
        return {};
    const auto boxes = edit::unreadable_text_boxes(*doc.document, page);
    return boxes ? finite_rects(*boxes) : std::vector<geom::Rect>{};
}

std::vector<geom::Rect> shape_text_on_page(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.document)
        return {};
    const auto lines = edit::shape_text_lines(*doc.document, page);
    return lines ? finite_rects(*lines) : std::vector<geom::Rect>{};
}

std::vector<geom::Rect> form_text_on_page(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.document)
        return {};
    const auto boxes = edit::form_text_boxes(*doc.document, page);
    return boxes ? finite_rects(*boxes) : std::vector<geom::Rect>{};
}

std::vector<edit::AddedItemEntry> added_items_on_page(const OpenDocument& doc, std::uint64_t page) {
    // page counts from 0 and indexes doc.pages below: with 3 pages, 2 is the last accepted and 3
    // gives an empty list.
    if (!doc.document || page >= doc.pages.size())
        return {};
    // The page alone: walking every page for the few drawn costs seconds on a large file.
    const cos::SharedObject object = doc.document->get_object(doc.pages[page].id.number);
    // dict is a plain pointer, so object stays in a local until the listing is done.
    const cos::Dictionary* dict = object->as_dict();
    return dict ? edit::list_page_added_items(*doc.document, *dict, page)
                : std::vector<edit::AddedItemEntry>{};
}

std::expected<std::vector<edit::ImagePlacement>, std::string> page_images(const OpenDocument& doc,
                                                                          std::uint64_t page) {
    return read_document(
        doc, [page](const cos::Document& d) { return edit::image_placements(d, page); });
}

}  // namespace folionix::engine
