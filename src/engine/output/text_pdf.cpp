#include "engine/output/text_pdf.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "fonts/text_wrap.hpp"
#include "fonts/winansi.hpp"

namespace folionix::engine {

namespace {

constexpr double text_pdf_leading = text_font_size * 1.2;

// A PDF literal string of WinAnsi bytes: the three characters that end or escape it are escaped;
// other bytes go as they are (a literal string may hold any byte).
std::string text_pdf_literal(std::string_view winansi) {
    std::string out = "(";
    for (const char c : winansi) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    out += ')';
    return out;
}

std::string text_page_content(const std::vector<std::string>& lines, std::size_t first,
                         std::size_t count) {
    std::string content = fmt::format("BT\n/F1 {} Tf\n{} TL\n{} {} Td\n", text_font_size,
                                      text_pdf_leading, text_margin,
                                      text_page_height - text_margin - text_font_size);
    for (std::size_t i = first; i < first + count; ++i) {
        if (i > first) content += "T*\n";
        content += text_pdf_literal(fonts::winansi_text(lines[i])) + " Tj\n";
    }
    content += "ET\n";
    return content;
}

}  // namespace

std::vector<std::uint8_t> text_pages_pdf(std::string_view text, std::string_view title) {
    const std::vector<std::string> lines =
        fonts::wrap_text_helvetica(text, text_font_size, text_page_width - 2 * text_margin);
    const auto per_page = static_cast<std::size_t>(
        std::floor((text_page_height - 2 * text_margin) / text_pdf_leading));
    const std::size_t pages = std::max<std::size_t>(1, (lines.size() + per_page - 1) / per_page);

    // Objects: 1 catalog, 2 page tree, 3 font, 4 info, then a page and its content per page.
    std::vector<std::string> objects;
    std::string kids;
    for (std::size_t p = 0; p < pages; ++p) kids += fmt::format("{} 0 R ", 5 + 2 * p);
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back(fmt::format("<< /Title {} >>", text_pdf_literal(fonts::winansi_text(title))));
    for (std::size_t p = 0; p < pages; ++p) {
        const std::size_t first = p * per_page;
        const std::size_t count = first < lines.size() ? std::min(per_page, lines.size() - first) : 0;
        const std::string content = text_page_content(lines, first, count);
        objects.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] /Resources << /Font << /F1 3 0 R "
            ">> >> /Contents {} 0 R >>",
            text_page_width, text_page_height, 6 + 2 * p));
        objects.push_back(
            fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content));
    }

    std::string file = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(file.size());
        file += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = file.size();
    file += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (const std::size_t offset : offsets) file += fmt::format("{:010} 00000 n \n", offset);
    file += fmt::format("trailer\n<< /Size {} /Root 1 0 R /Info 4 0 R >>\nstartxref\n{}\n%%EOF\n",
                        offsets.size() + 1, xref);
    return {file.begin(), file.end()};
}

}  // namespace folionix::engine
