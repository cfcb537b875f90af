/*
 * Finds where added items are drawn on a page by replaying the page's q, Q and cm operators over
 * its joined content streams. The walk keeps the current matrix, requires an item's stream to open
 * with q and then cm, and hands that cm and the matrix before it to placement_of, which adds the
 * geometry from the stream's FXAdded description. A refusal for one item ends the whole call with
 * an error.
 */
#include "edit/objects/added_placements.hpp"

#include <cmath>
#include <map>
#include <set>

#include "base/try.hpp"
#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/objects/page_streams.hpp"
#include "edit/text/page_object_services.hpp"

namespace folionix::edit {
namespace {

constexpr double kMatrixLimit = 1e12;
constexpr double kRectLimit = 1e9;
constexpr std::size_t kMaxSavedMatrices = 1024;

Error unsupported() {
    return Error::message("an added item has an unsupported placement");
}

// The finite test is needed beside the limit, because a comparison with NaN is false and NaN would
// otherwise pass.
bool within(const geom::Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(v) || std::fabs(v) > kMatrixLimit)
            return false;
    return true;
}

Result<AddedPlacement> placement_of(const cos::Document& document, cos::ObjectId stream,
                                    const geom::Matrix& cm, const geom::Matrix& base) {
    const auto dict = document.resolve_dict(cos::Object(stream));
    const cos::Object* value = dict ? dict->get("FXAdded") : nullptr;
    const auto params = value ? document.resolve_dict(*value) : std::nullopt;
    if (!params)
        return std::unexpected(error_added_item_no_parameters());
    AddedPlacement p;
    p.params = *params;
    p.cm = cm;
    p.base_ctm = base;
    p.origin = cm;
    // A missing MoveOrigin leaves the origin at the cm, but one that is present and unreadable is
    // refused instead of falling back to it.
    if (const cos::Object* origin = params->get("MoveOrigin")) {
        const cos::SharedObject resolved = document.resolve(*origin);
        const cos::Array* array = resolved->as_array();
        const auto m = array ? content::operands_matrix(*array) : std::nullopt;
        if (!m)
            return std::unexpected(error_added_item_geometry());
        p.origin = *m;
    }
    const cos::Object* rect = params->get("Rect");
    const cos::SharedObject rect_value = rect ? document.resolve(*rect) : nullptr;
    const cos::Array* numbers = rect_value ? rect_value->as_array() : nullptr;
    if (!numbers)
        return std::unexpected(error_added_item_no_rectangle());
    double v[4];
    if (numbers->size() != 4)
        return std::unexpected(error_added_item_geometry());
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = (*numbers)[i].as_number();
        if (!n || !std::isfinite(*n) || std::fabs(*n) > kRectLimit)
            return std::unexpected(error_added_item_geometry());
        v[i] = *n;
    }
    // The strict comparisons refuse a Rect with swapped corners or no area: [10 10 10 20] fails
    // because 10 < 10 is false.
    if (!within(p.cm) || !within(p.origin) || !within(p.base_ctm) || !(v[0] < v[2]) ||
        !(v[1] < v[3]))
        return std::unexpected(error_added_item_geometry());
    p.rect = geom::Rect{v[0], v[1], v[2], v[3]};
    // The rectangle goes through origin first and base_ctm second. With an origin that shifts by
    // (100, 50) and an identity base, Rect [0 0 20 10] gives bounds from (100, 50) to (120, 60).
    p.bounds = geom::Matrix::concat(p.origin, p.base_ctm).transform_rect(p.rect);
    return p;
}

}  // namespace

Result<AddedPlacements> find_added_placements(const cos::Document& document,
                                              std::uint64_t page_index) {
    std::set<cos::ObjectId> streams;
    for (const AddedItemEntry& entry : list_added_items(document))
        if (entry.page_index == page_index)
            streams.insert(entry.stream);
    return find_added_placements(document, page_index, streams);
}

Result<AddedPlacements> find_added_placements(const cos::Document& document,
                                              std::uint64_t page_index,
                                              const std::set<cos::ObjectId>& streams) {
    AddedPlacements out;
    // Without items the page is not read or parsed, so content stays empty and unreadable page
    // content causes no error.
    if (streams.empty())
        return out;
    const std::vector<PageStream> page = FOLIONIX_TRY(read_page_streams(document, page_index));
    std::vector<cos::ByteView> data;
    for (const PageStream& s : page)
        data.emplace_back(s.data);
    out.content = content::JoinedContent::make(std::span<const cos::ByteView>(data));
    const std::vector<content::Operation> ops =
        content::parse(out.content.bytes, out.content.ends).operations;

    geom::Matrix ctm;
    std::vector<geom::Matrix> saved;
    std::map<std::size_t, std::pair<std::size_t, geom::Matrix>> openings;  // stream -> q, CTM
    std::map<std::size_t, AddedPlacement> found;
    for (std::size_t p = 0; p < ops.size(); ++p) {
        const content::Operation& op = ops[p];
        const std::size_t s = content::stream_index_of(out.content, op.span.start);
        // span.end is one past the operation, so its last byte is at end - 1. s and s_end differ
        // when an operation runs over from one stream into the next, which an item's opening q and
        // cm may not do.
        const std::size_t s_end =
            content::stream_index_of(out.content, op.span.end > 0 ? op.span.end - 1 : 0);
        const auto ref = s < page.size() ? page[s].element.as_reference() : std::nullopt;
        if (ref && streams.contains(*ref)) {
            const auto opening = openings.find(s);
            if (opening == openings.end()) {
                if (s != s_end || op.op != "q")
                    return std::unexpected(unsupported());
                // The matrix kept here is the one in force before the item's own cm, and it
                // becomes the placement's base_ctm.
                openings[s] = {p, ctm};
            } else if (p == opening->second.first + 1) {
                if (s != s_end || op.op != "cm")
                    return std::unexpected(unsupported());
                const auto m = content::matrix_from_operands(op.operands);
                if (!m)
                    return std::unexpected(error_added_item_geometry());
                AddedPlacement placement =
                    FOLIONIX_TRY(placement_of(document, *ref, *m, opening->second.second));
                placement.stream_index = s;
                placement.cm_position = p;
                found[s] = std::move(placement);
            }
        }
        // Operators inside item streams are replayed here too, since they also affect the matrix
        // that later streams start with.
        if (op.op == "q") {
            if (saved.size() >= kMaxSavedMatrices)
                return std::unexpected(
                    Error::message("the page graphics state is nested too deeply"));
            saved.push_back(ctm);
        } else if (op.op == "Q") {
            // A Q with nothing saved is ignored and leaves the matrix as it is.
            if (!saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            }
        } else if (op.op == "cm") {
            if (const auto m = content::matrix_from_operands(op.operands))
                ctm = geom::Matrix::concat(*m, ctm);
        }
    }
    // The counts differ when an item's stream has fewer than two operations, or when the page
    // draws one id from two places.
    if (found.size() != streams.size())
        return std::unexpected(Error::message("an added item has no placement"));
    // The map iterates by stream index, which gives placements their order.
    for (auto& [index, placement] : found)
        out.placements.push_back(std::move(placement));
    return out;
}

}  // namespace folionix::edit
