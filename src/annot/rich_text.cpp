/*
 * Rebuilds the styled form of a free text annotation from its plain entries. write_rich_text
 * decodes /Contents, cuts it at line feeds, turns each line into an escaped paragraph and wraps
 * them in one XHTML body. Size, alignment and colour are read once and written to both /DS and
 * /RC, so the two entries agree.
 */
#include "annot/rich_text.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "annot/default_appearance.hpp"
#include "annot/dict_values.hpp"
#include "annot/format_number.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot {
namespace {

std::string colour_text(const DefaultAppearance& da) {
    std::string text = "#";
    // Components are clamped to 0..1 before scaling, so each yields exactly two hex digits: 0.5
    // becomes 127.5, rounds to 128 and is written as 80.
    for (const double c : da.colour) {
        const double byte = std::clamp(std::round(std::clamp(c, 0.0, 1.0) * 255.0), 0.0, 255.0);
        text += fmt::format("{:02X}", static_cast<unsigned>(byte));
    }
    return text;
}

std::string_view alignment_word(const cos::Dictionary& annotation) {
    const cos::Object* q = annotation.get("Q");
    const auto value = q ? q->as_whole_number() : std::nullopt;
    if (value == 1) {
        return "center";
    }
    if (value == 2) {
        return "right";
    }
    // A missing /Q, 0, or a value other than 1 and 2 all mean left.
    return "left";
}

}  // namespace

std::string plain_text_to_rich_text(std::string_view text) {
    while (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    std::string out = "<p dir=\"ltr\">";
    // Each input character is looked at once, so the ampersands of the entities written here are
    // not escaped again. UTF-8 bytes above ASCII match no case and pass through unchanged.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    out += "</p>";
    return out;
}

std::string rich_text_paragraph(std::string_view line) {
    return plain_text_to_rich_text(line);
}

void write_rich_text(cos::Dictionary& annotation) {
    const cos::Object* contents = annotation.get("Contents");
    const cos::String* string = contents ? contents->as_string() : nullptr;
    // Contents that are missing or not a string count as empty text, which still produces one
    // empty paragraph.
    const std::string text = string ? cos::decode_text_string(string->bytes) : std::string();
    const DefaultAppearance da = read_da(annotation);
    const std::string colour = colour_text(da);
    const std::string size = format_number(da.font_size);
    const std::string_view align = alignment_word(annotation);

    std::string paragraphs;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        // On the last line lf is npos, and substr cuts the oversized length at the end of the
        // text. "a\r\nb\n" gives three paragraphs, a, b and an empty one, with the CR dropped by
        // the escaping step.
        paragraphs += rich_text_paragraph(std::string_view(text).substr(start, lf - start));
        if (lf == std::string::npos) {
            break;
        }
        start = lf + 1;
    }
    const std::string style = fmt::format(
        "font-size:{}pt;text-align:{};color:{};font-weight:normal;font-style:normal;"
        "font-family:Helvetica;font-stretch:normal",
        size, align, colour);
    const std::string ds =
        fmt::format("font: Helvetica {}pt; text-align:{}; color:{}", size, align, colour);
    const std::string rc = fmt::format(
        "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:spec=\"2.0.2\" "
        "style=\"{}\">{}</body>",
        style, paragraphs);
    dict_set_string(annotation, "DS", cos::text_string(ds));
    dict_set_string(annotation, "RC", cos::text_string(rc));
}

}  // namespace folionix::annot
