#pragma once

// Rich text of template values: XHTML (body, p, span and a few more) with CSS style attributes
// read into paragraphs of styled spans, and plain text split into the same shape.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"
#include "xfa/xml_element.hpp"

namespace folionix::xfa {

// The style handed down while walking rich text.
struct RichStyle {
    std::optional<double> size;
    TriState bold = TriState::Inherit;
    TriState italic = TriState::Inherit;
    TriState underline = TriState::Inherit;
};

// The child's style: the parent's with the declarations of a style attribute applied
// (font-size, font-style, font-weight, text-decoration; later ones win).
RichStyle parse_css_style(const RichStyle& parent, const std::string* style);

// Appends the paragraphs and spans of the element's children, and for each paragraph pushed
// whether a br opened it (1) or not (0). Stops 64 levels below where it started.
void rich_text_walk(const Element& element, const RichStyle& style,
                    std::vector<RichParagraph>& paragraphs, std::vector<std::uint8_t>& breaks,
                    unsigned depth);

// Adds a span to the last paragraph, starting one when there is none.
void push_span(std::vector<RichParagraph>& paragraphs, std::vector<std::uint8_t>& breaks,
               RichSpan span);

// The rich text of an XHTML element, tidied: paragraphs without visible text or embed are
// dropped unless a br opened them, and blank paragraphs are removed from the end.
RichText read_rich_text(const Element& element);

// The text split at each of the break characters (empty pieces kept), a paragraph each.
std::vector<RichParagraph> plain_paragraphs(std::string_view text,
                                            const std::vector<char32_t>& breaks);

// The spans' texts of each paragraph joined, paragraphs joined with a line feed.
std::string rich_text_plain(const RichText& text);

}  // namespace folionix::xfa
