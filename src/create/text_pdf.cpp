/*
 * Sets text as PDF pages in Helvetica, and hands text that Helvetica can't draw to an installed
 * face. text_to_pdf spells out the characters WinAnsi lacks, while text_file_to_pdf tries an
 * installed face first and refuses when none covers the text; both otherwise end in
 * layout_text_pages. That function takes its measures from text_layout, has text_pages wrap and
 * break the text, and writes one content stream per page. The installed-face path uses text_layout
 * and prepared_text too, so a change to either moves both kinds of page.
 */
#include "create/text_pdf.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "create/new_pages.hpp"
#include "create/text_layout.hpp"
#include "create/text_pdf_installed_face.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_wrap.hpp"
#include "fonts/undrawn.hpp"
#include "fonts/winansi.hpp"

namespace folionix::create {

namespace {

// Lines per page; a page break given by a form feed ends a page even when it has room left.
std::vector<std::vector<std::string>> text_pages(std::string_view text, const TextLayout& layout) {
    const std::string prepared = prepared_text(text);
    // Starting with one page keeps back() valid and gives empty text a page as well.
    std::vector<std::vector<std::string>> pages(1);
    std::size_t start = 0;
    bool first_segment = true;
    while (true) {
        const std::size_t feed = prepared.find('\f', start);
        const std::string_view segment =
            std::string_view(prepared).substr(start, feed == std::string::npos ? std::string::npos
                                                                               : feed - start);
        // A feed opens exactly one page: an "a", two feeds and a "b" make three pages, the middle
        // one for an empty segment.
        if (!first_segment) pages.emplace_back();
        first_segment = false;
        for (std::string& line :
             fonts::wrap_text_helvetica(segment, layout.size, layout.line_width)) {
            if (pages.back().size() >= layout.lines_per_page) pages.emplace_back();
            pages.back().push_back(std::move(line));
        }
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    return pages;
}

std::vector<std::uint8_t> page_content(const std::vector<std::string>& lines,
                                       const TextLayout& layout) {
    // TL has to come before the first T*, which moves down by that leading; Td puts the first
    // baseline at the left margin. The name F1 must match the font resource made in
    // layout_text_pages.
    std::string content = fmt::format("BT /F1 {} Tf {:.3f} TL {} {:.3f} Td\n", layout.size,
                                      layout.leading, kTextMargin, layout.baseline_y);
    for (const std::string& line : lines) {
        // Converted from UTF-8 first, because the font's encoding reads one byte per character.
        content += fonts::pdf_literal_string(fonts::winansi_text(line));
        content += " Tj T*\n";
    }
    content += "ET\n";
    return {content.begin(), content.end()};
}

// Tab and line ends are laid out, every other character must have a WinAnsi byte.
bool drawable_in_text_file(char32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || fonts::winansi_byte(c).has_value();
}

}  // namespace

TextLayout text_layout(double width, double height, double requested_size) {
    const double size = std::isfinite(requested_size) && requested_size > 0
                            ? std::clamp(requested_size, 4.0, 72.0)
                            : kTextSize;
    const double leading = size * 1.25;
    // On US Letter at 11 points the leading is 13.75, and 648 / 13.75 = 47.1 gives 47 lines.
    const double quotient = std::floor((height - 2 * kTextMargin) / leading);
    // At least one line, so a fresh page can take a line; the finite test keeps NaN and infinity
    // out of the cast.
    const std::size_t lines =
        std::isfinite(quotient) && quotient >= 1 ? static_cast<std::size_t>(quotient) : 1;
    // On US Letter at 11 points the line is 612 - 144 = 468 wide and the first baseline lies at
    // 792 - 72 - 11 = 709. The 36 keeps a line width above zero on a page narrower than its
    // margins.
    return {size, leading, std::max(width - 2 * kTextMargin, 36.0), lines,
            height - kTextMargin - size};
}

std::string prepared_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the CR of a CR LF pair; the next round copies the LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\t') {
            out += "    ";
            continue;
        }
        out += text[i];
    }
    return out;
}

Result<cos::Document> layout_text_pages(std::string_view title, std::string_view text,
                                        double width, double height, double size) {
    const TextLayout layout = text_layout(width, height, size);
    const auto pages = text_pages(text, layout);
    cos::Document document = cos::Document::new_document();
    // One font object serves the whole document; the pages refer to it by number.
    const std::uint32_t font = add_object(
        document, cos::Object(cos::Dictionary{{"Type", cos::Object::name("Font")},
                                              {"Subtype", cos::Object::name("Type1")},
                                              {"BaseFont", cos::Object::name("Helvetica")},
                                              {"Encoding", cos::Object::name("WinAnsiEncoding")}}));
    for (const auto& lines : pages) {
        cos::Dictionary fonts{{"F1", cos::Object(cos::ObjectId{font, 0})}};
        cos::Dictionary resources{{"Font", cos::Object(std::move(fonts))}};
        auto page = add_page(document, width, height, std::move(resources),
                             page_content(lines, layout));
        if (!page) return std::unexpected(page.error());
    }
    set_title_and_producer(document, title);
    return document;
}

Result<cos::Document> text_to_pdf(std::string_view title, std::string_view text, double width,
                                  double height, double size) {
    std::string shown;
    shown.reserve(text.size());
    bool replaced = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const char32_t c = step.code_point;
        // Tab, line ends and form feed have no glyph but steer the layout later, so they pass
        // unchanged.
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || fonts::winansi_byte(c)) {
            base::append_utf8(shown, c);
        } else {
            // At least four hex digits: U+4E2D becomes [U+4E2D].
            shown += fmt::format("[U+{:04X}]", static_cast<std::uint32_t>(c));
            replaced = true;
        }
        pos += step.length;
    }
    // Added last, since only the finished loop knows whether the note is needed.
    if (replaced) {
        shown = "Characters Helvetica can't draw are written as [U+XXXX] code points.\n\n" + shown;
    }
    return layout_text_pages(title, shown, width, height, size);
}

Result<cos::Document> text_file_to_pdf(std::string_view title, std::string_view text,
                                       double width, double height, double size) {
    bool western = true;
    for (std::size_t pos = 0; pos < text.size() && western;) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        // The form feed is allowed here because drawable_in_text_file leaves it out. The first
        // character that fails ends the scan.
        western = step.code_point == '\f' || drawable_in_text_file(step.code_point);
        pos += step.length;
    }
    // Other scripts are set in an installed face that draws them all.
    if (!western)
        if (auto set = layout_text_pages_in_installed_face(title, text, width, height, size))
            return std::move(*set);
    // Finds nothing when the text passed the scan above; otherwise no installed face took it, and
    // the first character WinAnsi lacks is reported. Lines count from 1 and grow at each LF.
    std::size_t line = 1;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const char32_t c = step.code_point;
        if (c != '\f' && !drawable_in_text_file(c)) {
            return std::unexpected(CreateError::plain(fonts::undrawable_char_message(
                fmt::format("the text (line {})", line), c)));
        }
        if (c == '\n') ++line;
        pos += step.length;
    }
    return layout_text_pages(title, text, width, height, size);
}

}  // namespace folionix::create
