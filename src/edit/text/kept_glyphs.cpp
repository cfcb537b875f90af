#include "edit/text/kept_glyphs.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::edit {
namespace {

bool shows_text(std::string_view op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

// The letters a presentation-form ligature stands for, as the run's text (from an ActualText
// span around it) spells them; the text itself for any other.
std::string_view spelled(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> kLigatures[] = {
        {"\uFB00", "ff"}, {"\uFB01", "fi"}, {"\uFB02", "fl"}, {"\uFB03", "ffi"}, {"\uFB04", "ffl"}};
    for (const auto& [form, letters] : kLigatures) {
        if (text == form)
            return letters;
    }
    return text;
}

bool all_white(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        if (!base::is_white_space(step.code_point))
            return false;
        at += std::max<std::size_t>(step.length, 1);
    }
    return !text.empty();
}

// A shown code: what the font's map gives as its text (none when it gives nothing) and its
// bytes.
struct ShownGlyph {
    std::optional<std::string> text;
    std::string bytes;
};

std::vector<ShownGlyph> shown_glyphs(const fonts::PdfFont& font, const TextRun& run,
                                     const std::vector<content::Operation>& operations) {
    std::vector<std::size_t> ops(run.operations);
    std::ranges::sort(ops);
    std::vector<ShownGlyph> out;
    const auto add = [&](const cos::Object& operand) {
        const cos::String* string = operand.as_string();
        if (string == nullptr)
            return;
        std::size_t at = 0;
        for (const fonts::ShownCode& code : font.split_codes(string->bytes)) {
            const auto length = static_cast<std::size_t>(code.length);
            std::optional<std::string> text = font.code_text(code.code);
            if (!text || !all_white(*text))
                out.push_back({std::move(text), string->bytes.substr(at, length)});
            at += length;
        }
    };
    for (const std::size_t index : ops) {
        if (index >= operations.size() || !shows_text(operations[index].op))
            continue;
        const content::Operation& op = operations[index];
        if (op.operands.empty())
            continue;
        const cos::Object& last = op.operands.back();
        if (const cos::Array* array = last.as_array()) {
            for (const cos::Object& item : *array)
                add(item);
        } else {
            add(last);
        }
    }
    return out;
}

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = std::string_view::npos;
    for (std::size_t at = 0; at <= text.size();) {
        const base::Utf8Step step =
            at < text.size() ? base::next_utf8(text, at) : base::Utf8Step{U' ', 1, true};
        const bool white = base::is_white_space(step.code_point);
        if (white && start != std::string_view::npos) {
            out.push_back(text.substr(start, at - start));
            start = std::string_view::npos;
        } else if (!white && start == std::string_view::npos) {
            start = at;
        }
        at += std::max<std::size_t>(step.length, 1);
    }
    return out;
}

// Letters set apart by less than this share of an em stand as their widths set them.
constexpr double kLeastGap = 0.005;
// And within this share of an em of each other, alike.
constexpr double kSameGap = 0.01;

// For each byte of the text, how many characters start before it.
std::vector<std::size_t> characters_before(std::string_view text) {
    std::vector<std::size_t> out(text.size() + 1, 0);
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        out[at] = n;
        if (base::starts_utf8_character(text, at))
            ++n;
    }
    out[text.size()] = n;
    return out;
}

// The gaps the run set between each pair of the word's glyphs beyond their widths, per unit of
// size; none where a glyph's place is not known. `first` is the word's first glyph, `starts`
// the byte where each of its glyphs starts in the run's text, `character` as characters_before
// gives it.
std::optional<std::vector<double>> placed_gaps(const fonts::PdfFont& font, const TextRun& run,
                                               const std::vector<ShownGlyph>& glyphs,
                                               std::size_t first,
                                               const std::vector<std::size_t>& starts,
                                               const std::vector<std::size_t>& character) {
    const double size = run.state.font_size;
    const double page_scale = run.state.horizontal_scale * run.baseline_scale();
    if (starts.size() < 2 || !(size > 0) || !(std::abs(page_scale) > 1e-9) ||
        run.char_origins.empty())
        return std::nullopt;
    std::vector<double> gaps;
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
        const std::size_t a = character[starts[g]], b = character[starts[g + 1]];
        if (b >= run.char_origins.size())
            return std::nullopt;
        const auto codes = font.split_codes(glyphs[first + g].bytes);
        if (codes.size() != 1)
            return std::nullopt;
        const double advance = font.glyph_width(codes.front().code) * size;
        const double placed = (run.char_origins[b][0] - run.char_origins[a][0]) / page_scale;
        const double gap = (placed - advance) / size;
        if (!std::isfinite(gap))
            return std::nullopt;
        gaps.push_back(gap);
    }
    return gaps;
}

// Two placings of a word alike, pair by pair.
bool same_gaps(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           std::ranges::equal(a, b, [](double x, double y) { return std::abs(x - y) <= kSameGap; });
}

// The gaps a word set again keeps: those of a word in glyphs of its own when its letters stand
// apart alike (their mean), those of any word whose pairs stand as their widths set them but
// for a kern or two, as placed. None for a word its widths set, or one whose every glyph the
// producer moved a little (a place rounded to its grid, not a kern).
std::optional<std::vector<double>> kept_gaps(const std::vector<double>& gaps, bool own_glyphs) {
    if (gaps.empty())
        return std::nullopt;
    const double mean =
        std::accumulate(gaps.begin(), gaps.end(), 0.0) / static_cast<double>(gaps.size());
    const bool alike =
        std::ranges::all_of(gaps, [&](double gap) { return std::abs(gap - mean) <= kSameGap; });
    if (alike)
        return own_glyphs && gaps.size() >= 2 && std::abs(mean) >= kLeastGap
                   ? std::optional(std::vector<double>(gaps.size(), mean))
                   : std::nullopt;
    // Each pair set by its widths or kerned clearly, and no more than half of them kerned.
    const bool kerns = std::ranges::all_of(gaps, [](double gap) {
        return std::abs(gap) < kLeastGap / 5 || std::abs(gap) >= kSameGap;
    });
    const auto kerned =
        std::ranges::count_if(gaps, [](double gap) { return std::abs(gap) >= kSameGap; });
    return kerns && 2 * static_cast<std::size_t>(kerned) <= gaps.size() + 1 ? std::optional(gaps)
                                                                            : std::nullopt;
}

}  // namespace

double KeptGlyphs::extra_gap(std::string_view word, std::size_t pair, double size,
                             double char_spacing) const {
    const auto found = letter_gaps.find(word);
    if (found == letter_gaps.end() || pair >= found->second.size())
        return 0;
    return found->second[pair] * size - char_spacing;
}

double KeptGlyphs::gaps_width(const fonts::PdfFont&, std::string_view text, double size,
                              double char_spacing) const {
    if (letter_gaps.empty())
        return 0;
    double width = 0;
    for (const std::string_view word : words_of(text)) {
        const auto found = letter_gaps.find(word);
        if (found == letter_gaps.end())
            continue;
        for (std::size_t pair = 0; pair < found->second.size(); ++pair)
            width += extra_gap(word, pair, size, char_spacing);
    }
    return width;
}

std::optional<std::string> KeptGlyphs::encode_word(const fonts::PdfFont& font,
                                                   std::string_view word) const {
    if (const auto found = words.find(word); found != words.end())
        return found->second;
    auto bytes = font.encode_text(word);
    return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
}

std::optional<std::string> KeptGlyphs::encode_words(const fonts::PdfFont& font,
                                                    std::string_view text,
                                                    std::string_view space) const {
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = std::min(text.find(' ', from), text.size());
        if (end > from) {
            auto bytes = encode_word(font, text.substr(from, end - from));
            if (!bytes)
                return std::nullopt;
            out += *bytes;
        }
        if (end == text.size())
            return out;
        out += space;
        from = end + 1;
    }
}

KeptGlyphs kept_glyphs(const fonts::PdfFont& font, std::string_view font_resource,
                       const std::vector<const TextRun*>& runs,
                       const std::vector<content::Operation>& operations) {
    // Each word's codes where they were the same at every place it was shown; none once two
    // places differ.
    std::map<std::string, std::optional<std::string>, std::less<>> seen;
    std::map<std::string, std::optional<std::vector<double>>, std::less<>> gaps;  // as `seen`
    for (const TextRun* run : runs) {
        if (run == nullptr || run->font_resource != font_resource)
            continue;
        std::vector<ShownGlyph> glyphs = shown_glyphs(font, *run, operations);
        // A run the page drew right to left reads its glyphs from the last (a ligature's
        // letters, as its map spells them, already in reading order).
        if (!run->logical_spans.empty())
            std::ranges::reverse(glyphs);
        const std::vector<std::size_t> character = characters_before(run->text);
        std::size_t next = 0;
        for (const std::string_view word : words_of(run->text)) {
            std::string text, bytes;
            bool own_text = true;  // the codes' own text spells the word
            const std::size_t first = next;
            const auto offset = static_cast<std::size_t>(word.data() - run->text.data());
            std::vector<std::size_t> starts;  // where each glyph's letters start in the run's text
            while (text.size() < word.size() && next < glyphs.size() && glyphs[next].text) {
                starts.push_back(offset + text.size());
                const std::string_view letters = spelled(*glyphs[next].text);
                // A ligature whose map gives its presentation form read so on the page already;
                // only one that an ActualText span spelled out would read otherwise alone.
                own_text = own_text && (letters == *glyphs[next].text || !run->from_actual_text);
                text += letters;
                bytes += glyphs[next++].bytes;
            }
            // The run's text and its codes part ways (text of its own, a code without any):
            // the rest of its words are not known.
            if (text != word)
                break;
            const auto [at, added] =
                seen.try_emplace(std::string(word), own_text ? std::optional(bytes) : std::nullopt);
            if (!added && at->second != bytes)
                at->second.reset();
            const auto placed = placed_gaps(font, *run, glyphs, first, starts, character);
            const auto [known, fresh] = gaps.try_emplace(std::string(word), placed);
            if (!fresh && (!placed || !known->second || !same_gaps(*placed, *known->second)))
                known->second.reset();
        }
    }
    KeptGlyphs out;
    for (auto& [word, bytes] : seen) {
        if (!bytes)
            continue;
        const auto chosen = font.encode_text(word);
        const bool own_glyphs = !chosen || *chosen != *bytes;
        if (const auto placed = gaps.find(word); placed != gaps.end() && placed->second) {
            if (auto kept = kept_gaps(*placed->second, own_glyphs))
                out.letter_gaps.emplace(word, std::move(*kept));
        }
        if (own_glyphs)
            out.words.emplace(word, std::move(*bytes));
    }
    return out;
}

}  // namespace folionix::edit
