// Retyping a paragraph's lines: the plan the preview shows and the commit that writes it, each
// laid line over its old show and new lines below the old last one. Reading the old lines, their
// widths, the lines' shows, the fallback letters and the plan are in the retype_* files beside
// this one.
#include "edit/text/retype_lines.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <utility>

#include "base/utf8.hpp"
#include "base/variation_selectors.hpp"
#include "base/white_space.hpp"
#include "edit/page_object.hpp"
#include "edit/text/code_line_rewrite.hpp"
#include "edit/text/content_rewrite.hpp"
#include "edit/text/drawn_object_boxes.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/display_order_line.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/line_join.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/retype_context.hpp"
#include "edit/text/retype_flow.hpp"
#include "edit/text/retype_steps.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_state_restatement.hpp"
#include "edit/text/turned_line.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "content/parse.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/name_table.hpp"
#include "fonts/subset_text.hpp"
#include "pages/page_geometry.hpp"


namespace folionix::edit::retyping {
namespace {

struct RetypeBuilt {
    RetypePlan plan;
    OperationReplacements replacements;
};

// The shares of the retyping done once the old lines were read and measured, once the words
// flowed down the lines and once every line was planned, as a long paragraph spends its time.
constexpr double kRetypeReadShare = 0.15;
constexpr double kRetypeFlowedShare = 0.72;
constexpr double kRetypePlannedShare = 0.8;

// What each space of a laid line adds to the font's own, leading spaces first. Justified lines
// reach the right edge; the paragraph's last line takes the spaces the producer gave its old
// last line (plain ones when it had none), whatever word spacing is in force where it is drawn,
// unless it took its words by narrowing them. A ragged paragraph's lines take those spaces too
// (TeX's interword glue is wider than its font's space), as far as the room to the right edge
// lets them widen. A gap the producer set wider than the others keeps what it had over them.
std::vector<double> space_extras(const RetypeContext& c, const ParagraphEdges& e,
                                 const LinePlace& place, const NewRetypeLine& line, double limit,
                                 bool paragraph_end) {
    const std::string text = line_text(place.leading, line);
    const std::size_t spaces =
        static_cast<std::size_t>(std::count(text.begin() + place.leading.size(), text.end(), ' '));
    const double kept = line.kept_width();
    const TextRun& state = *place.state;
    double target = natural_width(c, state, text, false) + kept;
    if (e.justified && paragraph_end)
        target =
            std::min(target + e.ragged_extra * static_cast<double>(spaces), limit - place.start);
    else if (e.justified)
        target = limit - place.start;
    else
        target += std::min(e.ragged_extra * static_cast<double>(spaces),
                           std::max(0.0, limit - place.start - target));
    double extra = 0;
    if (spaces > 0)
        extra = (target - kept - natural_width(c, state, text)) / static_cast<double>(spaces);
    // Leading spaces are stretched as word gaps are; each word gap adds its own width.
    std::vector<double> extras(place.leading.size(), extra);
    for (std::size_t w = 0; w + 1 < line.words.size(); ++w)
        extras.push_back(extra + line.wide[w]);
    return extras;
}

// The old line's first show draws `show` in its place, its later ones nothing; false when the
// run's shows can't be rewritten.
bool replace_line_show(const RetypeContext& c, const TextRun& run, const Ops& show,
                       OperationReplacements& replacements) {
    if (!rewritable(c, run))
        return false;
    const std::vector<std::size_t> shows = show_operations(c, run);
    if (shows.empty())
        return false;
    replacements[shows.front()] = next_line_moves(c.page.operations[shows.front()]);
    auto& ops = replacements[shows.front()];
    ops.insert(ops.end(), show.begin(), show.end());
    for (std::size_t n = 1; n < shows.size(); ++n)
        replacements[shows[n]] = {};
    return true;
}

// A line below the old last one: where it starts and its show.
using NewLineShow = std::pair<double, Ops>;

// The step from the line that starts at page x `from_x` to the next, `pitch` below, that starts at
// `start`, in the text space of the old last line, as a Td writes it.
std::optional<std::pair<double, double>> new_line_step(const TextRun& last, double from_x,
                                                       double start, double pitch) {
    return to_text_space(geom::Matrix::concat(last.line_matrix, last.ctm), start - from_x, -pitch);
}

bool any_arabic_letter(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        const char32_t c = step.code_point;
        if ((c >= 0x0620 && c <= 0x064A) || (c >= 0x066E && c <= 0x06D3) ||
            (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08C9) ||
            (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC))
            return true;
        at += std::max<std::size_t>(step.length, 1);
    }
    return false;
}

// The width of the line as written with its spaces widened by `extras`.
double set_width(const RetypeContext& c, const LinePlace& place, const NewRetypeLine& line,
                 const std::vector<double>& extras) {
    double width = natural_width(c, *place.state, line_text(place.leading, line), false) +
                   line.kept_width();
    for (const double extra : extras) width += extra;
    return width;
}

// The show starts `dx` page units further along its line: a move of the text position alone,
// so that the line matrix the next line's move starts from stays as it was.
bool move_show(const RetypeContext& c, const TextRun& run, double dx, Ops& show) {
    const TextRunState& s = run.state;
    const double per_unit = s.font_size * s.horizontal_scale * c.x_scale / 1000;
    if (!(per_unit > 0) || run.turned_glyphs)
        return false;
    cos::Array move;
    move.push_back(content_number(-dx / per_unit));
    show.insert(show.begin(), content::Operation::make("TJ", {cos::Object(std::move(move))}));
    return true;
}

// Writes the laid lines that are old lines over their shows, with where their letters start in
// the plan; the new lines below the old last one, to be added after it `pitch` apart. None when
// a line can't be shown or its old show rewritten.
std::optional<std::vector<NewLineShow>> write_laid_lines(RetypeContext& c, const ParagraphEdges& e,
                                                         std::size_t k, const FlowedLines& flow,
                                                         double left, double pitch,
                                                         RetypeBuilt& built,
                                                         const ProgressStretch& writing) {
    std::vector<NewLineShow> extra_lines;
    const std::size_t new_count = built.plan.line_count;
    // Where the new lines below the old last start, as append_new_lines moves to them.
    const TextRun& last = *c.lines.back().run;
    geom::Matrix new_line = last.line_matrix;
    double from_x = last.line_extent[0];
    for (std::size_t n = 0; n < flow.laid.size(); ++n) {
        const std::size_t i = k + n;
        const NewRetypeLine& line = flow.laid[n];
        LinePlace place = line_place(c, i, left);
        const std::string text = line_text(place.leading, line);
        const double limit = line_limit(c, e, i);
        const std::vector<double> extras =
            space_extras(c, e, place, line, limit, i + 1 >= new_count);
        if (c.right_to_left_justified && i + 1 >= new_count)
            place.start = limit - set_width(c, place, line, extras);
        // How far the line starts from where its old show started.
        const double moved = i < c.lines.size() ? place.start - c.lines[i].run->line_extent[0] : 0;
        std::optional<ShowStart> start;
        if (i < c.lines.size()) {
            const std::vector<std::size_t> shows = show_operations(c, *c.lines[i].run);
            if (!shows.empty())
                start = replaced_show_start(*c.lines[i].run, c.page.operations[shows.front()].op);
        } else if (const auto step = new_line_step(last, from_x, place.start, pitch)) {
            new_line = moved_line(new_line, step->first, step->second);
            from_x = place.start;
            start = ShowStart{new_line, new_line};
        }
        const DisplayOrderLine shown = display_order_line(text, extras);
        auto show = line_show(c, *place.state, shown.text, shown.extras, start);
        if (!show)
            return std::nullopt;
        if (std::abs(moved) > 1e-3 && !move_show(c, *place.state, moved, *show))
            return std::nullopt;
        if (!c.fallback)
            built.plan.lines[i].letter_x = logical_letter_starts(
                shown, letter_starts(c, *place.state, shown.text, shown.extras, place.start));
        if (i < c.lines.size()) {
            if (!replace_line_show(c, *c.lines[i].run, *show, built.replacements))
                return std::nullopt;
        } else {
            extra_lines.push_back({place.start, *show});
        }
        writing.step(n + 1, flow.laid.size());
    }
    return extra_lines;
}

// The old last line is drawn no more; a move its show made to the next line stays.
bool remove_last_line(const RetypeContext& c, OperationReplacements& replacements) {
    const TextRun& run = *c.lines.back().run;
    const std::vector<std::size_t> shows = show_operations(c, run);
    if (!rewritable(c, run) || shows.empty())
        return false;
    for (const std::size_t n : shows)
        replacements[n] = n == shows.front() ? next_line_moves(c.page.operations[n]) : Ops{};
    return true;
}

// New lines follow the old last line at its pitch; the line matrix is put back after them, so
// later text of the same object stays where it was.
bool append_new_lines(const RetypeContext& c, const std::vector<NewLineShow>& extra_lines,
                      double pitch, OperationReplacements& replacements) {
    const TextRun& last = *c.lines.back().run;
    const std::vector<std::size_t> shows = show_operations(c, last);
    if (shows.empty())
        return false;
    Ops& ops = replacements[shows.front()];
    double from_x = last.line_extent[0];
    for (const auto& [start, show] : extra_lines) {
        const auto step = new_line_step(last, from_x, start, pitch);
        if (!step)
            return false;
        ops.push_back(content::Operation::make(
            "Td", {content_number(step->first), content_number(step->second)}));
        ops.insert(ops.end(), show.begin(), show.end());
        from_x = start;
    }
    const geom::Matrix& lm = last.line_matrix;
    ops.push_back(content::Operation::make(
        "Tm", {content_number(lm.a), content_number(lm.b), content_number(lm.c),
               content_number(lm.d), content_number(lm.e), content_number(lm.f)}));
    return true;
}

// The first run of each line.
std::vector<const TextRun*> line_runs(const std::vector<OldRetypeLine>& lines) {
    std::vector<const TextRun*> out;
    for (const OldRetypeLine& line : lines) out.push_back(line.run);
    return out;
}

std::optional<RetypeBuilt> build_retype(RetypeContext& c, std::string_view new_text) {
    auto lines = old_retype_lines(c.block, c.runs);
    if (!lines)
        return std::nullopt;
    c.lines = std::move(*lines);
    if (new_text == c.block.text || new_text.find('\n') != std::string_view::npos)
        return std::nullopt;
    // Arabic letters take their joining forms from their neighbours: a line of them retyped
    // code by code would show each in the form it had, so it is shaped instead.
    if (any_arabic_letter(new_text))
        return std::nullopt;
    c.right_to_left_justified = justified_right_to_left(c.block, c.runs);
    const auto change = line_change(c.lines, c.block.text, new_text);
    if (!change || !retypable_from(c, change->line))
        return std::nullopt;
    const std::size_t k = change->line;
    const TextRun& reference = *c.lines[k].run;
    if (!load_line_font(c, reference))
        return std::nullopt;
    c.letter_fit = producer_letter_fit(c, reference);
    c.kept = kept_glyphs(c.font, reference.font_resource, line_runs(c.lines), c.page.operations);
    if (!add_missing_letters(c, reference, change->changed))
        return std::nullopt;
    const auto edges = paragraph_edges(c, reference);
    if (!edges)
        return std::nullopt;
    const std::vector<NewRetypeLine> words = paragraph_words(c, *edges, *change);
    if (!widths_match_page(c, k))
        return std::nullopt;
    const double pitch = line_pitch(c, reference);
    const double left = new_line_left(c);
    const JustifiedGaps gaps = producer_justified_gaps(c, edges->justified);

    // The stages' shares of the retyping: words flow down the lines from the edited one, which
    // is most of it on a long paragraph, then every line is planned and the changed ones written.
    const ProgressStretch flowing = c.progress.part(kRetypeReadShare, kRetypeFlowedShare);
    const ProgressStretch planning = c.progress.part(kRetypeFlowedShare, kRetypePlannedShare);
    const ProgressStretch writing = c.progress.part(kRetypePlannedShare, 1);
    flowing.at(0);
    auto flow = flow_words(c, k, *edges, words, gaps, left, flowing);
    if (!flow)
        return std::nullopt;
    // A paragraph that would need a line more first tries to keep to its lines, as its
    // producer would have set it, by breaking words where its language allows.
    if (k + flow->laid.size() > c.lines.size()) {
        if (const LineFitting fitting = hyphenated_fitting(c); fitting.hyphens != nullptr) {
            // Told already by the first flow: the progress only grows.
            auto fitted = flow_words(c, k, *edges, words, gaps, left, ProgressStretch{}, fitting);
            if (fitted && k + fitted->laid.size() <= c.lines.size())
                flow = std::move(fitted);
        }
    }
    RetypeBuilt built;
    built.plan = retype_plan(c, reference, *edges, k, *flow, pitch, planning);
    const auto extra_lines = write_laid_lines(c, *edges, k, *flow, left, pitch, built, writing);
    if (!extra_lines)
        return std::nullopt;
    if (flow->dropped_last && !remove_last_line(c, built.replacements))
        return std::nullopt;
    if (!extra_lines->empty() && !append_new_lines(c, *extra_lines, pitch, built.replacements))
        return std::nullopt;
    return built;
}

std::optional<RetypeContext> retype_context(cos::Document& document, std::size_t page_index,
                                            const std::vector<TextRun>& runs,
                                            const TextBlock& block) {
    auto page = read_page_text(document, page_index);
    if (!page)
        return std::nullopt;
    return RetypeContext{
        document, runs, block, std::move(*page), {}, {}, {}, kDefaultSpaceAdvance, {}, 1, {}, {},
        {},       {},   {}};
}

}  // namespace
}  // namespace folionix::edit::retyping

namespace folionix::edit {

std::optional<RetypePlan> plan_retype(const cos::Document& document, std::size_t page_index,
                                      const std::vector<TextRun>& runs, const TextBlock& block,
                                      std::string_view new_text, LineBreaking breaking) {
    // Embedding a fallback face to measure with changes only this copy.
    cos::Document work = document.clone();
    auto c = retyping::retype_context(work, page_index, runs, block);
    if (!c)
        return std::nullopt;
    c->breaking = breaking;
    auto built = retyping::build_retype(*c, new_text);
    if (!built)
        return std::nullopt;
    return built->plan;
}

std::optional<Result<void>> retype_lines(cos::Document& document, std::size_t page_index,
                                         const std::vector<TextRun>& runs, const TextBlock& block,
                                         std::string_view new_text, LineBreaking breaking,
                                         const ProgressStretch& progress) {
    cos::Document work = document.clone();
    auto c = retyping::retype_context(work, page_index, runs, block);
    if (!c)
        return std::nullopt;
    c->breaking = breaking;
    c->progress = progress;
    auto built = retyping::build_retype(*c, new_text);
    if (!built && c->past_room)
        return std::unexpected(code_line_too_long());
    if (!built)
        return std::nullopt;
    // The lines written again are marked; only their show operations change, so the marked
    // content around each (a tagged line's MCID, a span) keeps holding that line's new words.
    std::vector<std::uint8_t> marks(c->lines.size(), 0);
    OperationSet removed;
    for (std::size_t i = 0; i < c->lines.size(); ++i) {
        const std::vector<std::size_t> shows = retyping::show_operations(*c, *c->lines[i].run);
        if (!shows.empty() && built->replacements.contains(shows.front())) {
            marks[i] = 1;
            removed.insert(shows.begin(), shows.end());
        }
    }
    // Overprinted copies of a line (a fake bold) would stay behind as the old text.
    std::vector<const TextRun*> rewritten;
    OperationSet own;
    for (const std::size_t r : marked_line_runs(c->block, marks)) {
        rewritten.push_back(&runs[r]);
        own.insert(runs[r].operations.begin(), runs[r].operations.end());
    }
    for (const std::size_t op : duplicate_run_operations(runs, rewritten)) {
        if (!own.contains(op))
            return std::nullopt;
    }
    if (!check_clip_text(runs, removed))
        return std::nullopt;
    if (auto written = write_back_replacements(work, c->page, std::move(built->replacements));
        !written)
        return written;
    if (c->fallback) {
        cos::Dictionary resources = dictionary_or_empty(work, c->page.page.dict.get("Resources"));
        resources.set("Font", std::move(c->fonts));
        auto page_object = editable_object(work, c->page.page.id);
        if (!page_object)
            return std::unexpected(page_object.error());
        dictionary_of(*page_object)->set("Resources", std::move(resources));
        work.replace_object(c->page.page.id.number, c->page.page.id.generation,
                            std::move(*page_object));
    }
    document = std::move(work);
    return Result<void>{};
}

}  // namespace folionix::edit
