#include "edit/text/laid_lines.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/rtl_order.hpp"

namespace folionix::edit {
namespace {

// The run's characters with their extent on the baseline: from the character origins the run
// keeps, else spread evenly over its box (text that doesn't follow its glyphs).
std::vector<LaidChar> run_chars(const TextRun& run) {
    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < run.text.size();) {
        const base::Utf8Step step = base::next_utf8(run.text, at);
        codes.push_back(step.code_point);
        at += step.length;
    }
    std::vector<LaidChar> out;
    const bool placed = run.char_origins.size() == codes.size() && !codes.empty();
    const bool spanned = !placed && run.logical_spans.size() == codes.size() && !codes.empty();
    const double width = (run.bounds[2] - run.bounds[0]) / std::max<double>(codes.size(), 1);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (base::is_white_space(codes[i]))
            continue;
        LaidChar c{codes[i], run.bounds[0] + width * static_cast<double>(i),
                   run.bounds[0] + width * static_cast<double>(i + 1)};
        if (placed) {
            c.x0 = run.char_origins[i][0];
            c.x1 = i + 1 < codes.size() ? run.char_origins[i + 1][0] : run.text_end[0];
        } else if (spanned) {
            c.x0 = run.logical_spans[i][0];
            c.x1 = run.logical_spans[i][1];
        }
        out.push_back(c);
    }
    return out;
}

// Runs on one baseline (within half their size: a raised mark stays on its line) make a line.
// The line's baseline is its base text's: the runs of the largest size, then most characters,
// come first and set it, so a footnote mark or an index joins the line they lie on.
std::vector<LaidLine> lines_of(std::vector<const TextRun*> runs) {
    std::ranges::stable_sort(runs, [](const TextRun* a, const TextRun* b) {
        if (a->font_size != b->font_size) return a->font_size > b->font_size;
        return a->text.size() > b->text.size();
    });
    std::vector<LaidLine> lines;
    std::vector<double> sizes;
    std::vector<std::vector<const TextRun*>> members;
    for (const TextRun* run : runs) {
        std::size_t at = lines.size();
        double nearest = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double off = std::abs(lines[i].baseline - run->origin[1]);
            const double reach = 0.5 * std::max({sizes[i], run->font_size, 1.0});
            if (off <= reach && (at == lines.size() || off < nearest)) {
                at = i;
                nearest = off;
            }
        }
        if (at == lines.size()) {
            lines.push_back({run->origin[1], run->origin[0], run->bounds[3], run->bounds[1], {}, false});
            sizes.push_back(run->font_size);
            members.emplace_back();
        }
        LaidLine& line = lines[at];
        line.start = std::min(line.start, run->origin[0]);
        line.top = std::max(line.top, run->bounds[3]);
        line.bottom = std::min(line.bottom, run->bounds[1]);
        members[at].push_back(run);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line of right-to-left text reads from its right end: its runs from right to left,
        // each run's characters in the run's own (logical) order.
        std::string text;
        for (const TextRun* run : members[i]) text += run->text;
        const bool rtl = rtl_majority(text);
        if (rtl) {
            std::ranges::stable_sort(members[i], [](const TextRun* a, const TextRun* b) {
                return a->bounds[2] > b->bounds[2];
            });
        }
        for (const TextRun* run : members[i]) {
            std::vector<LaidChar> chars = run_chars(*run);
            for (LaidChar& c : chars) c.rise = run->origin[1] - lines[i].baseline;
            lines[i].chars.insert(lines[i].chars.end(), chars.begin(), chars.end());
        }
        if (!rtl)
            std::ranges::stable_sort(lines[i].chars, {}, &LaidChar::x0);
        lines[i].right_to_left = rtl;
    }
    // Top to bottom.
    std::vector<std::size_t> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return lines[a].baseline > lines[b].baseline;
    });
    std::vector<LaidLine> sorted;
    sorted.reserve(lines.size());
    for (const std::size_t i : order) sorted.push_back(std::move(lines[i]));
    std::erase_if(sorted, [](const LaidLine& line) { return line.chars.empty(); });
    return sorted;
}

bool blank(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

std::vector<LaidLine> laid_lines(const TextBlock& block, const std::vector<TextRun>& runs) {
    std::vector<const TextRun*> own;
    for (const std::size_t r : block.runs) {
        if (r < runs.size())
            own.push_back(&runs[r]);
    }
    return lines_of(std::move(own));
}

std::vector<LaidLine> edited_laid_lines(const TextBlock& block, const std::vector<TextRun>& before,
                                        const std::vector<TextRun>& after) {
    const std::set<std::size_t> mine(block.runs.begin(), block.runs.end());
    // The page's other text by its characters, each to be met once.
    std::multimap<std::string, const TextRun*> others;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!mine.contains(i))
            others.emplace(before[i].text, &before[i]);
    }
    std::vector<const TextRun*> edited;
    for (const TextRun& run : after) {
        if (blank(run.text))
            continue;
        const auto [from, to] = others.equal_range(run.text);
        const auto same = std::find_if(from, to, [&](const auto& other) {
            const TextRun& o = *other.second;
            return std::abs(o.origin[0] - run.origin[0]) < 0.01 &&
                   std::abs(o.origin[1] - run.origin[1]) < 0.01 && o.font_size == run.font_size;
        });
        if (same != to) {
            others.erase(same);
            continue;
        }
        edited.push_back(&run);
    }
    return lines_of(std::move(edited));
}

}  // namespace folionix::edit
