/*
 * Shifts added items by rewriting the cm that places each one and the Rect in its FXAdded
 * description. moved_placement turns the page-space offset into the two spaces those values live
 * in. move_added_items gathers the results for all items, splices the new cm operations into the
 * joined page content, stores the streams, then writes the descriptions and the page's Contents.
 * Indexes and sizes are checked for every item before anything is stored, so one bad item refuses
 * the whole move. Operation positions and spans hold only for the joined content they were parsed
 * from.
 */
#include "edit/objects/move_added_items.hpp"

#include <cmath>
#include <utility>

#include "base/try.hpp"
#include "content/parse.hpp"
#include "edit/objects/added_placements.hpp"
#include "edit/objects/page_streams.hpp"
#include "edit/page_object.hpp"
#include "edit/text/page_content.hpp"
#include "pages/page.hpp"

namespace folionix::edit {
namespace {

constexpr double kItemRectLimit = 1e9;
constexpr double kItemMatrixLimit = 1e12;

Error item_move_too_large() {
    return Error::message("the added item move is too large");
}

bool item_value_fits(double v, double limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

// A matrix without its translation, for row vectors: (x, y) becomes (a x + c y, b x + d y). An
// offset between two points does not depend on the translation.
struct ItemLinear {
    double a, b, c, d;
    double det() const { return a * d - b * c; }
    // A uniform scale of 1e-7 gives a determinant of 1e-14 and is refused. This must be checked
    // before solve, which divides by det().
    bool has_area() const { return std::isfinite(det()) && std::fabs(det()) >= 1e-12; }
    // (x, y) times the inverse.
    std::pair<double, double> solve(double x, double y) const {
        return {(d * x - c * y) / det(), (a * y - b * x) / det()};
    }
};

ItemLinear linear_part(const geom::Matrix& m) {
    return {m.a, m.b, m.c, m.d};
}

// First `first`, then `second`.
ItemLinear linear_then(const ItemLinear& first, const ItemLinear& second) {
    return {first.a * second.a + first.b * second.c, first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c, first.c * second.b + first.d * second.d};
}

cos::Array real_array(std::initializer_list<double> values) {
    cos::Array array;
    for (const double v : values) array.push_back(cos::Object(v));
    return array;
}

struct AddedItemMove {
    content::Operation cm;
    cos::Dictionary params;
};

// The offset is solved twice because Rect and cm live in different spaces. With a base_ctm scaling
// by 2 and an origin scaling by 3, a dx of 12 adds 12 / 6 = 2 to the Rect's x values and 12 / 2 =
// 6 to the cm's e.
Result<AddedItemMove> moved_placement(const AddedPlacement& item, double dx, double dy) {
    const ItemLinear origin_space =
        linear_then(linear_part(item.origin), linear_part(item.base_ctm));
    const ItemLinear base = linear_part(item.base_ctm);
    if (!origin_space.has_area() || !base.has_area())
        return std::unexpected(Error::message("an added item has no area"));
    const auto [u, v] = origin_space.solve(dx, dy);
    const double rect[4] = {item.rect.x0 + u, item.rect.y0 + v, item.rect.x1 + u,
                            item.rect.y1 + v};
    for (const double value : rect) {
        if (!item_value_fits(value, kItemRectLimit))
            return std::unexpected(item_move_too_large());
    }
    // Adding a large offset can round a thin Rect's edges to the same number; an empty or reversed
    // Rect is refused here too.
    if (!(rect[0] < rect[2]) || !(rect[1] < rect[3])) return std::unexpected(item_move_too_large());
    const geom::Matrix& k = item.cm;
    const auto [te, tf] = base.solve(dx, dy);
    const double e = k.e + te;
    const double f = k.f + tf;
    for (const double value : {k.a, k.b, k.c, k.d, e, f}) {
        if (!item_value_fits(value, kItemMatrixLimit))
            return std::unexpected(item_move_too_large());
    }
    AddedItemMove out;
    out.params = item.params;
    const geom::Matrix& o = item.origin;
    // The origin is written back as it was read while the cm moves on, so the next move measures
    // Rect in the same space again.
    out.params.set("MoveOrigin", real_array({o.a, o.b, o.c, o.d, o.e, o.f}));
    out.params.set("Rect", real_array({rect[0], rect[1], rect[2], rect[3]}));
    out.cm = content::Operation::make("cm", {k.a, k.b, k.c, k.d, e, f});
    return out;
}

}  // namespace

Result<std::optional<content::Replacement>> PlacementReplacements::next() {
    if (at_ == end_)
        return std::nullopt;
    const auto& [position, cm] = *at_++;
    if (position >= operations_.size())
        return std::unexpected(Error::message("an added item placement is missing"));
    cos::Bytes bytes;
    cm.write_to(bytes);
    // The replacement covers the old operation alone, so a trailing newline would only add to the
    // separator already behind it.
    if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
    const content::Span span = operations_[position].span;
    return content::Replacement{span.start, span.end, std::move(bytes)};
}

Result<std::vector<content::Replacement>> placement_replacements(
    const std::map<std::size_t, content::Operation>& cm_edits,
    const std::vector<content::Operation>& operations) {
    std::vector<content::Replacement> out;
    PlacementReplacements replacements(cm_edits, operations);
    while (std::optional<content::Replacement> next = FOLIONIX_TRY(replacements.next()))
        out.push_back(std::move(*next));
    return out;
}

Result<void> set_added_params(cos::Document& document, cos::ObjectId id, cos::Dictionary params) {
    cos::Object object = FOLIONIX_TRY(editable_object(document, id));
    dictionary_of(object)->set("FXAdded", std::move(params));
    // The number and generation stay the same, so references to the stream still reach it.
    document.replace_object(id.number, id.generation, std::move(object));
    return {};
}

Result<void> move_added_items(cos::Document& document, std::uint64_t page_index,
                              const std::vector<std::uint64_t>& items, double dx, double dy) {
    if (items.empty()) return {};
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    if (page_index >= pages.size()) return std::unexpected(Error::page_missing(page_index));
    const std::vector<PageStream> streams = FOLIONIX_TRY(read_page_streams(document, page_index));
    const AddedPlacements placed = FOLIONIX_TRY(find_added_placements(document, page_index));
    const std::vector<content::Operation> operations =
        content::parse(placed.content.bytes, placed.content.ends).operations;

    std::map<std::size_t, content::Operation> cm_edits;
    std::vector<std::pair<std::size_t, cos::Dictionary>> descriptions;
    for (const std::uint64_t index : items) {
        if (index >= placed.placements.size())
            return std::unexpected(Error::message("a selected added item no longer exists"));
        const AddedPlacement& item = placed.placements[index];
        AddedItemMove move = FOLIONIX_TRY(moved_placement(item, dx, dy));
        // A repeated index gives the same result from the same unmoved placement, so the item
        // moves once, not twice.
        cm_edits.insert_or_assign(item.cm_position, std::move(move.cm));
        descriptions.emplace_back(item.stream_index, std::move(move.params));
    }
    const std::vector<content::Replacement> replacements =
        FOLIONIX_TRY(placement_replacements(cm_edits, operations));
    const std::vector<cos::Bytes> spliced = content::splice_streams(placed.content, replacements);

    std::vector<PageContentItem> old_items;
    for (const PageStream& stream : streams) old_items.push_back({stream.element, stream.data});
    cos::Object contents = store_content_stream(document, old_items, spliced);
    std::vector<cos::Object> listed;
    // Contents may be an array or a single stream; both become a list so that stream_index is
    // looked up in one way.
    if (const cos::Array* array = contents.as_array())
        listed.assign(array->begin(), array->end());
    else
        listed.push_back(contents);
    for (auto& [stream, params] : descriptions) {
        // Descriptions go on after store_content_stream, onto the stream objects the page will
        // list. An entry that is not a reference has no object of its own to carry FXAdded.
        const auto id = stream < listed.size() ? listed[stream].as_reference() : std::nullopt;
        if (!id) return std::unexpected(Error::message("the added item stream is missing"));
        FOLIONIX_TRY_VOID(set_added_params(document, *id, std::move(params)));
    }
    const cos::ObjectId page_id = pages[page_index].id;
    cos::Object page = FOLIONIX_TRY(editable_object(document, page_id));
    dictionary_of(page)->set("Contents", std::move(contents));
    document.replace_object(page_id.number, page_id.generation, std::move(page));
    return {};
}

}  // namespace folionix::edit
