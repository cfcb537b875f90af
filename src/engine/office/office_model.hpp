#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an office file is made from: each page's positioned text and pictures, in points on the
// displayed page (y up), and the reading order the writers walk.
namespace folionix::engine::office {

using Rgb = std::array<double, 3>;

struct TextRun {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double font_size = 0;
    Rgb color{};
    double angle = 0;  // degrees, counter-clockwise on the displayed page
    bool bold = false;
    bool italic = false;
    // A widely installed face of the run's own width class ("Times New Roman", "Arial" or
    // "Courier New"), for writers whose reader would otherwise set the text in its default
    // face, which may be far wider; empty when the page does not say.
    std::string typeface;
    // The text extraction's line this run is a piece of, numbered from 1 in reading order; 0 for
    // runs that carry no reading order, which are ordered by where they sit.
    std::uint32_t line = 0;
    // On a line that opens a list item, in the run where the text after the marker starts: the
    // x there, which gives an item of a single line the hang its further lines would have.
    std::optional<double> item_text = std::nullopt;
    // Gaps on the run's line far wider than a word space: the cells of a table row that the
    // text extraction reads as one line. `at` is where the text after the gap starts in `text`;
    // `from` and `to` are the x where the text before it ends and the text after it begins.
    struct WideGap {
        std::size_t at = 0;
        double from = 0, to = 0;
    };
    std::vector<WideGap> wide_gaps = {};
};

// A whole JPEG or PNG file, shared by every placement of one picture object, so that a picture
// drawn on many pages is held, and written, once.
using PictureBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct PageImage {
    PictureBytes data;
    std::string format;              // "jpg" or "png"
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width = 0, height = 0;
    double angle = 0;
    // Mirrored in its own frame before it is turned by `angle`: a picture placed mirrored on the
    // page must not come out the right way round.
    bool flip_h = false;
    bool flip_v = false;
    // Drawn under a blend mode, a soft mask or a constant alpha of the page: its file shows the
    // samples alone, which may be far darker than the page there (a photo screened onto grey).
    bool composed = false;
};

struct Page {
    std::vector<TextRun> runs;
    std::vector<PageImage> images;
    double width = 0;
    double height = 0;
};

struct Table;

// One run of a paragraph, and whether a space separates it from the run before.
struct Span {
    const TextRun* run = nullptr;
    bool space_before = false;
    // The run ends in the hyphen of a word broken at the end of its line on the page, which a
    // paragraph flowed anew must not show in mid-line.
    bool broken_word = false;
};

// What a writer sets of the span: its run's text without a broken word's hyphen.
std::string_view span_text(const Span& span);

// One item of the reading order. Text and images point into the pages they were made from; a
// table is made from the page's runs and held by the block. A text block is one paragraph: its
// runs in reading order, the first also as `run`.
struct Block {
    enum class Kind : std::uint8_t { Text, Table, Image, PageBreak };
    Kind kind = Kind::PageBreak;
    const TextRun* run = nullptr;
    std::vector<Span> spans;
    std::shared_ptr<const Table> table;
    const PageImage* image = nullptr;
    std::uint8_t heading = 0;  // text only: 0 body, 1 or 2 a heading level
};

// The pages' blocks, each page read from its top down, a page break between pages. The runs of
// one paragraph (pieces of a line, and lines that follow each other in one column) make one
// text block.
// A word broken at a line's end is judged by how the document spells it elsewhere.
std::vector<Block> document_blocks(const std::vector<Page>& pages);
class WrittenWords;
// The same for one page alone (headings judged against that page's body size), its broken words
// judged by the document's spelling `written` when given.
std::vector<Block> page_blocks(const Page& page, const WrittenWords* written = nullptr);
// Each page's blocks, as page_blocks gives them, with a paragraph cut by a page break made one:
// the page's last paragraph takes on the next page's first when that carries it on.
void join_paragraphs_over_pages(std::vector<std::vector<Block>>& pages,
                                const WrittenWords* written = nullptr);

// The size most of the text is set in (by bytes of text), 11 without any text.
double body_font_size(const std::vector<Page>& pages);
std::uint8_t heading_level(const TextRun& run, double body);

// The standard face a run of the font `font_name` (a PDF base font name, subset tag and all)
// with the font descriptor `flags` reads as: fixed pitch Courier New, serif Times New Roman,
// anything else Arial; empty without a name.
std::string standard_typeface(std::string_view font_name, std::uint32_t flags);

// How wide a reader sets `text` in a standard face (as `standard_typeface` names it) at `size`,
// in the widest of that face and the faces a reader puts in its place: none for another face,
// or a size that is no number.
std::optional<double> widest_face_width(std::string_view typeface, bool bold, bool italic,
                                        std::string_view text, double size);

// Text for XML and HTML: markup characters escaped, characters XML can't carry dropped.
std::string escape_xml(std::string_view text);
// Six upper-case hex digits, or empty for black (the writers' default colour).
std::string color_hex(const Rgb& color);

// Rounds halves away from zero and saturates; NaN gives 0. Every unit conversion of the
// writers goes through it.
std::int64_t round_away(double value);

}  // namespace folionix::engine::office
