// Typesetting XFA texts: widths of the three families, line breaking, placement and baselines.
#include "xfa/text_layout.hpp"

#include <gtest/gtest.h>

namespace folionix::xfa {
namespace {

// Fields not set here keep FontStyle's defaults, so a test states just the size and family it
// depends on.
FontStyle font(double size, Typeface typeface = Typeface::Helvetica) {
    FontStyle style;
    style.size = size;
    style.typeface = typeface;
    return style;
}

// Puts the whole list in one paragraph, so the spans share lines as they would in running text.
// split_lines, used elsewhere here, starts a new paragraph at each line end instead.
RichText spans(std::vector<RichSpan> list) {
    RichText text;
    text.paragraphs.push_back(RichParagraph{std::move(list), std::nullopt});
    return text;
}

// Keeps the order of layout.runs, so a comparison with a list also checks the order in which the
// runs were laid out.
std::vector<std::string> texts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextItem& run : layout.runs)
        out.push_back(run.text);
    return out;
}

TEST(XfaTextLayout, WidthsOfTheThreeFamilies) {
    struct Case {
        Typeface typeface;
        bool bold;
        double width;
    };
    // Regular Helvetica gives 25.56, and the other proportional widths are ratios of it: 1.04 for
    // bold, 0.92 for Times, 0.96 for bold Times. Courier gives every character 0.6 of the size, so
    // six characters at 10 make 36.
    for (const Case& c :
         {Case{Typeface::Helvetica, false, 25.56}, Case{Typeface::Helvetica, true, 26.5824},
          Case{Typeface::Times, false, 23.5152}, Case{Typeface::Times, true, 24.5376},
          Case{Typeface::Courier, false, 36}})
        EXPECT_NEAR(text_width("Hello ", 10, c.typeface, c.bold), c.width, 1e-9);
    // A character WinAnsi lacks is measured as the "?" drawn for it.
    EXPECT_DOUBLE_EQ(text_width("\u4E2D", 10, Typeface::Helvetica, false),
                     text_width("?", 10, Typeface::Helvetica, false));
}

TEST(XfaTextLayout, BaselinesAndLineHeights) {
    const RichText hello = split_lines("Hello");
    // The origin is not zero, so a layout that forgot to add the box's position would fail on x or
    // y.
    const TextBox box{5, 100, 200, 50};
    struct Case {
        std::optional<double> line_height;
        double baseline;  // below the box's top
        double height;
    };
    // Unset, the line is 1.15 times the size, 11.5 for 10. A height of 20 adds 8.5, half of it
    // above the text, which moves the baseline from 8.95 to 13.2. At 5 the same halving would give
    // 5.7, below the line's own bottom, and 4.2 is expected instead.
    for (const Case& c :
         {Case{std::nullopt, 8.95, 11.5}, Case{20.0, 13.2, 20}, Case{5.0, 4.2, 5}}) {
        ParaStyle para;
        para.line_height = c.line_height;
        const TextLayout layout = layout_text(hello, box, para, font(10), nullptr);
        // ASSERT rather than EXPECT, because the checks below index runs[0].
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_NEAR(layout.runs[0].y - box.y, c.baseline, 1e-9);
        EXPECT_DOUBLE_EQ(layout.runs[0].x, 5);
        EXPECT_NEAR(layout.height, c.height, 1e-9);
    }
    // Small spans in a larger field font: the line keeps the font's size.
    RichSpan small{"tiny", 8.0};
    // 13.8 is 1.15 times the field's 12; the span's own 8 would give just 9.2.
    EXPECT_NEAR(text_height(spans({small}), 100, {}, font(12), nullptr), 13.8, 1e-9);
    // Span sizes are held to 1..300.
    EXPECT_NEAR(layout_text(spans({RichSpan{"a", 500.0}}), box, {}, font(10), nullptr).runs[0].size,
                300, 0);
    // The zero tolerance asks for the exact limit, as in the check before it.
    EXPECT_NEAR(layout_text(spans({RichSpan{"a", 0.5}}), box, {}, font(10), nullptr).runs[0].size,
                1, 0);
}

TEST(XfaTextLayout, ParagraphsAndBreaks) {
    ParaStyle spaced;
    spaced.space_above = 2;
    spaced.space_below = 3;
    // The zero height does not stop the layout: lines are still placed and measured past the
    // bottom of the box.
    const TextBox wide{0, 0, 500, 0};
    struct Case {
        const char* text;
        std::size_t runs;
        double height;
    };
    for (const Case& c : {Case{"", 0, 5}, Case{"a\nb", 2, 10 + 23}, Case{"a\n", 1, 10 + 11.5},
                          Case{"a\n\nb", 2, 15 + 34.5}}) {
        const TextLayout layout = layout_text(split_lines(c.text), wide, spaced, font(10), nullptr);
        EXPECT_EQ(layout.runs.size(), c.runs) << c.text;
        EXPECT_NEAR(layout.height, c.height, 1e-9) << c.text;
    }
    // A CR directly followed by LF is one break. In the reverse order they are two, which leaves
    // an empty paragraph between "a" and " b".
    EXPECT_EQ(split_lines("a\r\nb").paragraphs.size(), 2u);
    EXPECT_EQ(split_lines("a\n\r b").paragraphs.size(), 3u);

    // "Hello " fits a box of exactly its width; the next word goes to the next line.
    const double hello = text_width("Hello ", 10, Typeface::Helvetica, false);
    // The box width comes from the same text_width call, so the fit is tested at equality. The
    // space stays at the end of the first run.
    const TextLayout fit =
        layout_text(split_lines("Hello world"), TextBox{0, 0, hello, 0}, {}, font(10), nullptr);
    EXPECT_EQ(texts(fit), (std::vector<std::string>{"Hello ", "world"}));
    // y grows downwards, so the second line has the larger value.
    EXPECT_GT(fit.runs[1].y, fit.runs[0].y);

    // Narrower than one character: one character a line.
    EXPECT_EQ(texts(layout_text(split_lines("abc"), TextBox{0, 0, 1, 0}, {}, font(10), nullptr)),
              (std::vector<std::string>{"a", "b", "c"}));

    // A word that fits a whole line but not after the indent is cut on the first line.
    ParaStyle indented;
    indented.indent = 10;
    const double word = text_width("abcd", 10, Typeface::Helvetica, false);
    // The box is one unit wider than the word, but the indent takes 10 from the first line,
    // leaving nine units too few. The rest goes to a second line, and how many letters stay on the
    // first is left open.
    const TextLayout cut =
        layout_text(split_lines("abcd"), TextBox{0, 0, word + 1, 0}, indented, font(10), nullptr);
    ASSERT_EQ(cut.runs.size(), 2u);
    EXPECT_DOUBLE_EQ(cut.runs[0].x, 10);
    EXPECT_EQ(cut.runs[0].text + cut.runs[1].text, "abcd");
}

TEST(XfaTextLayout, AlignmentRunsAndEmbeds) {
    ParaStyle centred;
    centred.h_align = HAlign::Center;
    const TextLayout layout =
        layout_text(split_lines("Hi "), TextBox{0, 0, 100, 0}, centred, font(10), nullptr);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].text, "Hi ");
    // The trailing space stays in the run's text but is left out of the width used for centring.
    // "Hi" is 9.44 wide, so x is 45.28; counting the space would pull the run to the left.
    const double trimmed = text_width("Hi", 10, Typeface::Helvetica, false);
    EXPECT_NEAR(layout.runs[0].x, (100 - trimmed) / 2, 1e-9);

    // Touching spans of two styles make two runs; an embed shows the resolver's text.
    RichSpan regular{"ab"};
    RichSpan bold{"cd"};
    bold.bold = TriState::On;
    RichSpan embed;
    embed.embed = "page";
    // The embed has an id and no text of its own, so "7" can come just from the callback. It is
    // not bold, which keeps it apart from "cd". Layouts without embeds pass nullptr here.
    const TextLayout mixed =
        layout_text(spans({regular, bold, embed}), TextBox{0, 0, 300, 0}, {}, font(10),
                    [](std::string_view id) { return std::string(id) == "page" ? "7" : "?"; });
    EXPECT_EQ(texts(mixed), (std::vector<std::string>{"ab", "cd", "7"}));
    EXPECT_TRUE(mixed.runs[1].bold);
    // The bold run starts where the regular one ends, so the offset is the regular width of "ab".
    EXPECT_NEAR(mixed.runs[1].x, text_width("ab", 10, Typeface::Helvetica, false), 1e-9);
}

TEST(XfaTextLayout, TypefaceForFamily) {
    // "Mono" outweighs the "Sans" in the same name.
    for (const char* name : {"Courier New", "DejaVu Sans Mono"})
        EXPECT_EQ(typeface_for_family(name), Typeface::Courier) << name;
    // Two of these names contain neither "Times" nor "Serif", so a search for those words alone
    // would not be enough.
    for (const char* name : {"Times New Roman", "Georgia", "Minion Pro", "Noto Serif"})
        EXPECT_EQ(typeface_for_family(name), Typeface::Times) << name;
    // "Sans Serif" must not match on its "Serif" part. Names that match nothing, the empty one
    // included, fall back to Helvetica, even when the font itself is monospaced.
    for (const char* name :
         {"Sans-Serif", "Microsoft Sans Serif", "Arial", "Myriad Pro", "Consolas", ""})
        EXPECT_EQ(typeface_for_family(name), Typeface::Helvetica) << name;
}

}  // namespace
}  // namespace folionix::xfa
