#include "edit/text/text_block_at.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/measure_text_block_edit.hpp"
#include "edit/text/prepare_page_text.hpp"

namespace folionix::edit {
namespace {

// Lines of one paragraph lie at least a line's height apart, so the runs of one line span less
// than one and a half times the font size from the lowest to the highest.
bool spans_one_line(const Box& box, double font_size) {
    return font_size <= 0 || box[3] - box[1] < 1.5 * font_size;
}

}  // namespace

Result<TextBlockForEditing> text_block_at(const cos::Document& document, std::size_t page_index,
                                          std::size_t block_index, std::string_view expected,
                                          const TextBlockOptions& options) {
    // The first pass may rewrite the page's content, so it runs on a scratch copy.
    cos::Document scratch = document.clone();
    FOLIONIX_TRY_VOID(prepare_page_text(scratch, page_index));
    std::vector<TextRun> runs = FOLIONIX_TRY(collect_text_runs(scratch, page_index));
    return text_block_at(document, page_index, std::move(runs), block_index, expected, options);
}

Result<TextBlockForEditing> text_block_at(const cos::Document& document, std::size_t page_index,
                                          std::vector<TextRun> runs, std::size_t block_index,
                                          std::string_view expected,
                                          const TextBlockOptions& options) {
    std::vector<TextBlock> blocks = group_text_runs(runs, true);
    if (block_index >= blocks.size() || blocks[block_index].text != expected)
        return std::unexpected(Error::message("text block does not exist"));

    TextBlockForEditing out{std::move(blocks[block_index]), std::move(runs), true, 0, 0};
    out.one_line = out.block.lines.size() == 1;
    out.left = out.block.bounds[0];
    out.right = out.block.bounds[2];
    if (!options.new_text && !options.edit) return out;

    const std::string text = options.new_text.value_or(out.block.layout_text);
    const TextBlockEdit request = options.edit.value_or(TextBlockEdit{});
    const TextBlockEditBounds laid =
        FOLIONIX_TRY(measure_text_block_edit(document, page_index, block_index, text, request));
    if (!laid.new_bounds) return out;
    const Box& box = *laid.new_bounds;
    out.left = box[0];
    out.right = box[2];
    out.one_line = text.find('\n') == std::string::npos &&
                   spans_one_line(box, request.font_size.value_or(out.block.font_size));
    return out;
}

}  // namespace folionix::edit
