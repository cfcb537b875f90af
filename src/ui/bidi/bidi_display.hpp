#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Display order for interface texts that hold right-to-left script (file names, titles, comment
// texts). Runs, words and neutral characters come out in display order while the letters of each
// right-to-left stretch stay in reading order, for a layout that draws such a stretch from right
// to left. Texts without right-to-left characters come back unchanged after one scan.
namespace folionix::ui::bidi {

// A character of the right-to-left blocks (Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// presentation forms and supplementary relatives): the one test every step here uses, the same
// the catalogues' right-to-left preparation uses.
bool is_rtl_char(char32_t c);

// Whether the text holds a character of a right-to-left script.
bool has_right_to_left(std::string_view text);

// A text analysed once, so that its paragraphs can be broken into lines and each line put into
// display order.
class Analysis {
public:
    // Each paragraph takes its direction from its first strong character.
    explicit Analysis(std::string_view text);
    // Every paragraph laid out at the level (0 left-to-right, 1 right-to-left), each listed as
    // the library finds it, the line feed of a CR LF pair too, so that all of them together
    // hold every character.
    Analysis(std::string_view text, std::uint8_t paragraph_level);
    ~Analysis();
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    // Byte range of a paragraph without its trailing terminators (CR, LF, NEL, U+2029, U+001C to
    // U+001E), and its end with them; with automatic directions the line feed of a CR LF pair is
    // no paragraph of its own.
    struct Paragraph {
        std::size_t start = 0;
        std::size_t end = 0;
        bool right_to_left = false;
        std::size_t limit = 0;
    };
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    // Bytes of the analysed text.
    std::size_t text_size() const;

    // Bytes [start, end) of one line inside a paragraph, in display order as `to_visual` gives
    // it: formatting marks dropped, brackets of right-to-left runs mirrored. An empty or invalid
    // range gives an empty text.
    std::string visual_line(std::size_t start, std::size_t end) const;

private:
    void analyse_paragraphs(std::string_view text, std::optional<std::uint8_t> level);

    struct State;
    std::unique_ptr<State> state_;
    std::vector<Paragraph> paragraphs_;
};

// A text in display order: the caller's own text when nothing in it needed reordering (the usual
// case, met for every label every frame, so it costs no allocation), else a text of its own. A
// borrowed result lives only as long as the text it was made from.
class Visual {
public:
    explicit Visual(std::string_view borrowed) : borrowed_(borrowed) {}
    explicit Visual(std::string owned) : owned_(std::move(owned)), owns_(true) {}

    std::string_view view() const { return owns_ ? std::string_view(owned_) : borrowed_; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    friend bool operator==(const Visual& a, std::string_view b) { return a.view() == b; }

private:
    std::string_view borrowed_;
    std::string owned_;
    bool owns_ = false;
};

// One line: paragraph level left-to-right.
Visual to_visual(std::string_view text);

// Line by line, each paragraph taking its direction from its first strong character; every line
// is trimmed of surrounding white space and the lines are joined with line feeds.
Visual to_visual_multiline(std::string_view text);

// Appends the display form of bytes [start, end) of one paragraph of the analysis made of
// `text`, held to that paragraph: formatting marks dropped, brackets of right-to-left runs
// mirrored, each right-to-left stretch's letters in reading order. Nothing for a paragraph the
// analysis does not hold or an analysis of another text.
void reorder_line(std::string& out, std::string_view text, const Analysis& analysis,
                  std::size_t paragraph, std::size_t start, std::size_t end);

// Appends every paragraph of the text in display order, laid out at the given paragraph level
// (0 left-to-right, 1 right-to-left). Paragraph separators stay where they were.
void append_visual(std::string& out, std::string_view text, std::uint8_t paragraph_level);

// Byte ranges of the words (runs of characters that are not Unicode white space) in
// text[start, end). A range that is reversed, past the text or not on character boundaries gives
// no words.
std::vector<std::pair<std::size_t, std::size_t>> word_ranges(std::string_view text,
                                                             std::size_t start, std::size_t end);

// The toolkit draws every text from left to right: this turns each right-to-left stretch of a
// display-order text around, so its letters land where a right-to-left layout would put them.
std::string for_left_to_right_drawing(std::string_view display_text);

// A text in reading order (a file name, a title) as the toolkit must be handed it: in display
// order, turned for left-to-right drawing, with Arabic letters joined.
std::string as_drawn(std::string_view text);

// A display-order text (from to_visual or to_visual_multiline) as the toolkit must be handed
// it: the letters of each right-to-left stretch, still in reading order there, turned for
// left-to-right drawing and Arabic letters joined. Lines stay where they are.
std::string display_as_drawn(std::string_view display_text);

// A name in reading order that may hold several lines (a comment's author) as the toolkit must
// be handed it: each line takes its direction from its first letter, as to_visual_multiline
// lays it out, then is turned for left-to-right drawing.
std::string lines_as_drawn(std::string_view text);

}  // namespace folionix::ui::bidi
