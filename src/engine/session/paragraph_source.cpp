#include "engine/session/paragraph_source.hpp"

#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/retype_lines.hpp"
#include "engine/session/canvas_page_queries.hpp"

namespace folionix::engine {
namespace {

// Whether a run shows a code whose character its font doesn't say (a bitmap font's glyph
// without a name a reader knows or a ToUnicode map): retyping its line would lose that glyph.
bool unreadable(const edit::TextRun& run) {
    return !run.all_mapped;
}

}  // namespace

std::string_view unreadable_font_refusal() {
    return "This paragraph's font doesn't say which letters some of its glyphs are, so the "
           "paragraph can't be edited without losing them.";
}

std::expected<ParagraphSource, std::string> paragraph_source(const OpenDocument& doc,
                                                             std::uint64_t page,
                                                             std::uint64_t block) {
    if (!doc.document) return std::unexpected("the document can't be read");
    // Numbered as the paragraph editor numbers them; a page it can't read has no paragraphs.
    std::vector<edit::TextRun> runs = page_text_lines(doc, page);
    std::vector<edit::TextBlock> blocks = edit::group_text_runs(runs, true);
    if (block >= blocks.size()) return std::unexpected("the paragraph is no longer on the page");
    for (const std::size_t index : blocks[block].runs) {
        if (index < runs.size() && unreadable(runs[index]))
            return std::unexpected(std::string(unreadable_font_refusal()));
    }
    return ParagraphSource{std::move(blocks[block]), std::move(runs)};
}

std::optional<edit::RetypePlan> paragraph_retype_plan(const OpenDocument& doc, std::uint64_t page,
                                                      std::uint64_t block, std::string_view text) {
    if (!doc.document) return std::nullopt;
    cos::Document scratch = doc.document->clone();
    if (!edit::prepare_page_text(scratch, page)) return std::nullopt;
    const auto runs = edit::collect_text_runs(scratch, page);
    if (!runs) return std::nullopt;
    const std::vector<edit::TextBlock> blocks = edit::group_text_runs(*runs, true);
    if (block >= blocks.size()) return std::nullopt;
    return edit::plan_retype(scratch, page, *runs, blocks[block], text);
}

bool paragraph_text_overflows(const OpenDocument& doc, std::uint64_t page, std::uint64_t block,
                              std::string_view text) {
    const auto plan = paragraph_retype_plan(doc, page, block, text);
    return plan && plan->overflows();
}

std::vector<edit::DocumentFont> page_font_programs(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.document) return {};
    auto fonts = edit::page_font_programs(*doc.document, page);
    if (!fonts) return {};
    return std::move(*fonts);
}

}  // namespace folionix::engine
