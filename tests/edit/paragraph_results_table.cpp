// Prints the "Where it stands" table of docs/paragraph-producers.md: a one-word insert, delete
// and replace in the body paragraph of each document named on the command line (paths under
// tests/data/), committed through edit_text_block and judged by pdftotext, pdffonts and qpdf.
// Not a test: run it from the source folder, e.g.
//   build/tests/edit/paragraph_results_table tests/data/producers/caret/*.pdf ...
// (paths under tests/data/, with that folder or without it, so that the shell's patterns
// expand from the source folder), or a path starting "../" for the shared corpus. "FILE#WORD" measures the paragraph holding WORD instead of
// the one the tool picks. With PARAGRAPH_RESULTS_KEEP naming a folder, each edited file is
// written there too (as NAME-WORD-EDIT.pdf), to be read with other tools.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "corpus_tools.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/full_lines_edge.hpp"

#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/visible_edge.hpp"
#include "support/corpus.hpp"

namespace folionix::edit {
namespace {

struct Page {
    std::vector<TextRun> runs;
    std::vector<TextBlock> blocks;
};

Page read_page(const cos::Document& doc) {
    cos::Document scratch = doc.clone();
    Page out;
    if (!prepare_page_text(scratch, 0))
        return out;
    out.runs = collect_text_runs(scratch, 0).value_or(std::vector<TextRun>{});
    out.blocks = group_text_runs(out.runs, true);
    return out;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string joined_words(const std::string& line) {
    std::string out;
    for (const std::string& w : words_of(line)) out += (out.empty() ? "" : " ") + w;
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::size_t characters(std::string_view utf8) {
    return std::ranges::count_if(utf8, [](unsigned char c) { return (c & 0xC0) != 0x80; });
}

std::size_t fonts_not_embedded(const testing::TempFile& file) {
    std::size_t count = 0;
    const auto rows = lines_of(folionix::testing::command_output("pdffonts " + file.path()));
    for (std::size_t i = 2; i < rows.size(); ++i) {
        const auto columns = words_of(rows[i]);
        count += columns.size() >= 5 && columns[columns.size() - 5] == "no";
    }
    return count;
}

// The edited word: named, or the first of four letters or more, not a line's first or last,
// from the paragraph's middle line on. Chinese has no word spaces: there the character after
// the named word is "the next word".
struct Target {
    std::size_t block = 0;
    std::size_t line = 0;  // of the block, 0 first
    std::size_t at = 0;    // byte of the word in the block's text
    std::string word;
    std::string next;  // what the delete takes out after the word
};

// How often `phrase` occurs in the layout text's lines above `line`: the same words in an
// earlier line (filler text repeats itself) are not the ones picked.
std::size_t occurrences_before(const std::string& layout, const std::vector<std::string>& lines,
                               std::size_t line, const std::string& phrase) {
    std::size_t end = 0;
    for (std::size_t l = 0; l < line && l < lines.size(); ++l) end += lines[l].size() + 1;
    std::size_t count = 0;
    for (std::size_t at = layout.find(phrase); at != std::string::npos && at < end;
         at = layout.find(phrase, at + 1))
        ++count;
    return count;
}

std::size_t nth_find(const std::string& text, const std::string& phrase, std::size_t n) {
    std::size_t at = text.find(phrase);
    for (; n > 0 && at != std::string::npos; --n) at = text.find(phrase, at + 1);
    return at;
}

std::optional<Target> pick_target(const Page& page, const std::string& named) {
    Target t;
    if (!named.empty()) {
        const auto found = std::ranges::find_if(page.blocks, [&](const TextBlock& b) {
            return b.text.find(named) != std::string::npos;
        });
        if (found == page.blocks.end())
            return std::nullopt;
        t.block = std::size_t(found - page.blocks.begin());
        t.word = named;
        t.at = found->text.find(named);
        const auto lines = lines_of(found->layout_text);
        while (t.line < lines.size() && lines[t.line].find(named) == std::string::npos) ++t.line;
        if (t.line == lines.size())
            return std::nullopt;  // the word is broken across two lines
    } else {
        std::size_t most = 2;
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < page.blocks.size(); ++i) {
            const TextBlock& b = page.blocks[i];
            if (b.lines.size() > most && words_of(b.text).size() >= 12) {
                most = b.lines.size();
                best = i;
            }
        }
        if (!best)
            return std::nullopt;
        t.block = *best;
        const TextBlock& b = page.blocks[*best];
        const auto lines = lines_of(b.layout_text);
        for (t.line = lines.size() / 2; t.line < lines.size() && t.word.empty(); ++t.line) {
            const auto w = words_of(lines[t.line]);
            for (std::size_t j = 1; j + 1 < w.size(); ++j) {
                const bool letters = w[j].size() >= 4 && std::ranges::all_of(w[j], [](unsigned char c) {
                    return c >= 0x80 || std::isalpha(c);
                });
                const std::size_t at =
                    letters ? nth_find(b.text, w[j - 1] + " " + w[j] + " " + w[j + 1],
                                       occurrences_before(b.layout_text, lines, t.line,
                                                          w[j - 1] + " " + w[j] + " " + w[j + 1]))
                            : std::string::npos;
                if (at != std::string::npos) {
                    t.at = at + w[j - 1].size() + 1;
                    t.word = w[j];
                    break;
                }
            }
        }
        if (t.word.empty())
            return std::nullopt;
        --t.line;
    }
    const std::string& text = page.blocks[t.block].text;
    const std::size_t end = t.at + t.word.size();
    if (end < text.size() && text[end] != ' ') {
        t.next = text.substr(end, std::min<std::size_t>(3, text.size() - end));  // one CJK character
    } else {
        const std::size_t from = text.find_first_not_of(' ', end);
        t.next = text.substr(end, std::min(text.find(' ', from), text.size()) - end);
    }
    return t;
}

// Where the caret lands for a click in the word's last letter, the place taken from
// pdftotext -bbox's box of the word, halfway up it: the line's text before the caret.
std::string caret_after_click(const cos::Document& doc, const Page& page, const Target& t) {
    const testing::TempFile file(testing::saved(doc));
    const std::string xml =
        folionix::testing::command_output("pdftotext -f 1 -l 1 -bbox " + file.path() + " -");
    std::smatch m;
    double height = 792;
    if (std::regex_search(xml, m, std::regex(R"re(<page width="[\d.]+" height="([\d.]+)")re")))
        height = std::stod(m[1]);
    const TextBlock& block = page.blocks[t.block];
    double low = 1e9, high = -1e9;
    for (const std::size_t r : block.lines[t.line]) {
        low = std::min(low, page.runs[r].bounds[1]);
        high = std::max(high, page.runs[r].bounds[3]);
    }
    static const std::regex word_re(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word_re); it != std::sregex_iterator();
         ++it) {
        const std::string w = (*it)[5];
        const std::size_t in = w.find(t.word);
        const double x0 = std::stod((*it)[1]), x1 = std::stod((*it)[3]);
        const double y = height - (std::stod((*it)[2]) + std::stod((*it)[4])) / 2;
        if (in == std::string::npos || y < low || y > high || x1 < block.bounds[0] || x0 > block.bounds[2])
            continue;
        const double letter = (x1 - x0) / double(characters(w));
        const double x = x0 + letter * (double(characters(w.substr(0, in)) + characters(t.word)) - 0.25);
        const auto byte = caret_byte_at(block, page.runs, {x, y});
        if (!byte)
            return "no place";
        std::string before = block.layout_text.substr(0, *byte);
        before = before.substr(before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1);
        std::size_t from = before.size() > 14 ? before.size() - 14 : 0;
        while (from > 0 && (static_cast<unsigned char>(before[from]) & 0xC0) == 0x80) --from;
        return "«…" + before.substr(from) + "»";
    }
    return "word not found by pdftotext";
}

std::string failing(const std::string& figure, bool fails) {
    return fails ? "**" + figure + " — fails**" : figure;
}

constexpr std::string_view kData = "tests/data/";

void measure(const std::string& argument) {
    std::string file = argument.substr(0, argument.find('#'));
    if (file.starts_with(kData))
        file.erase(0, kData.size());
    const std::string named =
        argument.find('#') == std::string::npos ? "" : argument.substr(argument.find('#') + 1);
    // Files kept outside the project (the shared corpus) are named by their relative path.
    const bool outside = file.starts_with("../");
    const cos::Bytes bytes =
        folionix::testing::read_file_bytes(outside ? file : std::string(kData) + file);
    if (bytes.empty()) {
        std::printf("| %s | not found under tests/data/ of the current folder |\n", file.c_str());
        return;
    }
    auto original = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    if (!original) {
        std::printf("| %s | can't open |\n", file.c_str());
        return;
    }
    const Page before = read_page(*original);
    const auto target = pick_target(before, named);
    if (!target) {
        std::printf("| %s | no body paragraph of three lines |\n", file.c_str());
        return;
    }
    const TextBlock& block = before.blocks[target->block];
    const auto old_lines = lines_of(block.layout_text);
    const bool justified =
        detected_alignment(block, before.runs, block.font_size) == ParagraphAlign::Justify;
    // Edges where the lines' letters end: a producer may write a space after a line's last word.
    double old_right = 0;
    std::vector<double> full_ends;  // every line's but the last
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const double right = line_visible_right(block, l, before.runs);
        old_right = std::max(old_right, right);
        if (l + 1 < block.lines.size())
            full_ends.push_back(right);
    }
    // A line TeX left overfull runs past the edge the others meet; kept as it was it may stay so.
    old_right = full_lines_edge(full_ends, old_right, block.font_size).value_or(old_right);
    const auto kept_overfull = [&](const std::string& text, double right) {
        for (std::size_t l = 0; l < block.lines.size() && l < old_lines.size(); ++l) {
            const double was = line_visible_right(block, l, before.runs);
            if (old_lines[l] == text && std::abs(was - right) < 0.5 &&
                was > old_right + 0.5)
                return true;
        }
        return false;
    };

    const std::size_t end = target->at + target->word.size();
    const std::pair<const char*, std::string> edits[] = {
        {"insert", block.text.substr(0, end) + " Zebra" + block.text.substr(end)},
        {"delete", block.text.substr(0, end) + block.text.substr(end + target->next.size())},
        {"replace", block.text.substr(0, target->at) + "stone" + block.text.substr(end)},
    };
    const std::string label = file + " (" + target->word + ", line " +
                              std::to_string(target->line + 1) + " of " +
                              std::to_string(old_lines.size()) + ")";
    const std::string caret = caret_after_click(*original, before, *target);
    const testing::TempFile old_file(testing::saved(*original));
    const auto old_rows = lines_of(
        folionix::testing::command_output("pdftotext -f 1 -l 1 -layout " + old_file.path() + " -"));
    const auto old_word_lines = testing::word_lines(old_file);
    bool first = true;
    for (const auto& [name, text] : edits) {
        auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
        const std::string row_head = first ? label : "";
        if (!edit_text_block(*doc, 0, target->block, text, TextBlockEdit{})) {
            std::printf("| %s | %s | **refused** |\n", row_head.c_str(), name);
            first = false;
            continue;
        }
        const cos::Bytes saved = testing::saved(*doc);
        const testing::TempFile new_file(saved);
        if (const char* keep = std::getenv("PARAGRAPH_RESULTS_KEEP")) {
            const std::string stem = std::filesystem::path(file).stem().string();
            std::ofstream(std::filesystem::path(keep) / (stem + "-" + target->word + "-" + name + ".pdf"),
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
        }
        const auto new_rows = lines_of(
            folionix::testing::command_output("pdftotext -f 1 -l 1 -layout " + new_file.path() + " -"));
        std::size_t rows = 0;
        for (std::size_t i = 0; i < std::max(old_rows.size(), new_rows.size()); ++i)
            rows += i >= old_rows.size() || i >= new_rows.size() ||
                    joined_words(old_rows[i]) != joined_words(new_rows[i]);

        std::size_t pairs = 0;
        double most = 0;
        for (const testing::WordLine& line : testing::word_lines(new_file)) {
            const auto was = std::ranges::find(old_word_lines, line.words, &testing::WordLine::words);
            if (was == old_word_lines.end())
                continue;
            for (std::size_t g = 0; g < line.gaps.size(); ++g, ++pairs)
                most = std::max(most, std::abs(line.gaps[g] - was->gaps[g]));
        }

        const Page after = read_page(*doc);
        // The paragraph again: the block that starts as it did, nearest its old top (a heading
        // may open with the same words), else, when the edit took its opening words, the one
        // whose top is where its top was.
        const std::string lead = block.text.substr(0, std::min<std::size_t>(12, block.text.size()));
        const auto top_off = [&](const TextBlock& b) { return std::abs(b.bounds[3] - block.bounds[3]); };
        auto now = after.blocks.end();
        for (auto b = after.blocks.begin(); b != after.blocks.end(); ++b) {
            const bool opens = b->text.starts_with(lead) || top_off(*b) < 0.5;
            if (opens && (now == after.blocks.end() || top_off(*b) < top_off(*now)))
                now = b;
        }
        std::string above = "paragraph not found", edge = "—";
        if (now != after.blocks.end()) {
            const auto new_lines = lines_of(now->layout_text);
            bool kept = true;
            for (std::size_t l = 0; l < target->line; ++l) {
                if (l >= new_lines.size() || l >= now->lines.size()) {
                    kept = false;
                    break;
                }
                const TextRun& was = before.runs[block.lines[l].front()];
                const TextRun& is = after.runs[now->lines[l].front()];
                kept &= new_lines[l] == old_lines[l] && std::abs(is.origin[0] - was.origin[0]) < 0.5 &&
                        std::abs(is.origin[1] - was.origin[1]) < 0.5 &&
                        std::abs(is.bounds[2] - was.bounds[2]) < 0.5;
            }
            above = target->line == 0 ? "(first line)" : failing(kept ? "yes" : "no", !kept);
            if (justified) {
                double off = 0;
                for (std::size_t l = 0; l + 1 < now->lines.size(); ++l) {
                    const double right = line_visible_right(*now, l, after.runs);
                    if (l < new_lines.size() && kept_overfull(new_lines[l], right))
                        continue;
                    off = std::max(off, std::abs(right - old_right));
                }
                char figure[32];
                std::snprintf(figure, sizeof figure, "%.2f", off);
                edge = failing(figure, off > 1.0);
            }
        }
        char gaps[48];
        std::snprintf(gaps, sizeof gaps, "%zu, %.2f", pairs, most);
        const std::size_t was_missing = fonts_not_embedded(old_file);
        const std::size_t missing = fonts_not_embedded(new_file);
        const std::string fonts = std::to_string(was_missing) + " → " + std::to_string(missing);
        std::printf("| %s | %s | %zu | %s | %s | %s | %s | %s | %s |\n", row_head.c_str(), name, rows,
                    pairs == 0 ? "— (no word spaces)" : gaps, above.c_str(), edge.c_str(),
                    failing(fonts, missing > was_missing).c_str(),
                    testing::qpdf_accepts(new_file) ? "clean" : "**fails**", first ? caret.c_str() : "");
        first = false;
    }
}

}  // namespace
}  // namespace folionix::edit

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage, from the source folder: %s tests/data/FILE.pdf[#WORD]...\n",
                     argv[0]);
        return 2;
    }
    std::printf("| Document (word, line) | Edit | rows changed | untouched gaps: pairs, max delta (pt) "
                "| lines above kept | right edge off (pt) | not embedded | `qpdf --check` | caret after |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    for (int i = 1; i < argc; ++i) folionix::edit::measure(argv[i]);
}
