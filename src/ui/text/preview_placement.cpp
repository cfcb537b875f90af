#include "ui/text/preview_placement.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <span>

#include "base/common_bytes.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/rtl_order.hpp"

namespace folionix::ui::edit_text {

namespace {

PreviewCluster cluster_at_byte(std::size_t byte, const base::Utf8Step& step, std::size_t section) {
    return {static_cast<std::uint32_t>(byte), static_cast<std::uint32_t>(step.length), step.code_point,
            static_cast<std::uint32_t>(section)};
}

}  // namespace

std::vector<PreviewCluster> preview_clusters(const PreviewJob& job) {
    std::vector<std::size_t> owner(job.text.size(), 0);
    for (std::size_t s = 0; s < job.sections.size(); ++s) {
        const PreviewSection& section = job.sections[s];
        for (std::size_t b = section.start; b < section.end && b < owner.size(); ++b) owner[b] = s;
    }
    std::vector<PreviewCluster> out;
    // At most one a byte: a long paragraph's clusters taken in one allocation, not many doublings.
    out.reserve(job.text.size());
    for (std::size_t i = 0; i < job.text.size();) {
        const base::Utf8Step step = base::next_utf8(job.text, i);
        out.push_back(cluster_at_byte(i, step, owner[i]));
        i += step.length;
    }
    return out;
}

namespace {

bool row_breakable(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Whether the line feed `i` follows a compound word's own hyphen, which its row keeps.
bool after_kept_hyphen(const PlacementMemo& m, std::size_t i) {
    return std::ranges::binary_search(m.compound_feeds, m.clusters[i].byte);
}

// Puts a row's letters where the commit's show starts them: a letter reaches to the next one of
// its word, a space from the letter before it to the letter after it. The row keeps its own
// widths when it holds other letters than those placed.
// In a right-to-left row the letters keep their widths, and a space reaches from the end of
// the letter after it (to its left) to the letter before it.
void place_letters(std::span<PlacedGlyph> glyphs, std::span<const float> letter_x, bool rtl) {
    const auto letter = [](const PlacedGlyph& g) { return !base::is_white_space(g.code); };
    if (static_cast<std::size_t>(std::ranges::count_if(glyphs, letter)) != letter_x.size()) return;
    std::size_t n = 0;
    for (PlacedGlyph& g : glyphs) {
        if (letter(g)) g.x = letter_x[n++];
    }
    if (rtl) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            PlacedGlyph& g = glyphs[i];
            if (letter(g)) continue;
            const float before = i > 0 ? glyphs[i - 1].x : g.x + g.advance;
            std::size_t k = i + 1;
            while (k < glyphs.size() && !letter(glyphs[k])) ++k;
            const float after = k < glyphs.size() ? glyphs[k].x + glyphs[k].advance : before - g.advance;
            const std::size_t blanks = k - i;
            g.advance = std::max(before - after, 0.0f) / static_cast<float>(blanks);
            g.x = before - g.advance;
        }
        return;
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

// Whether a row's characters are mostly right-to-left letters: it then reads from its right end.
bool reads_right_to_left(std::span<const PlacedGlyph> glyphs) {
    std::string text;
    for (const PlacedGlyph& g : glyphs) base::append_utf8(text, g.code);
    return edit::rtl_majority(text);
}

// A row of right-to-left text set from its left edge in display order: its glyphs stay in the
// text's order, each placed where the bidirectional algorithm shows it, their widths kept.
void place_in_display_order(std::span<PlacedGlyph> glyphs, float left) {
    std::string text;
    for (const PlacedGlyph& g : glyphs) base::append_utf8(text, g.code);
    const std::vector<std::optional<std::size_t>> at = edit::display_positions(text);
    if (at.size() != glyphs.size()) return;
    std::vector<std::size_t> shown(glyphs.size(), glyphs.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (!at[i] || *at[i] >= shown.size() || shown[*at[i]] != glyphs.size()) return;
        shown[*at[i]] = i;
    }
    float x = left;
    for (const std::size_t i : shown) {
        glyphs[i].x = x;
        x += glyphs[i].advance;
    }
}

const PreviewFormat& format_in(const PreviewJob& job, std::size_t section) {
    static const PreviewFormat fallback;
    return section < job.sections.size() ? job.sections[section].format : fallback;
}

// The widths a character takes before the rows are known.
void measure_cluster(const PreviewJob& job, const GlyphMetrics& metrics, const PreviewCluster& c,
                     float& width, float& spacing) {
    const PreviewFormat& f = format_in(job, c.section);
    const float word = c.code == U' ' ? f.word_spacing : 0;
    width = c.code == U'\n' ? 0 : metrics.advance(c.code, f) + f.letter_spacing + word;
    spacing = c.code == U'\n' ? 0 : f.letter_spacing;
}

// A page line's end inside a row is a word space; after a hyphen it joins the word's halves.
float joined_width(const PreviewJob& job, const GlyphMetrics& metrics,
                   const std::vector<PreviewCluster>& clusters, std::size_t i) {
    if (clusters[i].code != U'\n' || (i > 0 && clusters[i - 1].code == U'-')) return 0;
    const PreviewFormat& f = format_in(job, clusters[i].section);
    return metrics.advance(U' ', f) + f.letter_spacing + f.word_spacing;
}

// Rows broken at line feeds and, past the wrap width, after the last space that fits; a word
// longer than the width stays whole on its own row. A glyph reaches as far as its advance: the
// letter spacing after it is no ink, so a line fitted to the page's width stays whole. Rows that
// start before `kept_until` are the page's untouched lines and never wrap. A row that begins with
// words carried from the row above joins the next line at its line feed, which then takes its
// joined width, as the commit carries words down until a line has room for them. From `start`
// on; `resume(next, carried)` is asked at each row break whether the rows from there are known.
template <typename Resume>
void break_rows(const PlacementMemo& m, std::size_t start, bool carried, std::vector<RowBreak>& rows,
                Resume resume) {
    const std::vector<PreviewCluster>& clusters = m.clusters;
    while (true) {
        float width = 0;
        std::optional<std::size_t> last_space;
        std::size_t i = start;
        bool broke = false;
        bool may_join = carried;
        const bool kept = start < clusters.size() && clusters[start].byte < m.page_lines_end;
        const bool row_carried = carried;
        for (; i < clusters.size(); ++i) {
            if (clusters[i].code == U'\n') {
                if (may_join && i + 1 < clusters.size()) {
                    may_join = false;
                    last_space = i;
                    width += m.joined[i];
                    // A hyphen breaking a word at the line's end goes when its halves join.
                    if (i > start && clusters[i - 1].code == U'-' && !after_kept_hyphen(m, i))
                        width -= m.widths[i - 1];
                    continue;
                }
                rows.push_back({start, i, i + 1, row_carried});
                start = i + 1;
                carried = false;
                broke = true;
                break;
            }
            const float next = width + m.widths[i];
            if (!kept && next - m.spacing[i] > m.wrap_width && !row_breakable(clusters[i].code) &&
                i > start && last_space) {
                rows.push_back({start, *last_space + 1, *last_space + 1, row_carried});
                start = *last_space + 1;
                carried = true;
                broke = true;
                break;
            }
            if (row_breakable(clusters[i].code)) last_space = i;
            width = next;
        }
        if (broke) {
            if (resume(start, carried)) return;
            continue;
        }
        rows.push_back({start, clusters.size(), clusters.size(), row_carried});
        return;
    }
}

// Rows starting at the planned bytes; a row's trailing line feed ends it.
std::vector<RowBreak> planned_breaks(const std::vector<PreviewCluster>& clusters,
                                     std::span<const PlannedRow> planned) {
    std::vector<std::size_t> starts;
    std::size_t c = 0;
    for (const PlannedRow& row : planned) {
        while (c < clusters.size() && clusters[c].byte < row.byte) ++c;
        if (starts.empty() || c > starts.back()) starts.push_back(c);
    }
    if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
    std::vector<RowBreak> rows;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t next = k + 1 < starts.size() ? starts[k + 1] : clusters.size();
        std::size_t end = next;
        while (end > starts[k] && clusters[end - 1].code == U'\n') --end;
        rows.push_back({starts[k], end, next, false});
    }
    return rows;
}

// Sets rows on the page's lines (or one size apart) and their glyphs along them.
class RowPlacer {
public:
    RowPlacer(const PreviewJob& job, const GlyphMetrics& metrics, const PlacementMemo& m)
        : job_(job), metrics_(metrics), m_(m) {
        for (const PreviewSection& s : job.sections) max_size_ = std::max(max_size_, s.format.size);
    }

    float ascent_of(const RowBreak& span) const {
        if (!m_.anchors.empty()) return 0;
        float ascent = 0;
        for (std::size_t i = span.first; i < span.end; ++i)
            ascent = std::max(ascent, metrics_.ascent(format_in(job_, m_.clusters[i].section)));
        if (span.first == span.end) ascent = metrics_.ascent(format_in(job_, 0));
        return ascent;
    }

    // The row's height and place for the k-th row; its width known.
    void sit(std::size_t k, PreviewRow& row, float ascent) {
        if (!m_.anchors.empty()) {
            const std::size_t count = m_.anchors.size();
            LineAnchor anchor = m_.anchors[std::min(k, count - 1)];
            if (k >= count) {
                const double down = static_cast<double>(k - count + 1) * m_.line_spacing;
                anchor.baseline -= down;
                anchor.box[1] -= down;
                anchor.box[3] -= down;
            }
            const double up = anchor.box[3] - anchor.baseline;
            const double descent = anchor.baseline - anchor.box[1];
            const double scale = m_.scale;
            row.baseline = static_cast<float>((m_.block_box[3] - anchor.baseline) * scale);
            row.top = row.baseline - static_cast<float>(up * scale * m_.size_ratio);
            row.height = std::max(static_cast<float>((up + descent) * scale * m_.size_ratio), 1.0f);
            row.left = static_cast<float>((anchor.box[0] - m_.block_box[0]) * scale);
        } else {
            // A box of its own: rows one size apart, each on its tallest section's ascent.
            row.top = natural_top_;
            row.height = max_size_;
            row.baseline = row.top + ascent;
            natural_top_ += max_size_;
        }
        // Centred rows stand about the paragraph's middle, however wide the room they wrap in;
        // a box of no page paragraph centres them in its room.
        if (job_.centred) {
            const auto own = static_cast<float>((m_.block_box[2] - m_.block_box[0]) * m_.scale);
            row.left = ((own > 0 ? own : m_.box_width) - row.width) / 2;
        }
    }

    // Rows before the k-th one leave the box's rows this far down.
    void skip(std::size_t rows) {
        if (!m_.anchors.empty()) return;
        for (std::size_t k = 0; k < rows; ++k) natural_top_ += max_size_;
    }

    PreviewRow place(std::size_t k, const RowBreak& span, float ascent,
                     std::vector<PlacedGlyph>& glyphs) {
        const std::vector<PreviewCluster>& clusters = m_.clusters;
        // Inside a row a line feed takes its joined width and a hyphen before it none.
        const auto width_of = [&](std::size_t i) {
            if (i < span.end && clusters[i].code == U'\n') return m_.joined[i];
            if (i + 1 < span.end && clusters[i + 1].code == U'\n' && clusters[i].code == U'-' &&
                !after_kept_hyphen(m_, i + 1))
                return 0.0f;
            return m_.widths[i];
        };
        PreviewRow row;
        row.first = glyphs.size();
        row.byte_start = span.first < clusters.size() ? clusters[span.first].byte : job_.text.size();
        row.byte_end = span.end < clusters.size() ? clusters[span.end].byte : job_.text.size();
        // Trailing spaces at a wrap do not count towards the row's width (centring).
        float width = 0;
        for (std::size_t i = span.first; i < span.end; ++i) width += width_of(i);
        float visible = width;
        for (std::size_t i = span.end; i > span.first && row_breakable(clusters[i - 1].code); --i)
            visible -= width_of(i - 1);
        row.width = visible;
        sit(k, row, ascent);
        // A stretched row's word spaces share what it lacks of the paragraph's edge.
        float stretch = 0;
        std::size_t visible_end = span.end;
        while (visible_end > span.first && row_breakable(clusters[visible_end - 1].code)) --visible_end;
        const auto word_space = [&](std::size_t i) {
            return i < visible_end &&
                   (row_breakable(clusters[i].code) || (clusters[i].code == U'\n' && m_.joined[i] > 0));
        };
        const bool planned = !job_.planned_rows.empty();
        std::size_t spaces = 0;
        for (std::size_t i = span.first; i < visible_end; ++i) spaces += word_space(i) ? 1 : 0;
        if (planned && k < job_.planned_rows.size() && job_.planned_rows[k].right) {
            if (spaces > 0)
                stretch = (*job_.planned_rows[k].right - row.left - row.width) / static_cast<float>(spaces);
            row.width = *job_.planned_rows[k].right - row.left;
        } else if (!planned && job_.justified && reaches_edge(span) && spaces > 0) {
            // Until the plan comes, a justified paragraph's rows reach its edge as the commit
            // will set them.
            // Never past the width the rows wrap in: a wider row would widen the box, and the
            // next frame would lay the paragraph out afresh at that width.
            const float edge = std::min(edge_of_paragraph(), row.left + m_.wrap_width);
            if (edge > row.left + row.width) {
                stretch = (edge - row.left - row.width) / static_cast<float>(spaces);
                row.width = edge - row.left;
            }
        }
        float x = row.left;
        for (std::size_t i = span.first; i < span.next && i < clusters.size(); ++i) {
            const PreviewCluster& c = clusters[i];
            const bool inside = i < span.end;
            // A line feed inside a row is drawn and hit as the space it stands for; a hyphen that
            // broke a word at the page line's end goes with the break, as the text joins it.
            const bool joining_hyphen = inside && edit::is_break_hyphen(c.code) &&
                                        i + 1 < span.end && clusters[i + 1].code == U'\n' &&
                                        !after_kept_hyphen(m_, i + 1);
            const char32_t code = (inside && c.code == U'\n') || joining_hyphen ? U' ' : c.code;
            const float advance = width_of(i) + (word_space(i) ? stretch : 0);
            glyphs.push_back({c.byte, c.bytes, code, c.section, x, advance});
            glyphs.back().rise = format_in(job_, c.section).rise;
            x += advance;
        }
        row.end = glyphs.size();
        const std::span<PlacedGlyph> inside = std::span(glyphs).subspan(row.first, span.end - span.first);
        row.right_to_left = reads_right_to_left(inside);
        if (planned && k < job_.planned_rows.size() && !job_.planned_rows[k].letter_x.empty())
            place_letters(inside, job_.planned_rows[k].letter_x, row.right_to_left);
        else if (row.right_to_left)
            place_in_display_order(inside, row.left);
        return row;
    }

private:
    // A row set anew that is not the paragraph's last: the page's untouched lines keep their own
    // ends, and the last row stays ragged.
    bool reaches_edge(const RowBreak& span) const {
        const bool kept = span.first < m_.clusters.size() && m_.clusters[span.first].byte < m_.page_lines_end;
        return !kept && span.next < m_.clusters.size();
    }

    // Where the paragraph's lines end, from the rows' left edge.
    float edge_of_paragraph() const {
        const auto own = static_cast<float>((m_.block_box[2] - m_.block_box[0]) * m_.scale);
        return m_.anchors.empty() || own <= 0 ? m_.box_width : own;
    }

    const PreviewJob& job_;
    const GlyphMetrics& metrics_;
    const PlacementMemo& m_;
    float max_size_ = 1;
    float natural_top_ = 0;
};

bool same_anchors(std::span<const LineAnchor> a, std::span<const LineAnchor> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const LineAnchor& x, const LineAnchor& y) {
        return x.baseline == y.baseline && x.box == y.box;
    });
}

// The bytes an edit replaced: [at, old_end) of the old text became [at, new_end) of the new one,
// both ends on character boundaries.
struct TextEdit {
    std::size_t at = 0;
    std::size_t old_end = 0;
    std::size_t new_end = 0;
};

TextEdit text_edit(std::string_view was, std::string_view now) {
    const auto continuation = [](std::string_view t, std::size_t i) {
        return i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80;
    };
    const std::size_t shorter = std::min(was.size(), now.size());
    std::size_t at = base::common_prefix(was, now);
    while (at > 0 && (continuation(was, at) || continuation(now, at))) --at;
    std::size_t same = base::common_suffix(was, now, shorter - at);
    // Where a repeated character was typed or deleted ("\n\n", "  ") the edit could stand a
    // little before or after where it is found, and a run of the page may have taken it either
    // way: the bytes around it count as edited too.
    constexpr std::size_t slack = 8;
    const std::size_t back = std::min(at, slack);
    at -= back;
    same -= std::min(same, slack);
    TextEdit edit{at, was.size() - same, now.size() - same};
    while (at > 0 && (continuation(was, edit.at) || continuation(now, edit.at))) edit.at = --at;
    while (edit.old_end < was.size() && continuation(was, edit.old_end)) {
        ++edit.old_end;
        ++edit.new_end;
    }
    return edit;
}

// Whether each section covers the characters the edit left as the old one did: its ends where
// they were before the edit, shifted after it, anywhere in the edited bytes.
bool sections_follow(std::span<const PreviewSection> was, std::span<const PreviewSection> now,
                     const TextEdit& edit) {
    if (was.size() != now.size()) return false;
    const auto follows = [&](std::size_t old_byte, std::size_t new_byte) {
        if (old_byte < edit.at) return new_byte == old_byte;
        if (old_byte > edit.old_end) return new_byte == old_byte - edit.old_end + edit.new_end;
        return new_byte >= edit.at && new_byte <= edit.new_end;
    };
    for (std::size_t s = 0; s < was.size(); ++s) {
        if (!(was[s].format == now[s].format) || !follows(was[s].start, now[s].start) ||
            !follows(was[s].end, now[s].end))
            return false;
    }
    return true;
}

std::size_t cluster_at(const std::vector<PreviewCluster>& clusters, std::size_t byte) {
    return static_cast<std::size_t>(
        std::ranges::lower_bound(clusters, byte, {}, &PreviewCluster::byte) - clusters.begin());
}

// Room for `n` with some to spare, so that typing on fits in the room the placement before the
// last left.
template <typename T>
void room_for(std::vector<T>& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(n + n / 8 + 64);
}

// Empties what the rows are placed into, keeping the room it had: a long paragraph's vectors are
// large, and memory taken anew is memory the system must hand over page by page.
void empty_rows(PlacedPreview& out) {
    out.layout.glyphs.clear();
    out.layout.rows.clear();
    out.layout.width = 0;
    out.layout.height = 0;
    for (std::vector<float>* v : {&out.memo.widths, &out.memo.spacing, &out.memo.joined, &out.memo.ascents})
        v->clear();
    out.memo.clusters.clear();
    out.memo.breaks.clear();
}

// How much of the placement an edit starts from the storage written into still holds.
struct StillHeld {
    std::size_t clusters = 0;
    std::size_t glyphs = 0;
};

StillHeld still_held(const PlacementMemo& storage, const PlacementMemo* before) {
    if (before == nullptr || storage.id == 0) return {};
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    if (storage.id == before->id) return {all, all};
    if (storage.id == before->placed_from) return {before->same_clusters, before->same_glyphs};
    return {};
}

std::uint64_t next_placement_id() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// `into` becomes the first `n` of `from`, of which it holds the first `held` already.
template <typename T>
void take_start(std::vector<T>& into, const std::vector<T>& from, std::size_t n, std::size_t held) {
    const std::size_t kept = std::min({held, n, into.size()});
    into.resize(kept);
    into.insert(into.end(), from.begin() + static_cast<std::ptrdiff_t>(kept),
                from.begin() + static_cast<std::ptrdiff_t>(n));
}

void bound_rows(PreviewLayout& layout) {
    for (const PreviewRow& row : layout.rows) {
        layout.width = std::max(layout.width, row.left + row.width);
        layout.height = std::max(layout.height, row.top + row.height);
    }
}

// Places every row anew.
void place_all(const PreviewJob& job, const GlyphMetrics& metrics, PlacedPreview& out) {
    PlacementMemo& m = out.memo;
    m.clusters = preview_clusters(job);
    room_for(m.clusters, m.clusters.size());
    const std::size_t n = m.clusters.size();
    for (std::vector<float>* v : {&m.widths, &m.spacing, &m.joined}) room_for(*v, n);
    m.widths.resize(n);
    m.spacing.resize(n);
    m.joined.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        measure_cluster(job, metrics, m.clusters[i], m.widths[i], m.spacing[i]);
        m.joined[i] = joined_width(job, metrics, m.clusters, i);
    }
    m.id = next_placement_id();
    m.placed_from = 0;
    m.same_clusters = m.same_glyphs = 0;
    if (!job.planned_rows.empty()) m.breaks = planned_breaks(m.clusters, job.planned_rows);
    else break_rows(m, 0, false, m.breaks, [](std::size_t, bool) { return false; });
    RowPlacer placer(job, metrics, m);
    room_for(out.layout.glyphs, n);
    room_for(out.layout.rows, m.breaks.size());
    room_for(m.ascents, m.breaks.size());
    for (std::size_t k = 0; k < m.breaks.size(); ++k) {
        m.ascents.push_back(placer.ascent_of(m.breaks[k]));
        out.layout.rows.push_back(placer.place(k, m.breaks[k], m.ascents.back(), out.layout.glyphs));
    }
    bound_rows(out.layout);
}

// Places the rows from the edited one on, taking the old ones before it and, once a row break
// falls where an old one did, after it; false (nothing placed) when the old rows can't serve.
bool place_from_edit(const PreviewJob& job, const GlyphMetrics& metrics, const PreviewLayout& layout,
                     const PlacementMemo& before, const StillHeld& held, PlacedPreview& out) {
    PlacementMemo& m = out.memo;
    if (!before.reusable || before.wrap_width != m.wrap_width || before.centred != m.centred ||
        !same_anchors(before.anchors, m.anchors) || before.block_box != m.block_box ||
        before.line_spacing != m.line_spacing || before.scale != m.scale ||
        before.size_ratio != m.size_ratio || before.box_width != m.box_width ||
        before.breaks.empty() || layout.rows.size() != before.breaks.size())
        return false;
    const TextEdit edit = text_edit(before.text, job.text);
    if (!sections_follow(before.sections, job.sections, edit)) return false;

    // The characters: the old ones around the edit, those typed between them.
    const std::size_t c0 = cluster_at(before.clusters, edit.at);
    const std::size_t ce = cluster_at(before.clusters, edit.old_end);
    const std::size_t typed_bytes = edit.new_end - edit.at;
    std::vector<std::size_t> owner(typed_bytes, 0);
    for (std::size_t s = 0; s < job.sections.size(); ++s) {
        const std::size_t from = std::max(job.sections[s].start, edit.at);
        const std::size_t to = std::min(job.sections[s].end, edit.new_end);
        for (std::size_t b = from; b < to; ++b) owner[b - edit.at] = s;
    }
    room_for(m.clusters, before.clusters.size() + typed_bytes);
    take_start(m.clusters, before.clusters, c0, held.clusters);
    for (std::size_t i = edit.at; i < edit.new_end;) {
        const base::Utf8Step step = base::next_utf8(job.text, i);
        m.clusters.push_back(cluster_at_byte(i, step, owner[i - edit.at]));
        i += step.length;
    }
    const std::size_t after = m.clusters.size();  // the first character after the edit
    // Copied whole, then moved by the edit's length: most of a long paragraph lies after it.
    m.clusters.insert(m.clusters.end(), before.clusters.begin() + static_cast<std::ptrdiff_t>(ce),
                      before.clusters.end());
    for (std::size_t i = after; i < m.clusters.size(); ++i)
        m.clusters[i].byte = m.clusters[i].byte - edit.old_end + edit.new_end;
    const auto splice = [&](const std::vector<float>& old, std::vector<float>& now) {
        room_for(now, m.clusters.size());
        take_start(now, old, c0, held.clusters);
        now.resize(after);
        now.insert(now.end(), old.begin() + static_cast<std::ptrdiff_t>(ce), old.end());
    };
    splice(before.widths, m.widths);
    splice(before.spacing, m.spacing);
    splice(before.joined, m.joined);
    for (std::size_t i = c0; i < after; ++i) {
        measure_cluster(job, metrics, m.clusters[i], m.widths[i], m.spacing[i]);
        m.joined[i] = joined_width(job, metrics, m.clusters, i);
    }
    // What follows the edit joins a line after a hyphen by what stands before it.
    if (after < m.clusters.size()) m.joined[after] = joined_width(job, metrics, m.clusters, after);

    // The first row to break again: the one holding the first changed character (or the first
    // line no longer the page's own), or the row above when it wrapped or carried words, since
    // what follows decides where it breaks.
    std::size_t from_byte = edit.at;
    if (before.page_lines_end != m.page_lines_end)
        from_byte = std::min({from_byte, before.page_lines_end, m.page_lines_end});
    const std::size_t from_cluster = cluster_at(before.clusters, from_byte);
    std::size_t r = static_cast<std::size_t>(
        std::ranges::upper_bound(before.breaks, from_cluster, {}, &RowBreak::first) - before.breaks.begin());
    r = r > 0 ? r - 1 : 0;
    if (r > 0 && (before.breaks[r - 1].end == before.breaks[r - 1].next || before.breaks[r - 1].carried))
        --r;

    const auto shift = static_cast<std::ptrdiff_t>(m.clusters.size()) -
                       static_cast<std::ptrdiff_t>(before.clusters.size());
    const auto not_kept = [](const PlacementMemo& memo, std::size_t c) {
        return c >= memo.clusters.size() || memo.clusters[c].byte >= memo.page_lines_end;
    };
    std::size_t resumed = before.breaks.size();  // the old row the new rows go on with
    std::vector<RowBreak> fresh;
    break_rows(m, before.breaks[r].first, before.breaks[r].carried, fresh, [&](std::size_t next, bool carried) {
        if (next < after) return false;
        const auto old_next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(next) - shift);
        const auto found = std::ranges::lower_bound(before.breaks, old_next, {}, &RowBreak::first);
        if (found == before.breaks.end() || found->first != old_next || found->carried != carried ||
            !not_kept(m, next) || !not_kept(before, old_next))
            return false;
        resumed = static_cast<std::size_t>(found - before.breaks.begin());
        return true;
    });

    room_for(m.breaks, r + fresh.size() + before.breaks.size() - resumed);
    room_for(m.ascents, m.breaks.capacity());
    room_for(out.layout.rows, m.breaks.capacity());
    m.breaks.assign(before.breaks.begin(), before.breaks.begin() + static_cast<std::ptrdiff_t>(r));
    m.breaks.insert(m.breaks.end(), fresh.begin(), fresh.end());
    m.ascents.assign(before.ascents.begin(), before.ascents.begin() + static_cast<std::ptrdiff_t>(r));
    RowPlacer placer(job, metrics, m);
    placer.skip(r);
    PreviewLayout& now = out.layout;
    const std::size_t kept_glyphs = layout.rows[r].first;
    room_for(now.glyphs, layout.glyphs.size() + typed_bytes);
    take_start(now.glyphs, layout.glyphs, kept_glyphs, held.glyphs);
    now.rows.assign(layout.rows.begin(), layout.rows.begin() + static_cast<std::ptrdiff_t>(r));
    for (std::size_t k = r; k < m.breaks.size(); ++k) {
        m.ascents.push_back(placer.ascent_of(m.breaks[k]));
        now.rows.push_back(placer.place(k, m.breaks[k], m.ascents.back(), now.glyphs));
    }
    if (resumed < before.breaks.size()) {
        // The old rows from there on, shifted by the edit; set on their new lines when the edit
        // changed how many rows stand above them.
        const std::size_t moved_from = m.breaks.size();
        const bool moved = moved_from != resumed;
        const std::size_t glyph_from = layout.rows[resumed].first;
        const auto glyph_shift = static_cast<std::ptrdiff_t>(now.glyphs.size()) -
                                 static_cast<std::ptrdiff_t>(glyph_from);
        const std::size_t glyphs_kept = now.glyphs.size();
        now.glyphs.insert(now.glyphs.end(), layout.glyphs.begin() + static_cast<std::ptrdiff_t>(glyph_from),
                          layout.glyphs.end());
        for (std::size_t g = glyphs_kept; g < now.glyphs.size(); ++g)
            now.glyphs[g].byte = now.glyphs[g].byte - edit.old_end + edit.new_end;
        for (std::size_t k = resumed; k < before.breaks.size(); ++k) {
            RowBreak span = before.breaks[k];
            span.first = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(span.first) + shift);
            span.end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(span.end) + shift);
            span.next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(span.next) + shift);
            m.breaks.push_back(span);
            m.ascents.push_back(before.ascents[k]);
            PreviewRow row = layout.rows[k];
            row.first = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(row.first) + glyph_shift);
            row.end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(row.end) + glyph_shift);
            row.byte_start = row.byte_start - edit.old_end + edit.new_end;
            row.byte_end = row.byte_end - edit.old_end + edit.new_end;
            if (moved) {
                placer.sit(m.breaks.size() - 1, row, m.ascents.back());
                float x = row.left;
                for (std::size_t g = row.first; g < row.end; ++g) {
                    now.glyphs[g].x = x;
                    x += now.glyphs[g].advance;
                }
            }
            now.rows.push_back(row);
        }
    }
    now.width = 0;
    now.height = 0;
    bound_rows(now);
    m.id = next_placement_id();
    m.placed_from = before.id;
    m.same_clusters = c0;
    m.same_glyphs = kept_glyphs;
    return true;
}

}  // namespace

PlacedPreview place_preview_after(const PreviewJob& job, const GlyphMetrics& metrics,
                                  std::span<const LineAnchor> anchors,
                                  const std::array<double, 4>& block_box, double line_spacing,
                                  float scale, float size_ratio, float box_width,
                                  const PreviewLayout* before_layout, const PlacementMemo* before,
                                  PlacedPreview spare) {
    PlacedPreview out = std::move(spare);
    const StillHeld held = still_held(out.memo, before);
    PlacementMemo& m = out.memo;
    m.reusable = job.planned_rows.empty();
    m.text.assign(job.text);
    m.compound_feeds = compound_line_feeds(job.text);
    m.sections.assign(job.sections.begin(), job.sections.end());
    m.page_lines_end = job.page_lines_end;
    m.wrap_width = job.wrap_width;
    m.centred = job.centred;
    m.anchors.assign(anchors.begin(), anchors.end());
    m.block_box = block_box;
    m.line_spacing = line_spacing;
    m.scale = scale;
    m.size_ratio = size_ratio;
    m.box_width = box_width;
    // An edit placed from `before` writes over what the storage holds from where the two differ.
    if (m.reusable && before_layout != nullptr && before != nullptr &&
        place_from_edit(job, metrics, *before_layout, *before, held, out))
        return out;
    empty_rows(out);
    place_all(job, metrics, out);
    return out;
}

PlacedPreview spare_placement(const PlacedPreview& placed) {
    PlacedPreview out = placed;
    const auto grow = [](auto& v) { room_for(v, v.size() + 1); };
    grow(out.layout.glyphs);
    grow(out.layout.rows);
    out.memo.text.reserve(out.memo.text.size() + out.memo.text.size() / 8 + 64);
    grow(out.memo.clusters);
    grow(out.memo.compound_feeds);
    grow(out.memo.widths);
    grow(out.memo.spacing);
    grow(out.memo.joined);
    grow(out.memo.breaks);
    grow(out.memo.ascents);
    return out;
}

}  // namespace folionix::ui::edit_text
