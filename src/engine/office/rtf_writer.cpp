// Rich Text: the text in reading order, one paragraph group per run with its size, weight,
// slant and colour, a page break between pages; pictures are not carried. Pure ASCII out.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "engine/office/code_lines.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/table_detection.hpp"

namespace folionix::engine::office {
namespace {

using RtfColor = std::array<int, 3>;

RtfColor rtf_color(const Rgb& color) {
    RtfColor out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = std::isfinite(color[i])
                     ? static_cast<int>(std::clamp<std::int64_t>(
                           round_away(std::clamp(color[i], 0.0, 1.0) * 255), 0, 255))
                     : 0;
    return out;
}

void append_unit(std::string& out, std::uint32_t unit) {
    out += fmt::format("\\u{}?", static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
}

// A table as RTF rows: each cell ends at the next column's start (the last at the table's
// right edge), in twips from the page's left edge.
template <typename Format>
void append_rtf_table(std::string& out, const Table& table, const Format& character_format) {
    const auto twips = [](double x) { return round_away(x * 20); };
    std::vector<std::int64_t> bounds;
    // Columns starting at 72 and 200 in a table ending at 300 give the bounds 4000 and 6000.
    for (std::size_t k = 0; k < table.columns.size(); ++k)
        bounds.push_back(twips(k + 1 < table.columns.size() ? table.columns[k + 1] : table.x1));
    for (const auto& row : table.rows) {
        out += "\\trowd\\trgaph108";
        // Grid columns covered so far in this row. With three columns, cells of span 1 and 2 end
        // at the first and third bounds; a row whose spans run past the grid stays at the last
        // bound.
        std::uint64_t total = 0;
        for (const TableCell& cell : row) {
            total += cell.span == 0 ? 1 : cell.span;
            if (bounds.empty()) continue;
            const std::uint64_t last = std::min<std::uint64_t>(bounds.size(), total);
            out += fmt::format("\\cellx{}", bounds[last == 0 ? 0 : last - 1]);
        }
        // RTF wants all of a row's \cellx bounds before the first cell's content, hence the second
        // pass over the same cells.
        for (const TableCell& cell : row)
            out += fmt::format("{{\\intbl{} {}}}\\cell",
                               character_format(cell.font_size, cell.bold, cell.italic, cell.color),
                               rtf_escape(cell.text));
        out += "\\row\n";
    }
}

// A line of code in the fixed-pitch face (font 1) at the page's pitch, its indent and the
// columns its gaps set kept as the spaces they hold.
template <typename Format>
void append_rtf_code(std::string& out, const Block& block, double text_left,
                     const Format& character_format) {
    // Indexed by span below, so there must be a piece for every span of the block.
    const std::vector<std::string> pieces = code_line_pieces(block);
    const std::int64_t indent = round_away(code_indent(block, text_left) * 20);
    out += fmt::format("{{\\pard\\li{}", std::min<std::int64_t>(indent, 31680));
    for (std::size_t k = 0; k < block.spans.size(); ++k) {
        const TextRun& run = *block.spans[k].run;
        // RTF sets the size in whole half points.
        const std::optional<double> spacing =
            code_letter_spacing(run, static_cast<double>(round_away(run.font_size * 2)) / 2);
        // The spacing is worked out against the size that \fs will really carry: 10.3 points is
        // written as 21 half points, which is 10.5. It comes in points and is written in twips.
        const std::string expand =
            spacing ? fmt::format("\\expndtw{}", round_away(*spacing * 20)) : std::string();
        out += fmt::format("{{\\f1{}{} {}}}",
                           character_format(run.font_size, run.bold, run.italic, run.color), expand,
                           rtf_escape(pieces[k]));
    }
    out += "\\par}\n";
}

}  // namespace

std::string rtf_escape(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        // An invalid sequence must still report a length of at least one, or this loop would never
        // end.
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        const char32_t c = step.valid ? step.code_point : U'\uFFFD';
        if (c == U'\t' || c == U'\n' || c == U'\r') {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F || c == 0xFFFE || c == 0xFFFF) {
            continue;
        } else if (c == U'\\' || c == U'{' || c == U'}') {
            // These three characters are RTF syntax; unescaped, a brace in the text would open or
            // close a group.
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c > 0xFFFF) {
            const std::uint32_t v = c - 0x10000;
            append_unit(out, 0xD800 + (v >> 10));
            append_unit(out, 0xDC00 + (v & 0x3FF));
        } else {
            append_unit(out, c);
        }
    }
    return out;
}

// Works in two passes over the blocks, because the colour table stands in the header: the first
// gathers colours, the second writes text that refers to them by position.
std::vector<std::uint8_t> write_rtf(const std::vector<Page>& pages) {
    const std::vector<Block> blocks = document_blocks(pages);
    std::vector<RtfColor> colors;
    // Black is never listed, as text without \cf already takes the default colour. The order of
    // first appearance fixes each colour's number.
    const auto note_color = [&](const Rgb& color) {
        const RtfColor c = rtf_color(color);
        if (c != RtfColor{} && std::find(colors.begin(), colors.end(), c) == colors.end())
            colors.push_back(c);
    };
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Text)
            for (const Span& span : block.spans) note_color(span.run->color);
        if (block.kind == Block::Kind::Table)
            for (const auto& row : block.table->rows)
                for (const TableCell& cell : row) note_color(cell.color);
    }
    // Reads `colors` by reference, so it may only run once the gathering is done. Numbers start at
    // 1 because entry 0 is the default: 11.5 point bold text in the first listed colour gives
    // \fs23\b\cf1.
    const auto character_format = [&](double size, bool bold, bool italic, const Rgb& color) {
        std::string format = fmt::format("\\fs{}", round_away(size * 2));
        if (bold) format += "\\b";
        if (italic) format += "\\i";
        const RtfColor c = rtf_color(color);
        if (const auto found = std::find(colors.begin(), colors.end(), c); found != colors.end())
            format += fmt::format("\\cf{}", found - colors.begin() + 1);
        return format;
    };
    // A listing's lines need a fixed-pitch face to keep their columns; other text keeps the
    // one face.
    const bool code = std::ranges::any_of(blocks, [](const Block& block) {
        return block.kind == Block::Kind::Text && is_code_line(block);
    });
    // append_rtf_code selects \f1, so the font must be declared whenever a block passes the same
    // is_code_line test used below.
    std::string out = code ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}{\\f1\\fmodern Courier New;}}\n"
                           : "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\n";
    if (!colors.empty()) {
        // The lone semicolon is the empty entry 0, the reader's default colour.
        out += "{\\colortbl;";
        for (const RtfColor& c : colors) out += fmt::format("\\red{}\\green{}\\blue{};", c[0], c[1], c[2]);
        out += "}\n";
    }
    // Index into `pages`, advanced only by page break blocks, so it relies on document_blocks
    // putting exactly one between neighbouring pages.
    std::size_t page = 0;
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::PageBreak) {
            ++page;
            out += "\\page\n";
            continue;
        }
        if (block.kind == Block::Kind::Table) {
            append_rtf_table(out, *block.table, character_format);
            continue;
        }
        if (block.kind != Block::Kind::Text) continue;  // pictures are not carried
        // A code line needs its page's left text edge to measure the indent; past the last page it
        // is written as ordinary text.
        if (is_code_line(block) && page < pages.size()) {
            append_rtf_code(out, block, page_text_left(pages[page]), character_format);
            continue;
        }
        if (block.spans.size() == 1) {
            const TextRun& run = *block.run;
            out += fmt::format("{{\\pard{} {}\\par}}\n",
                               character_format(run.font_size, run.bold, run.italic, run.color),
                               rtf_escape(run.text));
            continue;
        }
        // Each run of the paragraph in a group of its own format.
        out += "{\\pard";
        for (const Span& span : block.spans) {
            const TextRun& run = *span.run;
            // The first space only ends the control words and is not shown; a word space therefore
            // has to be written as a second one.
            out += fmt::format("{{{} {}{}}}",
                               character_format(run.font_size, run.bold, run.italic, run.color),
                               span.space_before ? " " : "", rtf_escape(span_text(span)));
        }
        out += "\\par}\n";
    }
    // Closes the group opened by {\rtf1.
    out += "}";
    return {out.begin(), out.end()};
}

}  // namespace folionix::engine::office
