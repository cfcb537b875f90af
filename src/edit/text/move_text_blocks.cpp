/*
 * Shifts the chosen paragraphs by rewriting the operations that show them, leaving the other
 * operations of the page as they are. The blocks are first resolved to runs and then to operation
 * indices. The page is then interpreted to learn the matrices, font and rise in force at each
 * show, from which the replacement operations are built. All this happens on a prepared clone that
 * takes the document's place at the very end, so an error part way leaves the caller's document
 * unchanged.
 */
#include "edit/text/move_text_blocks.hpp"

#include <cmath>
#include <set>

#include "base/try.hpp"
#include "edit/page_object.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/operation_rewrites.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/writing_mode.hpp"

namespace folionix::edit {
namespace {

using Ops = std::vector<content::Operation>;

Error group_move_error(const char* text) {
    return Error::message(text);
}

bool is_number_object(const cos::Object& object) {
    return object.as_number().has_value();
}

content::Operation real_op(std::string_view name, double value) {
    return content::Operation::make(name, {cos::Object(value)});
}

// A TJ array holding just a number shows no glyph and only shifts the text position.
content::Operation offset_op(double value) {
    return content::Operation::make("TJ", {cos::Object(cos::Array{cos::Object(value)})});
}

// The shown text wrapped in the offsets that move it, and their undoing for what follows.
Result<Ops> moved_show(const cos::Document& document, const cos::Dictionary& fonts,
                       const ShownText& record, const Ops& operations, double dx, double dy) {
    // Modes 4 to 7 also add the glyphs to the clipping path, so moving them would move the clip
    // for what is painted later.
    if (record.state.render_mode < 0 || record.state.render_mode > 3)
        return std::unexpected(Error::clip_text_in_group());
    const cos::Object* entry = fonts.get(record.font_resource);
    const auto font = entry ? dictionary_of(document, *entry) : std::nullopt;
    if (!font)
        return std::unexpected(group_move_error("a selected paragraph has no font"));
    // In vertical writing a TJ number shifts along y, so the sideways push worked out below would
    // not hold.
    if (FOLIONIX_TRY(font_is_vertical(document, *font)))
        return std::unexpected(Error::vertical_text_in_group());

    // The linear part of text matrix times page matrix. The translations are left out because a
    // displacement, not a point, is converted.
    const geom::Matrix& t = record.text_matrix;
    const geom::Matrix& c = record.state.ctm;
    const double ma = t.a * c.a + t.b * c.c;
    const double mb = t.a * c.b + t.b * c.d;
    const double mc = t.c * c.a + t.d * c.c;
    const double md = t.c * c.b + t.d * c.d;
    const double det = ma * md - mc * mb;
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return std::unexpected(group_move_error("a selected paragraph has no area"));
    // Solves for the text-space shift that the matrix turns into (dx, dy). With a plain scale of
    // 2, a move of (10, 4) becomes tx = 5 and ty = 2.
    const double tx = (dx * md - dy * mc) / det;
    const double ty = (dy * ma - dx * mb) / det;
    double offset = 0;
    // Only a push along the line needs an advance to divide by; a move by rise alone works without
    // one.
    if (tx != 0) {
        const double s = record.state.font_size * record.state.horizontal_scale;
        if (std::isnan(s) || std::abs(s) <= 1e-12)
            return std::unexpected(
                group_move_error("a selected paragraph has no horizontal advance"));
        // TJ numbers are thousandths of the font size and are subtracted from the position, hence
        // the sign: tx = 5 at size 10 and full horizontal scale gives -500.
        offset = -1000 * tx / s;
    }
    const double rise = record.state.rise;
    // Checks the numbers to be written and the shifts behind them, so no infinity or NaN reaches
    // the content stream.
    for (const double value : {offset, ty + rise, tx, ty}) {
        if (!std::isfinite(value) || std::abs(value) > kMaxMoveMagnitude)
            return std::unexpected(group_move_error("the paragraph move is too large"));
    }

    if (record.op_index >= operations.size())
        return std::unexpected(group_move_error("a selected text operation is missing"));
    const content::Operation& shown = operations[record.op_index];
    Ops out;
    content::Operation main = shown;
    // These operators go to the next line before they show text, and that step would discard an
    // offset placed ahead of them. They are therefore spelled out as spacing, T* and Tj, so the
    // offset can come after the line step.
    if (shown.op == "\"" || shown.op == "'") {
        if (shown.op == "\"") {
            if (shown.operands.size() < 2 || !is_number_object(shown.operands[0]) ||
                !is_number_object(shown.operands[1]))
                return std::unexpected(group_move_error("a text operation has invalid spacing"));
            out.push_back(content::Operation::make("Tw", {shown.operands[0]}));
            out.push_back(content::Operation::make("Tc", {shown.operands[1]}));
        }
        out.push_back(content::Operation::make("T*", {}));
        if (shown.operands.empty())
            return std::unexpected(group_move_error("a text operation has no string"));
        main = content::Operation::make("Tj", {shown.operands.back()});
    }
    // Ts sets the rise outright and does not add to it, so the text's own rise is included here
    // and put back afterwards.
    if (ty != 0)
        out.push_back(real_op("Ts", ty + rise));
    if (offset != 0)
        out.push_back(offset_op(offset));
    out.push_back(std::move(main));
    // Cancels the push, so a following show that continues from this position starts where it did
    // before.
    if (offset != 0)
        out.push_back(offset_op(-offset));
    if (ty != 0)
        out.push_back(real_op("Ts", rise));
    return out;
}

}  // namespace

// Block numbers refer to the order group_text_runs gives for the prepared page; one past its end
// fails the whole move.
Result<void> move_text_blocks(cos::Document& document, std::size_t page_index,
                              const std::vector<std::size_t>& blocks, double dx, double dy) {
    cos::Document work = document.clone();
    FOLIONIX_TRY(prepare_page_text(work, page_index));
    // With no blocks chosen the document still becomes its prepared copy.
    if (blocks.empty()) {
        document = std::move(work);
        return {};
    }
    std::vector<TextRun> runs;
    {
        // The operation indices read from this second copy are used on work below, so both must
        // hold the same operations in the same order.
        cos::Document scan = work.clone();
        FOLIONIX_TRY(prepare_page_text(scan, page_index));
        runs = FOLIONIX_TRY(collect_text_runs(scan, page_index));
    }
    const std::vector<TextBlock> grouped = group_text_runs(runs, true);
    // A set, so an operation shared by several runs or named by a repeated block is moved once.
    std::set<std::size_t> selected;
    for (const std::size_t block : blocks) {
        if (block >= grouped.size())
            return std::unexpected(group_move_error("a selected paragraph no longer exists"));
        for (const std::size_t run : grouped[block].runs) {
            if (run >= runs.size())
                return std::unexpected(group_move_error("a selected text line no longer exists"));
            selected.insert(runs[run].operations.begin(), runs[run].operations.end());
        }
    }

    const PageText page = FOLIONIX_TRY(read_page_text(work, page_index));
    const TextResources resources = text_resources(work, page.page.dict);
    FontCache cache;
    InterpreterState state;
    const std::vector<ShownText> records =
        interpret_text_ops(work, page.operations, resources.fonts, cache, state, nullptr, nullptr);
    std::unordered_map<std::size_t, std::vector<content::Operation>> replacements;
    for (const ShownText& record : records) {
        if (!selected.contains(record.op_index))
            continue;
        // Keyed by operation index, which also lets the size check below tell whether each
        // selected operation got a replacement.
        replacements[record.op_index] =
            FOLIONIX_TRY(moved_show(work, resources.fonts, record, page.operations, dx, dy));
    }
    // A selected operation the interpreter never showed (an ActualText span's marks) can't be
    // wrapped; moving the rest would tear the paragraph apart.
    if (replacements.size() < selected.size())
        return std::unexpected(group_move_error("a selected text operation cannot be moved"));
    FOLIONIX_TRY_VOID(write_back_streams(
        work, page, rewrite_by_index_map(page.joined, page.operations, replacements)));
    document = std::move(work);
    return {};
}

}  // namespace folionix::edit
