#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/distinct_characters.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/page_object.hpp"
#include "edit/text/code_line_rewrite.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/edited_line_rewrite.hpp"
#include "edit/text/edited_tail.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/invisible_cover.hpp"
#include "edit/text/listing_lines.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/paragraph_rewrite.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/visible_edge.hpp"
#include "edit/text/word_decorations.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "edit/text/wrap_lines.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/font_program.hpp"

namespace folionix::edit {
namespace {

template <typename Test>
bool any_char_of(std::string_view text, Test test) {
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (test(step.code_point))
            return true;
        pos += step.length;
    }
    return false;
}

bool is_hebrew_letter(char32_t c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F);
}

bool needs_styled_layout(char32_t c) {
    return c == '\n' || (c >= 0x0300 && c <= 0x036F) || (c >= 0x0590 && c <= 0x0FFF) ||
           (c >= 0x1780 && c <= 0x17FF) || (c >= 0x200C && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A run drawn in a direction other than along the page's x axis.
bool run_is_turned(const TextRun& run) {
    const geom::Matrix& m = run.ctm;
    const double x = run.text_matrix.a * m.a + run.text_matrix.b * m.c;
    const double y = run.text_matrix.a * m.b + run.text_matrix.b * m.d;
    const double length = std::hypot(x, y);
    if (!std::isfinite(length) || length <= 1e-9)
        return false;
    return std::abs(x / length - 1) >= 0.001 || std::abs(y / length) >= 0.001;
}

// A CJK paragraph within its measure: without the closing marks its producer hung past the end
// of a full line, so that lines set again end where its other lines end and take as many
// characters as they did.
TextBlock within_measure(const TextBlock& block, const std::vector<TextRun>& runs) {
    TextBlock out = block;
    out.bounds[2] = measure_right(block, runs);
    return out;
}

bool plain_request(const TextBlockEdit& r) {
    return !r.font_size && !r.color && !r.line_spacing && !r.char_spacing &&
           !r.horizontal_scaling && !r.offset && !r.width && !r.cover_color &&
           r.style_ranges.empty() && !r.document_font && !r.standard_font && !r.bold &&
           !r.underline && r.alignment == ParagraphAlign::Auto && !r.paragraph_continues &&
           !r.spaces_may_shrink;
}

bool has_full_font_mark(const cos::Dictionary& fonts) {
    for (const auto& [key, value] : fonts) {
        if (key.size() >= 6 && key.starts_with("FXFull"))
            return true;
    }
    return false;
}

// The shares of a rewrite's work done once the page's text was read and once the paragraph was
// written (the decorations carried after it are quick), as a long paragraph's retyping spends it.
constexpr double kRewritePageReadShare = 0.06;
constexpr double kRewriteWrittenShare = 0.98;

bool sets_from_its_left_edge(ParagraphAlign align) {
    return align == ParagraphAlign::Left || align == ParagraphAlign::Justify;
}

// Typing in a paragraph the line-by-line retyping can't take (lines of several fonts, a letter
// from a fallback face) sets the paragraph anew only from the line the change starts in: the
// lines above keep their bytes and their places. None when the change starts in the first line.
std::optional<Result<void>> rewrite_from_edited_line(
    cos::Document& document, std::size_t page_index, const std::vector<TextRun>& runs,
    const TextBlock& block, const std::string& new_text, ParagraphAlign align) {
    auto tail = edited_tail(block, runs, new_text);
    if (!tail)
        return std::nullopt;
    // A justified right-to-left paragraph's short last line stands flush right: lines set again
    // from it start at the paragraph's left edge as the others do.
    if (align == ParagraphAlign::Justify && justified_right_to_left(block, runs))
        tail->block.bounds[0] = std::min(tail->block.bounds[0], block.bounds[0]);
    TextBlockEdit keep;
    // The tail's lines start where its lines start and reach as far as the paragraph's.
    keep.width = tail->block.bounds[2] - tail->block.bounds[0];
    keep.alignment = align;
    // Set again as a justifying typesetter sets it, spaces narrowed before a word goes down, the
    // tail keeps nearer to the lines it had and rarely grows by one.
    keep.spaces_may_shrink = align == ParagraphAlign::Justify;
    // A last line of one word shows no spacing of its own; the lines above the tail do.
    keep.last_line_spacing = last_line_spacing(block, runs);
    const TextRun& first = runs[tail->block.runs.front()];
    // One line has no pitch of its own: lines it grows by follow the paragraph's.
    if (tail->block.lines.size() == 1 && tail->pitch > 0 && first.font_size > 0)
        keep.line_spacing = tail->pitch / first.font_size;
    cos::Document work = document.clone();
    if (!rewrite_styled_paragraph(work, page_index, tail->block, runs, tail->new_text, keep))
        return std::nullopt;
    document = std::move(work);
    return Result<void>{};
}

}  // namespace

bool needs_styled_rewrite(std::string_view text, std::string_view family_name) {
    if (any_char_of(text, needs_styled_layout))
        return true;
    // A built-in face of the same family draws it better than any substitute.
    return !fonts::matching_fonts(family_name).empty();
}

bool font_program_covers_text(const cos::Document& document, const cos::Dictionary& fonts,
                              const TextRun& first, std::string_view text) {
    const cos::Object* value = fonts.get(first.font_resource);
    if (!value)
        return false;
    auto dict = dictionary_of(document, *value);
    if (!dict)
        return false;
    const auto font = load_font_from_dictionary(document, std::move(*dict));
    std::string uncovered;
    for (const auto& [ch, code_point] : base::distinct_characters(text)) {
        if (base::is_white_space(code_point))
            continue;
        // A font the reader can't load encodes nothing; the program check decides alone.
        if (!font || !font_can_encode_words(*font, ch))
            uncovered += ch;
    }
    if (uncovered.empty())
        return false;
    const auto program = reusable_font_program(document, fonts, first.font_resource);
    return program && fonts::font_maps_text(*program, uncovered);
}

bool source_font_draws_text(const cos::Document& document, const cos::Dictionary& fonts,
                            const TextRun& first, std::string_view text) {
    const cos::Object* value = fonts.get(first.font_resource);
    if (!value)
        return false;
    const auto dict = dictionary_of(document, *value);
    if (!dict)
        return false;
    const auto font = load_font_from_dictionary(document, *dict);
    std::string check = normalise_paragraph_text(text);
    std::replace(check.begin(), check.end(), '\n', ' ');
    return font && font_draws_words(document, *dict, *font, check);
}

bool runs_differ(const std::vector<const TextRun*>& runs, const TextRun& first) {
    for (const TextRun* run : runs) {
        if (run->font_resource != first.font_resource || !(run->font_size == first.font_size))
            return true;
        // Lines expanded each by its own horizontal scale (TeX's font expansion) are set again
        // each in its own; the rewrite in place measures every line in the first one's.
        if (std::abs(run->baseline_scale() - first.baseline_scale()) >
            1e-6 * first.baseline_scale())
            return true;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!(run->fill_colour[i] == first.fill_colour[i]))
                return true;
        }
    }
    return false;
}

namespace {

// Where a run's first visible character starts on its baseline, and the pitch of its face (the
// advance of one character); none for a run of spaces or one whose characters aren't placed.
struct FirstCharacter {
    double x = 0;
    double pitch = 0;
};

std::optional<FirstCharacter> first_character(const TextRun& run) {
    std::size_t chars = 0, first = 0;
    bool found = false;
    for (std::size_t at = 0; at < run.text.size(); ++at) {
        if ((static_cast<unsigned char>(run.text[at]) & 0xC0) == 0x80)
            continue;
        if (!found && run.text[at] != ' ') {
            first = chars;
            found = true;
        }
        ++chars;
    }
    if (!found || run.char_origins.size() < chars || chars == 0)
        return std::nullopt;
    const double pitch = (run.text_end[0] - run.char_origins[0][0]) / static_cast<double>(chars);
    if (!(pitch > 0))
        return std::nullopt;
    return FirstCharacter{run.char_origins[first][0], pitch};
}

// The indentation of a listing's line, in characters: how far its text starts right of the
// listing's left column, the leftmost start of a listing's line in the same face and size on the
// page (a word of prose in that face is left out).
std::size_t listing_indent(const std::vector<TextBlock>& blocks, const std::vector<TextRun>& runs,
                           const TextRun& line) {
    const auto own = first_character(line);
    if (!own)
        return 0;
    double column = own->x;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (!is_listing(blocks, b, runs))
            continue;
        for (const auto& runs_of_line : blocks[b].lines) {
            if (runs_of_line.empty() || runs_of_line.front() >= runs.size())
                continue;
            const TextRun& run = runs[runs_of_line.front()];
            if (run.font_name != line.font_name || std::abs(run.font_size - line.font_size) > 0.01)
                continue;
            if (const auto start = first_character(run))
                column = std::min(column, start->x);
        }
    }
    return static_cast<std::size_t>(std::max(0.0, std::round((own->x - column) / own->pitch)));
}

Result<void> write_block(cos::Document& document, std::size_t page_index,
                         const std::vector<TextRun>& runs, const TextBlock& block,
                         const std::optional<std::string>& new_text, const TextBlockEdit& request,
                         LineBreaking breaking = LineBreaking::Wrap);
}  // namespace

Result<void> edit_text_block(cos::Document& document, std::size_t page_index,
                             std::size_t block_index, const std::optional<std::string>& new_text,
                             const TextBlockEdit& request) {
    cos::Document work = document.clone();
    FOLIONIX_TRY(prepare_page_text(work, page_index));
    const std::vector<TextRun> runs = FOLIONIX_TRY(collect_text_runs(work, page_index));
    const ProgressStretch progress{&request.progress};
    progress.at(kRewritePageReadShare);
    FOLIONIX_TRY_VOID(write_text_block(work, page_index, runs, block_index, new_text, request));
    progress.at(kRewriteWrittenShare);
    // An edit that underlines draws its own lines at the words' new places; any other path
    // under them is the producer's and follows them.
    const bool draws_underlines =
        request.underline || std::ranges::any_of(request.style_ranges, [](const StyleRange& r) {
            return r.underline.value_or(false);
        });
    const std::vector<TextBlock> blocks = group_text_runs(runs, true);
    if (block_index < blocks.size())
        carry_word_decorations(work, page_index, blocks[block_index], runs, !draws_underlines);
    document = std::move(work);
    return {};
}

namespace {

// Two lines of a listing joined by a deletion across the break between them: the second line's
// row is emptied and the first says what both now say, every character not deleted kept, the
// spaces too, as a code editor joins them. The lines below stay where they are.
Result<void> write_joined_lines(cos::Document& document, std::size_t page_index,
                                const std::vector<TextRun>& runs,
                                const std::vector<TextBlock>& blocks, const TextBlock& block,
                                JoinedLines joined, const TextBlockEdit& request) {
    const std::size_t second = joined.index + 1;
    const Error refused = Error::message("the two lines of code can't be joined here");
    if (second >= block.lines.size() || block.lines[joined.index].empty() ||
        block.lines[second].empty() || block.lines[joined.index].front() >= runs.size() ||
        block.lines[second].front() >= runs.size())
        return std::unexpected(refused);
    const TextRun& first_run = runs[block.lines[joined.index].front()];
    const TextRun& second_run = runs[block.lines[second].front()];
    // Only the break went: the second line's text follows on after its indentation.
    if (joined.break_at)
        joined.text.insert(*joined.break_at,
                           std::string(listing_indent(blocks, runs, second_run), ' '));
    const auto without = text_without_line(block, second);
    const auto emptied = without ? emptied_line(block, runs, *without) : std::nullopt;
    if (!emptied)
        return std::unexpected(refused);
    const PagePoint start = first_run.origin;
    // Written in two steps; the page changes only when both hold.
    cos::Document work = document.clone();
    FOLIONIX_TRY_VOID(write_block(work, page_index, runs, emptied->block, std::string(), request,
                                  LineBreaking::KeepOneLine));
    // The first line as the page now groups it.
    const std::vector<TextRun> now = FOLIONIX_TRY(collect_text_runs(work, page_index));
    for (const TextBlock& b : group_text_runs(now, true)) {
        for (std::size_t i = 0; i < b.lines.size(); ++i) {
            if (b.lines[i].empty() || b.lines[i].front() >= now.size())
                continue;
            const PagePoint at = now[b.lines[i].front()].origin;
            if (std::abs(at[0] - start[0]) > 0.5 || std::abs(at[1] - start[1]) > 0.5)
                continue;
            const auto line = line_block(b, now, i);
            if (!line)
                return std::unexpected(refused);
            FOLIONIX_TRY_VOID(write_block(work, page_index, now, *line, joined.text, request,
                                          LineBreaking::KeepOneLine));
            document = std::move(work);
            return {};
        }
    }
    return std::unexpected(refused);
}

}  // namespace

Result<void> write_text_block(cos::Document& document, std::size_t page_index,
                              const std::vector<TextRun>& runs, std::size_t block_index,
                              const std::optional<std::string>& new_text,
                              const TextBlockEdit& request) {
    const std::vector<TextBlock> blocks = group_text_runs(runs, true);
    if (block_index >= blocks.size())
        return std::unexpected(Error::message(
            fmt::format("page {} has no paragraph {}", page_index + 1, block_index + 1)));
    const TextBlock& block = blocks[block_index];
    // A glyph whose font doesn't say which letters it is would be dropped from the new text.
    if (new_text && std::ranges::any_of(block.runs, [&runs](std::size_t i) {
            return i < runs.size() && !runs[i].all_mapped;
        }))
        return std::unexpected(Error::message(
            "the paragraph's font doesn't say which letters some of its glyphs are, so it can't "
            "be edited without losing them"));
    // Typing in one line of a code listing writes that line alone, however long it grows: as
    // in a code editor, a line that passes the margin stays one line rather than wrapping onto
    // the code below.
    // A line break typed in it would need the code below moved down, which an edit of one
    // line does not do.
    if (new_text && plain_request(request) && is_listing(blocks, block_index, runs)) {
        std::optional<EditedLines> line;
        if (block.lines.size() == 1)
            line = EditedLines{block, *new_text, 0};
        else
            line = edited_lines(block, runs, *new_text, 1);
        // A line deleted whole is taken out alone, the lines around it left where they are.
        if (!line)
            line = emptied_line(block, runs, *new_text);
        if (line && line->new_text.find('\n') != std::string::npos)
            return std::unexpected(
                Error::message("a line of a code listing can't be broken in two here"));
        if (line)
            return write_block(document, page_index, runs, line->block, line->new_text, request,
                               LineBreaking::KeepOneLine);
        if (auto joined = joined_lines(block, *new_text))
            return write_joined_lines(document, page_index, runs, blocks, block, std::move(*joined),
                                      request);
    }
    return write_block(document, page_index, runs, block, new_text, request);
}

namespace {

Result<void> write_block(cos::Document& document, std::size_t page_index,
                         const std::vector<TextRun>& runs, const TextBlock& block,
                         const std::optional<std::string>& new_text, const TextBlockEdit& asked,
                         LineBreaking breaking) {
    const TextBlockEdit request =
        new_text ? visible_text_request(block, runs, *new_text, asked) : asked;
    // Typing alone rewrites only the lines it changes, in their own font and places.
    if (new_text && plain_request(request)) {
        const ProgressStretch progress =
            ProgressStretch{&request.progress}.part(kRewritePageReadShare, kRewriteWrittenShare);
        if (auto retyped = retype_lines(document, page_index, runs, block, *new_text, breaking,
                                            progress))
            return *retyped;
    }
    ParagraphSource paragraph{runs, block, {}, false};
    for (const std::size_t index : block.runs)
        paragraph.runs.push_back(&runs[index]);

    OperationSet operations = duplicate_run_operations(runs, paragraph.runs);
    for (const TextRun* run : paragraph.runs)
        operations.insert(run->operations.begin(), run->operations.end());
    FOLIONIX_TRY_VOID(check_clip_text(runs, operations));
    if (paragraph.runs.empty())
        return std::unexpected(Error::message("the paragraph has no source runs"));

    const PageRef page = FOLIONIX_TRY(page_at(document, page_index));
    const cos::Dictionary resources = dictionary_or_empty(document, page.dict.get("Resources"));
    const cos::Dictionary fonts = dictionary_or_empty(document, resources.get("Font"));
    const bool full_font_mark = has_full_font_mark(fonts);

    const std::string text = new_text ? *new_text : block.text;
    const bool styled_request = !request.style_ranges.empty() || request.document_font;
    // Formatted or re-fonted Hebrew goes to the styled rewrite, which shapes it with a full face.
    const bool hebrew = any_char_of(text, is_hebrew_letter) && !styled_request;
    for (const TextRun* run : paragraph.runs) {
        if (!run_is_turned(*run))
            continue;
        if (styled_request)
            return std::unexpected(Error::message(
                "formatting part of turned text, or choosing a document font for it, isn't "
                "supported yet"));
        paragraph.turned = true;
        break;
    }

    const TextRun& first = *paragraph.runs.front();
    const bool indic = std::any_of(paragraph.runs.begin(), paragraph.runs.end(),
                                   [](const TextRun* run) { return run->indic; });
    bool own_route = false;
    if (indic || hebrew || paragraph.turned) {
        own_route = true;
    } else if (styled_request) {
        own_route = false;
    } else {
        bool plain = true;
        if (new_text && (full_font_mark || needs_styled_rewrite(text, block.font_name)))
            plain = false;
        else if (new_text && font_program_covers_text(document, fonts, first, text))
            plain = false;
        else if (new_text && !source_font_draws_text(document, fonts, first, text))
            plain = false;
        // The rewrite in place breaks and justifies lines at their spaces; CJK text, which has
        // none, is set by characters from the edited line on.
        else if (new_text && any_char_of(text, is_cjk_text))
            plain = false;
        else if (!new_text && full_font_mark)
            plain = false;
        else if (std::any_of(block.lines.begin(), block.lines.end(),
                             [](const auto& line) { return line.size() > 1; }) ||
                 runs_differ(paragraph.runs, first))
            plain = false;
        own_route = plain || request.standard_font || request.bold;
    }
    if (breaking == LineBreaking::KeepOneLine && new_text) {
        if (!own_route)
            return rewrite_code_line(document, page_index, runs, block, *new_text);
        const double room = code_line_room(document, page_index, runs, block);
        cos::Document work = document.clone();
        FOLIONIX_TRY_VOID(rewrite_paragraph_in_place(work, page_index, paragraph, text, request));
        const std::vector<TextRun> after = FOLIONIX_TRY(collect_text_runs(work, page_index));
        if (!kept_to_its_line(runs, after, block, room))
            return std::unexpected(code_line_too_long());
        document = std::move(work);
        return {};
    }
    if (!own_route) {
        // Lines of a paragraph that is centred or set flush right move with every change, so
        // the whole rewrite places them.
        if (new_text && plain_request(request) && !block.invisible) {
            ParagraphAlign align = detected_alignment(block, runs, block.font_size);
            // A justified right-to-left paragraph ends flush right and so reads as aligned
            // right: its lines above the edit stay as a justified paragraph's do.
            if (align == ParagraphAlign::Right && justified_right_to_left(block, runs))
                align = ParagraphAlign::Justify;
            // CJK lines are full to the edge: characters a change takes out of one come up
            // from the lines below, so the lines from the edited one on are set again.
            const bool cjk = any_char_of(*new_text, is_cjk_text);
            // Lines set again reach the edge the old lines' letters reached, not the spaces
            // some producers write after a line's last word.
            const TextBlock visible = ending_at_last_glyph(block, runs);
            const TextBlock measured = cjk ? within_measure(visible, runs) : visible;
            if (sets_from_its_left_edge(align)) {
                if (auto line = cjk ? std::nullopt
                                    : rewrite_edited_line(document, page_index, runs, visible,
                                                          *new_text, align))
                    return *line;
                if (auto tail = rewrite_from_edited_line(document, page_index, runs, measured,
                                                         *new_text, align))
                    return *tail;
            }
            FOLIONIX_TRY_VOID(rewrite_styled_paragraph(document, page_index, measured, runs,
                                                       new_text, request));
            return {};
        }
        FOLIONIX_TRY_VOID(rewrite_styled_paragraph(document, page_index, block, runs, new_text,
                                                   request));
        return {};
    }
    return rewrite_paragraph_in_place(document, page_index, paragraph, text, request);
}

}  // namespace

}  // namespace folionix::edit
