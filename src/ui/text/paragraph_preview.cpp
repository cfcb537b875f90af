#include "ui/text/paragraph_preview.hpp"

#include "edit/text/detected_alignment.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/text_diff.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/content/pdf_font_style.hpp"

namespace folionix::ui::edit_text {

namespace {

// A hyphen, or soft hyphen, that breaks a word when it ends a line of the page.
bool is_line_hyphen(char32_t code) {
    return code == U'-' || code == U'\u00AD';
}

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
    std::size_t prefix = 0;
    while (prefix < page_text.size() && prefix < text.size() && page_text[prefix] == text[prefix])
        ++prefix;
    const std::size_t feed = text.substr(0, prefix).rfind('\n');
    return feed == std::string_view::npos ? 0 : feed + 1;
}

PreviewJob layout_preview(const PreviewEdit& edit, std::string_view text, float scale,
                          float wrap_width, const MeasureText& measure) {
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
    job.centred = lines_centred(source.block, source.runs);
    const ParagraphStyle& was = edit.initial;
    const bool family_changed = now.family != was.family;
    const bool bold_changed = now.bold != was.bold;
    const bool italic_changed = now.italic != was.italic;
    const bool flags_changed = family_changed || bold_changed || italic_changed;
    const bool colour_changed = now.colour != was.colour;
    const bool size_changed = now.size != was.size;

    for (const edit::RunSpan& range : edit::diff_text(source.block, text)) {
        if (range.run >= source.runs.size()) continue;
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
        format.letter_spacing += spacing;
        const bool valid = range.start <= range.end && range.end <= text.size() &&
                           preview_boundary(text, range.start) && preview_boundary(text, range.end);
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

struct PreviewCluster {
    std::size_t byte;
    std::size_t bytes;
    char32_t code;
    std::size_t section;
};

// The job's characters in text order, each with the section that draws it (the last section
// covering it; characters outside every section are drawn in the first section's format).
std::vector<PreviewCluster> preview_clusters(const PreviewJob& job) {
    std::vector<std::size_t> owner(job.text.size(), 0);
    for (std::size_t s = 0; s < job.sections.size(); ++s) {
        const PreviewSection& section = job.sections[s];
        for (std::size_t b = section.start; b < section.end && b < owner.size(); ++b) owner[b] = s;
    }
    std::vector<PreviewCluster> out;
    for (std::size_t i = 0; i < job.text.size();) {
        const base::Utf8Step step = base::next_utf8(job.text, i);
        out.push_back({i, step.length, step.code_point, owner[i]});
        i += step.length;
    }
    return out;
}

struct PreviewRowSpan {
    std::size_t first;
    std::size_t end;  // clusters [first, end), the row's line feed excluded
    std::size_t next;  // first cluster of the next row
};

bool preview_breakable(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Rows broken at line feeds and, past the wrap width, after the last space that fits; a word
// longer than the width stays whole on its own row. A glyph reaches as far as its advance: the
// letter spacing after it is no ink, so a line fitted to the page's width stays whole. Rows that
// start before `kept_until` are the page's untouched lines and never wrap. A row that begins with
// words carried from the row above joins the next line at its line feed, which then takes
// `joined_widths`' width, as the commit carries words down until a line has room for them.
std::vector<PreviewRowSpan> preview_rows(const std::vector<PreviewCluster>& clusters,
                                         const std::vector<float>& widths,
                                         const std::vector<float>& spacing,
                                         const std::vector<float>& joined_widths, float wrap_width,
                                         std::size_t kept_until) {
    std::vector<PreviewRowSpan> rows;
    std::size_t start = 0;
    bool carried = false;
    while (true) {
        float width = 0;
        std::optional<std::size_t> last_space;
        std::size_t i = start;
        bool broke = false;
        bool may_join = carried;
        const bool kept = start < clusters.size() && clusters[start].byte < kept_until;
        for (; i < clusters.size(); ++i) {
            if (clusters[i].code == U'\n') {
                if (may_join && i + 1 < clusters.size()) {
                    may_join = false;
                    last_space = i;
                    width += joined_widths[i];
                    // A hyphen breaking a word at the line's end goes when its halves join.
                    if (i > start && clusters[i - 1].code == U'-') width -= widths[i - 1];
                    continue;
                }
                rows.push_back({start, i, i + 1});
                start = i + 1;
                carried = false;
                broke = true;
                break;
            }
            const float next = width + widths[i];
            if (!kept && next - spacing[i] > wrap_width && !preview_breakable(clusters[i].code) &&
                i > start && last_space) {
                rows.push_back({start, *last_space + 1, *last_space + 1});
                start = *last_space + 1;
                carried = true;
                broke = true;
                break;
            }
            if (preview_breakable(clusters[i].code)) last_space = i;
            width = next;
        }
        if (broke) continue;
        rows.push_back({start, clusters.size(), clusters.size()});
        return rows;
    }
}

// Rows starting at the planned bytes; a row's trailing line feed ends it.
std::vector<PreviewRowSpan> planned_spans(const std::vector<PreviewCluster>& clusters,
                                          std::span<const PlannedRow> planned) {
    std::vector<std::size_t> starts;
    std::size_t c = 0;
    for (const PlannedRow& row : planned) {
        while (c < clusters.size() && clusters[c].byte < row.byte) ++c;
        if (starts.empty() || c > starts.back()) starts.push_back(c);
    }
    if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
    std::vector<PreviewRowSpan> rows;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t next = k + 1 < starts.size() ? starts[k + 1] : clusters.size();
        std::size_t end = next;
        while (end > starts[k] && clusters[end - 1].code == U'\n') --end;
        rows.push_back({starts[k], end, next});
    }
    return rows;
}

// Puts a row's letters where the commit's show starts them: a letter reaches to the next one of
// its word, a space from the letter before it to the letter after it. The row keeps its own
// widths when it holds other letters than those placed.
void place_letters(std::span<PlacedGlyph> glyphs, std::span<const float> letter_x) {
    const auto letter = [](const PlacedGlyph& g) { return !base::is_white_space(g.code); };
    if (static_cast<std::size_t>(std::ranges::count_if(glyphs, letter)) != letter_x.size()) return;
    std::size_t n = 0;
    for (PlacedGlyph& g : glyphs) {
        if (letter(g)) g.x = letter_x[n++];
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        PlacedGlyph& g = glyphs[i];
        const bool next_letter = i + 1 < glyphs.size() && letter(glyphs[i + 1]);
        if (letter(g)) {
            if (next_letter) g.advance = std::max(glyphs[i + 1].x - g.x, 0.0f);
            continue;
        }
        if (i > 0) g.x = glyphs[i - 1].x + glyphs[i - 1].advance;
        if (next_letter) g.advance = std::max(glyphs[i + 1].x - g.x, 0.0f);
    }
}

}  // namespace

std::vector<PlannedRow> planned_rows(std::string_view text,
                                     std::span<const std::string> planned_lines) {
    std::vector<std::size_t> marks;  // bytes of the text's non-blank characters
    for (std::size_t i = 0; i < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, i);
        if (!base::is_white_space(step.code_point)) marks.push_back(i);
        i += step.length;
    }
    std::vector<PlannedRow> rows;
    std::size_t seen = 0;
    for (const std::string& line : planned_lines) {
        if (seen >= marks.size() && !line.empty()) return {};
        rows.push_back({rows.empty() ? 0 : marks[seen], std::nullopt, {}});
        for (std::size_t i = 0; i < line.size();) {
            const base::Utf8Step step = base::next_utf8(line, i);
            if (!base::is_white_space(step.code_point)) ++seen;
            i += step.length;
        }
    }
    if (seen != marks.size()) return {};
    return rows;
}

std::vector<PlannedRow> planned_rows(std::string_view text,
                                     std::span<const edit::PlannedLine> planned_lines, double left,
                                     float scale) {
    std::vector<std::string> lines;
    for (const edit::PlannedLine& line : planned_lines) lines.push_back(line.text);
    std::vector<PlannedRow> rows = planned_rows(text, lines);
    if (rows.size() != lines.size()) return {};
    const auto to_row = [&](double x) { return static_cast<float>((x - left) * scale); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const edit::PlannedLine& line = planned_lines[i];
        if (line.stretched) rows[i].right = to_row(line.right);
        for (const double x : line.letter_x) rows[i].letter_x.push_back(to_row(x));
    }
    return rows;
}

PreviewLayout place_preview(const PreviewJob& job, const GlyphMetrics& metrics,
                            std::span<const LineAnchor> anchors,
                            const std::array<double, 4>& block_box, double line_spacing,
                            float scale, float size_ratio, float box_width) {
    PreviewLayout out;
    const std::vector<PreviewCluster> clusters = preview_clusters(job);
    const PreviewFormat fallback;
    const auto format_of = [&](std::size_t s) -> const PreviewFormat& {
        return s < job.sections.size() ? job.sections[s].format : fallback;
    };
    std::vector<float> widths;
    std::vector<float> spacing;
    widths.reserve(clusters.size());
    spacing.reserve(clusters.size());
    for (const PreviewCluster& c : clusters) {
        const PreviewFormat& f = format_of(c.section);
        const float word = c.code == U' ' ? f.word_spacing : 0;
        widths.push_back(c.code == U'\n' ? 0 : metrics.advance(c.code, f) + f.letter_spacing + word);
        spacing.push_back(c.code == U'\n' ? 0 : f.letter_spacing);
    }
    const bool planned = !job.planned_rows.empty();
    // A page line's end inside a row is a word space; after a hyphen it joins the word's halves.
    std::vector<float> joined(clusters.size(), 0);
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (clusters[i].code != U'\n' || (i > 0 && clusters[i - 1].code == U'-')) continue;
        const PreviewFormat& f = format_of(clusters[i].section);
        joined[i] = metrics.advance(U' ', f) + f.letter_spacing + f.word_spacing;
    }
    const std::vector<PreviewRowSpan> spans =
        planned ? planned_spans(clusters, job.planned_rows)
                : preview_rows(clusters, widths, spacing, joined, job.wrap_width, job.page_lines_end);
    out.glyphs.reserve(clusters.size());
    out.rows.reserve(spans.size());
    for (const PreviewRowSpan& span : spans) {
        for (std::size_t i = span.first; i < span.end; ++i) {
            if (clusters[i].code != U'\n') continue;
            widths[i] = joined[i];
            spacing[i] = format_of(clusters[i].section).letter_spacing;
            if (i > span.first && clusters[i - 1].code == U'-') widths[i - 1] = 0;
        }
    }
    float max_size = 1;
    for (const PreviewSection& s : job.sections) max_size = std::max(max_size, s.format.size);
    float natural_top = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const PreviewRowSpan& span = spans[k];
        PreviewRow row;
        row.first = out.glyphs.size();
        row.byte_start = span.first < clusters.size() ? clusters[span.first].byte : job.text.size();
        row.byte_end = span.end < clusters.size() ? clusters[span.end].byte : job.text.size();
        // Trailing spaces at a wrap do not count towards the row's width (centring).
        float width = 0;
        for (std::size_t i = span.first; i < span.end; ++i) width += widths[i];
        float visible = width;
        for (std::size_t i = span.end; i > span.first && preview_breakable(clusters[i - 1].code); --i)
            visible -= widths[i - 1];
        row.width = visible;
        if (!anchors.empty()) {
            const std::size_t count = anchors.size();
            LineAnchor anchor = anchors[std::min(k, count - 1)];
            if (k >= count) {
                const double down = static_cast<double>(k - count + 1) * line_spacing;
                anchor.baseline -= down;
                anchor.box[1] -= down;
                anchor.box[3] -= down;
            }
            const double ascent = anchor.box[3] - anchor.baseline;
            const double descent = anchor.baseline - anchor.box[1];
            row.baseline = static_cast<float>((block_box[3] - anchor.baseline) * scale);
            row.top = row.baseline - static_cast<float>(ascent * scale * size_ratio);
            row.height = std::max(static_cast<float>((ascent + descent) * scale * size_ratio), 1.0f);
            row.left = static_cast<float>((anchor.box[0] - block_box[0]) * scale);
        } else {
            // A box of its own: rows one size apart, each on its tallest section's ascent.
            row.top = natural_top;
            row.height = max_size;
            float ascent = 0;
            for (std::size_t i = span.first; i < span.end; ++i)
                ascent = std::max(ascent, metrics.ascent(format_of(clusters[i].section)));
            if (span.first == span.end) ascent = metrics.ascent(format_of(0));
            row.baseline = row.top + ascent;
            natural_top += max_size;
        }
        if (job.centred) row.left = (box_width - row.width) / 2;
        // A stretched row's word spaces share what it lacks of the paragraph's edge.
        float stretch = 0;
        std::size_t visible_end = span.end;
        while (visible_end > span.first && preview_breakable(clusters[visible_end - 1].code))
            --visible_end;
        const auto word_space = [&](std::size_t i) {
            return i < visible_end &&
                   (preview_breakable(clusters[i].code) || (clusters[i].code == U'\n' && joined[i] > 0));
        };
        if (planned && k < job.planned_rows.size() && job.planned_rows[k].right) {
            std::size_t spaces = 0;
            for (std::size_t i = span.first; i < visible_end; ++i) spaces += word_space(i) ? 1 : 0;
            if (spaces > 0)
                stretch = (*job.planned_rows[k].right - row.left - row.width) / static_cast<float>(spaces);
            row.width = *job.planned_rows[k].right - row.left;
        }
        float x = row.left;
        for (std::size_t i = span.first; i < span.next && i < clusters.size(); ++i) {
            const PreviewCluster& c = clusters[i];
            const bool inside = i < span.end;
            // A line feed inside a row is drawn and hit as the space it stands for; a hyphen that
            // broke a word at the page line's end goes with the break, as the text joins it.
            const bool joining_hyphen = inside && is_line_hyphen(c.code) && i + 1 < span.end &&
                                        clusters[i + 1].code == U'\n';
            const char32_t code = (inside && c.code == U'\n') || joining_hyphen ? U' ' : c.code;
            const float advance = widths[i] + (word_space(i) ? stretch : 0);
            out.glyphs.push_back({c.byte, c.bytes, code, c.section, x, advance});
            x += advance;
        }
        row.end = out.glyphs.size();
        if (planned && k < job.planned_rows.size() && !job.planned_rows[k].letter_x.empty()) {
            place_letters(std::span(out.glyphs).subspan(row.first, span.end - span.first),
                          job.planned_rows[k].letter_x);
        }
        out.rows.push_back(row);
    }
    for (const PreviewRow& row : out.rows) {
        out.width = std::max(out.width, row.left + row.width);
        out.height = std::max(out.height, row.top + row.height);
    }
    return out;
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
        const bool joining_hyphen = is_line_hyphen(code) && i + 1 < clusters.size() && clusters[i + 1].code == U'\n';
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
        row.left = page_x(std::min(source.start, source.chars.front().x0));
        float x = row.left;
        float right = row.left;
        for (std::size_t i = first; i < next; ++i) {
            const PreviewCluster& c = clusters[i];
            const bool inside = i < end;
            PlacedGlyph glyph{c.byte, c.bytes, c.code, c.section, x, 0};
            if (laid[i] != nullptr) {
                glyph.x = page_x(laid[i]->x0);
                glyph.advance = std::max(page_x(laid[i]->x1) - glyph.x, 0.0f);
                glyph.rise = static_cast<float>(laid[i]->rise * scale);
                right = std::max(right, glyph.x + glyph.advance);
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
            x = glyph.x + glyph.advance;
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
    float x = row.left;
    for (std::size_t g = row.first; g < row.end; ++g) {
        const PlacedGlyph& glyph = layout.glyphs[g];
        if (glyph.byte >= byte || glyph.code == U'\n') break;
        x = glyph.x + glyph.advance;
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
        if (x < glyph.x + glyph.advance / 2) return glyph.byte;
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

std::string join_paragraph_lines(std::string_view text) {
    std::string out;
    bool first = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = base::trim_white_space(line);
        if (!first) {
            // CJK text has no spaces between its words: lines of it join with none.
            if (const std::size_t hyphen = folionix::edit::joining_hyphen_length(out)) out.resize(out.size() - hyphen);
            else if (!folionix::edit::joins_cjk(out, line)) out.push_back(' ');
        }
        out += line;
        first = false;
        start = end + 1;
    }
    return out;
}

}  // namespace folionix::ui::edit_text
