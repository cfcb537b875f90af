#include "edit/text/text_diff.hpp"

#include <algorithm>

#include "base/common_bytes.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::edit {

TextCharacters characters_of(std::string_view text) {
    TextCharacters out;
    // At most a character a byte: one allocation however long the text.
    out.chars.reserve(text.size());
    out.offsets.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.chars.push_back(step.code_point);
        out.offsets.push_back(pos);
        pos += step.length;
    }
    return out;
}

namespace {

enum class DiffStep : std::uint8_t { Keep, Remove, Insert };

// The old text holds its line breaks where the new one, joined, has spaces (and a tab read from
// a producer's ActualText may come back as one): a word's white space matches any other, so that
// a word at a line's end is still the word it was.
bool same_character(char32_t a, char32_t b) {
    return a == b || (base::is_white_space(a) && base::is_white_space(b));
}

using WordRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// Appends a span of `run` over the bytes [start, end), joined to the last one on the same run.
void add_span(std::vector<RunSpan>& spans, std::size_t start, std::size_t end, std::size_t run) {
    if (!spans.empty() && spans.back().run == run)
        spans.back().end = end;
    else
        spans.push_back({start, end, run});
}


// Myers' greedy shortest edit script over words, or none past `limit` edits.
std::optional<std::vector<DiffStep>> word_script(std::span<const char32_t> old_chars,
                                                 const WordRanges& old_words,
                                                 std::span<const char32_t> new_chars,
                                                 const WordRanges& new_words, std::size_t limit) {
    const auto n = static_cast<std::ptrdiff_t>(old_words.size());
    const auto m = static_cast<std::ptrdiff_t>(new_words.size());
    const auto equal = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
        const auto [os, oe] = old_words[static_cast<std::size_t>(x)];
        const auto [ns, ne] = new_words[static_cast<std::size_t>(y)];
        return std::equal(old_chars.begin() + os, old_chars.begin() + oe, new_chars.begin() + ns,
                          new_chars.begin() + ne, same_character);
    };
    const auto max = static_cast<std::ptrdiff_t>(limit);
    const std::ptrdiff_t offset = max + 1;
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * max + 3), 0);
    const auto at = [&](std::vector<std::ptrdiff_t>& row, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return row[static_cast<std::size_t>(k + offset)];
    };
    const auto from_above = [&](std::vector<std::ptrdiff_t>& row, std::ptrdiff_t k,
                                std::ptrdiff_t d) {
        return k == -d || (k != d && at(row, k - 1) < at(row, k + 1));
    };
    std::vector<std::vector<std::ptrdiff_t>> trace;
    std::optional<std::ptrdiff_t> found;
    for (std::ptrdiff_t d = 0; d <= max && !found; ++d) {
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            std::ptrdiff_t x = from_above(v, k, d) ? at(v, k + 1) : at(v, k - 1) + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m && equal(x, y)) {
                ++x;
                ++y;
            }
            at(v, k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        trace.push_back(v);
    }
    if (!found)
        return std::nullopt;
    std::vector<DiffStep> steps;
    std::ptrdiff_t x = n;
    std::ptrdiff_t y = m;
    for (std::ptrdiff_t d = *found; d > 0; --d) {
        std::vector<std::ptrdiff_t>& row = trace[static_cast<std::size_t>(d - 1)];
        const std::ptrdiff_t k = x - y;
        const bool inserted = from_above(row, k, d);
        const std::ptrdiff_t prev_k = inserted ? k + 1 : k - 1;
        const std::ptrdiff_t prev_x = at(row, prev_k);
        const std::ptrdiff_t prev_y = prev_x - prev_k;
        while (x > prev_x && y > prev_y) {
            steps.push_back(DiffStep::Keep);
            --x;
            --y;
        }
        steps.push_back(inserted ? DiffStep::Insert : DiffStep::Remove);
        x = prev_x;
        y = prev_y;
    }
    while (x > 0 && y > 0) {
        steps.push_back(DiffStep::Keep);
        --x;
        --y;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> split_words(std::span<const char32_t> chars) {
    WordRanges words;
    std::size_t start = 0;
    for (std::size_t i = 1; i < chars.size(); ++i) {
        if (base::is_white_space(chars[i - 1]) && !base::is_white_space(chars[i])) {
            words.emplace_back(start, i);
            start = i;
        }
    }
    if (!chars.empty())
        words.emplace_back(start, chars.size());
    return words;
}

void align_region(std::span<const std::size_t> old_runs, std::size_t start,
                  std::span<const char32_t> old_chars, std::span<const char32_t> new_chars,
                  std::vector<std::size_t>& out) {
    const std::size_t s = old_chars.size();
    const std::size_t f = new_chars.size();
    const std::size_t shorter = std::min(s, f);
    std::size_t p = 0;
    while (p < shorter && old_chars[p] == new_chars[p])
        ++p;
    std::size_t q = 0;
    if (p < shorter) {
        while (p + q < shorter && old_chars[s - 1 - q] == new_chars[f - 1 - q])
            ++q;
    }
    const auto run_at = [&](std::size_t index, std::size_t otherwise) {
        return index < old_runs.size() ? old_runs[index] : otherwise;
    };
    const std::size_t fallback = run_at(start + p > 0 ? start + p - 1 : start + p, 0);
    const std::size_t first = out.size();
    for (std::size_t k = 0; k < f; ++k) {
        if (k < p)
            out.push_back(run_at(start + k, fallback));
        else if (k >= f - q)
            out.push_back(run_at(start + s - (f - k), fallback));
        else
            out.push_back(fallback);
    }
    // A word typed over another takes one look, not the look of each letter it happens to
    // share with the old text's beginning or end ("road" over a linked "boatyard" would draw
    // its "d" as a link). A word that keeps most of its old letters is that word corrected and
    // keeps the look of its first kept letter; any other word takes the look typed text takes.
    for (const auto& [word_start, word_end] : split_words(new_chars)) {
        std::size_t letters = 0, kept = 0;
        std::optional<std::size_t> first_kept;
        for (std::size_t k = word_start; k < word_end; ++k) {
            if (base::is_white_space(new_chars[k]))
                continue;
            ++letters;
            if (k < p || k >= f - q) {
                ++kept;
                if (!first_kept)
                    first_kept = out[first + k];
            }
        }
        if (kept == letters)
            continue;
        const std::size_t look = 2 * kept >= letters && first_kept ? *first_kept : fallback;
        for (std::size_t k = word_start; k < word_end; ++k) {
            if (!base::is_white_space(new_chars[k]))
                out[first + k] = look;
        }
    }
}

namespace {

// Matches the common beginning and end of a changed stretch, then takes back the matches of
// old words that keep less than half their characters.
void match_region(std::span<const char32_t> old_chars, std::size_t old_start, std::size_t old_end,
                  std::span<const char32_t> new_chars, std::size_t new_start, std::size_t new_end,
                  const WordRanges& old_words, std::vector<std::optional<std::size_t>>& out) {
    const std::size_t s = old_end - old_start;
    const std::size_t f = new_end - new_start;
    const std::size_t shorter = std::min(s, f);
    std::size_t p = 0;
    for (; p < shorter && old_chars[old_start + p] == new_chars[new_start + p]; ++p)
        out[old_start + p] = new_start + p;
    for (std::size_t q = 0;
         p + q < shorter && old_chars[old_end - 1 - q] == new_chars[new_end - 1 - q]; ++q)
        out[old_end - 1 - q] = new_end - 1 - q;
    for (const auto& [a, b] : old_words) {
        if (b <= old_start || a >= old_end)
            continue;
        std::size_t kept = 0;
        for (std::size_t i = a; i < b; ++i)
            kept += out[i].has_value();
        if (2 * kept < b - a) {
            for (std::size_t i = a; i < b; ++i)
                out[i].reset();
        }
    }
}

}  // namespace

std::vector<std::optional<std::size_t>> matched_characters(
    std::span<const char32_t> old_chars, const WordRanges& old_words,
    std::span<const char32_t> new_chars, const WordRanges& new_words, std::size_t limit) {
    std::vector<std::optional<std::size_t>> out(old_chars.size());
    const auto script = word_script(old_chars, old_words, new_chars, new_words, limit);
    if (!script) {
        match_region(old_chars, 0, old_chars.size(), new_chars, 0, new_chars.size(), {}, out);
        return out;
    }
    std::size_t old_word = 0, new_word = 0;
    std::size_t region_old = 0, region_new = 0;
    const auto word_start = [](const WordRanges& words, std::size_t index, std::size_t end) {
        return index < words.size() ? words[index].first : end;
    };
    for (const DiffStep step : *script) {
        if (step == DiffStep::Remove) {
            ++old_word;
            continue;
        }
        if (step == DiffStep::Insert) {
            ++new_word;
            continue;
        }
        const std::size_t old_at = word_start(old_words, old_word, old_chars.size());
        const std::size_t new_at = word_start(new_words, new_word, new_chars.size());
        match_region(old_chars, region_old, old_at, new_chars, region_new, new_at, old_words, out);
        const auto [a, b] = old_words[old_word];
        // A line break the new text writes as a space is no match of the characters: only
        // the word's own are.
        for (std::size_t i = 0; i < b - a; ++i) {
            if (old_chars[a + i] == new_chars[new_at + i])
                out[a + i] = new_at + i;
        }
        region_old = b;
        region_new = new_words[new_word].second;
        ++old_word;
        ++new_word;
    }
    match_region(old_chars, region_old, old_chars.size(), new_chars, region_new, new_chars.size(),
                 old_words, out);
    return out;
}

DiffOrigin diff_origin(const TextBlock& block) {
    DiffOrigin origin;
    origin.first_run = block.runs.empty() ? 0 : block.runs.front();
    if (block.layout_text.size() > kMaxDiffTextBytes) {
        origin.too_long = true;
        return origin;
    }
    origin.bytes = block.layout_text.size();
    origin.old_text = block.layout_text;
    origin.text = characters_of(block.layout_text);
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < origin.text.offsets.size(); ++i) {
        const std::size_t offset = origin.text.offsets[i];
        while (cursor < block.run_spans.size() && block.run_spans[cursor].end <= offset)
            ++cursor;
        if (block.run_spans.empty())
            origin.runs.push_back(0);
        else if (cursor < block.run_spans.size())
            origin.runs.push_back(block.run_spans[cursor].run);
        else
            origin.runs.push_back(block.run_spans.back().run);
        const std::size_t end = i + 1 < origin.text.offsets.size() ? origin.text.offsets[i + 1] : origin.bytes;
        add_span(origin.spans, offset, end, origin.runs.back());
        if (origin.text.chars[i] == 0xFFFD) origin.replacements.push_back(i);
    }
    origin.words = split_words(origin.text.chars);
    return origin;
}

std::vector<RunSpan> diff_text(const TextBlock& block, std::string_view new_text) {
    if (block.layout_text.size() > kMaxDiffTextBytes || new_text.size() > kMaxDiffTextBytes) {
        const std::size_t run = block.runs.empty() ? 0 : block.runs.front();
        return {RunSpan{0, new_text.size(), run}};
    }
    return diff_text(diff_origin(block), new_text);
}

namespace {

// Where the new text first and last differs from the old, cut at words both texts share whole:
// the old characters before `old_from` and from `old_to` on stand unchanged in the new text, at
// the bytes before `byte_from` and from `byte_to`. Typing into a long paragraph changes a few
// words of it, and only those need aligning.
struct ChangedStretch {
    std::size_t old_from = 0, old_to = 0;
    std::size_t byte_from = 0, byte_to = 0;
};

// The old characters that stand whole in `bytes` bytes shared at the start: up to the first one
// read as U+FFFD, which may stand for bytes of other lengths and ends the match.
std::size_t whole_characters_before(const DiffOrigin& origin, std::size_t bytes) {
    const std::vector<std::size_t>& offsets = origin.text.offsets;
    std::size_t count = static_cast<std::size_t>(
        std::ranges::upper_bound(offsets, bytes) - offsets.begin());
    // The last character counted may run past the shared bytes.
    if (count > 0) {
        const std::size_t end = count < offsets.size() ? offsets[count] : origin.bytes;
        if (end > bytes) --count;
    }
    if (!origin.replacements.empty()) count = std::min(count, origin.replacements.front());
    return count;
}

// The first old character of those that stand whole in the last `bytes` bytes, never one read
// as U+FFFD or any before it.
std::size_t whole_characters_from(const DiffOrigin& origin, std::size_t bytes) {
    const std::vector<std::size_t>& offsets = origin.text.offsets;
    std::size_t first = static_cast<std::size_t>(
        std::ranges::lower_bound(offsets, origin.bytes - bytes) - offsets.begin());
    if (!origin.replacements.empty()) first = std::max(first, origin.replacements.back() + 1);
    return std::min(first, offsets.size());
}

ChangedStretch changed_stretch(const DiffOrigin& origin, std::string_view new_text) {
    const std::vector<std::size_t>& offsets = origin.text.offsets;
    const std::size_t count = offsets.size();
    const WordRanges& words = origin.words;
    ChangedStretch out{0, count, 0, new_text.size()};
    const auto byte_of = [&](std::size_t c) { return c < count ? offsets[c] : origin.bytes; };
    // The beginning: the last old word that starts inside it starts the stretch.
    const std::size_t same = whole_characters_before(origin, base::common_prefix(origin.old_text, new_text));
    if (same == count && byte_of(same) == new_text.size()) return {count, count, new_text.size(), new_text.size()};
    const auto unmatched = std::ranges::lower_bound(words, same, {}, [](const auto& w) { return w.first; });
    if (unmatched != words.begin()) {
        out.old_from = std::prev(unmatched)->first;
        out.byte_from = byte_of(out.old_from);
    }
    // The end, never reaching back into the beginning: the first old word whose character
    // before is still in it starts what stands unchanged.
    const std::size_t limit = std::min(origin.bytes - out.byte_from, new_text.size() - out.byte_from);
    const std::size_t tail = base::common_suffix(origin.old_text, new_text, limit);
    const std::size_t kept_from = std::max(whole_characters_from(origin, tail), out.old_from);
    if (kept_from >= count) return out;
    const auto word = std::ranges::lower_bound(words, kept_from + 1, {}, [](const auto& w) { return w.first; });
    if (word != words.end() && word->first < count) {
        out.old_to = word->first;
        out.byte_to = new_text.size() - (origin.bytes - offsets[out.old_to]);
    }
    return out;
}

// Appends the run of each character of `new_chars`, the new text's stretch in place of the old
// characters [old_from, old_to).
void align_stretch(const DiffOrigin& origin, std::size_t old_from, std::size_t old_to,
                   std::span<const char32_t> new_chars, std::vector<std::size_t>& new_runs) {
    const std::vector<std::size_t>& old_runs = origin.runs;
    const std::span<const char32_t> all_old(origin.text.chars);
    const std::span<const char32_t> old_chars = all_old.subspan(old_from, old_to - old_from);
    WordRanges old_words;
    const auto first_word = std::lower_bound(origin.words.begin(), origin.words.end(),
                                             std::pair{old_from, std::size_t{0}});
    for (auto w = first_word; w != origin.words.end() && w->first < old_to; ++w)
        old_words.emplace_back(w->first - old_from, std::min(w->second, old_to) - old_from);
    const WordRanges new_words = split_words(new_chars);
    const std::size_t limit = std::min(old_words.size() + new_words.size(), kMaxWordEdits);
    const auto script = word_script(old_chars, old_words, new_chars, new_words, limit);
    if (!script) {
        align_region(old_runs, old_from, old_chars, new_chars, new_runs);
        return;
    }
    // Old positions count in the whole old text, new ones in the stretch.
    std::size_t old_pos = old_from, new_pos = 0, old_word = 0, new_word = 0;
    std::size_t region_old = old_from, region_new = 0;
    for (const DiffStep step : *script) {
        if (step == DiffStep::Remove) {
            const auto [a, b] = old_words[old_word++];
            old_pos += b - a;
            continue;
        }
        if (step == DiffStep::Insert) {
            const auto [a, b] = new_words[new_word++];
            new_pos += b - a;
            continue;
        }
        align_region(old_runs, region_old, all_old.subspan(region_old, old_pos - region_old),
                     new_chars.subspan(region_new, new_pos - region_new), new_runs);
        const auto [a, b] = old_words[old_word++];
        ++new_word;
        // White space of another kind than the old (a space where a line broke) takes the
        // look of the letter before it, as a changed character does.
        for (std::size_t i = 0; i < b - a; ++i) {
            const bool same = all_old[old_pos + i] == new_chars[new_pos + i] || i == 0;
            new_runs.push_back(old_runs[old_pos + i - (same ? 0 : 1)]);
        }
        old_pos += b - a;
        new_pos += b - a;
        region_old = old_pos;
        region_new = new_pos;
    }
    align_region(old_runs, region_old, all_old.subspan(region_old, old_pos - region_old),
                 new_chars.subspan(region_new, new_pos - region_new), new_runs);
}

}  // namespace

std::vector<RunSpan> diff_text(const DiffOrigin& origin, std::string_view new_text) {
    if (origin.too_long || new_text.size() > kMaxDiffTextBytes)
        return {RunSpan{0, new_text.size(), origin.first_run}};
    const std::vector<std::size_t>& old_runs = origin.runs;
    const std::vector<std::size_t>& old_offsets = origin.text.offsets;
    const std::size_t fallback = old_runs.empty() ? 0 : old_runs.front();
    const ChangedStretch stretch = changed_stretch(origin, new_text);
    std::vector<RunSpan> spans;
    // The unchanged beginning keeps its runs, at the same bytes.
    const std::size_t kept_end = stretch.old_from < old_offsets.size() ? old_offsets[stretch.old_from] : origin.bytes;
    for (const RunSpan& span : origin.spans) {
        if (span.start >= kept_end) break;
        add_span(spans, span.start, std::min(span.end, kept_end), span.run);
    }
    const std::string_view changed =
        new_text.substr(stretch.byte_from, stretch.byte_to - stretch.byte_from);
    const TextCharacters typed = characters_of(changed);
    std::vector<std::size_t> new_runs;
    new_runs.reserve(typed.chars.size());
    align_stretch(origin, stretch.old_from, stretch.old_to, typed.chars, new_runs);
    for (std::size_t i = 0; i < typed.chars.size(); ++i) {
        const std::size_t run = i < new_runs.size() ? new_runs[i] : fallback;
        const std::size_t end = i + 1 < typed.offsets.size() ? typed.offsets[i + 1] : changed.size();
        add_span(spans, stretch.byte_from + typed.offsets[i], stretch.byte_from + end, run);
    }
    // The unchanged end keeps its runs, its bytes moved by the change's length.
    if (stretch.old_to < old_offsets.size()) {
        const std::size_t from = old_offsets[stretch.old_to];
        const auto first = std::ranges::upper_bound(origin.spans, from, {}, &RunSpan::end);
        for (auto span = first; span != origin.spans.end(); ++span)
            add_span(spans, stretch.byte_to + (std::max(span->start, from) - from),
                     stretch.byte_to + (span->end - from), span->run);
    }
    return spans;
}

}  // namespace folionix::edit
