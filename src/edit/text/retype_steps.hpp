// The steps of retyping a paragraph's lines that its files share: reading the old lines, their
// widths, the lines' shows, the fallback letters and the plan, each used by the steps after it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edit/text/retype_context.hpp"
#include "edit/text/retype_flow.hpp"
#include "edit/text/retype_lines.hpp"
#include "edit/text/turned_line.hpp"

namespace folionix::edit::retyping {

// The edit as one stretch of the paragraph's text within one of its lines.
struct LineChange {
    std::size_t line = 0;   // the edited line
    std::size_t at = 0;     // where the change starts in the line's text
    std::size_t until = 0;  // where the old text it replaces ends there
    std::string inserted;   // what it puts in
    std::string changed;    // the line's new text
};

// Reading the old lines (retype_old_lines.cpp).
std::vector<std::string> line_words(std::string_view line);
bool op_shows_text(std::string_view op);
bool op_positions_text(std::string_view op);
bool turned_run(const TextRun& run);
std::optional<std::vector<OldRetypeLine>> old_retype_lines(const TextBlock& block,
                                              const std::vector<TextRun>& runs);
bool same_setting(const TextRun& a, const TextRun& b);
bool load_line_font(RetypeContext& c, const TextRun& run);
double producer_letter_fit(const RetypeContext& c, const TextRun& reference);

// Widths and gaps (retype_widths.cpp).
double measured_width(const TextRun& run);
std::map<std::size_t, double> line_wide_gaps(const RetypeContext& c, const OldRetypeLine& line,
                                             std::optional<double> lone_base);
NewRetypeLine words_and_gaps(std::string_view text, const std::map<std::size_t, double>& wide,
                             double repeated_space = 0);

// The lines' shows (retype_line_show.cpp).
std::optional<Ops> line_show(const RetypeContext& c, const TextRun& run, std::string_view text,
                             const std::vector<double>& extras,
                             const std::optional<ShowStart>& start);
std::vector<double> letter_starts(const RetypeContext& c, const TextRun& run, std::string_view text,
                                  const std::vector<double>& extras, double start);
std::vector<double> kept_letter_starts(const TextRun& run, std::string_view text);
std::vector<std::size_t> show_operations(const RetypeContext& c, const TextRun& run);
bool rewritable(const RetypeContext& c, const TextRun& run);

// The fallback letters (retype_fallback.cpp).
std::optional<std::pair<double, double>> to_text_space(const geom::Matrix& m, double dx,
                                                       double dy);
bool add_fallback(RetypeContext& c, const TextRun& run, const std::vector<std::string>& words);

// The room and the plan (retype_plan.cpp).
double room_below(const RetypeContext& c);
std::optional<LineChange> line_change(const std::vector<OldRetypeLine>& lines,
                                      std::string_view old_text, std::string_view new_text);
bool retypable_from(const RetypeContext& c, std::size_t k);
bool add_missing_letters(RetypeContext& c, const TextRun& reference, const std::string& changed);
std::vector<NewRetypeLine> paragraph_words(const RetypeContext& c, const ParagraphEdges& e,
                                           const LineChange& change);
bool widths_match_page(const RetypeContext& c, std::size_t k);
double line_pitch(const RetypeContext& c, const TextRun& reference);
double new_line_left(const RetypeContext& c);
RetypePlan retype_plan(RetypeContext& c, const TextRun& reference, const ParagraphEdges& e,
                       std::size_t k, const FlowedLines& flow, double pitch,
                       const ProgressStretch& planning);

}  // namespace folionix::edit::retyping
