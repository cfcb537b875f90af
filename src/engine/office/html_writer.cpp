// One self-contained web page: a paragraph or heading per text run, pictures inline as data,
// a rule between pages.
#include <fmt/format.h>

#include "base/base64.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/table_detection.hpp"

namespace folionix::engine::office {
namespace {

// A mirrored placement shows the picture mirrored; empty for one the right way round.
std::string_view html_flip_style(const PageImage& image) {
    if (image.flip_h && image.flip_v) return " style=\"transform:scale(-1,-1)\"";
    if (image.flip_h) return " style=\"transform:scaleX(-1)\"";
    if (image.flip_v) return " style=\"transform:scaleY(-1)\"";
    return {};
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
        std::string piece = escape_xml(run.text);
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

}  // namespace

std::vector<std::uint8_t> write_html(const std::vector<Page>& pages, std::string_view title) {
    std::string out = fmt::format(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>{}</title>\n"
        "<style>{}</style>\n</head>\n<body>\n",
        escape_xml(title), kHtmlStyle);
    for (const Block& block : document_blocks(pages)) {
        switch (block.kind) {
            case Block::Kind::Text:
                append_html_text(out, block);
                break;
            case Block::Kind::Table:
                append_html_table(out, *block.table);
                break;
            case Block::Kind::Image:
                out += fmt::format("<p><img alt=\"\"{} src=\"data:{};base64,{}\"></p>\n",
                                   html_flip_style(*block.image),
                                   block.image->format == "jpg" ? "image/jpeg" : "image/png",
                                   base::base64_encode(block.image->data));
                break;
            case Block::Kind::PageBreak:
                out += "<hr>\n";
                break;
        }
    }
    out += "</body>\n</html>\n";
    return {out.begin(), out.end()};
}

}  // namespace folionix::engine::office
