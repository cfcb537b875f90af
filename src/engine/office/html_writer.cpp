// One self-contained web page: a paragraph or heading per text run, pictures inline as data,
// a rule between pages.
#include <cmath>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "base/base64.hpp"
#include "engine/office/code_lines.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/table_detection.hpp"

namespace folionix::engine::office {
namespace {

// A mirrored placement shows the picture mirrored; empty for one the right way round.
std::string_view flip_transform(const PageImage& image) {
    if (image.flip_h && image.flip_v) return "transform:scale(-1,-1);";
    if (image.flip_h) return "transform:scaleX(-1);";
    if (image.flip_v) return "transform:scaleY(-1);";
    return {};
}

std::string html_flip_style(const PageImage& image) {
    const std::string_view transform = flip_transform(image);
    if (transform.empty()) return {};
    return fmt::format(" style=\"{}\"", transform.substr(0, transform.size() - 1));
}

constexpr std::string_view kHtmlStyle =
    "body{max-width:46em;margin:2em auto;font-family:sans-serif;line-height:1.45}"
    "img{max-width:100%}hr{border:0;border-top:1px solid #ccc;margin:2em 0}"
    "table{border-collapse:collapse;margin:1em 0}"
    "td,th{border:1px solid #999;padding:2px 6px;vertical-align:top}";

// A paragraph's element takes its first run's colour; a later run of another colour says so.
void append_html_text(std::string& out, const Block& block) {
    const std::string hex = color_hex(block.run->color);
    std::string content;
    for (const Span& span : block.spans) {
        const TextRun& run = *span.run;
        std::string piece = escape_xml(span_text(span));
        if (run.italic) piece = fmt::format("<em>{}</em>", piece);
        if (run.bold && block.heading == 0) piece = fmt::format("<strong>{}</strong>", piece);
        if (const std::string own = color_hex(run.color); own != hex)
            piece = fmt::format("<span style=\"color:#{}\">{}</span>", own.empty() ? "000000" : own,
                                piece);
        if (span.space_before) content += ' ';
        content += piece;
    }
    const std::string style = hex.empty() ? std::string() : fmt::format(" style=\"color:#{}\"", hex);
    if (block.heading == 0)
        out += fmt::format("<p{}>{}</p>\n", style, content);
    else
        out += fmt::format("<h{0}{1}>{2}</h{0}>\n", block.heading, style, content);
}

// The CSS letter spacing that sets a fixed-pitch run at the page's pitch; empty when the face's
// own pitch does.
std::string letter_spacing(const TextRun& run) {
    const std::optional<double> spacing = code_letter_spacing(run, run.font_size);
    return spacing ? fmt::format("{:.2f}pt", *spacing) : std::string();
}

// A line of code as preformatted text in a fixed-pitch face at the page's size and pitch, its
// indent and its columns kept: a paragraph would collapse the spaces that lay them out. Set in
// points, as the spacing and the indent are the page's: LibreOffice reads no em there.
void append_html_code(std::string& out, const Block& block, double text_left) {
    const TextRun& first = *block.run;
    const std::string hex = color_hex(first.color);
    const std::vector<std::string> pieces = code_line_pieces(block);
    std::string content;
    for (std::size_t k = 0; k < block.spans.size(); ++k) {
        const TextRun& run = *block.spans[k].run;
        std::string piece = escape_xml(pieces[k]);
        if (run.italic) piece = fmt::format("<em>{}</em>", piece);
        if (run.bold) piece = fmt::format("<strong>{}</strong>", piece);
        std::string style;
        if (const std::string own = color_hex(run.color); own != hex)
            style += fmt::format("color:#{};", own.empty() ? "000000" : own);
        if (k > 0 && std::abs(run.font_size - first.font_size) > 0.01 && std::isfinite(run.font_size))
            style += fmt::format("font-size:{:.2f}pt;", run.font_size);
        if (const std::string own = letter_spacing(run); k > 0 && own != letter_spacing(first))
            style += fmt::format("letter-spacing:{};", own.empty() ? "normal" : own);
        if (!style.empty()) piece = fmt::format("<span style=\"{}\">{}</span>", style, piece);
        content += piece;
    }
    std::string style = fmt::format("margin:0 0 0 {:.2f}pt;font-family:'Courier New',monospace;",
                                    code_indent(block, text_left));
    if (std::isfinite(first.font_size) && first.font_size > 0)
        style += fmt::format("font-size:{:.2f}pt;", first.font_size);
    if (const std::string spacing = letter_spacing(first); !spacing.empty())
        style += fmt::format("letter-spacing:{};", spacing);
    if (!hex.empty()) style += fmt::format("color:#{};", hex);
    style.pop_back();
    out += fmt::format("<pre style=\"{}\">{}</pre>\n", style, content);
}

void append_html_table(std::string& out, const Table& table) {
    out += "<table>\n";
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (const TableCell& cell : row) {
            std::string content = escape_xml(cell.text);
            if (cell.italic) content = fmt::format("<em>{}</em>", content);
            if (cell.bold) content = fmt::format("<strong>{}</strong>", content);
            const std::string span = cell.span >= 2 ? fmt::format(" colspan=\"{}\"", cell.span) : "";
            const std::string hex = color_hex(cell.color);
            const std::string style = hex.empty() ? std::string() : fmt::format(" style=\"color:#{}\"", hex);
            out += fmt::format("<td{}{}>{}</td>", span, style, content);
        }
        out += "</tr>\n";
    }
    out += "</table>\n";
}

std::string_view media_type(const PageImage& image) {
    return image.format == "jpg" ? "image/jpeg" : "image/png";
}

// A picture shown once is an <img> holding its file. One shown more often (a logo on every page)
// holds its file once, in an SVG symbol at its first placement, which every placement draws at
// its own size: written out at each, the page grows by the file's size each time.
class HtmlPictures {
  public:
    explicit HtmlPictures(const std::vector<Block>& blocks) {
        for (const Block& block : blocks)
            if (block.kind == Block::Kind::Image && block.image->data) ++uses_[block.image->data.get()];
    }

    void append(std::string& out, const PageImage& image) {
        if (!image.data || image.data->empty()) return;
        const auto* key = image.data.get();
        if (uses_[key] < 2) {
            out += fmt::format("<p><img alt=\"\"{} src=\"data:{};base64,{}\"></p>\n",
                               html_flip_style(image), media_type(image),
                               base::base64_encode(*image.data));
            return;
        }
        auto [found, first] = symbols_.try_emplace(key, symbols_.size() + 1);
        if (first)
            out += fmt::format(
                "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\">"
                "<symbol id=\"picture{}\" viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\">"
                "<image width=\"1\" height=\"1\" preserveAspectRatio=\"none\" "
                "href=\"data:{};base64,{}\"/></symbol></svg>\n",
                found->second, media_type(image), base::base64_encode(*image.data));
        const auto side = [](double a, double b) {
            const double d = std::abs(b - a);
            return std::isfinite(d) && d >= 1 ? d : 1.0;
        };
        out += fmt::format(
            "<p><svg role=\"img\" viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\" "
            "style=\"{}width:{}pt;height:{}pt;max-width:100%\"><use href=\"#picture{}\"/></svg>"
            "</p>\n",
            flip_transform(image), round_away(side(image.x0, image.x1)), round_away(side(image.y0, image.y1)),
            found->second);
    }

  private:
    std::unordered_map<const std::vector<std::uint8_t>*, std::size_t> uses_;
    std::unordered_map<const std::vector<std::uint8_t>*, std::size_t> symbols_;
};

}  // namespace

std::vector<std::uint8_t> write_html(const std::vector<Page>& pages, std::string_view title) {
    std::string out = fmt::format(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>{}</title>\n"
        "<style>{}</style>\n</head>\n<body>\n",
        escape_xml(title), kHtmlStyle);
    const std::vector<Block> blocks = document_blocks(pages);
    HtmlPictures pictures(blocks);
    std::size_t page = 0;
    for (const Block& block : blocks) {
        switch (block.kind) {
            case Block::Kind::Text:
                if (is_code_line(block) && page < pages.size())
                    append_html_code(out, block, page_text_left(pages[page]));
                else
                    append_html_text(out, block);
                break;
            case Block::Kind::Table:
                append_html_table(out, *block.table);
                break;
            case Block::Kind::Image:
                pictures.append(out, *block.image);
                break;
            case Block::Kind::PageBreak:
                ++page;
                out += "<hr>\n";
                break;
        }
    }
    out += "</body>\n</html>\n";
    return {out.begin(), out.end()};
}

}  // namespace folionix::engine::office
