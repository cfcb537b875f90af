#include "edit/text/edited_line_rewrite.hpp"

#include "base/white_space.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/edited_tail.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/text_block_edit.hpp"

namespace folionix::edit {
namespace {

// Past this many lines a carry is set by the rewrite of the paragraph's rest, in one go.
constexpr std::size_t kMaxCarriedLines = 3;

// The text's words, one space apart.
std::string words_of(std::string_view text) {
    std::string out;
    bool gap = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            gap = !out.empty();
            continue;
        }
        if (gap)
            out.push_back(' ');
        gap = false;
        out.push_back(c);
    }
    return out;
}

// Whether the page now holds the paragraph with the new words in as many lines as before: the
// rewritten line did not wrap into the line below it.
bool reads_in_its_lines(const cos::Document& document, std::size_t page_index,
                        const TextBlock& block, std::string_view new_text) {
    const auto runs = collect_text_runs(document, page_index);
    if (!runs)
        return false;
    const std::string expected = words_of(new_text);
    for (const TextBlock& b : group_text_runs(*runs, true)) {
        if (b.lines.size() == block.lines.size() && words_of(b.text) == expected)
            return true;
    }
    return false;
}

}  // namespace

std::optional<Result<void>> rewrite_edited_line(cos::Document& document, std::size_t page_index,
                                                const std::vector<TextRun>& runs,
                                                const TextBlock& block,
                                                const std::string& new_text,
                                                ParagraphAlign align) {
    // The edited line alone, else with the lines below it that typing carries words into, as
    // long as the carry stops within a few lines.
    for (std::size_t count = 1; count <= kMaxCarriedLines; ++count) {
        const auto lines = edited_lines(block, runs, new_text, count);
        if (!lines)
            return std::nullopt;
        TextBlockEdit keep;
        // The lines start where they start and reach as far as the paragraph's lines.
        keep.width = lines->block.bounds[2] - lines->block.bounds[0];
        keep.alignment = align;
        keep.paragraph_continues = lines->index + count < block.lines.size();
        // The lines around keep the gaps their producer gave them, squeezed ones too; these
        // lines may squeeze theirs as a typesetter would rather than push a word down.
        keep.spaces_may_shrink = align == ParagraphAlign::Justify;
        keep.lines_in_place = true;
        cos::Document work = document.clone();
        if (!rewrite_styled_paragraph(work, page_index, lines->block, runs, lines->new_text, keep))
            return std::nullopt;
        if (reads_in_its_lines(work, page_index, block, new_text)) {
            document = std::move(work);
            return Result<void>{};
        }
        if (!keep.paragraph_continues)
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace folionix::edit
