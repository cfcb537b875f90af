/*
 * Finds out which way a page's text runs and matches a size against the standard papers. The scan
 * starts from the page's decoded content and follows the graphics state and text matrix through
 * its operators, adding a vote for each text drawing. A drawn form sends control through walk_form
 * and back into count_text_direction, with the matrix in force at that point. One tally is passed
 * by reference through this recursion, so votes and the remaining budget for forms are shared by
 * the whole page.
 */
#include "print/page_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "cos/stream_data.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"
#include "print/page_form.hpp"
#include "print/paper_sizes.hpp"

namespace folionix::print {

namespace {

// Bounds the memory a long run of "q" operators can take.
constexpr std::size_t kMaxSavedMatrices = 256;

// A singular or non-finite matrix has no usable inverse, so the scan then measures directions as
// if the page were shown unturned.
geom::Matrix inverse_or_identity(const geom::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return geom::Matrix::identity();
    return {m.d / det,
            -m.b / det,
            -m.c / det,
            m.a / det,
            (m.c * m.f - m.d * m.e) / det,
            (m.b * m.e - m.a * m.f) / det};
}

// A resolved dictionary, or the dictionary of a resolved stream.
std::optional<cos::Dictionary> dictionary_entry(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (!value)
        return std::nullopt;
    return document.resolve_dict(*value);
}

bool draws_text(std::string_view op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

void walk_form(const cos::Document& document, const cos::Object& name,
               const cos::Dictionary& resources, const geom::Matrix& current, int depth,
               TextDirectionCount& tally) {
    const auto form_name = name.as_name();
    if (!form_name || tally.forms_left == 0)
        return;
    const auto xobjects = dictionary_entry(document, resources, "XObject");
    if (!xobjects)
        return;
    const cos::Object* entry = xobjects->get(*form_name);
    if (!entry)
        return;
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Stream* stream = resolved->as_stream();
    if (!stream)
        return;
    const cos::Object* subtype = stream->dict.get("Subtype");
    if (!subtype || document.resolve(*subtype)->as_name() != "Form")
        return;
    geom::Matrix matrix;
    if (const cos::Object* value = stream->dict.get("Matrix")) {
        const cos::SharedObject array = document.resolve(*value);
        if (const cos::Array* numbers = array->as_array())
            matrix = content::operands_matrix(*numbers).value_or(geom::Matrix::identity());
    }
    // A form without its own resources looks names up in those of the content that draws it.
    const cos::Dictionary own_resources =
        dictionary_entry(document, stream->dict, "Resources").value_or(resources);
    // Spent before decoding, so a form that fails to decode still uses up one entry.
    --tally.forms_left;
    auto data = stream->decode(tally.bytes_left);
    if (!data)
        return;
    tally.bytes_left -= std::min<std::uint64_t>(tally.bytes_left, data->size());
    // The form's own matrix applies first, then the one in force where it is drawn.
    count_text_direction(document, *data, own_resources, geom::Matrix::concat(matrix, current),
                         depth + 1, tally);
}

}  // namespace

void count_text_direction(const cos::Document& document, cos::ByteView content,
                          const cos::Dictionary& resources, const geom::Matrix& start, int depth,
                          TextDirectionCount& tally) {
    const content::ParsedContent parsed = content::parse(content);
    geom::Matrix current = start;
    std::vector<geom::Matrix> saved;
    // v and w are the first two entries of the text matrix: the direction of the baseline before
    // the current matrix applies.
    double v = 1;
    double w = 0;
    for (const content::Operation& operation : parsed.operations) {
        const std::string_view op = operation.op;
        if (op == "q") {
            if (saved.size() < kMaxSavedMatrices)
                saved.push_back(current);
        } else if (op == "Q") {
            if (saved.empty()) {
                // A "Q" with nothing saved falls back to the matrix this content began with, which
                // for a form includes its placement.
                current = start;
            } else {
                current = saved.back();
                saved.pop_back();
            }
        } else if (op == "cm") {
            if (const auto m = content::operands_matrix(operation.operands))
                current = geom::Matrix::concat(*m, current);
        } else if (op == "BT") {
            v = 1;
            w = 0;
        } else if (op == "Tm") {
            const auto m = content::operands_matrix(operation.operands);
            v = m ? m->a : 1;
            w = m ? m->b : 0;
        } else if (draws_text(op)) {
            // Only direction matters here, so translations are left out. With an identity current
            // matrix, "0 1 -1 0 x y Tm" gives v = 0, w = 1, hence dx = 0, dy = 1 and a vote for
            // upwards. Text at exactly 45 degrees votes for neither side, and each drawing counts
            // once whatever its length.
            const double dx = current.a * v + current.c * w;
            const double dy = current.b * v + current.d * w;
            if (dy > std::fabs(dx))
                ++tally.count;
            else if (dy < -std::fabs(dx))
                --tally.count;
        } else if (op == "Do" && depth <= kMaxFormDepth && !operation.operands.empty()) {
            // Page content has depth 0, so a form drawn at depth 3 is still entered, but its own
            // content, at depth 4, enters no more. This also ends the walk of a form that draws
            // itself.
            walk_form(document, operation.operands.front(), resources, current, depth, tally);
        }
    }
}

bool page_has_sideways_text(const cos::Document& document, std::size_t page) {
    const std::vector<pages::Page> all = pages::catalog_pages(document);
    return page < all.size() && page_has_sideways_text(document, all[page].dict);
}

bool page_has_sideways_text(const cos::Document& document, const cos::Dictionary& dict) {
    const geom::Matrix start = inverse_or_identity(pages::page_display_matrix(dict, document));
    const cos::Dictionary resources =
        dictionary_entry(document, dict, "Resources").value_or(cos::Dictionary{});
    const cos::Bytes content = page_content(document, dict);
    TextDirectionCount tally;
    count_text_direction(document, content, resources, start, 0, tally);
    // A tie, or a page without text, counts as not sideways.
    return tally.count > 0;
}

std::optional<std::size_t> paper_for_size(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    // The table is compared shorter side first, so 792 by 612 is looked up as 612 by 792.
    const double shorter = std::min(width, height);
    const double longer = std::max(width, height);
    for (std::size_t row = 0; row < PAPER_SIZES.size(); ++row) {
        const PaperSize& paper = PAPER_SIZES[row];
        if (std::fabs(paper.width - shorter) <= 0.5 && std::fabs(paper.height - longer) <= 0.5)
            return row;
    }
    return std::nullopt;
}

}  // namespace folionix::print
