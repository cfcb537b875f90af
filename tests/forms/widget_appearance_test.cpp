/*
 * Builds form widgets, mostly in small in-memory documents, has build_widget_appearance write
 * their appearance streams, and checks the PDF operators and resources that result. A test sets up
 * the field dictionary, lists the field in the form, builds by field name, then follows AP and its
 * N entry to the stream and decodes it. Where exact operators are not enough, the document is
 * saved to the temporary directory and outside tools flatten, list or draw it. Those tests depend
 * on the machine's fonts and programs, so some of them skip instead of failing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/appearance/widget_appearance.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// The argument must be an indirect reference to a stream: no step is checked, so a wrong kind of
// object breaks the test here. Decoding is given a limit of 1 << 20, which is 1 MiB.
std::string stream_content(const cos::Document& doc, const cos::Object& reference) {
    const cos::SharedObject object = doc.get_object(reference.as_reference()->number);
    const auto bytes = object->as_stream()->decode(1 << 20);
    return std::string(bytes->begin(), bytes->end());
}

// Returns a copy of the whole AP dictionary, not its N entry, so callers pick N or D themselves. A
// caller that keeps a reference into the result must first store the result in a local.
cos::Dictionary normal_of(const FormFixture& f, cos::ObjectId widget) {
    return *f.dict(widget).get("AP")->as_dict();
}

TEST(WidgetAppearance, PushButtonCaptionIconAndBackground) {
    FormFixture f;
    // The 10 x 20 BBox sets the icon's scale: at 1.1 it covers 11 x 22 units, so centring it in
    // 100 x 24 gives the offsets (100 - 11) / 2 = 44.5 and (24 - 22) / 2 = 1.
    const cos::ObjectId icon = f.add(cos::Stream::make(
        cos::Dictionary{{"Subtype", name("Form")}, {"BBox", cos::Array{0, 0, 10, 20}}},
        cos::Bytes{}));
    // Ff 0x10000 is the push-button bit; a Btn field without it, as in the check box tests, is
    // built with on and off states instead.
    const cos::ObjectId button =
        f.add_text_field("b", {{"FT", name("Btn")},
                               {"Ff", 0x10000},
                               {"Rect", rect(0, 0, 100, 24)},
                               {"MK", cos::Dictionary{{"CA", str("OK")},
                                                      {"BG", cos::Array{1, 1, 0}},
                                                      {"BC", cos::Array{0.5}},
                                                      {"I", ref(icon)}}}});
    f.set_fields(cos::Array{ref(button)});
    ASSERT_TRUE(build_widget_appearance(f.doc, "b", std::nullopt));
    const cos::Object normal = *normal_of(f, button).get("N");
    // The caption's x follows from Helvetica's widths: O is 778 and K 667 thousandths, so "OK" at
    // 12 is 17.34 wide and starts at (100 - 17.34) / 2 = 41.33.
    const std::string content = stream_content(f.doc, normal);
    // Scale min(98 / 10, 22 / 20) = 1.1, centred; the caption at 12 (written 12.00), y 7.800;
    // a gray border colour is no RGB border.
    EXPECT_EQ(content,
              "1 1 0 rg 0 0 100.000 24.000 re f\n"
              "q 1.100000 0 0 1.100000 44.500 1.000 cm /Icon Do Q\n"
              "BT /Helv 12.00 Tf 0 g 1 0 0 1 41.330 7.800 Tm (OK) Tj ET\n");
    // Keeps the stream object alive while resources refers into it.
    const cos::SharedObject stream = f.doc.get_object(normal.as_reference()->number);
    const cos::Dictionary& resources = *stream->as_stream()->dict.get("Resources")->as_dict();
    // The name drawn by "/Icon Do" must lead to the very object given in MK, so the icon is
    // referenced and not copied.
    EXPECT_EQ(*resources.get("XObject")->as_dict()->get("Icon"), ref(icon));

    // TP 1 draws the icon only.
    f.edit(button, [&](cos::Dictionary& d) {
        // This replaces the whole MK dictionary, so the background, border and icon go too. With
        // TP 1 and no icon left nothing is drawn, and the snowman caption must not appear either.
        d.set("MK", cos::Dictionary{{"CA", cos::text_string("\xE2\x98\x83")}, {"TP", 1}});
    });
    ASSERT_TRUE(build_widget_appearance(f.doc, "b", 0));
    EXPECT_EQ(stream_content(f.doc, *normal_of(f, button).get("N")), "");
    // A caption character no installed face has is drawn "?" and marks the widget.
    f.edit(button, [&](cos::Dictionary& d) {
        // The last four bytes encode U+10FFFD, a private-use code point, so no ordinary font is
        // expected to have a glyph for it.
        d.set("MK", cos::Dictionary{{"CA", cos::text_string("OK \xF4\x8F\xBF\xBD")}});
    });
    ASSERT_TRUE(build_widget_appearance(f.doc, "b", std::nullopt));
    EXPECT_NE(stream_content(f.doc, *normal_of(f, button).get("N")).find("(OK ?) Tj"),
              std::string::npos);
    EXPECT_TRUE(f.dict(button).contains_key("FXUndrawn"));
    EXPECT_TRUE(need_appearances(f.doc));
}

TEST(WidgetAppearance, PushButtonCaptionsOutsideWinAnsiComeFromAnEmbeddedInstalledFace) {
    FormFixture f;
    const cos::ObjectId button =
        f.add_text_field("b", {{"FT", name("Btn")},
                               {"Ff", 0x10000},
                               {"Rect", rect(0, 0, 160, 24)},
                               {"MK", cos::Dictionary{{"CA", cos::text_string(
                                                                 "Send \xE2\x98\x83 now")}}}});
    f.set_fields(cos::Array{ref(button)});
    // The button needs a page here because the tools below read page content, while the tests that
    // only decode the stream do without one.
    f.add_page(cos::Array{ref(button)});
    ASSERT_TRUE(build_widget_appearance(f.doc, "b", std::nullopt));
    // Whether a face has the snowman depends on the machine. The build has to run first, as its
    // mark on the widget is what tells.
    if (f.dict(button).contains_key("FXUndrawn")) GTEST_SKIP() << "no installed face draws U+2603";
    const cos::Object normal = *normal_of(f, button).get("N");
    const std::string content = stream_content(f.doc, normal);
    // WinAnsi pieces stay in Helvetica, the snowman is a subset's TJ, and no "?" stands in.
    EXPECT_NE(content.find("(Send ) Tj"), std::string::npos) << content;
    // Tm follows Tf directly here, unlike the one-piece caption with "0 g" between them: a mixed
    // caption selects a font and a position again for a later piece.
    EXPECT_NE(content.find("/Helv 12.00 Tf 1 0 0 1"), std::string::npos) << content;
    EXPECT_NE(content.find("( now) Tj"), std::string::npos) << content;
    EXPECT_EQ(content.find('?'), std::string::npos) << content;
    EXPECT_FALSE(need_appearances(f.doc));
    const cos::SharedObject stream = f.doc.get_object(normal.as_reference()->number);
    const cos::Dictionary& fonts =
        *stream->as_stream()->dict.get("Resources")->as_dict()->get("Font")->as_dict();
    ASSERT_EQ(fonts.size(), 2u);
    // Takes the second entry as the subset, which relies on the Helvetica entry coming first in
    // the dictionary.
    const auto subset = f.doc.resolve_dict(std::next(fonts.begin())->value);
    ASSERT_TRUE(subset);
    // ToUnicode is what lets a text extractor turn the subset's codes back into the snowman.
    EXPECT_TRUE(subset->contains_key("ToUnicode"));
    // Either shape of embedded font passes: a composite font with descendants, or a simple font
    // with its own descriptor.
    EXPECT_TRUE(subset->contains_key("DescendantFonts") || subset->contains_key("FontDescriptor"));
    // What other readers make of it: poppler reads the whole caption once qpdf flattens it.
    const auto path = std::filesystem::temp_directory_path() / "folionix-button-caption.pdf";
    const auto flat = std::filesystem::temp_directory_path() / "folionix-button-caption-flat.pdf";
    const auto bytes = f.doc.save(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before qpdf opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    // Flattening moves the widget's appearance into the page content, where pdftotext looks for
    // text.
    folionix::testing::command_output("qpdf --flatten-annotations=all '" + path.string() + "' '" + flat.string() +
                   "' 2>/dev/null");
    const std::string fonts_listed =
        folionix::testing::command_output("pdffonts '" + path.string() + "' 2>/dev/null");
    // Position 0 means the output begins with the caption, in one run and in reading order,
    // although it was drawn in three pieces. The font list only serves the failure message.
    EXPECT_EQ(folionix::testing::command_output("pdftotext '" + flat.string() + "' - 2>/dev/null").find(
                  "Send \xE2\x98\x83 now"),
              0u)
        << fonts_listed;
    std::filesystem::remove(path);
    std::filesystem::remove(flat);
}

TEST(WidgetAppearance, APushButtonCaptionKeepsTheStandardFontAndSizeOfItsDa) {
    struct Case {
        const char* da;
        const char* caption;  // the caption's text operators
        const char* base_font;
    };
    // In the first row Courier's 600-unit glyphs make "OK" 12 wide at size 10, so x is (100 - 12)
    // / 2 = 44. The baseline lies 0.35 of the size below the middle: 12 - 3.5 = 8.5. The other
    // rows check only font, size and colour, and the colour operator is carried over from DA even
    // when the font is not.
    const Case cases[] = {
        {"/Cour 10 Tf 0 0 0 rg", "BT /Cour 10.00 Tf 0 0 0 rg 1 0 0 1 44.000 8.500 Tm (OK) Tj ET",
         "Courier"},
        {"/TiRo 9 Tf 1 g", "BT /TiRo 9.00 Tf 1 g", "Times-Roman"},
        // An automatic size or a font of the document's own keeps the fitted Helvetica.
        {"/Cour 0 Tf 0 g", "BT /Helv 12.00 Tf 0 g", "Helvetica"},
        {"/F7 10 Tf 0 g", "BT /Helv 12.00 Tf 0 g", "Helvetica"},
    };
    for (const Case& c : cases) {
        // A new document for each row keeps the fields, all named "b", apart.
        FormFixture f;
        const cos::ObjectId button =
            f.add_text_field("b", {{"FT", name("Btn")},
                                   {"Ff", 0x10000},
                                   {"DA", str(c.da)},
                                   {"Rect", rect(0, 0, 100, 24)},
                                   {"MK", cos::Dictionary{{"CA", str("OK")}}}});
        f.set_fields(cos::Array{ref(button)});
        ASSERT_TRUE(build_widget_appearance(f.doc, "b", std::nullopt));
        const cos::Object normal = *normal_of(f, button).get("N");
        EXPECT_NE(stream_content(f.doc, normal).find(c.caption), std::string::npos)
            << c.da << ": " << stream_content(f.doc, normal);
        const cos::SharedObject stream = f.doc.get_object(normal.as_reference()->number);
        const cos::Dictionary& fonts =
            *stream->as_stream()->dict.get("Resources")->as_dict()->get("Font")->as_dict();
        // Just the font in use may be listed, so a DA font that was passed over must not show up
        // beside Helvetica.
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(*fonts.begin()->value.as_dict()->get("BaseFont"), name(c.base_font)) << c.da;
    }
}

TEST(WidgetAppearance, CheckBoxesKeepFittingDownStates) {
    FormFixture f;
    // Objects 70 to 73 are not created by this test; the references serve as markers that show
    // which entries the build replaced and which it kept. The "#" in the state name checks that
    // the key survives unchanged.
    const cos::ObjectId check = f.add_text_field(
        "c", {{"FT", name("Btn")},
              {"Rect", rect(0, 0, 20, 20)},
              {"AP", cos::Dictionary{
                         {"N", cos::Dictionary{{"a#b", ref({70, 0})}, {"Off", ref({71, 0})}}},
                         {"D", cos::Dictionary{{"a#b", ref({72, 0})}, {"Off", ref({73, 0})}}}}}});
    // This one has no AP to take a state name from, so the build falls back to "Yes".
    const cos::ObjectId bare =
        f.add_text_field("d", {{"FT", name("Btn")}, {"Rect", rect(0, 0, 20, 20)}});
    f.set_fields(cos::Array{ref(check), ref(bare)});
    ASSERT_TRUE(build_widget_appearance(f.doc, "c", std::nullopt));
    // Held in a local because states below refers into it.
    const cos::Dictionary ap = normal_of(f, check);
    const cos::Dictionary& states = *ap.get("N")->as_dict();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states.entries()[0].key, "a#b");
    EXPECT_EQ(*ap.get("D"),
              cos::Object(cos::Dictionary{{"a#b", ref({72, 0})}, {"Off", ref({73, 0})}}));
    // The on state is recognised by a line segment that is stroked, while Off must exist as a
    // stream and draw nothing.
    EXPECT_NE(stream_content(f.doc, *states.get("a#b")).find(" l S\n"), std::string::npos);
    EXPECT_EQ(stream_content(f.doc, *states.get("Off")), "");

    ASSERT_TRUE(build_widget_appearance(f.doc, "d", std::nullopt));
    EXPECT_TRUE(normal_of(f, bare).get("N")->as_dict()->contains_key("Yes"));
}

TEST(WidgetAppearance, SignaturesRotationAndErrors) {
    FormFixture f;
    // With R 90 the content is laid out in a box with swapped sides, 20 x 100. The border line is
    // 1 wide and inset by half of that, which leaves 19 x 99.
    const cos::ObjectId sig =
        f.add_text_field("s", {{"FT", name("Sig")},
                               {"Rect", rect(0, 0, 100, 20)},
                               {"MK", cos::Dictionary{{"R", 90}, {"BC", cos::Array{0, 0, 0}}}}});
    f.set_fields(cos::Array{ref(sig)});
    ASSERT_TRUE(build_widget_appearance(f.doc, "s", std::nullopt));
    const cos::Object normal = *normal_of(f, sig).get("N");
    EXPECT_EQ(stream_content(f.doc, normal), "0 0 0 RG 1 w 0.5 0.5 19.000 99.000 re S\n");
    const cos::SharedObject stream = f.doc.get_object(normal.as_reference()->number);
    const cos::Dictionary& dict = stream->as_stream()->dict;
    // This matrix maps (x, y) to (100 - y, x): the corner (0, 0) goes to (100, 0) and (20, 100) to
    // (0, 20), so the turned box covers the 100 x 20 rectangle again.
    EXPECT_EQ(*dict.get("Matrix"), cos::Object(cos::Array{0.0, 1.0, -1.0, 0.0, 100.0, 0.0}));
    EXPECT_TRUE(dict.get("Resources")->as_dict()->empty());

    // A last argument of 1 still succeeds for a field with a single widget, whereas an unknown
    // field name is an error that quotes the name.
    EXPECT_TRUE(build_widget_appearance(f.doc, "s", 1));
    EXPECT_EQ(build_widget_appearance(f.doc, "nope", std::nullopt).error().to_string(),
              "there is no field named \"nope\"");
}

// Saves the document beside the test's other output and lists what mutool draws as text.
std::string rendered_text(const cos::Document& doc, const std::string& file) {
    const auto bytes = doc.save(cos::SaveOptions{});
    // A failed save gives an empty string, so the caller's search for its text fails instead of
    // crashing.
    if (!bytes)
        return {};
    const auto path = std::filesystem::temp_directory_path() / file;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    const std::string text = folionix::testing::command_output("mutool draw -q -F txt -o - '" +
                                                               path.string() + "' 2>/dev/null");
    std::filesystem::remove(path);
    return text;
}

TEST(WidgetAppearance, MutoolDrawsRebuiltTextAppearances) {
    FOLIONIX_REQUIRE_CORPUS();
    if (folionix::testing::command_output("mutool -v 2>&1").empty()) {
        GTEST_SKIP() << "mutool is not installed";
    }
    auto opened =
        cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(
                                folionix::testing::kCorpus / "forms/form-no-need-appearances.pdf")),
                            cos::PasswordCredentials{});
    ASSERT_TRUE(opened);
    cos::Document doc = std::move(*opened);
    const FieldList list = fields(doc);
    ASSERT_FALSE(list.fields.empty());
    // Refers into list, which was read before the edit; the name and id are still valid afterwards
    // because only the value changes.
    const Field& field = list.fields.front();
    ASSERT_EQ(field.kind, FieldKind::Text);
    // Edits a clone and puts it back under the same number and generation, so references to the
    // field keep working.
    cos::Object changed = doc.get_object(field.id.number)->clone();
    changed.as_dict()->set("V", cos::text_string("Zebra 4821"));
    doc.replace_object(field.id.number, field.id.generation, std::move(changed));
    ASSERT_TRUE(build_widget_appearance(doc, field.name, std::nullopt));
    EXPECT_NE(rendered_text(doc, "forms-appearance-render.pdf").find("Zebra 4821"),
              std::string::npos);
}

}  // namespace
}  // namespace folionix::forms

namespace folionix::forms {
namespace {

// Dark pixels (below mid-grey) that mutool draws at 72 dpi inside a rectangle of a 612 x 792
// page, one unit in from its edges.
std::size_t dark_pixels(const std::string& pgm, const std::array<double, 4>& r) {
    // "P5\n612 792\n255\n" then one byte per pixel, top row first.
    std::size_t pos = 0;
    // Stops just past the fourth separator, the one after "255". For the header above that is
    // offset 15, the first pixel. A cut-off header ends the loop at the end of the data.
    for (int fields_seen = 0; fields_seen < 4 && pos < pgm.size(); ++pos) {
        if (pgm[pos] == '\n' || pgm[pos] == ' ')
            ++fields_seen;
    }
    const std::size_t width = 612;
    std::size_t dark = 0;
    // PDF counts y from the bottom and the image from the top, so r[3] gives the first row. For
    // 600 to 630 the rows are 163 to 190, 28 of them.
    for (int y = static_cast<int>(792 - r[3]) + 1; y < static_cast<int>(792 - r[1]) - 1; ++y) {
        for (int x = static_cast<int>(r[0]) + 1; x < static_cast<int>(r[2]) - 1; ++x) {
            const std::size_t at =
                pos + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            // The cast matters where char is signed, since light pixels would otherwise be
            // negative and count as dark. Pixels beyond a short image are not counted.
            if (at < pgm.size() && static_cast<unsigned char>(pgm[at]) < 128)
                ++dark;
        }
    }
    return dark;
}

TEST(WidgetAppearance, MutoolDrawsTheCheckSymbolOnlyWhenOn) {
    if (folionix::testing::command_output("mutool -v 2>&1").empty()) {
        GTEST_SKIP() << "mutool is not installed";
    }
    FormFixture f;
    const std::array<double, 4> on_rect{100, 600, 130, 630};
    const std::array<double, 4> off_rect{200, 600, 230, 630};
    const auto check_box = [&](std::string_view partial, const std::array<double, 4>& r,
                               std::string_view state) {
        // AS picks the state to draw and must match a key the build writes; without an AP the on
        // state is "Yes". F 4 is the print flag.
        return f.add_text_field(partial, {{"FT", name("Btn")},
                                          {"Rect", rect(r[0], r[1], r[2], r[3])},
                                          {"AS", name(state)},
                                          {"F", 4},
                                          {"MK", cos::Dictionary{{"CA", str("n")}}}});
    };
    const cos::ObjectId on = check_box("on", on_rect, "Yes");
    const cos::ObjectId off = check_box("off", off_rect, "Off");
    const cos::ObjectId page = f.add_page(cos::Array{ref(on), ref(off)});
    // The page needs the widgets' references when it is made, so the links back to it can only be
    // set afterwards.
    f.edit(on, [&](cos::Dictionary& d) { d.set("P", ref(page)); });
    f.edit(off, [&](cos::Dictionary& d) { d.set("P", ref(page)); });
    f.set_fields(cos::Array{ref(on), ref(off)});
    ASSERT_TRUE(build_widget_appearance(f.doc, "on", std::nullopt));
    ASSERT_TRUE(build_widget_appearance(f.doc, "off", std::nullopt));

    const auto bytes = f.doc.save(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const auto pdf = std::filesystem::temp_directory_path() / "forms-check-render.pdf";
    const auto pgm = std::filesystem::temp_directory_path() / "forms-check-render.pgm";
    std::ofstream(pdf, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    // The scale of 72 dpi makes one pixel one unit, which dark_pixels relies on along with the
    // 612-wide page.
    folionix::testing::command_output("mutool draw -q -F pgm -r 72 -o '" + pgm.string() + "' '" +
                                      pdf.string() + "' 1 2>/dev/null");
    std::ifstream in(pgm, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string image((std::istreambuf_iterator<char>(in)), {});
    // Both files go before the assertions, so a failure leaves nothing behind.
    std::filesystem::remove(pdf);
    std::filesystem::remove(pgm);
    // Without this, a failed mutool run would give zero dark pixels and the check of the off box
    // would pass for nothing.
    ASSERT_FALSE(image.empty());
    // The square is 0.44 of the 30-unit box across: about 13 x 13 dark pixels.
    EXPECT_GT(dark_pixels(image, on_rect), 100u);
    EXPECT_EQ(dark_pixels(image, off_rect), 0u);
}

}  // namespace
}  // namespace folionix::forms
