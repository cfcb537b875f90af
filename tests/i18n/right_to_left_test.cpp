/*
 * Checks that right-to-left text is put into visual order for a toolkit that draws from left to
 * right, while placeholders and shortcut tokens stay readable. The first tests call
 * prepare_right_to_left directly; the last one goes through a Language and its catalogue, where
 * letter joining is added after the reordering. Expected values are built from words in reading
 * order by reversing them.
 */
#include "i18n/right_to_left.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "i18n/arabic_shaping.hpp"
#include "i18n/language.hpp"
#include "i18n/placeholders.hpp"
#include "i18n/unicode_text.hpp"

namespace folionix::i18n {
namespace {

// Arabic words and spaces alone come out fully reversed in a right-to-left paragraph.
std::string reversed(std::string_view text) {
    // The reversal works on code points, because reversing the bytes would tear the two-byte
    // Arabic letters apart.
    std::u32string chars = decode_utf8(text);
    std::reverse(chars.begin(), chars.end());
    return encode_utf8(chars);
}

const std::string open = "افتح";  // "open"
const std::string file = "ملف";   // "file"

TEST(PrepareRightToLeft, ArabicLineWithPlaceholderStaysFillable) {
    const std::string prepared = prepare_right_to_left(open + " " + file + " {name}");
    // The placeholder moves to the left end as one unit and keeps its spelling; written backwards,
    // it would no longer match the name given to fill_placeholders.
    EXPECT_EQ(prepared, "{name} " + reversed(open + " " + file));
    EXPECT_EQ(fill_placeholders(prepared, {{"name", "a.pdf"}}),
              "a.pdf " + reversed(open + " " + file));
}

TEST(PrepareRightToLeft, Cases) {
    struct Case {
        std::string name;
        std::string text;
        std::string expected;
    };
    // The direction belongs to the whole text, so a Latin line after an Arabic one is reordered
    // too and "Done." becomes ".Done". A brace without its partner is no placeholder: it moves
    // behind the name and is mirrored. In the last case the text itself contains U+E001, so ⌘S
    // gets no protection and comes out as S⌘.
    const Case cases[] = {
        {"no right-to-left character", "PDF/A {n}.", "PDF/A {n}."},
        {"line by line, final line feed kept", open + "\n" + file + " " + open + "\n",
         reversed(open) + "\n" + reversed(file + " " + open) + "\n"},
        {"Latin line of a right-to-left text", open + "\nDone.", reversed(open) + "\n.Done"},
        {"short label keeps its colon at the end", open + " " + file + ":",
         reversed(open + " " + file) + ":"},
        {"four words: colon is reordered", open + " " + file + " " + open + " " + file + ":",
         ":" + reversed(open + " " + file + " " + open + " " + file)},
        {"unclosed brace is mirrored", open + " {name", "name} " + reversed(open)},
        {"shortcut token unreversed, brackets mirrored", open + " (⌘⇧S)",
         "(⌘⇧S) " + reversed(open)},
        {"edge runs stay, inner middle dot moves", " · " + open + " · " + file + "  ",
         " · " + reversed(open + " · " + file) + "  "},
        {"blank and empty lines unchanged", open + "\n \u00B7 \n", reversed(open) + "\n \u00B7 \n"},
        {"text using the shield range is not shielded", open + " \uE001 " + open + " ⌘S",
         "S⌘ " + reversed(open) + " \uE001 " + reversed(open)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prepare_right_to_left(c.text), c.expected) << c.name;
    }
}

TEST(PrepareRightToLeft, ShieldsAtMostSixtyFourAtomsPerLine) {
    std::string line;
    // This makes 65 shortcut tokens on one line, one more than can be shielded, and the word added
    // after the loop keeps Arabic text at both ends.
    for (int i = 0; i < 65; ++i) {
        line += open + " ⌘S ";
    }
    line += open;
    const std::string prepared = prepare_right_to_left(line);
    // Visual order puts the end of the line at the left: the 65th token is reordered like
    // ordinary text, the 64 shielded ones keep their reading order.
    std::size_t intact = 0;
    for (std::size_t at = prepared.find("⌘S"); at != std::string::npos;
         at = prepared.find("⌘S", at + 1)) {
        ++intact;
    }
    EXPECT_EQ(intact, 64u);
    // The token over the limit must still be there, only reversed, so nothing is lost from the
    // line.
    EXPECT_NE(prepared.find("S⌘"), std::string::npos);
}

TEST(PrepareRightToLeft, LoaderStoresEveryRightToLeftTextInVisualOrder) {
    // The text has one entry of each kind: plain, with a context, by command id and plural, plus a
    // Latin one. The plural entry lists six forms because plural_ar has six.
    static const std::string text = "\tOpen {name}\t" + open + " {name}\n" + "key\tOpen\t" + open +
                                    " " + file + "\n" + "@id\tfile.open\t" + file + " " + open +
                                    "\n" + "@plural\t{n} file|{n} files\t" + file +
                                    " {n}|{n} b|{n} c|{n} d|{n} e|{n} f\n" + "\tPDF\tPDF\n";
    const Language arabic{"ar", "ar", text, plural_ar, true};
    const Catalog& catalog = arabic.catalog();
    // The display copy also joins the letters, which the toolkit cannot do.
    const auto shown = [](const std::string& visual) { return shape_arabic_for_drawing(visual); };
    EXPECT_EQ(catalog.lookup("Open {name}"), "{name} " + shown(reversed(open)));
    EXPECT_EQ(catalog.lookup_ctx("key", "Open"), shown(reversed(open + " " + file)));
    EXPECT_EQ(catalog.command_ids.at("file.open"), shown(reversed(file + " " + open)));
    EXPECT_EQ(catalog.plurals.at("{n} file|{n} files").front(), "{n} " + shown(reversed(file)));
    // The checks above apply the same shaping to both sides and would pass even if it changed
    // nothing; this one proves that the stored text differs from the merely reversed one.
    EXPECT_NE(catalog.lookup_ctx("key", "Open"), reversed(open + " " + file));
    EXPECT_EQ(catalog.lookup("PDF"), "PDF");
}

}  // namespace
}  // namespace folionix::i18n
