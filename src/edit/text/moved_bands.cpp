#include "edit/text/moved_bands.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/try.hpp"
#include "edit/text/form_bands.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paint_walk.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"

namespace folionix::edit {
namespace {

// A band reaches from below the baseline over the letters' x-height, no taller than this many
// sizes, and no further past its words' ends than this part of the size (TeX's \fboxsep is 3 pt).
constexpr double kBandTallest = 2.0;
constexpr double kBandXHeight = 0.5;
constexpr double kBandOverhang = 0.5;

struct Band {
    std::size_t operation = 0;     // the inline image, or the rectangle of a filled path
    std::optional<std::size_t> paint;  // a path's fill operator; none for an image mask
    geom::Matrix ctm;              // maps the image's unit square, or the path's space, to the page
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rgb colour{0, 0, 0};        // the fill colour a stencil mask paints in
};

// An operator that builds a path: a rectangle after it is part of a larger shape.
bool path_continues(const content::Operation& op) {
    return op.op == "m" || op.op == "l" || op.op == "c" || op.op == "v" || op.op == "y" ||
           op.op == "h" || op.op == "re";
}

// A path of one rectangle, filled and not stroked, as pdfTeX writes a coloured box or a rule
// behind words: "x y w h re f".
bool filled_rectangle(const std::vector<content::Operation>& operations, std::size_t i) {
    if (operations[i].op != "re" || i + 1 >= operations.size() || !finite_operands(operations[i], 4))
        return false;
    const std::string& paint = operations[i + 1].op;
    return paint == "f" || paint == "F" || paint == "f*";
}

bool is_mask(const content::Operation& op) {
    if (!op.inline_image)
        return false;
    for (const char* key : {"IM", "ImageMask"}) {
        if (const cos::Object* value = op.inline_image->dict.get(key); value && value->as_bool())
            return *value->as_bool();
    }
    return false;
}

// The upright inline image masks of the content, with the rectangles they paint on the page.
std::vector<Band> masks(const std::vector<content::Operation>& operations) {
    std::vector<Band> out;
    PaintWalk walk;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const content::Operation& op = operations[i];
        if (walk.follow(op))
            continue;
        const geom::Matrix& ctm = walk.ctm();
        if (op.op == "BI" && is_mask(op) && upright_matrix(ctm)) {
            out.push_back({i, std::nullopt, ctm, std::min(ctm.e, ctm.e + ctm.a),
                           std::min(ctm.f, ctm.f + ctm.d), std::max(ctm.e, ctm.e + ctm.a),
                           std::max(ctm.f, ctm.f + ctm.d), fill_rgb(walk.fill())});
        } else if (upright_matrix(ctm) && filled_rectangle(operations, i) &&
                   (i == 0 || !path_continues(operations[i - 1]))) {
            const std::vector<double> r = *finite_operands(op, 4);
            const double xa = ctm.a * r[0] + ctm.e, xb = ctm.a * (r[0] + r[2]) + ctm.e;
            const double ya = ctm.d * r[1] + ctm.f, yb = ctm.d * (r[1] + r[3]) + ctm.f;
            out.push_back({i, i + 1, ctm, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb),
                           std::max(ya, yb), fill_rgb(walk.fill())});
        }
    }
    return out;
}

std::vector<std::size_t> characters_behind(const Band& band, const CharacterMoves& moves) {
    return characters_behind_band({band.x0, band.y0, band.x1, band.y1}, moves);
}

}  // namespace

std::vector<std::size_t> characters_behind_band(const Box& box, const CharacterMoves& moves) {
    struct {
        double x0, y0, x1, y1;
    } const band{box[0], box[1], box[2], box[3]};
    std::vector<std::size_t> covered = moves.covered(band.x0, band.y0, band.x1, band.y1);
    if (covered.empty())
        return {};
    const PlacedCharacter& first = moves.before[covered.front()];
    double x0 = first.x0, x1 = first.x1;
    for (const std::size_t i : covered) {
        const PlacedCharacter& c = moves.before[i];
        if (c.line != first.line || !(c.size > 0) || band.y0 > c.baseline ||
            band.y1 < c.baseline + kBandXHeight * c.size ||
            band.y1 - band.y0 > kBandTallest * c.size)
            return {};
        x0 = std::min(x0, c.x0);
        x1 = std::max(x1, c.x1);
    }
    if (band.x0 < x0 - kBandOverhang * first.size || band.x1 > x1 + kBandOverhang * first.size)
        return {};
    return covered;
}

Result<void> move_bands_with_words(cos::Document& document, std::size_t page_index,
                                   const CharacterMoves& moves) {
    if (moves.before.empty())
        return {};
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    OperationReplacements replacements;
    for (const Band& band : masks(page.operations)) {
        const std::vector<std::size_t> covered = characters_behind(band, moves);
        if (covered.empty())
            continue;
        const std::vector<MovedPiece> pieces = moves.pieces(covered);
        if (pieces.empty()) {
            // Every character behind it was deleted: the band goes with them.
            replacements[band.operation] = {};
            if (band.paint)
                replacements[*band.paint] = {};
            continue;
        }
        if (pieces.size() != 1 || unmoved(pieces))
            continue;
        const MovedPiece& piece = pieces.front();
        double first_x = moves.before[covered.front()].x0, last_x = first_x;
        for (const std::size_t i : covered) {
            first_x = std::min(first_x, moves.before[i].x0);
            last_x = std::max(last_x, moves.before[i].x1);
        }
        // On the page: the band keeps its reach past its words' ends and its place about their
        // baseline, and takes the width they now have.
        const double x0 = piece.new_x0 + (band.x0 - first_x);
        const double x1 = piece.new_x1 + (band.x1 - last_x);
        const double scale = (x1 - x0) / (band.x1 - band.x0);
        const double dy = piece.new_baseline - piece.old_baseline;
        if (!(scale > 0) || !std::isfinite(scale))
            continue;
        if (band.paint) {
            // A path's rectangle is written again in its own space.
            const double ux0 = (x0 - band.ctm.e) / band.ctm.a, ux1 = (x1 - band.ctm.e) / band.ctm.a;
            const double uy0 = (band.y0 + dy - band.ctm.f) / band.ctm.d;
            const double uy1 = (band.y1 + dy - band.ctm.f) / band.ctm.d;
            replacements[band.operation] = {content::Operation::make(
                "re", {content_number(std::min(ux0, ux1)), content_number(std::min(uy0, uy1)),
                       content_number(std::abs(ux1 - ux0)), content_number(std::abs(uy1 - uy0))})};
            continue;
        }
        const geom::Matrix on_page{scale, 0, 0, 1, x0 - band.x0 * scale, dy};
        const auto to_user = invert_matrix(band.ctm);
        if (!to_user)
            continue;
        // Set in the image's own space, so the state after it is the page's as before.
        const geom::Matrix m = geom::Matrix::concat(geom::Matrix::concat(band.ctm, on_page), *to_user);
        content::Operation image = page.operations[band.operation];
        image.span = {};
        replacements[band.operation] = {
            content::Operation::make("q", {}),
            content::Operation::make("cm", {content_number(m.a), content_number(m.b),
                                            content_number(m.c), content_number(m.d),
                                            content_number(m.e), content_number(m.f)}),
            std::move(image), content::Operation::make("Q", {})};
    }
    if (!replacements.empty())
        FOLIONIX_TRY_VOID(write_back_replacements(document, page, std::move(replacements)));
    return move_form_bands_with_words(document, page_index, moves);
}

bool bands_behind_characters(const cos::Document& document, std::size_t page_index,
                             const CharacterMoves& moves) {
    if (moves.before.empty())
        return false;
    const auto page = read_page_text(document, page_index);
    if (!page)
        return false;
    return std::ranges::any_of(masks(page->operations),
                               [&](const Band& band) {
                                   return !characters_behind(band, moves).empty();
                               }) ||
           form_bands_behind_characters(document, page_index, moves);
}

std::vector<PageBand> page_bands(const cos::Document& document, std::size_t page_index) {
    const auto page = read_page_text(document, page_index);
    if (!page)
        return {};
    std::vector<PageBand> out;
    for (const Band& band : masks(page->operations))
        out.push_back({{band.x0, band.y0, band.x1, band.y1}, band.colour});
    std::ranges::move(form_page_bands(document, page_index), std::back_inserter(out));
    return out;
}

BandChanges band_changes(const std::vector<PageBand>& before, const std::vector<PageBand>& after) {
    // Moving a band rewrites its matrix, so its box comes back a little off from where it was.
    constexpr double kSame = 0.05;
    const auto same = [](const PageBand& a, const PageBand& b) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (std::abs(a.box[k] - b.box[k]) > kSame)
                return false;
        }
        return a.colour == b.colour;
    };
    const auto missing_from = [&](const std::vector<PageBand>& from, const std::vector<PageBand>& in) {
        std::vector<PageBand> out;
        for (const PageBand& band : from) {
            if (std::ranges::none_of(in, [&](const PageBand& other) { return same(band, other); }))
                out.push_back(band);
        }
        return out;
    };
    return {missing_from(before, after), missing_from(after, before)};
}

}  // namespace folionix::edit
