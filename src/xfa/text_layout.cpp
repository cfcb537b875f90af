#include "xfa/text_layout.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "fonts/standard_font_tables.hpp"
#include "fonts/winansi.hpp"
#include "xfa/rich_text.hpp"

namespace folionix::xfa {
namespace {

struct TextWord {
    std::string text;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double width = 0;

    bool same_style(const TextWord& other) const {
        return size == other.size && bold == other.bold && italic == other.italic &&
               underline == other.underline;
    }
};

struct TextLine {
    std::vector<TextWord> words;
    double width = 0;
    double largest = 0;
    bool first = true;
    std::optional<HAlign> align;
};

bool resolve_flag(TriState span, bool font) {
    return span == TriState::Inherit ? font : span == TriState::On;
}

// Spaces of every kind become a space, invisible marks go, dashes and quotes take the forms the
// standard fonts carry.
std::string normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        at += step.length;
        switch (step.code_point) {
            case U'\t':
            case U'\n':
            case U'\r':
            case 0x2009:
            case 0x2028:
            case 0x2029:
            case 0x202F:
            case 0x3000:
                out.push_back(' ');
                break;
            case 0x00AD:
            case 0x200B:
            case 0x200C:
            case 0x200D:
            case 0xFEFF:
                break;
            case 0x2010:
            case 0x2011:
            case 0x2012:
            case 0x2013:
                out.push_back('-');
                break;
            case 0x2018:
            case 0x2019:
                out.push_back('\'');
                break;
            default:
                base::append_utf8(out, step.code_point);
        }
    }
    return out;
}

class LineBreaker {
  public:
    LineBreaker(double available, double indent, const FontStyle& font)
        : available_(available), indent_(indent), font_(font) {
        current_ = fresh(true, std::nullopt);
    }

    void start_paragraph(std::optional<HAlign> align) { current_ = fresh(true, align); }

    void add(TextWord word) {
        if (current_.width + word.width <= room()) {
            put(std::move(word));
        } else if (!current_.words.empty()) {
            close();
            if (word.width <= available_) {
                put(std::move(word));
            } else {
                split(word);
            }
        } else {
            split(word);
        }
    }

    // Ends the paragraph; one that gave no words still takes an empty line unless it is last.
    void end_paragraph(bool had_words, bool last) {
        if (!current_.words.empty() || (!had_words && !last))
            close();
    }

    std::vector<TextLine> take() { return std::move(lines_); }

  private:
    TextLine fresh(bool first, std::optional<HAlign> align) const {
        TextLine line;
        line.largest = font_.size;
        line.first = first;
        line.align = align;
        return line;
    }

    double room() const { return current_.first ? available_ - indent_ : available_; }

    void put(TextWord word) {
        current_.width += word.width;
        current_.largest = std::max(current_.largest, word.size);
        current_.words.push_back(std::move(word));
    }

    void close() {
        const std::optional<HAlign> align = current_.align;
        lines_.push_back(std::move(current_));
        current_ = fresh(false, align);
    }

    // A word too wide for a line is cut between characters, each piece as long as fits.
    void split(const TextWord& word) {
        TextWord piece = word;
        piece.text.clear();
        std::size_t characters = 0;
        for (std::size_t at = 0; at < word.text.size();) {
            const base::Utf8Step step = base::next_utf8(word.text, at);
            const std::string character = word.text.substr(at, step.length);
            at += step.length;
            TextWord longer = piece;
            longer.text += character;
            longer.width = text_width(longer.text, word.size, font_.typeface, word.bold);
            if (longer.width > room() && characters + 1 >= 2) {
                put(piece);
                close();
                piece.text = character;
                piece.width = text_width(character, word.size, font_.typeface, word.bold);
                characters = 1;
            } else {
                piece = std::move(longer);
                ++characters;
            }
        }
        put(std::move(piece));
    }

    double available_;
    double indent_;
    const FontStyle& font_;
    TextLine current_;
    std::vector<TextLine> lines_;
};

void add_span_words(LineBreaker& breaker, const RichSpan& span, const FontStyle& font,
                    const EmbedResolver& resolve, bool& had_words) {
    TextWord style;
    style.size = std::clamp(span.size.value_or(font.size), 1.0, 300.0);
    style.bold = resolve_flag(span.bold, font.bold);
    style.italic = resolve_flag(span.italic, font.italic);
    style.underline = resolve_flag(span.underline, font.underline);
    const std::string text =
        span.embed ? (resolve ? resolve(*span.embed) : std::string()) : normalized(span.text);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string::npos ? text.size() : space + 1;
        TextWord word = style;
        word.text = text.substr(start, end - start);
        word.width = text_width(word.text, word.size, font.typeface, word.bold);
        breaker.add(std::move(word));
        had_words = true;
        start = end;
    }
}

double line_height(const TextLine& line, const ParaStyle& para) {
    return para.line_height.value_or(1.15 * line.largest);
}

}  // namespace

double text_width(std::string_view text, double size, Typeface typeface, bool bold) {
    const std::string bytes = fonts::winansi_text(text);
    if (typeface == Typeface::Courier)
        return 0.6 * size * static_cast<double>(bytes.size());
    double units = 0;
    for (const char byte : bytes)
        units += fonts::HELVETICA_WIDTHS[static_cast<std::uint8_t>(byte)];
    const double helvetica = units * size / 1000;
    if (typeface == Typeface::Times)
        return helvetica * (bold ? 0.96 : 0.92);
    return bold ? helvetica * 1.04 : helvetica;
}

TextLayout layout_text(const RichText& text, const TextBox& box, const ParaStyle& para,
                       const FontStyle& font, const EmbedResolver& resolve) {
    const double available = std::max(box.w - para.margin_left - para.margin_right, 1.0);
    const double indent = para.indent > 0 ? para.indent : 0;
    LineBreaker breaker(available, indent, font);
    TextLayout out;
    for (std::size_t i = 0; i < text.paragraphs.size(); ++i) {
        const RichParagraph& paragraph = text.paragraphs[i];
        breaker.start_paragraph(paragraph.align);
        bool had_words = false;
        for (const RichSpan& span : paragraph.spans)
            add_span_words(breaker, span, font, resolve, had_words);
        breaker.end_paragraph(had_words, i + 1 == text.paragraphs.size());
        out.height += para.space_above + para.space_below;
    }
    const std::vector<TextLine> lines = breaker.take();
    for (const TextLine& line : lines)
        out.height += line_height(line, para);

    double offset = 0;
    if (para.v_align == VAlign::Middle) {
        offset = std::max((box.h - out.height) / 2, 0.0);
    } else if (para.v_align != VAlign::Top) {
        offset = std::max(box.h - out.height, 0.0);
    }
    double top = box.y + offset + para.space_above;
    for (const TextLine& line : lines) {
        const double height = line_height(line, para);
        const double indent_used = line.first ? indent : 0;
        double x = box.x + para.margin_left + indent_used;
        double trimmed = line.width;
        if (!line.words.empty() && line.words.back().text.ends_with(' ')) {
            const TextWord& last = line.words.back();
            trimmed -= text_width(" ", last.size, font.typeface, last.bold);
        }
        trimmed = std::max(trimmed, 0.0);
        const std::optional<HAlign> align = line.align ? line.align : para.h_align;
        if (align == HAlign::Center) {
            x += std::max((available - indent_used - trimmed) / 2, 0.0);
        } else if (align == HAlign::Right) {
            x += std::max(available - indent_used - trimmed, 0.0);
        }
        const double size = line.largest;
        const double baseline =
            top + height - 0.5 * std::max(height - 0.8 * size, 0.0) - 0.08 * size;
        for (std::size_t w = 0; w < line.words.size();) {
            const TextWord& first = line.words[w];
            TextItem run{first.text,   first.size,      font.colour, font.typeface, first.bold,
                         first.italic, first.underline, x,           baseline};
            for (++w; w < line.words.size() && line.words[w].same_style(first); ++w)
                run.text += line.words[w].text;
            x += text_width(run.text, run.size, run.typeface, run.bold);
            out.runs.push_back(std::move(run));
        }
        top += height;
    }
    return out;
}

double text_height(const RichText& text, double width, ParaStyle para, const FontStyle& font,
                   const EmbedResolver& resolve) {
    para.v_align = VAlign::Top;
    return layout_text(text, TextBox{0, 0, std::max(width, 1.0), 0}, para, font, resolve).height;
}

RichText split_lines(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            joined.push_back(text[at]);
    return RichText{plain_paragraphs(joined, {U'\n', U'\r', 0x2028, 0x2029})};
}

Typeface typeface_for_family(std::string_view family) {
    std::string name(family);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
    if (has("courier") || has("mono"))
        return Typeface::Courier;
    if (has("times") || has("georgia") || has("garamond") || has("minion"))
        return Typeface::Times;
    if (has("serif") && !has("sans"))
        return Typeface::Times;
    return Typeface::Helvetica;
}

}  // namespace folionix::xfa
