/*
 * Blanks one paragraph in a copy of the document. The page's runs are collected and grouped to
 * find the paragraph, its operation indices go into a set, and a second pass over the page text
 * yields the advance of each show in that set. The indices tie the two passes together, so the
 * scan copy is cloned from the already prepared page. An error returns before the document is
 * assigned, leaving it as it was.
 */
#include "edit/text/hide_text_block.hpp"

#include <cmath>

#include "base/try.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/moved_underlines.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/placed_characters.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/source_font_text.hpp"

namespace folionix::edit {
namespace {

// The operations that take a shown text's place: the line moves of ' and " kept, then an
// empty show that advances as far as the text did.
Result<std::vector<content::Operation>> blank_show(const ShownText& record,
                                                   const std::vector<content::Operation>& ops) {
    // Modes above 3 add glyphs to the clipping path, so an empty show would change what later
    // painting reveals.
    if (record.state.render_mode > 3)
        return std::unexpected(
            Error::message("text used as a clipping path cannot be previewed for editing"));
    // TJ numbers are thousandths of the font size and are subtracted from the position, hence the
    // minus sign: an advance of 30 at size 12 and scale 1 gives -2500, which moves right by 30.
    const double scale = record.state.font_size * record.state.horizontal_scale;
    const double offset = scale == 0 ? 0 : -1000 * record.advance / scale;
    // With a zero scale no TJ number can move the position, so only a zero advance is accepted
    // there.
    if (!std::isfinite(offset) || (scale == 0 && record.advance != 0))
        return std::unexpected(Error::message("the paragraph's text advance cannot be previewed"));
    std::vector<content::Operation> out;
    if (record.op_index < ops.size()) {
        const content::Operation& shown = ops[record.op_index];
        const auto& operands = shown.operands;
        // The spacings this operator sets stay in force for later shows, so they are written out
        // even though the text goes; a missing operand becomes 0.
        if (shown.op == "\"") {
            out.push_back(content::Operation::make(
                "Tw", {!operands.empty() ? operands[0] : cos::Object(std::int64_t{0})}));
            out.push_back(content::Operation::make(
                "Tc", {operands.size() >= 2 ? operands[1] : cos::Object(std::int64_t{0})}));
        }
        if (shown.op == "\"" || shown.op == "'")
            out.push_back(content::Operation::make("T*", {}));
    }
    out.push_back(
        content::Operation::make("TJ", {cos::Object(cos::Array{content_number(offset)})}));
    return out;
}

}  // namespace

Result<void> hide_text_block_for_preview(cos::Document& document, std::size_t page_index,
                                         std::size_t block_index) {
    cos::Document work = document.clone();
    FOLIONIX_TRY(prepare_page_text(work, page_index));
    std::vector<TextRun> runs;
    {
        // Collecting runs on a throwaway clone keeps its side effects out of the copy that is
        // written back.
        cos::Document scan = work.clone();
        FOLIONIX_TRY(prepare_page_text(scan, page_index));
        runs = FOLIONIX_TRY(collect_text_runs(scan, page_index));
    }
    const std::vector<TextBlock> blocks = group_text_runs(runs, true);
    // The index counts blocks of the mixed-style grouping, so it must come from the same grouping
    // of the same page.
    if (block_index >= blocks.size())
        return std::unexpected(Error::message("the paragraph no longer exists"));
    std::vector<const TextRun*> paragraph;
    for (const std::size_t index : blocks[block_index].runs) {
        if (index < runs.size())
            paragraph.push_back(&runs[index]);
    }
    OperationSet hidden = duplicate_run_operations(runs, paragraph);
    for (const TextRun* run : paragraph)
        hidden.insert(run->operations.begin(), run->operations.end());

    const PageText page = FOLIONIX_TRY(read_page_text(work, page_index));
    const TextResources resources = text_resources(work, page.page.dict);
    FontCache cache;
    InterpreterState state;
    const std::vector<ShownText> records =
        interpret_text_ops(work, page.operations, resources.fonts, cache, state, nullptr, nullptr);
    OperationReplacements replacements;
    for (const ShownText& record : records) {
        if (!hidden.contains(record.op_index))
            continue;
        replacements[record.op_index] = FOLIONIX_TRY(blank_show(record, page.operations));
    }
    FOLIONIX_TRY_VOID(write_back_replacements(work, page, std::move(replacements)));
    // A producer's underline drawn as a path of its own would stay under words the overlay
    // sets elsewhere; the commit moves it with them, so the preview leaves it out meanwhile.
    const TextBlock* shown[] = {&blocks[block_index]};
    CharacterMoves gone{placed_characters(shown, runs), {}, {}};
    // Every character gets an empty destination, one for each entry in the list of old places.
    gone.to.assign(gone.before.size(), std::nullopt);
    FOLIONIX_TRY_VOID(move_underlines_with_words(work, page_index, gone));
    document = std::move(work);
    return {};
}

}  // namespace folionix::edit
