#include "engine/session/paragraph_source.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "edit/text/collect_text_runs.hpp"
#include "edit/text/edited_tail.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/listing_lines.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_block_edit.hpp"
#include "engine/session/canvas_page_queries.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::engine {
namespace {

// Whether a run shows a code whose character its font doesn't say (a bitmap font's glyph
// without a name a reader knows or a ToUnicode map): retyping its line would lose that glyph.
bool unreadable(const edit::TextRun& run) {
    return !run.all_mapped;
}

// The text's words, one space apart.
std::string spaced_words(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t\n", at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
        out += (out.empty() ? "" : " ") + std::string(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// The top of the nearest visible text below the paragraph and across its width; none when
// nothing lies below it.
std::optional<double> top_of_text_below(const edit::TextBlock& own,
                                        const std::vector<edit::TextRun>& runs) {
    const std::set<std::size_t> mine(own.runs.begin(), own.runs.end());
    std::optional<double> room;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const edit::Box& b = runs[i].bounds;
        if (!mine.contains(i) && runs[i].state.render_mode != 3 && b[3] <= own.bounds[1] + 0.5 &&
            b[2] > own.bounds[0] && b[0] < own.bounds[2])
            room = std::max(room.value_or(b[3]), b[3]);
    }
    return room;
}

// A paragraph the retyping can't plan (a line of several fonts, a footnote mark) is edited on a
// copy: the answer is then that edit's.
bool edited_copy_overflows(const OpenDocument& doc, std::uint64_t page, std::uint64_t block,
                           std::string_view text) {
    cos::Document scratch = doc.document->clone();
    if (!edit::prepare_page_text(scratch, page)) return false;
    const auto runs = edit::collect_text_runs(scratch, page);
    if (!runs) return false;
    const std::vector<edit::TextBlock> blocks = edit::group_text_runs(*runs, true);
    if (block >= blocks.size()) return false;
    cos::Document trial = scratch.clone();
    if (!edit::edit_text_block(trial, page, block, std::string(text), edit::TextBlockEdit{})) return false;
    const auto after = edit::collect_text_runs(trial, page);
    return after && edit_runs_into_text_below(blocks[block], *runs, *after, text,
                                              page_bottom_edge(scratch, page));
}

}  // namespace

double page_bottom_edge(const cos::Document& document, std::uint64_t page) {
    const auto found = edit::page_at(document, static_cast<std::size_t>(page));
    if (!found) return -std::numeric_limits<double>::infinity();
    return pages::crop_box(found->dict, document).y0;
}

bool edit_runs_into_text_below(const edit::TextBlock& block,
                               const std::vector<edit::TextRun>& before,
                               const std::vector<edit::TextRun>& after, std::string_view text,
                               double page_bottom) {
    // The page's bottom edge bounds the paragraph as the text below does, where it began on
    // the page: lines set past it are on no page a reader sees.
    std::optional<double> room = top_of_text_below(block, before);
    if (block.bounds[1] >= page_bottom - 0.5) room = std::max(room.value_or(page_bottom), page_bottom);
    if (!room) return false;
    const auto across = [&](const edit::Box& b) {
        return b[2] > block.bounds[0] && b[0] < block.bounds[2];
    };
    // The paragraph's lines as the edit drew them: words of its new text, not shown from the
    // same place before (the rewrite may restate other text of the page as well).
    const auto key = [](const edit::TextRun& r) {
        return std::tuple{r.text, std::lround(r.origin[0] * 100), std::lround(r.origin[1] * 100)};
    };
    std::set<std::tuple<std::string, long, long>> kept;
    for (const edit::TextRun& r : before) kept.insert(key(r));
    const std::string words = spaced_words(text);
    const auto of_paragraph = [&](const edit::TextRun& r) {
        std::string shown = spaced_words(r.text);
        if (shown.ends_with('-')) shown.pop_back();  // a word broken at the line's end
        return !shown.empty() && words.find(shown) != std::string::npos;
    };
    double bottom = block.bounds[1];
    for (const edit::TextRun& r : after) {
        if (r.state.render_mode != 3 && !kept.contains(key(r)) && across(r.bounds) && of_paragraph(r))
            bottom = std::min(bottom, r.bounds[1]);
    }
    return bottom < *room - 0.5;
}

std::string unreadable_font_refusal(const i18n::Translate& translate) {
    const auto tr = [&translate](std::string_view english) -> std::string_view {
        return translate ? translate(english) : english;
    };
    return std::string(tr("This paragraph's font doesn't say which letters some of its glyphs "
                          "are, so the paragraph can't be edited without losing them."));
}

std::expected<ParagraphSource, std::string> editable_paragraph(edit::TextBlockForEditing read) {
    for (const std::size_t index : read.block.runs) {
        if (index < read.runs.size() && unreadable(read.runs[index]))
            return std::unexpected(unreadable_font_refusal());
    }
    return ParagraphSource{std::move(read.block), std::move(read.runs)};
}

std::expected<ParagraphSource, std::string> paragraph_source(const OpenDocument& doc,
                                                             std::uint64_t page,
                                                             std::uint64_t block) {
    if (!doc.document) return std::unexpected("the document can't be read");
    // The paragraph the canvas shows under that number is the one expected.
    const std::vector<edit::TextBlock> shown = page_text_blocks(doc, page);
    if (block >= shown.size()) return std::unexpected("text block does not exist");
    auto read = text_block_at(doc, page, block, shown[block].text);
    if (!read) return std::unexpected(std::move(read.error()));
    return editable_paragraph(std::move(*read));
}

std::vector<RunWeight> paragraph_run_weights(const OpenDocument& doc, std::uint64_t page,
                                             const ParagraphSource& source) {
    std::vector<RunWeight> out;
    out.reserve(source.runs.size());
    for (const edit::TextRun& run : source.runs) out.push_back({run.bold, run.italic});
    if (!doc.document) return out;
    const cos::Document& document = *doc.document;
    const auto found = edit::page_at(document, static_cast<std::size_t>(page));
    if (!found) return out;
    const cos::Dictionary fonts = edit::text_resources(document, found->dict).fonts;
    std::map<std::string, RunWeight> read;  // by font resource
    for (const std::size_t index : source.block.runs) {
        if (index >= source.runs.size()) continue;
        const edit::TextRun& run = source.runs[index];
        auto weight = read.find(run.font_resource);
        if (weight == read.end()) {
            RunWeight style{run.bold, run.italic};
            const cos::Object* value = fonts.get(run.font_resource);
            if (const auto font = value ? document.resolve_dict(*value) : std::nullopt) {
                const fonts::FaceRequest face = edit::face_request_for_run(
                    document, &*font, run.font_name, run.font_flags, run.bold, run.italic);
                style = {face.bold, face.italic};
            }
            weight = read.emplace(run.font_resource, style).first;
        }
        out[index] = {run.bold || weight->second.bold, run.italic || weight->second.italic};
    }
    return out;
}

namespace {

// The commit writes a listing's edited line alone and keeps it to one line, however long it
// grows (a code editor's line): the paragraph's plan stands only where it sets that line as the
// commit does, its line count unchanged. Else the plan would wrap a line the commit keeps whole.
bool listing_plan_agrees(const cos::Document& scratch, std::uint64_t page,
                         const std::vector<edit::TextRun>& runs, const edit::TextBlock& block,
                         std::string_view text, const edit::RetypePlan& plan) {
    if (plan.line_count != block.lines.size()) return false;
    std::optional<edit::EditedLines> line;
    if (block.lines.size() == 1)
        line = edit::EditedLines{block, std::string(text), 0};
    else
        line = edit::edited_lines(block, runs, text, 1);
    if (!line) return false;
    const auto alone = edit::plan_retype(scratch, page, runs, line->block, line->new_text,
                                         edit::LineBreaking::KeepOneLine);
    return alone && alone->lines.size() == 1 && line->index < plan.lines.size() &&
           plan.lines[line->index].text == alone->lines.front().text;
}

}  // namespace

std::optional<edit::RetypePlan> paragraph_retype_plan(const OpenDocument& doc, std::uint64_t page,
                                                      std::uint64_t block, std::string_view text) {
    if (!doc.document) return std::nullopt;
    return paragraph_retype_plan(doc.document->clone(), page, block, text);
}

std::optional<edit::RetypePlan> paragraph_retype_plan(cos::Document scratch, std::uint64_t page,
                                                      std::uint64_t block, std::string_view text) {
    if (!edit::prepare_page_text(scratch, page)) return std::nullopt;
    const auto runs = edit::collect_text_runs(scratch, page);
    if (!runs) return std::nullopt;
    const std::vector<edit::TextBlock> blocks = edit::group_text_runs(*runs, true);
    if (block >= blocks.size()) return std::nullopt;
    auto plan = edit::plan_retype(scratch, page, *runs, blocks[block], text);
    if (plan && edit::is_listing(blocks, block, *runs) &&
        !listing_plan_agrees(scratch, page, *runs, blocks[block], text, *plan))
        return std::nullopt;
    return plan;
}

std::map<std::string, edit::KeptWords, std::less<>> paragraph_kept_codes(cos::Document scratch,
                                                                         std::uint64_t page,
                                                                         std::uint64_t block) {
    if (!edit::prepare_page_text(scratch, page)) return {};
    const auto runs = edit::collect_text_runs(scratch, page);
    if (!runs) return {};
    const std::vector<edit::TextBlock> blocks = edit::group_text_runs(*runs, true);
    if (block >= blocks.size()) return {};
    return edit::paragraph_kept_codes(scratch, page, *runs, blocks[block]);
}

bool paragraph_text_overflows(const OpenDocument& doc, std::uint64_t page, std::uint64_t block,
                              std::string_view text, std::optional<bool> tried) {
    if (const auto plan = paragraph_retype_plan(doc, page, block, text)) return plan->overflows();
    if (tried) return *tried;
    return doc.document && edited_copy_overflows(doc, page, block, text);
}

std::vector<edit::DocumentFont> page_font_programs(const OpenDocument& doc, std::uint64_t page) {
    if (!doc.document) return {};
    auto fonts = edit::page_font_programs(*doc.document, page);
    if (!fonts) return {};
    return std::move(*fonts);
}

}  // namespace folionix::engine
