#include <gtest/gtest.h>

#include "form_fixture.hpp"
#include "forms/appearance/text_appearance.hpp"
#include "forms/field_list.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

std::string content_of(const TextAppearance& appearance) {
    const auto bytes = appearance.stream.decode(1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A document with one field built from the entries; the appearance of its first widget.
struct AppearanceCase {
    FormFixture f;
    Field field;

    explicit AppearanceCase(cos::Dictionary entries) {
        f.set_fields(cos::Array{ref(f.add_text_field("t", std::move(entries)))});
        field = fields(f.doc).fields.at(0);
    }
    TextAppearance build(std::vector<std::string> values, bool format = true) {
        return build_text_appearance(f.doc, field, field.widgets.at(0), values, format);
    }
};

TEST(TextAppearance, SingleLineSizeAlignmentAndBorder) {
    AppearanceCase c(
        {{"Rect", rect(10, 10, 110, 30)}, {"MK", cos::Dictionary{{"BC", cos::Array{0}}}}});
    const TextAppearance appearance = c.build({"Hello"});
    EXPECT_EQ(content_of(appearance),
              "0 G\n1 w\n0.5 0.5 99 19 re S\n[] 0 d\n"
              "/Tx BMC\nq\n1 1 98 18 re W n\nBT\n/Helv 12 Tf\n0 g\n"
              "1 0 0 1 3 6.934 Tm (Hello) Tj\nET\nQ\nEMC\n");
    EXPECT_EQ(appearance.undrawn, std::nullopt);
    const cos::Dictionary& dict = appearance.stream.dict;
    EXPECT_EQ(*dict.get("BBox"), cos::Object(cos::Array{0.0, 0.0, 100.0, 20.0}));
    EXPECT_FALSE(dict.contains_key("Matrix"));
    EXPECT_TRUE(dict.get("Resources")->as_dict()->get("Font")->as_dict()->get("Helv")->as_dict());

    // A long text shrinks in proportion, never below 4; a fixed size never shrinks.
    const std::string shrunk = content_of(c.build({std::string(200, 'W')}));
    EXPECT_NE(shrunk.find("/Helv 4 Tf"), std::string::npos);
    AppearanceCase fixed({{"DA", str("/Helv 10 Tf 1 0 0 rg")}, {"Q", 2}});
    const std::string right = content_of(fixed.build({std::string(40, 'W')}));
    EXPECT_NE(right.find("/Helv 10 Tf\n1 0 0 rg\n"), std::string::npos) << right;
}

// A value of megabytes is drawn by the stretch a box can show: the appearance, and the time to
// make it, stay small, while the field's value is whole.
TEST(TextAppearance, ALongValueIsDrawnByThePartABoxShows) {
    std::string value = "head" + std::string(8 << 20, 'm') + "tail";
    const struct {
        const char* what;
        cos::Dictionary entries;
        const char* shown;   // drawn
        const char* hidden;  // not drawn
    } cases[] = {
        {"left-aligned line: its start", {}, "(head", "tail)"},
        {"right-aligned line: its end", {{"Q", 2}}, "tail)", "(head"},
        {"centred line: its middle", {{"Q", 1}}, "(mmm", "head"},
        {"lines: the first ones", {{"Ff", 0x1000}}, "head", "tail"},
    };
    for (const auto& c : cases) {
        AppearanceCase field(c.entries);
        const std::string drawn = content_of(field.build({value}));
        EXPECT_LT(drawn.size(), 2u << 20) << c.what;
        EXPECT_NE(drawn.find(c.shown), std::string::npos) << c.what;
        EXPECT_EQ(drawn.find(c.hidden), std::string::npos) << c.what;
    }
    // The stretch is what the box can show at the smallest size, not a fixed length: a
    // 100 by 20 point box (the fixture's) draws a few hundred characters of a long line, so that
    // the page's text read back from it stays small too.
    AppearanceCase small({});
    const std::string start = content_of(small.build({value}));
    EXPECT_LT(start.size(), 4096u) << start.size();
    AppearanceCase lines({{"Ff", 0x1000}});
    EXPECT_LT(content_of(lines.build({value})).size(), 64u << 10);
    // A cut between characters: a long text of two-byte letters still draws whole letters.
    AppearanceCase accented({{"Q", 1}});
    std::string letters;
    for (int i = 0; i < (1 << 20); ++i) letters += "\xC3\xA9";
    EXPECT_EQ(accented.build({"x" + letters}).undrawn, std::nullopt);
}

TEST(TextAppearance, RotationCombAndPassword) {
    AppearanceCase rotated({{"Rect", rect(0, 0, 100, 20)}, {"MK", cos::Dictionary{{"R", 90}}}});
    const cos::Dictionary& dict = rotated.build({"x"}).stream.dict;
    EXPECT_EQ(*dict.get("BBox"), cos::Object(cos::Array{0.0, 0.0, 20.0, 100.0}));
    EXPECT_EQ(*dict.get("Matrix"), cos::Object(cos::Array{0.0, 1.0, -1.0, 0.0, 100.0, 0.0}));

    AppearanceCase comb({{"Rect", rect(0, 0, 100, 20)}, {"Ff", 0x1000000}, {"MaxLen", 5}});
    const std::string cells = content_of(comb.build({"123456"}));
    EXPECT_NE(cells.find("(5) Tj"), std::string::npos);
    EXPECT_EQ(cells.find("(6) Tj"), std::string::npos);
    // Each digit (6.672 wide at 12) sits in the middle of its 20-unit cell.
    EXPECT_NE(cells.find("1 0 0 1 26.664 "), std::string::npos) << cells;

    AppearanceCase comb_password({{"Ff", 0x1000000 | 0x2000}, {"MaxLen", 5}});
    EXPECT_NE(content_of(comb_password.build({"a\xC3\xA9"
                                              "b"}))
                  .find("(***) Tj"),
              std::string::npos);

    AppearanceCase zero({{"Rect", rect(5, 5, 5, 5)}});
    EXPECT_EQ(*zero.build({}).stream.dict.get("BBox"), cos::Object(cos::Array{0.0, 0.0, 1.0, 1.0}));
}

TEST(TextAppearance, MultilineWrapping) {
    AppearanceCase c(
        {{"Rect", rect(0, 0, 200, 100)}, {"Ff", 0x1000}, {"DA", str("/Helv 10 Tf 0 g")}});
    const std::string hard = content_of(c.build({"a\r\nb"}));
    EXPECT_NE(
        hard.find("1 0 0 1 2 89.5 Tm (a) Tj\n1 0 0 1 2 78 Tm () Tj\n1 0 0 1 2 66.5 Tm (b) Tj\n"),
        std::string::npos)
        << hard;
    // A word wider than the box breaks between characters.
    AppearanceCase narrow(
        {{"Rect", rect(0, 0, 30, 100)}, {"Ff", 0x1000}, {"DA", str("/Helv 10 Tf 0 g")}});
    const std::string broken = content_of(narrow.build({"WWWWWW"}));
    EXPECT_NE(broken.find("(WW) Tj"), std::string::npos) << broken;
    EXPECT_EQ(broken.find("(WWW"), std::string::npos);
    // Leading spaces of a hard line vanish; spaces inside stay.
    const std::string spaced = content_of(c.build({"  a  b"}));
    EXPECT_NE(spaced.find("(a  b) Tj"), std::string::npos) << spaced;
    // The automatic size goes down until the lines fit, and never below 4.
    AppearanceCase small({{"Rect", rect(0, 0, 100, 10)}, {"Ff", 0x1000}});
    EXPECT_NE(content_of(small.build({"x\ny\nz"})).find("/Helv 4 Tf"), std::string::npos);
}

TEST(TextAppearance, ChoiceFields) {
    AppearanceCase combo(
        {{"FT", name("Ch")},
         {"Ff", 0x20000},
         {"Opt", cos::Array{cos::Array{str("1"), str("One")}, cos::Array{str("2"), str("Two")}}}});
    EXPECT_NE(content_of(combo.build({"1", "2"})).find("(One, Two) Tj"), std::string::npos);

    cos::Array options;
    for (const char* option : {"a", "b", "c", "d", "e", "f", "g", "h"})
        options.push_back(str(option));
    AppearanceCase list(
        {{"FT", name("Ch")}, {"Rect", rect(0, 0, 100, 50)}, {"Opt", options}, {"TI", 1}});
    const std::string rows = content_of(list.build({"c", "zz"}));
    // Rows start below the top inset (2) at 13.8 each; a row below the bottom is not drawn.
    EXPECT_NE(rows.find("0.6 0.75 0.86 rg\n0 20.4 100 13.8 re f\n"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("(a) Tj"), std::string::npos);
    EXPECT_NE(rows.find("1 0 0 1 2 37.2 Tm (b) Tj"), std::string::npos);
    EXPECT_NE(rows.find("(c) Tj"), std::string::npos);
    EXPECT_EQ(rows.find("(e) Tj"), std::string::npos);

    AppearanceCase scrolled({{"FT", name("Ch")}, {"Opt", cos::Array{str("a")}}, {"TI", 1}});
    EXPECT_EQ(content_of(scrolled.build({"a"})).find("Tj"), std::string::npos);
}

TEST(TextAppearance, UndrawableCharactersAndFormats) {
    AppearanceCase c({});
    // A private-use character no installed face draws.
    const TextAppearance unknown = c.build({"caf\xC3\xA9 \xF4\x8F\xBF\xBD\tz"});
    EXPECT_EQ(unknown.undrawn, U'\U0010FFFD');
    EXPECT_NE(content_of(unknown).find("(caf\xE9 ? z) Tj"), std::string::npos);
    EXPECT_EQ(c.build({"tab\there"}).undrawn, std::nullopt);

    AppearanceCase number(
        {{"AA", cos::Dictionary{{"F", js_action("AFNumber_Format(2, 0, 0, 0, '', true);")}}}});
    EXPECT_NE(content_of(number.build({"1234.5"})).find("(1,234.50) Tj"), std::string::npos);
    EXPECT_NE(content_of(number.build({"1234.5"}, false)).find("(1234.5) Tj"), std::string::npos);

    // A DA font that the default resources lack falls back to Helv.
    AppearanceCase missing({{"DA", str("/Nope 9 Tf 0 g")}});
    EXPECT_NE(content_of(missing.build({"x"})).find("/Helv 9 Tf"), std::string::npos);
}

TEST(TextAppearance, CharactersTheFontLacksComeFromAnEmbeddedInstalledFace) {
    AppearanceCase c({{"Rect", rect(0, 0, 300, 20)}, {"DA", str("/Helv 12 Tf 0 g")}});
    // Greek and a Latin extension that WinAnsi Helvetica can't draw.
    const TextAppearance mixed =
        c.build({"salad \xCF\x80\xCA\xAC \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"});
    if (mixed.undrawn) GTEST_SKIP() << "no installed face draws Greek";
    const std::string content = content_of(mixed);
    // The field font draws what it can, the rest is a TJ in the subset; no "?" stands in.
    EXPECT_NE(content.find("1 0 0 1 2 6.934 Tm (salad ) Tj"), std::string::npos) << content;
    EXPECT_EQ(content.find('?'), std::string::npos) << content;

    const cos::Dictionary* font_resources =
        mixed.stream.dict.get("Resources")->as_dict()->get("Font")->as_dict();
    ASSERT_EQ(font_resources->size(), 2u);
    const cos::DictEntry& added = *std::ranges::find_if(
        *font_resources, [](const cos::DictEntry& entry) { return entry.key != "Helv"; });
    EXPECT_NE(content.find("/" + added.key + " 12 Tf"), std::string::npos);
    const auto subset = c.f.doc.resolve_dict(added.value);
    ASSERT_TRUE(subset);
    EXPECT_TRUE(subset->contains_key("ToUnicode"));
    EXPECT_EQ(subset->get_name("BaseFont")->substr(6, 1), "+");

    // Spaces between two stretches of the fallback face stay with them: one piece, one TJ.
    const std::string phrase = content_of(c.build({"\xCE\xB1\xCE\xB2 \xCE\xB3\xCE\xB4 end"}));
    EXPECT_EQ(phrase.find("] TJ"), phrase.rfind("] TJ")) << phrase;
    // The field font is set again for what follows in it.
    EXPECT_NE(phrase.find("] TJ\n/Helv 12 Tf\n1 0 0 1"), std::string::npos) << phrase;
    EXPECT_NE(phrase.find("( end) Tj"), std::string::npos) << phrase;
}

}  // namespace
}  // namespace folionix::forms
