#include "ui/text/paragraph_preview.hpp"

#include "edit/text/detected_alignment.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/common_bytes.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/line_join.hpp"
#include "edit/text/text_diff.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/content/pdf_font_style.hpp"
#include "ui/text/preview_placement.hpp"

namespace folionix::ui::edit_text {

namespace {

std::size_t preview_code_points(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += base::next_utf8(text, i).length) ++n;
    return n;
}

// How wide the page draws the run's word spaces (page units) and how many there are, from where
// it places each character; none when the run carries no places or they don't match its text.
struct PageSpaces {
    double width = 0;
    std::size_t count = 0;
};

std::optional<PageSpaces> page_spaces(const edit::TextRun& run, std::string_view text) {
    if (run.text != text) return std::nullopt;
    PageSpaces out;
    std::size_t k = 0;
    for (std::size_t pos = 0; pos < text.size(); ++k) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (k >= run.char_origins.size()) return std::nullopt;
        if (step.code_point == U' ') {
            const edit::PagePoint& at = run.char_origins[k];
            const edit::PagePoint& next =
                k + 1 < run.char_origins.size() ? run.char_origins[k + 1] : run.text_end;
            out.width += std::hypot(next[0] - at[0], next[1] - at[1]);
            ++out.count;
        }
        pos += std::max<std::size_t>(step.length, 1);
    }
    if (k != run.char_origins.size()) return std::nullopt;
    return out;
}

bool preview_boundary(std::string_view text, std::size_t at) {
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

std::array<std::uint8_t, 3> preview_colour(const std::array<double, 3>& c) {
    return {canvas::colour_byte(c[0]), canvas::colour_byte(c[1]), canvas::colour_byte(c[2])};
}

PreviewFamily preview_family_of(std::uint8_t family, bool bold) {
    if (family == 2) return PreviewFamily::Monospace;
    if (family == 1) return bold ? PreviewFamily::SerifBold : PreviewFamily::Serif;
    return bold ? PreviewFamily::Semibold : PreviewFamily::Proportional;
}

bool preview_unchanged(const PreviewEdit& edit, std::string_view text) {
    return text == edit.initial_text && edit.current == edit.initial &&
           edit.char_spacing == edit.initial_char_spacing;
}

}  // namespace

bool lines_centred(const edit::TextBlock& block, std::span<const PreviewRun> runs) {
    const double size = block.font_size;
    if (block.lines.size() < 2) return false;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (const auto& line : block.lines) {
        if (line.empty() || line.front() >= runs.size()) continue;
        const double x = runs[line.front()].x0;
        if (std::isnan(x)) continue;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // Lines sharing a left edge are left-aligned, however their middles fall.
    if (!(highest - lowest > 0.5 * size)) return false;
    const double middle = block.bounds[0] + block.bounds[2];
    for (const auto& line : block.lines) {
        double start = std::numeric_limits<double>::infinity();
        double end = -std::numeric_limits<double>::infinity();
        for (const std::size_t r : line) {
            if (r >= runs.size()) continue;
            if (!std::isnan(runs[r].x0)) start = std::min(start, runs[r].x0);
            if (!std::isnan(runs[r].x1)) end = std::max(end, runs[r].x1);
        }
        if (!std::isfinite(start) || !std::isfinite(end)) return false;
        if (!(std::abs((start + end - middle) * 0.5) < size)) return false;
    }
    return true;
}

double centred_wrap_width(const std::array<double, 4>& bounds, double page_x0, double page_x1) {
    constexpr double margin = 36;
    const double middle = (bounds[0] + bounds[2]) / 2;
    const double room = 2 * std::min(middle - (page_x0 + margin), page_x1 - margin - middle);
    return std::max(room, bounds[2] - bounds[0]);
}

std::uint8_t page_alignment(const edit::TextBlock& block, const std::vector<edit::TextRun>& runs) {
    switch (edit::detected_alignment(block, runs, block.font_size)) {
        case edit::ParagraphAlign::Center: return 1;
        case edit::ParagraphAlign::Right: return 2;
        case edit::ParagraphAlign::Justify: return 3;
        case edit::ParagraphAlign::Auto:
        case edit::ParagraphAlign::Left: break;
    }
    return edit::justified_beside_a_box(block, runs, block.font_size) ? 3 : 0;
}

std::size_t unchanged_lines_end(std::string_view page_text, std::string_view text) {
    if (page_text == text) return text.size();
    const std::size_t prefix = base::common_prefix(page_text, text);
    const std::size_t feed = text.substr(0, prefix).rfind('\n');
    return feed == std::string_view::npos ? 0 : feed + 1;
}

namespace {

constexpr std::size_t kNoLine = std::numeric_limits<std::size_t>::max();

// The first line of the paragraph that holds each page run, kNoLine for a run on none: read
// once a layout, so that finding a run's line doesn't walk every line for every run.
std::vector<std::size_t> lines_of_runs(const PreviewSource& source) {
    std::vector<std::size_t> out(source.page_runs.size(), kNoLine);
    const std::size_t lines = std::min(source.block.lines.size(), source.anchors.size());
    for (std::size_t l = 0; l < lines; ++l) {
        for (const std::size_t run : source.block.lines[l]) {
            if (run < out.size() && out[run] == kNoLine) out[run] = l;
        }
    }
    return out;
}

// How far the run stands above its page line's base text (page units): a raised footnote mark.
double run_rise(const PreviewSource& source, const std::vector<std::size_t>& line_of,
                std::size_t run) {
    if (run >= source.page_runs.size() || run >= line_of.size() || line_of[run] == kNoLine)
        return 0;
    return source.page_runs[run].origin[1] - source.anchors[line_of[run]].baseline;
}

}  // namespace

PreviewJob layout_preview(const PreviewEdit& edit, std::string_view text, float scale,
                          float wrap_width, const MeasureText& measure, RunFormats* kept) {
    PreviewJob job;
    job.text = std::string(text);
    job.wrap_width = preview_unchanged(edit, text) ? std::numeric_limits<float>::infinity() : wrap_width;
    // A change of format sets every line anew; typing leaves the lines before it as they stand.
    if (edit.current == edit.initial && edit.char_spacing == edit.initial_char_spacing)
        job.page_lines_end = unchanged_lines_end(edit.initial_text, text);
    const ParagraphStyle& now = edit.current;
    const float spacing = static_cast<float>(edit.char_spacing) * scale;
    if (edit.source == nullptr) {
        PreviewFormat format;
        format.family = preview_family_of(now.family, now.bold);
        format.size = edit.display_size;
        format.colour = preview_colour(now.colour);
        format.italic = now.italic;
        job.sections.push_back({0, text.size(), format});
        return job;
    }
    const PreviewSource& source = *edit.source;
    const bool justified = source.alignment == 3;
    // A justified paragraph's indented first line and nearly full last one also sit about its
    // middle: only a paragraph the page sets neither justified nor flush right is centred.
    job.centred = source.alignment < 2 && lines_centred(source.block, source.runs);
    job.justified = justified;
    const ParagraphStyle& was = edit.initial;
    const bool family_changed = now.family != was.family;
    const bool bold_changed = now.bold != was.bold;
    const bool italic_changed = now.italic != was.italic;
    const bool flags_changed = family_changed || bold_changed || italic_changed;
    const bool colour_changed = now.colour != was.colour;
    const bool size_changed = now.size != was.size;

    const std::vector<edit::RunSpan> ranges =
        source.diff ? edit::diff_text(*source.diff, text) : edit::diff_text(source.block, text);
    const std::vector<std::size_t> line_of = lines_of_runs(source);
    if (kept != nullptr) kept->of_run.resize(source.runs.size());
    job.sections.reserve(ranges.size());
    for (const edit::RunSpan& range : ranges) {
        if (range.run >= source.runs.size()) continue;
        const bool valid = range.start <= range.end && range.end <= text.size() &&
                           preview_boundary(text, range.start) && preview_boundary(text, range.end);
        // A justified paragraph's lines from the edited one on are set anew: their word gaps
        // take the face's space, as the commit breaks them, not the stretch the page gave them.
        const bool reset_gaps = justified && range.end > job.page_lines_end;
        if (kept != nullptr && kept->of_run[range.run]) {
            PreviewFormat format = *kept->of_run[range.run];
            if (reset_gaps) format.word_spacing = 0;
            job.sections.push_back(valid ? PreviewSection{range.start, range.end, format}
                                         : PreviewSection{range.start, range.start, format});
            continue;
        }
        const PreviewRun& run = source.runs[range.run];
        content::TextStyle look =
            content::style_from_pdf_font(run.font_name, run.font_flags, run.font_size, run.colour,
                                         run.bold, run.italic);
        if (family_changed) look.family = now.family;
        if (bold_changed) look.bold = now.bold;
        if (italic_changed) look.italic = now.italic;
        if (colour_changed) look.colour = now.colour;
        const double size = size_changed ? now.size : run.font_size;

        PreviewFormat format;
        format.family = preview_family_of(look.family, look.bold);
        format.italic = look.italic;
        if (!flags_changed) {
            if (const auto found = edit.registered.find(run.font_key); found != edit.registered.end()) {
                // The page's own face carries its slant.
                format.fallback = format.family;
                format.fallback_italic = format.italic;
                format.family = PreviewFamily::Registered;
                format.registered = found->second;
                format.italic = false;
            }
        }
        format.size = std::clamp(static_cast<float>(size) * scale, 1.0f, 300.0f);
        if (std::isnan(format.size)) format.size = 1;
        format.colour = preview_colour(look.colour);
        // A recognised layer's words are squeezed to the scan's; an edit sets them at their own.
        if (!flags_changed && measure && !source.block.invisible) {
            // Each run keeps the width it had on the page, whatever the interface face's widths.
            const float drawn = measure(run.text, format);
            const double count = static_cast<double>(preview_code_points(run.text));
            const double to_screen = size / std::max(run.font_size, 0.01) * scale;
            const double target = (run.x1 - run.x0) * to_screen;
            const auto spaces = range.run < source.page_runs.size()
                                    ? page_spaces(source.page_runs[range.run], run.text)
                                    : std::nullopt;
            double letters = (target - drawn) / std::max(count - 1, 1.0);
            double words = 0;
            if (spaces && spaces->count > 0 && count > static_cast<double>(spaces->count)) {
                // Word spaces keep the page's width (a TJ offset or Tw makes them wider than the
                // face's space), so the letters between them stand where the page draws them.
                const double n = static_cast<double>(spaces->count);
                const double drawn_spaces = n * measure(" ", format);
                letters = (target - spaces->width * to_screen - (drawn - drawn_spaces)) /
                          std::max(count - n - 1, 1.0);
                words = (spaces->width * to_screen - drawn_spaces) / n - letters;
            } else if (!spaces && target > drawn) {
                // Where the page's places of the characters aren't known, a run wider than its
                // text is a justified line's: its word gaps take the width, as the commit spreads
                // them, not its letters.
                const std::size_t first = run.text.find_first_not_of(' ');
                const std::size_t last = run.text.find_last_not_of(' ');
                const bool inner = first != std::string::npos &&
                                   run.text.find(' ', first) < last;
                const auto n = static_cast<double>(std::ranges::count(run.text, ' '));
                if (inner) {
                    letters = 0;
                    words = (target - drawn) / n;
                }
            }
            const bool finite = std::isfinite(letters) && std::isfinite(words);
            format.letter_spacing = finite ? static_cast<float>(letters) : 0.0f;
            format.word_spacing = finite ? static_cast<float>(words) : 0.0f;
        }
        const double rise =
            run_rise(source, line_of, range.run) * size / std::max(run.font_size, 0.01) * scale;
        format.rise = std::isfinite(rise) ? static_cast<float>(rise) : 0.0f;
        format.letter_spacing += spacing;
        if (kept != nullptr) kept->of_run[range.run] = format;
        if (reset_gaps) format.word_spacing = 0;
        job.sections.push_back(valid ? PreviewSection{range.start, range.end, format}
                                     : PreviewSection{range.start, range.start, format});
    }
    return job;
}

double preview_line_spacing(std::span<const LineAnchor> anchors, double block_font_size,
                            std::size_t page_lines, bool text_has_line_feed) {
    double spacing = page_lines == 1 && !text_has_line_feed ? 1.2 * block_font_size
                                                             : 1.5 * block_font_size;
    for (std::size_t i = anchors.size(); i >= 2; --i) {
        const double gap = std::abs(anchors[i - 2].baseline - anchors[i - 1].baseline);
        if (gap > 0) return gap;
    }
    return spacing;
}

namespace {

// The rows of the planned lines over the text, each line's text read through `line_text`. The
// text's non-blank characters are walked once, as the lines ask for them: a long paragraph's
// plan is followed every time its typing changes.
template <typename Line, typename LineText>
std::vector<PlannedRow> rows_of_lines(std::string_view text, std::span<const Line> planned_lines,
                                      LineText line_text) {
    std::size_t cursor = 0, taken = 0, last = 0;
    // The byte of the text's non-blank character number `n` (counted from 0), none past its
    // last; asked for in order.
    const auto mark = [&](std::size_t n) -> std::optional<std::size_t> {
        while (taken <= n) {
            if (cursor >= text.size()) return std::nullopt;
            const base::Utf8Step step = base::next_utf8(text, cursor);
            if (!base::is_white_space(step.code_point)) {
                last = cursor;
                ++taken;
            }
            cursor += step.length;
        }
        return last;
    };
    std::vector<PlannedRow> rows;
    std::size_t seen = 0;
    for (const Line& planned : planned_lines) {
        const std::string_view line = line_text(planned);
        const std::optional<std::size_t> at = rows.empty() ? std::optional<std::size_t>(0) : mark(seen);
        if (!at && !line.empty()) return {};
        rows.push_back({at.value_or(text.size()), std::nullopt, {}});
        for (std::size_t i = 0; i < line.size();) {
            const base::Utf8Step step = base::next_utf8(line, i);
            if (!base::is_white_space(step.code_point)) ++seen;
            i += step.length;
        }
    }
    // The lines hold the text's non-blank characters, all of them.
    if ((seen > 0 && !mark(seen - 1)) || mark(seen)) return {};
    return rows;
}

}  // namespace

std::vector<PlannedRow> planned_rows(std::string_view text,
                                     std::span<const edit::PlannedLine> planned_lines, double left,
                                     float scale) {
    std::vector<PlannedRow> rows = rows_of_lines(
        text, planned_lines, [](const edit::PlannedLine& line) { return std::string_view(line.text); });
    if (rows.size() != planned_lines.size()) return {};
    const auto to_row = [&](double x) { return static_cast<float>((x - left) * scale); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const edit::PlannedLine& line = planned_lines[i];
        if (line.stretched) rows[i].right = to_row(line.right);
        for (const double x : line.letter_x) rows[i].letter_x.push_back(to_row(x));
    }
    return rows;
}

std::optional<PreviewLayout> place_laid_preview(const PreviewJob& job, const GlyphMetrics& metrics,
                                                std::span<const edit::LaidLine> lines,
                                                const std::array<double, 4>& block_box,
                                                float scale) {
    if (lines.empty()) return std::nullopt;
    const std::vector<PreviewCluster> clusters = preview_clusters(job);
    // Each character of the job with the line and the laid character it is; white space and a
    // joined hyphen have none.
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> line_of(clusters.size(), none);
    std::vector<const edit::LaidChar*> laid(clusters.size(), nullptr);
    std::size_t line = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const char32_t code = clusters[i].code;
        if (base::is_white_space(code)) continue;
        while (line < lines.size() && at >= lines[line].chars.size()) {
            ++line;
            at = 0;
        }
        const bool more = line < lines.size();
        if (more && lines[line].chars[at].code == code) {
            line_of[i] = line;
            laid[i] = &lines[line].chars[at++];
            continue;
        }
        const bool joining_hyphen = edit::is_break_hyphen(code) && i + 1 < clusters.size() &&
                                    clusters[i + 1].code == U'\n';
        if (!joining_hyphen) return std::nullopt;
    }
    while (line < lines.size() && at >= lines[line].chars.size()) {
        ++line;
        at = 0;
    }
    if (line < lines.size()) return std::nullopt;

    // A row starts at the character its line starts with, or just after a line feed before it:
    // what stands between the row above's last character and that feed ends the row above, what
    // follows the feed (a code line's indent) starts the line.
    std::vector<std::size_t> starts(lines.size(), none);
    std::size_t last_laid = 0;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (line_of[i] == none) continue;
        if (starts[line_of[i]] == none) {
            std::size_t start = i;
            for (std::size_t b = i; b > last_laid + 1 && line_of[b - 1] == none; --b) {
                if (clusters[b - 1].code == U'\n') {
                    start = b;
                    break;
                }
            }
            starts[line_of[i]] = start;
        }
        last_laid = i;
    }
    starts.front() = 0;
    PreviewLayout out;
    out.glyphs.reserve(clusters.size());
    out.rows.reserve(lines.size());
    const auto page_x = [&](double x) { return static_cast<float>((x - block_box[0]) * scale); };
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const std::size_t first = starts[r];
        const std::size_t next = r + 1 < lines.size() ? starts[r + 1] : clusters.size();
        std::size_t end = next;
        while (end > first && clusters[end - 1].code == U'\n') --end;
        const edit::LaidLine& source = lines[r];
        PreviewRow row;
        row.first = out.glyphs.size();
        row.byte_start = first < clusters.size() ? clusters[first].byte : job.text.size();
        row.byte_end = end < clusters.size() ? clusters[end].byte : job.text.size();
        row.baseline = static_cast<float>((block_box[3] - source.baseline) * scale);
        row.top = static_cast<float>((block_box[3] - source.top) * scale);
        row.height = std::max(static_cast<float>((source.top - source.bottom) * scale), 1.0f);
        double leftmost = source.start;
        for (const edit::LaidChar& c : source.chars) leftmost = std::min(leftmost, c.x0);
        row.left = page_x(leftmost);
        row.right_to_left = source.right_to_left;
        // A right-to-left row is walked from its right end, the pen going leftwards.
        const bool rtl = source.right_to_left;
        float x = rtl ? page_x(source.chars.front().x1) : row.left;
        float right = rtl ? x : row.left;
        for (std::size_t i = first; i < next; ++i) {
            const PreviewCluster& c = clusters[i];
            const bool inside = i < end;
            PlacedGlyph glyph{c.byte, c.bytes, c.code, c.section, x, 0};
            if (laid[i] != nullptr) {
                glyph.x = page_x(laid[i]->x0);
                glyph.advance = std::max(page_x(laid[i]->x1) - glyph.x, 0.0f);
                glyph.rise = static_cast<float>(laid[i]->rise * scale);
                right = std::max(right, glyph.x + glyph.advance);
            } else if (inside && rtl) {
                // A space of a right-to-left row fills the gap from the next character's right
                // end to where the pen stands, shared among the blanks in a row.
                glyph.code = c.code == U'\n' || c.code == U'-' ? U' ' : c.code;
                std::size_t n = i + 1;
                while (n < end && laid[n] == nullptr) ++n;
                float gap = 0;
                if (c.code != U'-') {
                    if (n < end) {
                        gap = std::max(x - page_x(laid[n]->x1), 0.0f);
                        std::size_t blanks = 0;
                        for (std::size_t b = i; b < n; ++b) blanks += clusters[b].code == U'-' ? 0 : 1;
                        gap /= static_cast<float>(std::max<std::size_t>(blanks, 1));
                    } else {
                        const PreviewFormat format = c.section < job.sections.size()
                                                         ? job.sections[c.section].format
                                                         : PreviewFormat{};
                        gap = metrics.advance(U' ', format);
                    }
                }
                glyph.x = x - gap;
                glyph.advance = gap;
            } else if (inside) {
                // White space (a line feed inside a row stands for a space) reaches the next
                // character on the row: a justified line's gap is its word space.
                glyph.code = c.code == U'\n' || c.code == U'-' ? U' ' : c.code;
                std::size_t n = i + 1;
                while (n < end && laid[n] == nullptr) ++n;
                const bool joined = c.code == U'-';
                if (joined) {
                    glyph.advance = 0;
                } else if (n < end) {
                    glyph.advance = std::max(page_x(laid[n]->x0) - x, 0.0f);
                    // Several blanks in a row share the gap.
                    std::size_t blanks = 0;
                    for (std::size_t b = i; b < n; ++b) blanks += clusters[b].code == U'-' ? 0 : 1;
                    glyph.advance /= static_cast<float>(std::max<std::size_t>(blanks, 1));
                } else {
                    const PreviewFormat format =
                        c.section < job.sections.size() ? job.sections[c.section].format : PreviewFormat{};
                    glyph.advance = metrics.advance(U' ', format);
                }
            }
            x = rtl ? glyph.x : glyph.x + glyph.advance;
            out.glyphs.push_back(glyph);
        }
        row.end = out.glyphs.size();
        row.width = right - row.left;
        out.rows.push_back(row);
    }
    for (const PreviewRow& row : out.rows) {
        out.width = std::max(out.width, row.left + row.width);
        out.height = std::max(out.height, row.top + row.height);
    }
    return out;
}

CaretPlace caret_place(const PreviewLayout& layout, std::size_t byte) {
    if (layout.rows.empty()) return {};
    // The row holding the byte; at a wrap the caret goes to the start of the next row.
    std::size_t r = 0;
    for (std::size_t k = 0; k < layout.rows.size(); ++k) {
        if (layout.rows[k].byte_start <= byte) r = k;
    }
    const PreviewRow& row = layout.rows[r];
    // In a right-to-left row the caret stands at the right edge of the character after it,
    // or at the left edge of the one before it.
    const bool rtl = row.right_to_left;
    float x = rtl ? row.left + row.width : row.left;
    for (std::size_t g = row.first; g < row.end; ++g) {
        const PlacedGlyph& glyph = layout.glyphs[g];
        if (glyph.byte >= byte || glyph.code == U'\n') break;
        x = rtl ? glyph.x : glyph.x + glyph.advance;
    }
    return {x, row.top, row.height};
}

std::size_t byte_at_point(const PreviewLayout& layout, float x, float y) {
    if (layout.rows.empty()) return 0;
    std::size_t best = 0;
    float distance = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < layout.rows.size(); ++k) {
        const PreviewRow& row = layout.rows[k];
        const float d = y < row.top ? row.top - y : y > row.top + row.height ? y - row.top - row.height : 0;
        if (d < distance) {
            distance = d;
            best = k;
        }
    }
    const PreviewRow& row = layout.rows[best];
    for (std::size_t g = row.first; g < row.end; ++g) {
        const PlacedGlyph& glyph = layout.glyphs[g];
        if (glyph.code == U'\n') return glyph.byte;
        // Right of a right-to-left character's middle is before it.
        const float middle = glyph.x + glyph.advance / 2;
        if (row.right_to_left ? x > middle : x < middle) return glyph.byte;
    }
    return row.byte_end;
}

namespace {

// The row the caret at `byte` is drawn on, as `caret_place` finds it.
std::size_t caret_row(const PreviewLayout& layout, std::size_t byte) {
    std::size_t r = 0;
    for (std::size_t k = 0; k < layout.rows.size(); ++k) {
        if (layout.rows[k].byte_start <= byte) r = k;
    }
    return r;
}

}  // namespace

std::size_t byte_rows_away(const PreviewLayout& layout, std::size_t byte, int rows) {
    if (layout.rows.empty()) return byte;
    const std::size_t from = caret_row(layout, byte);
    const long long to = static_cast<long long>(from) + rows;
    if (to < 0 || to >= static_cast<long long>(layout.rows.size())) return byte;
    const PreviewRow& row = layout.rows[static_cast<std::size_t>(to)];
    return byte_at_point(layout, caret_place(layout, byte).x, row.top + row.height / 2);
}

std::size_t byte_at_row_edge(const PreviewLayout& layout, std::size_t byte, bool end) {
    if (layout.rows.empty()) return byte;
    const PreviewRow& row = layout.rows[caret_row(layout, byte)];
    return end ? row.byte_end : row.byte_start;
}

std::vector<std::array<float, 4>> selection_rects(const PreviewLayout& layout, std::size_t from,
                                                  std::size_t to) {
    std::vector<std::array<float, 4>> rects;
    if (from > to) std::swap(from, to);
    if (from == to) return rects;
    for (const PreviewRow& row : layout.rows) {
        float x0 = std::numeric_limits<float>::infinity();
        float x1 = -std::numeric_limits<float>::infinity();
        for (std::size_t g = row.first; g < row.end; ++g) {
            const PlacedGlyph& glyph = layout.glyphs[g];
            if (glyph.byte < from || glyph.byte >= to) continue;
            x0 = std::min(x0, glyph.x);
            // A selected line feed shows as a small block at the row's end.
            const float w = glyph.code == U'\n' ? std::max(row.height / 4, 2.0f) : glyph.advance;
            x1 = std::max(x1, glyph.x + w);
        }
        if (x0 < x1) rects.push_back({x0, row.top, x1, row.top + row.height});
    }
    return rects;
}

namespace {

// The lines of `text` joined as the editing library joins them, with the line feeds after a
// hyphen that stays in `compounds` when asked.
std::string joined_page_lines(std::string_view text, std::vector<std::size_t>* compounds) {
    std::string out;
    bool first = true;
    std::size_t start = 0;
    folionix::edit::LineJoiner joiner;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = base::trim_white_space(line);
        if (!first) {
            // As the page's text joins its lines: CJK text has no spaces between its words, a
            // hyphen that broke a word goes, a compound word's own stays.
            switch (joiner.join(out, line)) {
            case folionix::edit::LineJoin::Hyphenated:
                out.resize(out.size() - folionix::edit::joining_hyphen_length(out));
                break;
            case folionix::edit::LineJoin::Space: out.push_back(' '); break;
            case folionix::edit::LineJoin::Compound:
                if (compounds) compounds->push_back(start - 1);
                break;
            case folionix::edit::LineJoin::Direct: break;
            }
        }
        out += line;
        first = false;
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string join_paragraph_lines(std::string_view text) {
    return joined_page_lines(text, nullptr);
}

std::vector<std::size_t> compound_line_feeds(std::string_view text) {
    std::vector<std::size_t> out;
    // Only a line ending in a hyphen may hold one: most paragraphs need no joining at all.
    if (text.find("-\n") == std::string_view::npos && text.find("-\r\n") == std::string_view::npos &&
        text.find("\u2010\n") == std::string_view::npos)
        return out;
    joined_page_lines(text, &out);
    return out;
}

}  // namespace folionix::ui::edit_text
