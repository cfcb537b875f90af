#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/text_types.hpp"

namespace folionix::render {

// One character of a page's text in page space (origin top-left of the page as shown, y down).
struct PageChar {
    std::string text;
    Box rect;
    Quad quad{};
    Point dir{1, 0};
};

// A character range [start, end).
struct CharRange {
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const CharRange&) const = default;
};

// What a highlight's quadrilateral needs of a page: its box in PDF user space, the size of the
// page space the rectangle is measured in, and the view rotation.
struct PageGeometry {
    Box page_box;  // x0, y0, x1, y1 in user space, y up
    float shown_width = 0;
    float shown_height = 0;
    std::uint16_t rotation = 0;
};

struct QuadPoint {
    double x = 0;
    double y = 0;

    bool operator==(const QuadPoint&) const = default;
};

// The text of one page in reading order: three parallel sequences, one element per character.
struct PageText {
    std::vector<PageChar> chars;
    std::vector<std::uint32_t> lines;
    std::vector<std::uint8_t> space_before;

    // Highlight boxes of a range, one per run of a line.
    std::vector<Box> range_rects(std::size_t start, std::size_t end) const;
    std::vector<Box> selection_rects(std::span<const std::size_t> indices) const;
    // One rectangle of selected characters, in this text's page space, as the quadrilateral
    // it covers on the page in user space (a highlight's or a mark's corners).
    std::array<QuadPoint, 4> char_quad(const PageGeometry& page, const Box& rect) const;
    // Characters whose centre lies in the rectangle spanned by two corners, ascending.
    std::vector<std::size_t> chars_in_rect(Point a, Point b) const;
    std::string text_range(std::size_t start, std::size_t end) const;
    std::string text_of_chars(std::span<const std::size_t> indices) const;
    // Rubber-band text: pieces per line, rows top to bottom, pieces joined with tabs.
    std::string selected_text(std::span<const std::size_t> indices) const;
    // The word around a character, both ends inclusive.
    std::optional<std::pair<std::size_t, std::size_t>> word_range(std::size_t index) const;
    std::optional<std::size_t> nearest_char(Point p) const;
    std::vector<CharRange> find_all(std::string_view query, bool match_case, bool whole_word,
                                    std::size_t max_hits) const;

    // Appends the entries [from, to) of a flow as one line, or as a side group that keeps its
    // own line numbers on top of the next free one. Glyphs already taken are skipped; a glyph
    // appended gives its text up to its character.
    void push_line(const LineFlow& flow, std::size_t from, std::size_t to, bool side,
                   std::vector<GlyphRecord>& glyphs, std::vector<std::uint8_t>& taken);
};

// Whether a text no page draws (a title, a comment, metadata, a file's body) holds the query,
// read as search reads a page: one character per code point, one line per line. A long text is
// read in overlapping windows, so its size does not multiply in memory.
bool text_contains(std::string_view text, std::string_view query, bool match_case,
                   bool whole_word);

// A page-space rectangle as a PDF quadrilateral: upper-left, upper-right, lower-left, lower-right.
std::array<QuadPoint, 4> quad_points_for_rect(const PageGeometry& page, const Box& rect);

}  // namespace folionix::render
