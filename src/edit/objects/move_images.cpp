/*
 * Moves selected drawings by one page-space offset, choosing among three kinds of edit.
 * move_images first keeps, for each Do, the offset in the drawing's own space; the clip pass and
 * then the wrapper pass take out the entries they can serve, and what remains gets a wrap. The
 * rewrite receives all three sets at once, so every position refers to the operations as read.
 * Matrices apply left to right: concat(a, b) is a first, then b.
 */
#include "edit/objects/move_images.hpp"

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "base/try.hpp"
#include "content/operands_matrix.hpp"
#include "edit/objects/image_edits.hpp"
#include "edit/objects/image_scan.hpp"
#include "edit/text/operation_rewrites.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/run_geometry.hpp"

namespace folionix::edit {
namespace {

constexpr double kMoveLimit = 1e12;

bool fits(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMoveLimit;
}

bool fits(const geom::Matrix& m) {
    return fits(m.a) && fits(m.b) && fits(m.c) && fits(m.d) && fits(m.e) && fits(m.f);
}

bool has_area(const geom::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::fabs(det) >= 1e-12;
}

geom::Matrix translation(double x, double y) {
    return geom::Matrix{1, 0, 0, 1, x, y};
}

Error too_large() {
    return Error::message("the image move is too large");
}

std::optional<geom::Matrix> matrix_of(const content::Operation& op) {
    return op.op == "cm" ? content::operands_matrix(op.operands) : std::nullopt;
}

// q [cm...] re W|W* n cm Do Q around the Do at i: a clip set up for this drawing alone.
bool in_clip_group(const std::vector<content::Operation>& ops, std::size_t i) {
    // The shortest match, q re W n cm Do Q, has its q at i - 5. In q cm re W n cm Do Q counted
    // from 0, Do is at 6, so k starts at 1, steps back over the cm and finds q at 0.
    if (i < 5 || i + 1 >= ops.size())
        return false;
    std::size_t k = i - 5;
    while (ops[k].op == "cm") {
        if (k == 0)
            return false;
        --k;
    }
    return ops[k].op == "q" && ops[i - 4].op == "re" &&
           (ops[i - 3].op == "W" || ops[i - 3].op == "W*") && ops[i - 2].op == "n" &&
           ops[i - 1].op == "cm" && ops[i + 1].op == "Q";
}

using ClipEdit = ClipMove;

// Moves a clip group: the transformation before the image's own cm is shifted, so the clip
// and the image move together and the image's cm stays as written.
Result<std::pair<std::size_t, ClipEdit>> clip_group_edit(const std::vector<content::Operation>& ops,
                                                         std::size_t i,
                                                         const geom::Matrix& placement, double dx,
                                                         double dy) {
    const auto own = matrix_of(ops[i - 1]);
    if (!own)
        return std::unexpected(too_large());
    const auto own_inverse = has_area(*own) ? invert_matrix(*own) : std::nullopt;
    if (!own_inverse)
        return std::unexpected(too_large());
    // The placement is the image's own cm followed by this one, so taking the own cm off the front
    // leaves the transformation in force at the clip.
    const geom::Matrix before = geom::Matrix::concat(*own_inverse, placement);
    const auto before_inverse = has_area(before) ? invert_matrix(before) : std::nullopt;
    if (!before_inverse)
        return std::unexpected(too_large());
    // Solved so that shift followed by before equals before followed by the page offset. If before
    // scales by 2, a dx of 10 becomes a translation by 5.
    const geom::Matrix shift =
        geom::Matrix::concat(geom::Matrix::concat(before, translation(dx, dy)), *before_inverse);
    if (!fits(shift))
        return std::unexpected(too_large());
    // A cm right before the re absorbs the shift. When there is none, or the product is too large,
    // the shift gets its own entry at the re, inside the q and ahead of the clip.
    if (const auto outer = matrix_of(ops[i - 5])) {
        const geom::Matrix merged = geom::Matrix::concat(shift, *outer);
        if (fits(merged))
            return std::pair{i - 5, ClipEdit{merged, false}};
    }
    return std::pair{i - 4, ClipEdit{shift, true}};
}

}  // namespace

Result<void> move_images(cos::Document& document, std::uint64_t page_index,
                         const std::vector<std::uint64_t>& images, double dx, double dy) {
    if (images.empty())
        return {};
    const std::vector<ImagePlacement> placements =
        FOLIONIX_TRY(image_placements(document, page_index));
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    const std::vector<content::Operation>& ops = page.operations;

    // Per Do: the shift in the drawing's own space and the transformation in force there.
    std::map<std::size_t, std::pair<geom::Matrix, geom::Matrix>> wraps;
    for (std::uint64_t index : images) {
        if (index >= placements.size())
            return std::unexpected(Error::message("a selected image no longer exists"));
        const geom::Matrix& p = placements[index].at_do;
        const double det = p.a * p.d - p.b * p.c;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12)
            return std::unexpected(Error::message("a selected image has no area"));
        // The offset times the inverse of p's linear part. For an image drawn 200 by 100, a move
        // by (20, 10) gives u = 100 * 20 / 20000 = 0.1 and v = 200 * 10 / 20000 = 0.1.
        const double u = (p.d * dx - p.c * dy) / det, v = (p.a * dy - p.b * dx) / det;
        if (!fits(u) || !fits(v))
            return std::unexpected(too_large());
        // Keyed by operation, so an image selected twice still moves once.
        wraps[placements[index].operation] = {translation(u, v), p};
    }

    // PDF allows no cm between BT and ET, and each kind of edit relies on one, so a single such
    // image refuses the whole move.
    bool in_text = false;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].op == "BT")
            in_text = true;
        else if (ops[i].op == "ET")
            in_text = false;
        else if (in_text && wraps.contains(i))
            return std::unexpected(
                Error::message("an image inside a text object cannot be moved in a group"));
    }

    // Clip groups are taken out first: changing just the cm beside the Do would slide the image
    // under a clip that stays put.
    std::map<std::size_t, ClipEdit> clips;
    for (auto it = wraps.begin(); it != wraps.end();) {
        if (!in_clip_group(ops, it->first)) {
            ++it;
            continue;
        }
        auto [at, edit] = FOLIONIX_TRY(clip_group_edit(ops, it->first, it->second.second, dx, dy));
        clips[at] = edit;
        it = wraps.erase(it);
    }

    std::map<std::size_t, geom::Matrix> matrices;
    for (auto it = wraps.begin(); it != wraps.end();) {
        const auto wrapper = wrapping_cm(ops, it->first, it->first);
        if (!wrapper) {
            ++it;
            continue;
        }
        // The shift comes first because it is in the drawing's own space: a cm of 200 0 0 100 50
        // 40 with a shift of (0.1, 0.1) becomes 200 0 0 100 70 50.
        const geom::Matrix moved = geom::Matrix::concat(it->second.first, wrapper->second);
        if (!fits(moved))
            return std::unexpected(too_large());
        matrices[wrapper->first] = moved;
        it = wraps.erase(it);
    }

    std::set<std::size_t> wrapped;
    for (const auto& [at, wrap] : wraps)
        wrapped.insert(at);
    if (selection_has_missing_image_op(wrapped, ops))
        return std::unexpected(Error::message("a selected image operation is missing"));
    return write_back_streams(
        document, page, rewrite_move_images(page.joined, ops, clips, matrices, wraps));
}

}  // namespace folionix::edit
