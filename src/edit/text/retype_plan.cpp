// Planning a retyped paragraph: the room its lines have on the page, the edit as one stretch of
// one line, whether the lines from it down can be set again, every line's words and gaps, and the
// plan of each line, set again or kept as the page sets it.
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

// The top of the nearest text below the paragraph that shares its columns, else the page's
// bottom edge.
double room_below(const RetypeContext& c) {
    const Box& own = c.block.bounds;
    const std::set<std::size_t> mine(c.block.runs.begin(), c.block.runs.end());
    double room = pages::crop_box(c.page.page.dict, c.document).y0;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const Box& b = c.runs[i].bounds;
        if (mine.contains(i) || c.runs[i].state.render_mode == 3)
            continue;
        if (b[3] <= own[1] + 0.5 && b[2] > own[0] && b[0] < own[2])
            room = std::max(room, b[3]);
    }
    return room;
}


namespace {
const std::vector<std::size_t>& other_visible_runs(RetypeContext& c) {
    if (!c.others) {
        const std::set<std::size_t> mine(c.block.runs.begin(), c.block.runs.end());
        c.others.emplace();
        for (std::size_t i = 0; i < c.runs.size(); ++i)
            if (!mine.contains(i) && c.runs[i].state.render_mode != 3)
                c.others->push_back(i);
    }
    return *c.others;
}
}  // namespace

double room_right(RetypeContext& c, const TextRun& line, double margin) {
    double room = pages::crop_box(c.page.page.dict, c.document).x1 - margin;
    const Box& own = line.bounds;
    const auto beside = [&](const Box& b) { return b[0] >= own[2] - 0.5 && b[1] < own[3] && b[3] > own[1]; };
    for (const std::size_t i : other_visible_runs(c)) {
        const Box& b = c.runs[i].bounds;
        if (beside(b))
            room = std::min(room, b[0] - 0.5 * line.font_size);
    }
    // A picture beside the line stops it as text there does.
    if (!c.drawings)
        c.drawings = drawn_object_boxes(c.page.operations);
    for (const Box& b : *c.drawings) {
        if (beside(b))
            room = std::min(room, b[0] - 0.5 * line.font_size);
    }
    return room;
}

namespace {
// The changed stretch, as {bytes of the common beginning, bytes of the common end}, both cut at
// characters of both texts.
std::pair<std::size_t, std::size_t> changed_stretch(std::string_view old_text,
                                                    std::string_view new_text) {
    std::size_t prefix = 0;
    const std::size_t shortest = std::min(old_text.size(), new_text.size());
    while (prefix < shortest && old_text[prefix] == new_text[prefix])
        ++prefix;
    while (prefix > 0 && !(base::starts_utf8_character(old_text, prefix) &&
                           base::starts_utf8_character(new_text, prefix)))
        --prefix;
    std::size_t suffix = 0;
    while (suffix < shortest - prefix &&
           old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix])
        ++suffix;
    while (suffix > 0 && !(base::starts_utf8_character(old_text, old_text.size() - suffix) &&
                           base::starts_utf8_character(new_text, new_text.size() - suffix)))
        --suffix;
    return {prefix, suffix};
}

}  // namespace

// The line the change is in and what it makes of it; none for a change across a line break,
// which is the general rewrite's.
std::optional<LineChange> line_change(const std::vector<OldRetypeLine>& lines,
                                      std::string_view old_text, std::string_view new_text) {
    auto [prefix, suffix] = changed_stretch(old_text, new_text);
    std::size_t old_end = old_text.size() - suffix;
    std::size_t k = 0;
    while (k + 1 < lines.size() && lines[k + 1].start <= prefix)
        ++k;
    const OldRetypeLine& edited = lines[k];
    // A line's last word deleted: the longest common beginning takes the space before it, and
    // the stretch then ends past the space that joins the next line. The same deletion taken a
    // space earlier ends with the line.
    const bool deletion = new_text.size() - suffix == prefix;
    while (deletion && old_end > edited.start + edited.length && prefix > edited.start &&
           old_text[prefix - 1] == ' ' && old_text[old_end - 1] == ' ') {
        --prefix;
        --old_end;
        ++suffix;
    }
    if (old_end > edited.start + edited.length)
        return std::nullopt;
    LineChange change;
    change.line = k;
    change.at = prefix - edited.start;
    change.until = old_end - edited.start;
    change.inserted = std::string(new_text.substr(prefix, new_text.size() - suffix - prefix));
    change.changed = std::string(edited.text.substr(0, change.at));
    change.changed += change.inserted;
    change.changed += edited.text.substr(change.until);
    return change;
}

// The edited line and those below it can be set again here: the edited line drawn by one run,
// the paragraph left-aligned or justified, and the lines below upright, in the edited line's
// setting and filled or stroked.
bool retypable_from(const RetypeContext& c, std::size_t k) {
    if (!c.lines[k].single)
        return false;
    // Centred and flush-right lines are placed by the general rewrite, which keeps them so; a
    // justified line keeps its start here as a left-aligned one does.
    if (const ParagraphAlign found = detected_alignment(c.block, c.runs, c.lines[k].run->font_size);
        found != ParagraphAlign::Left && found != ParagraphAlign::Justify &&
        !c.right_to_left_justified)
        return false;
    const TextRun& reference = *c.lines[k].run;
    for (std::size_t i = k; i < c.lines.size(); ++i) {
        if (c.lines[i].single &&
            (turned_run(*c.lines[i].run) || !same_setting(*c.lines[i].run, reference)))
            return false;
        // Text not filled or stroked (an invisible layer, a clip) is the general rewrite's.
        if (c.lines[i].run->state.render_mode < 0 || c.lines[i].run->state.render_mode > 2)
            return false;
    }
    return true;
}

// Letters of the edited line's words the font can't draw come from an installed face like it;
// false when there is none, or when the line is left without words.
bool add_missing_letters(RetypeContext& c, const TextRun& reference, const std::string& changed) {
    std::vector<std::string> missing;
    for (const std::string& word : line_words(changed)) {
        if (!font_draws_words(c.document, c.font_dict, c.font, word))
            missing.push_back(word);
    }
    if (!missing.empty() && !add_fallback(c, reference, missing))
        return false;
    return !line_words(changed).empty();
}

namespace {
// The edited line's wide gaps that stay: those before the change, and those after it, moved by
// what it put in.
std::map<std::size_t, double> edited_line_wide_gaps(const std::map<std::size_t, double>& wide,
                                                    const LineChange& change) {
    std::map<std::size_t, double> kept;
    for (const auto& [space, wider] : wide) {
        if (space < change.at)
            kept[space] = wider;
        else if (space > change.until)
            kept[space - change.until + change.at + change.inserted.size()] = wider;
    }
    return kept;
}

}  // namespace

// Every line's words, with the gaps the producer set wider than the line's others; on the
// edited line such a gap stays where the word before it is not changed.
std::vector<NewRetypeLine> paragraph_words(const RetypeContext& c, const ParagraphEdges& e,
                                           const LineChange& change) {
    std::vector<NewRetypeLine> words;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        // A ragged line's one gap is measured against the spaces its re-set words take.
        std::map<std::size_t, double> wide = line_wide_gaps(
            c, c.lines[i],
            e.justified ? std::nullopt
                        : std::optional<double>(plain_space(c, *c.lines[i].run) + e.ragged_extra));
        if (i == change.line)
            wide = edited_line_wide_gaps(wide, change);
        NewRetypeLine line =
            words_and_gaps(i == change.line ? std::string_view(change.changed) : c.lines[i].text,
                           wide, e.one_line ? plain_space(c, *c.lines[i].run) : 0.0);
        line.glued_first = i > 0 && c.lines[i - 1].glued_to_next;
        line.hyphen_stays = i > 0 && c.lines[i - 1].keeps_hyphen;
        words.push_back(std::move(line));
    }
    return words;
}

// The font's widths are near what the page shows (kerning aside) on the lines from the edited
// one down, else its width table is not the one the page was set with.
bool widths_match_page(const RetypeContext& c, std::size_t k) {
    for (std::size_t i = k; i < c.lines.size(); ++i) {
        if (!c.lines[i].single)
            continue;
        const double natural = natural_width(c, *c.lines[i].run, c.lines[i].run->text);
        const double measured = measured_width(*c.lines[i].run);
        if (!(natural > 0.5 * measured && natural < 1.1 * measured + 1))
            return false;
    }
    return true;
}

// The distance between baselines that new lines below the last are set at.
double line_pitch(const RetypeContext& c, const TextRun& reference) {
    return c.lines.size() >= 2
               ? c.lines[c.lines.size() - 2].run->origin[1] - c.lines.back().run->origin[1]
               : 1.2 * reference.font_size;
}

// Where new lines below the last start.
double new_line_left(const RetypeContext& c) {
    // The flush-right last line of a right-to-left paragraph doesn't show its left edge.
    if (c.right_to_left_justified)
        return c.lines.front().run->line_extent[0];
    return c.lines.size() >= 2 ? c.lines.back().run->line_extent[0]
                               : c.lines.front().run->line_extent[0];
}

namespace {
std::size_t new_line_count(const RetypeContext& c, std::size_t k, const FlowedLines& flow) {
    const std::size_t last_laid = k + flow.laid.size() - 1;
    return flow.dropped_last ? c.lines.size() - 1 : std::max(last_laid + 1, c.lines.size());
}

// The page y of the new last line's descent; lines past the old last follow it at `pitch`.
double new_bottom(const RetypeContext& c, const TextRun& reference, std::size_t new_count,
                  double pitch) {
    const double descent = reference.origin[1] - reference.bounds[1];
    const double last_baseline = new_count > c.lines.size()
                                     ? c.lines.back().run->origin[1] -
                                           pitch * static_cast<double>(new_count - c.lines.size())
                                     : c.lines[new_count - 1].run->origin[1];
    return last_baseline - descent;
}

// The letters of the line's words set in the fallback face.
std::vector<FallbackLetters> fallback_letters_of(const RetypeContext& c,
                                                 const NewRetypeLine& line) {
    std::vector<FallbackLetters> out;
    for (const std::string& word : line.words) {
        const auto found = c.fallback->words.find(word);
        if (found == c.fallback->words.end())
            continue;
        std::size_t at = 0;
        for (const WordPiece& piece : found->second) {
            if (piece.fallback)
                out.push_back({word, at, at + piece.text.size()});
            at += piece.text.size();
        }
    }
    return out;
}

// Line `i` of the paragraph after the change: one set again, or one kept as the page sets it.
PlannedLine planned_line(RetypeContext& c, const ParagraphEdges& e, std::size_t k,
                         const FlowedLines& flow, std::size_t i, std::size_t new_count) {
    PlannedLine planned;
    // Lines kept as they were are set as the page sets them, justified ones to the edge too.
    planned.stretched = e.justified && i + 1 < new_count;
    planned.right = line_limit(c, e, i);
    if (i >= k && i <= k + flow.laid.size() - 1) {
        planned.text = line_text(i < c.lines.size() ? c.lines[i].leading : "", flow.laid[i - k]);
        if (c.fallback)
            planned.fallback_letters = fallback_letters_of(c, flow.laid[i - k]);
    } else {
        planned.text = std::string(c.lines[i].leading) + std::string(c.lines[i].text);
        if (c.lines[i].single)
            planned.letter_x = kept_letter_starts(*c.lines[i].run, planned.text);
    }
    return planned;
}

}  // namespace

RetypePlan retype_plan(RetypeContext& c, const TextRun& reference, const ParagraphEdges& e,
                       std::size_t k, const FlowedLines& flow, double pitch,
                       const ProgressStretch& planning) {
    RetypePlan plan;
    const std::size_t new_count = new_line_count(c, k, flow);
    plan.first_changed_line = k;
    plan.line_count = new_count;
    plan.bottom = new_bottom(c, reference, new_count, pitch);
    plan.room_bottom = room_below(c);
    for (std::size_t i = 0; i < new_count; ++i) {
        plan.lines.push_back(planned_line(c, e, k, flow, i, new_count));
        planning.step(i + 1, new_count);
    }
    return plan;
}

}  // namespace folionix::edit::retyping
