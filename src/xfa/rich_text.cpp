/*
 * Builds paragraphs of styled spans from XHTML or from plain text, and joins such paragraphs back
 * into plain text. read_rich_text starts a recursive walk with an empty style; elements hand their
 * computed style down, and text nodes become spans of the latest paragraph. The walk fills two
 * lists in step, the paragraphs and their break marks, and the tidying afterwards needs both to
 * tell a wanted blank line from a leftover paragraph.
 */
#include "xfa/rich_text.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "xfa/template_values.hpp"

namespace folionix::xfa {
namespace {

// Each declaration of a style attribute: property and value, both trimmed.
template <typename Visit>
void each_declaration(std::string_view style, Visit visit) {
    while (!style.empty()) {
        const std::size_t semicolon = style.find(';');
        const std::string_view declaration = style.substr(0, semicolon);
        // Without a semicolon the declaration was all that remained, so style becomes empty and
        // the loop ends after this round.
        style = semicolon == std::string_view::npos ? std::string_view()
                                                    : style.substr(semicolon + 1);
        // Only the first colon divides, so a value may contain more of them. A part without a
        // colon is skipped: "font-size: 10pt; x; color: red" leads to two visits.
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        if (!visit(base::trim_white_space(declaration.substr(0, colon)),
                   base::trim_white_space(declaration.substr(colon + 1))))
            return;
    }
}

std::optional<HAlign> text_align(const std::string* style) {
    std::optional<HAlign> align;
    if (style == nullptr) return align;
    each_declaration(*style, [&](std::string_view property, std::string_view value) {
        if (property != "text-align") return true;
        const std::string v(value);
        align = parse_halign(&v);
        // Returning false stops the scan, so the first text-align that can be read wins; an
        // unreadable one is passed over.
        return !align;
    });
    return align;
}

RichSpan span_of(const RichStyle& style, std::string text) {
    RichSpan span;
    span.text = std::move(text);
    span.size = style.size;
    span.bold = style.bold;
    span.italic = style.italic;
    span.underline = style.underline;
    return span;
}

bool has_content(const RichParagraph& p) {
    return std::any_of(p.spans.begin(), p.spans.end(), [](const RichSpan& s) {
        return !base::trim_white_space(s.text).empty() || s.embed.has_value();
    });
}

}  // namespace

RichStyle parse_css_style(const RichStyle& parent, const std::string* style) {
    RichStyle out = parent;
    if (style == nullptr) return out;
    each_declaration(*style, [&](std::string_view property, std::string_view value) {
        if (property == "font-size") {
            const auto size = parse_measurement(value);
            // A size that is unreadable, zero or negative clears the inherited size; it does not
            // keep the parent's.
            out.size = size && *size > 0 ? size : std::nullopt;
        } else if (property == "font-style") {
            out.italic = value == "italic" || value == "oblique" ? TriState::On : TriState::Off;
        } else if (property == "font-weight") {
            const auto number = parse_unsigned(value);
            // Anything else turns bold off, even below a bold parent: 700 gives On, 500 and
            // "normal" give Off.
            const bool bold = value == "bold" ||
                              (number && *number <= 0xFFFFFFFFu && *number >= 600);
            out.bold = bold ? TriState::On : TriState::Off;
        } else if (property == "text-decoration") {
            // A search and not a comparison, because the value can list several decorations, as in
            // "underline line-through".
            out.underline = value.find("underline") != std::string_view::npos ? TriState::On
                                                                              : TriState::Off;
        }
        return true;
    });
    return out;
}

void push_span(std::vector<RichParagraph>& paragraphs, std::vector<std::uint8_t>& breaks,
               RichSpan span) {
    // Both lists must grow together, as read_rich_text looks them up with the same index.
    if (paragraphs.empty()) {
        paragraphs.emplace_back();
        breaks.push_back(0);
    }
    paragraphs.back().spans.push_back(std::move(span));
}

void rich_text_walk(const Element& element, const RichStyle& style,
                    std::vector<RichParagraph>& paragraphs, std::vector<std::uint8_t>& breaks,
                    unsigned depth) {
    if (depth > kMaxContainerDepth) return;
    const xml::Document& doc = element.doc();
    for (const std::size_t c : element.node().children) {
        const xml::Node& node = doc.node(c);
        if (node.kind == xml::NodeKind::Text) {
            push_span(paragraphs, breaks, span_of(style, node.text));
            continue;
        }
        if (node.kind != xml::NodeKind::Element) continue;
        const Element child(doc, c);
        const std::string& name = node.name;
        if (name == "p") {
            const std::string* css = child.attr("style");
            paragraphs.push_back(RichParagraph{{}, text_align(css)});
            breaks.push_back(0);
            rich_text_walk(child, parse_css_style(style, css), paragraphs, breaks, depth + 1);
            // Opens a fresh paragraph for whatever follows the p, so that text doesn't run on into
            // it: <p>a</p>b gives a and b as two paragraphs. If nothing follows, the tidying in
            // read_rich_text drops it.
            paragraphs.emplace_back();
            breaks.push_back(0);
        } else if (name == "br") {
            paragraphs.emplace_back();
            // The mark 1 keeps this paragraph even when it stays empty, so a<br/><br/>b gives a, a
            // blank paragraph and b.
            breaks.push_back(1);
        } else if (name == "span" || name == "font" || name == "div" || name == "a" ||
                   name == "b" || name == "i" || name == "u") {
            RichStyle inner = parse_css_style(style, child.attr("style"));
            // The tag is applied after the style attribute and therefore wins: a b element with
            // "font-weight: normal" is still bold.
            if (name == "b") inner.bold = TriState::On;
            if (name == "i") inner.italic = TriState::On;
            if (name == "u") inner.underline = TriState::On;
            if (const std::string* embed = child.attr("embed")) {
                RichSpan span = span_of(inner, std::string());
                // Drops leading "#" signs, so "#abc" becomes "abc". If there is nothing else in
                // the value, the search gives npos, and min brings it down to the size, because
                // substr throws when it starts past the end.
                span.embed = embed->substr(std::min(embed->find_first_not_of('#'), embed->size()));
                push_span(paragraphs, breaks, std::move(span));
            }
            rich_text_walk(child, inner, paragraphs, breaks, depth + 1);
        } else {
            // Elements without a rule here, such as body, add nothing of their own; their children
            // are read with the same style.
            rich_text_walk(child, style, paragraphs, breaks, depth + 1);
        }
    }
}

RichText read_rich_text(const Element& element) {
    std::vector<RichParagraph> paragraphs;
    std::vector<std::uint8_t> breaks;
    rich_text_walk(element, RichStyle{}, paragraphs, breaks, 0);
    RichText out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        if (has_content(paragraphs[i]) || breaks[i] == 1)
            out.paragraphs.push_back(std::move(paragraphs[i]));
    // Needed after the filter, since that lets blank paragraphs opened by a br through:
    // a<br/><br/> ends up as the single paragraph a.
    while (!out.paragraphs.empty() && !has_content(out.paragraphs.back()))
        out.paragraphs.pop_back();
    return out;
}

std::vector<RichParagraph> plain_paragraphs(std::string_view text,
                                            const std::vector<char32_t>& breaks) {
    std::vector<RichParagraph> out;
    std::string piece;
    const auto flush = [&] {
        RichParagraph p;
        p.spans.push_back(RichSpan{std::move(piece)});
        out.push_back(std::move(p));
        // A moved-from string has no specified content, so it is cleared before it collects the
        // next piece.
        piece.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (std::find(breaks.begin(), breaks.end(), step.code_point) != breaks.end())
            flush();
        else
            piece.append(text.substr(pos, step.length));
        pos += step.length;
    }
    // Runs even when piece is empty: empty text gives one empty paragraph, and "a\n" split at line
    // feeds gives a and an empty one.
    flush();
    return out;
}

std::string rich_text_plain(const RichText& text) {
    std::string out;
    for (std::size_t i = 0; i < text.paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        for (const RichSpan& span : text.paragraphs[i].spans) out += span.text;
    }
    return out;
}

}  // namespace folionix::xfa
