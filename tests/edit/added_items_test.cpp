// Text boxes and pictures the editor adds to pages: their content, their private description,
// and adding, changing, moving and removing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "content/parse.hpp"
#include "corpus_tools.hpp"
#include "edit/objects/added_item.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/objects/item_content.hpp"
#include "edit/objects/move_added_items.hpp"
#include "edit/objects/text_box_layout.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/name_table.hpp"
#include "support/command_output.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::Builder;

// The two y values may come in either order: some tests pass the top first (700, 640), others the
// bottom (0, 100). Whatever is not set here keeps the defaults of AddedText, which the tests
// change field by field.
AddedText text_box(std::string text, double x0, double y0, double x1, double y1, double size = 12) {
    AddedText box;
    box.text = std::move(text);
    box.x0 = x0, box.y0 = y0, box.x1 = x1, box.y1 = y1;
    box.size = size;
    return box;
}

// A 2 x 2 solid red picture stored uncompressed.
cos::ObjectId add_red_image(cos::Document& doc) {
    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Image")},
                         {"Width", 2},
                         {"Height", 2},
                         {"ColorSpace", cos::Object::name("DeviceRGB")},
                         {"BitsPerComponent", 8}};
    // 2 x 2 pixels of three 8-bit components need exactly 12 bytes, and the loop appends four
    // triples. The dictionary names no filter, so these bytes are read as they stand.
    cos::Bytes pixels;
    for (int i = 0; i < 4; ++i)
        pixels.insert(pixels.end(), {255, 0, 0});
    return doc.add_object(cos::Stream::make(std::move(dict), std::move(pixels)));
}

// The id is taken without a look at the object behind it, so a test can also pass a form or an id
// that names no image.
AddedPicture picture_at(cos::ObjectId image, double x0, double y0, double x1, double y1) {
    AddedPicture picture;
    picture.image = image;
    picture.x0 = x0, picture.y0 = y0, picture.x1 = x1, picture.y1 = y1;
    return picture;
}

// A letter-size page (612 x 792) with some page text of its own.
cos::ObjectId add_letter_page(Builder& b, std::string_view content = "0 0 1 rg 10 10 20 20 re f") {
    // The content goes in as a stream of its own behind a reference. A caller can replace the
    // default, as the rendering test does to leave a q without its Q.
    return b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}},
                       {"Contents", b.add(testing::plain_stream(content))}});
}

// "Hello" is 27.336 wide in Helvetica 12, so in a box 200 wide the slack is 172.664. Centring
// starts at 100 + 86.332 = 186.332 and right alignment at 300 - 27.336 = 272.664. The baseline
// lies 11.4, or 0.95 of the size, under the top at 700.
TEST(TextBoxContent, StandardFaceIsDrawnAtTheBoxTopWithAlignment) {
    Builder b;
    const geom::Matrix identity{};
    struct Case {
        std::uint8_t align;
        // The part of the content that depends on the alignment; the test wraps it in the text
        // that is the same for the three cases.
        std::string_view line;
    } cases[] = {
        {0, "1 0 0 1 100 688.6 Tm 0 Tw (Hello) Tj"},
        {1, "1 0 0 1 186.332 688.6 Tm 0 Tw (Hello) Tj"},
        {2, "1 0 0 1 272.664 688.6 Tm 0 Tw (Hello) Tj"},
    };
    for (const Case& c : cases) {
        AddedText box = text_box("Hello", 100, 700, 300, 640);
        box.align = c.align;
        auto content = build_item_content(b.doc, box, identity, {});
        // Leaves the test before content is dereferenced. The message after << is evaluated only
        // on failure, so error() is not asked of a success.
        ASSERT_TRUE(content) << content.error().to_string();
        // The whole string is compared, so a change of operator order, spacing or number format
        // fails here too. The leading cm carries the matrix passed in, here the identity.
        EXPECT_EQ(content->content, fmt::format("q 1 0 0 1 0 0 cm\nBT /FXFHelvetica 12 Tf 0 0 0 "
                                                "rg\n{}\nET\nQ\n",
                                                c.line));
        const cos::Object* fonts = content->resources.get("Font");
        ASSERT_TRUE(fonts && fonts->as_dict());
        // The key must be the very name the content selects with Tf; otherwise a viewer would not
        // find the font.
        const cos::Object* font = fonts->as_dict()->get("FXFHelvetica");
        ASSERT_TRUE(font && font->as_dict());
        EXPECT_EQ(font->as_dict()->get_name("Encoding"), "WinAnsiEncoding");
    }
}

TEST(TextBoxContent, JustifiedLinesSpreadAllButTheLast) {
    Builder b;
    // Helvetica 10, 50 wide: "aaaa bbbb" (47.26) fits, "ccc" goes to the next line.
    AddedText box = text_box("aaaa bbbb ccc", 0, 100, 50, 0, 10);
    box.align = 3;
    // The break is checked first, because the word spacing expected below makes sense only for
    // these two lines.
    ASSERT_EQ(text_box_lines(box), (std::vector<std::string>{"aaaa bbbb", "ccc"}));
    auto content = build_item_content(b.doc, box, geom::Matrix{}, {});
    ASSERT_TRUE(content);
    // The line has one space, which takes the whole slack: 50 - 47.26 = 2.74.
    EXPECT_NE(content->content.find("Tm 2.74 Tw (aaaa bbbb) Tj"), std::string::npos)
        << content->content;
    // Word spacing stays in force until it is set again, so the last line needs its own 0 Tw or it
    // would inherit 2.74.
    EXPECT_NE(content->content.find("Tm 0 Tw (ccc) Tj"), std::string::npos);
}

TEST(TextBoxContent, CourierAsciiNeedsNoEncodingAndColourIsClamped) {
    Builder b;
    AddedText plain = text_box("plain", 0, 100, 100, 0);
    plain.family = 2;
    // One component above the range, one below and one inside it: they are written as 1, 0 and
    // 0.5.
    plain.r = 1.5, plain.g = -0.2, plain.b = 0.5;
    auto content = build_item_content(b.doc, plain, geom::Matrix{}, {});
    ASSERT_TRUE(content);
    EXPECT_NE(content->content.find("BT /FXFCourier 12 Tf 1 0 0.5 rg"), std::string::npos);
    // This pointer leads into the resources held by content, so it lasts only until content is
    // assigned again below.
    const auto* font = content->resources.get("Font")->as_dict()->get("FXFCourier")->as_dict();
    EXPECT_FALSE(font->get("Encoding"));

    AddedText accented = plain;
    // The two bytes are one letter, e with an acute accent. It lies outside ASCII, which is what
    // makes the font dictionary name an encoding.
    accented.text = "caf\xC3\xA9";
    content = build_item_content(b.doc, accented, geom::Matrix{}, {});
    ASSERT_TRUE(content);
    // Looked up anew, since the assignment to content replaced the dictionary the old pointer led
    // into.
    font = content->resources.get("Font")->as_dict()->get("FXFCourier")->as_dict();
    EXPECT_EQ(font->get_name("Encoding"), "WinAnsiEncoding");
}

// A line feed ends a line even with nothing after it, so "a\n" has two lines. Spaces at the start
// are dropped, a run of spaces inside a line is kept, and a word wider than the box stays whole.
// "aaaa bbbbb" would be 52.82 wide at size 10, so it breaks in a box of 50.
TEST(TextBoxLayout, BreaksAtSpacesOnly) {
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100, {""}},
        {"a\n", 100, {"a", ""}},
        {"  hello", 100, {"hello"}},
        {"a  b", 100, {"a  b"}},
        {"aaaa bbbbb", 50, {"aaaa", "bbbbb"}},
        {"unbreakablewordthatiswide", 20, {"unbreakablewordthatiswide"}},
        // A box narrower than one font size wraps at one font size.
        {"ab cd ef", 5, {"ab", "cd", "ef"}},
    };
    for (const Case& c : cases) {
        // The box starts at x = 0, so its right edge is also its width; the size of 10 is the
        // least width the last row wraps at.
        const AddedText box = text_box(c.text, 0, 100, c.width, 0, 10);
        EXPECT_EQ(text_box_lines(box), c.lines) << c.text;
    }
}

// The image fills the unit square, so each matrix must map that square onto the box from (100,
// 100) to (300, 200). A horizontal flip starts at the right edge with width -200. One turn sends
// the image's x axis upwards from (300, 100), which is a quarter turn counter-clockwise, and 5
// turns equal 1.
TEST(PictureContent, MatrixFollowsCropFlipsAndTurns) {
    Builder b;
    const cos::ObjectId image = add_red_image(b.doc);
    struct Case {
        std::string_view name;
        AddedPicture picture;
        std::string_view matrix;
    };
    AddedPicture base = picture_at(image, 100, 100, 300, 200);
    // Works on a copy, so a change made for one row does not leak into the next, and each row
    // differs from base only in what its lambda sets.
    auto with = [&](auto change) {
        AddedPicture p = base;
        change(p);
        return p;
    };
    // Cropping enlarges the image and lets the clip hide the rest. A quarter off each side leaves
    // half, so the image is drawn 200 / 0.5 = 400 wide from 100 - 0.25 * 400 = 0. Two crops of 0.6
    // would leave less than nothing; they end as 0.45 each, so a tenth shows, drawn 2000 wide from
    // 100 - 900 = -800.
    const Case cases[] = {
        {"plain", base, "200 0 0 100 100 100"},
        {"flip h", with([](AddedPicture& p) { p.flip_h = 1; }), "-200 0 0 100 300 100"},
        {"one turn", with([](AddedPicture& p) { p.turns = 1; }), "0 100 -200 0 300 100"},
        {"two turns", with([](AddedPicture& p) { p.turns = 2; }), "-200 0 0 -100 300 200"},
        {"turns 5", with([](AddedPicture& p) { p.turns = 5; }), "0 100 -200 0 300 100"},
        {"crop sides", with([](AddedPicture& p) { p.crop_left = p.crop_right = 0.25; }),
         "400 0 0 100 0 100"},
        {"crop clamped", with([](AddedPicture& p) { p.crop_left = p.crop_right = 0.6; }),
         "2000 0 0 100 -800 100"},
    };
    for (const Case& c : cases) {
        auto content = build_item_content(b.doc, c.picture, geom::Matrix{}, {});
        ASSERT_TRUE(content) << c.name;
        // The clip rectangle is the box itself in all rows, whatever the matrix. The picture's
        // resource name ends in the image's object number.
        EXPECT_EQ(content->content,
                  fmt::format("q 1 0 0 1 0 0 cm\n100 100 200 100 re W n {} cm /FXImg{} Do\nQ\n",
                              c.matrix, image.number))
            << c.name;
    }
}

TEST(PictureContent, RefusesWhatIsNotAnImage) {
    Builder b;
    // A form is painted with Do just as an image is, so the subtype is what has to tell them
    // apart.
    const cos::ObjectId form =
        b.add(testing::plain_stream("", cos::Dictionary{{"Subtype", cos::Object::name("Form")}}));
    auto content = build_item_content(b.doc, picture_at(form, 0, 0, 10, 10), geom::Matrix{}, {});
    ASSERT_FALSE(content);
    EXPECT_EQ(content.error().to_string(), "not an image");
}

TEST(AddedItemRecord, DescriptionReadsBack) {
    // Three lines at size 10 from a top of 700: the Rect's bottom is 700 - 36.
    const AddedText box = text_box("one\ntwo\nthree", 50, 700, 250, 650, 10);
    // The rectangle comes from text_box_bounds and not from the corners in the box: the text needs
    // 3 lines of 12, so the bottom moves from 650 to 664.
    const cos::Dictionary text_dict = added_item_description(box, text_box_bounds(box), 1);
    // The box was given top first, but the array is written with the lower y first.
    EXPECT_EQ(*text_dict.get("Rect"), (cos::Object(cos::Array{50.0, 664.0, 250.0, 700.0})));
    cos::Document doc = cos::Document::new_document();
    auto read = read_added_item(doc, text_dict, 1);
    ASSERT_TRUE(read);
    const auto& text = std::get<AddedText>(*read);
    EXPECT_EQ(text.text, box.text);
    // After reading, y0 is the bottom edge, although the box that was written had its top, 700, in
    // y0.
    EXPECT_EQ(text.y0, 664);

    // A picture without turns, flips or crop writes exactly three keys.
    const AddedPicture picture = picture_at(cos::ObjectId{7, 0}, 0, 0, 10, 10);
    const cos::Dictionary picture_dict = added_item_description(picture, {0, 0, 10, 10}, 1);
    EXPECT_EQ(picture_dict.size(), 3u);
    // Written under /UserUnit 2 and read on a page now at 4: twice as large.
    const cos::Dictionary scaled = added_item_description(box, text_box_bounds(box), 2);
    // Lengths are multiplied by the page's unit over the item's, 4 / 2 = 2, so the right edge goes
    // from 250 to 500 and the size from 10 to 20.
    const auto doubled = std::get<AddedText>(*read_added_item(doc, scaled, 4));
    EXPECT_EQ(doubled.x1, 500);
    EXPECT_EQ(doubled.size, 20);
}

TEST(AddedItemRecord, ReadingToleratesOddValues) {
    cos::Document doc = cos::Document::new_document();
    // Builds the least description that reads as a picture and varies the angle alone, so the
    // turns returned can come from nothing else.
    auto picture_with_rotate = [&](cos::Object rotate) {
        cos::Dictionary d{{"Kind", cos::Object::name("Image")},
                          {"Image", cos::ObjectId{5, 0}},
                          {"Rect", cos::Array{0, 0, 10, 10}},
                          {"Rotate", std::move(rotate)}};
        return std::get<AddedPicture>(*read_added_item(doc, d, 1)).turns;
    };
    // Angles are taken round the circle and counted in quarters: 450 is 360 + 90, one turn, and
    // -90 is 270, three turns. 45 is no whole quarter and counts as none.
    EXPECT_EQ(picture_with_rotate(450), 1);
    EXPECT_EQ(picture_with_rotate(-90), 3);
    EXPECT_EQ(picture_with_rotate(45), 0);

    // A bad optional value costs only itself: a colour of two numbers reads as black, a size that
    // is a name as 12 and alignment 7 as 0, while the font name beside them is still understood.
    cos::Dictionary odd{{"Kind", cos::Object::name("Text")},
                        {"Rect", cos::Array{0, 0, 10, 10}},
                        {"Color", cos::Array{1, 1}},
                        {"Size", cos::Object::name("Large")},
                        {"Align", 7},
                        {"Font", cos::Object::name("Times-BoldItalic")}};
    const auto text = std::get<AddedText>(*read_added_item(doc, odd, 1));
    EXPECT_EQ(text.size, 12);
    EXPECT_EQ(text.align, 0);
    EXPECT_EQ(std::tie(text.r, text.g, text.b), std::make_tuple(0.0, 0.0, 0.0));
    EXPECT_EQ(std::tie(text.family, text.bold, text.italic), std::make_tuple(1, 1, 1));

    // These faults cost the whole item, as there is no default to fall back on: an unknown kind, a
    // rectangle of three numbers, and a picture whose image is not a reference.
    for (cos::Dictionary bad : {
             cos::Dictionary{{"Kind", cos::Object::name("Shape")},
                             {"Rect", cos::Array{0, 0, 1, 1}}},
             cos::Dictionary{{"Kind", cos::Object::name("Text")}, {"Rect", cos::Array{0, 0, 1}}},
             cos::Dictionary{{"Kind", cos::Object::name("Image")},
                             {"Rect", cos::Array{0, 0, 1, 1}},
                             {"Image", cos::Array{}}},
         })
        EXPECT_FALSE(read_added_item(doc, bad, 1));
}

// Each key read as the table of accepted values has it. Flags, sizes and units are written
// directly, so one behind a reference reads as the default; the rectangle and the colour keep
// their numbers wherever the array stands.
TEST(AddedItemRecord, EachKeyTakesItsDefaultUnlessOfItsType) {
    cos::Document doc = cos::Document::new_document();
    // The same kinds of value as in the direct cases, stored as objects of their own so that a
    // description can point at them.
    const cos::ObjectId yes = doc.add_object(cos::Object(true));
    const cos::ObjectId thirty = doc.add_object(cos::Object(30));
    const cos::ObjectId two = doc.add_object(cos::Object(2));
    const cos::ObjectId square = doc.add_object(cos::Object(cos::Array{0, 0, 40, 40}));
    // Starts from a description that reads well and lays the extra keys over it, so a row states
    // just what it tests. A missing result is not checked for before it is dereferenced, so the
    // extras must leave the item readable.
    const auto picture = [&](cos::Dictionary extra, double page_unit = 1) {
        cos::Dictionary d{{"Kind", cos::Object::name("Image")},
                          {"Image", cos::ObjectId{5, 0}},
                          {"Rect", cos::Array{0, 0, 10, 10}}};
        // A key that is already there is replaced, which is how the rows further down supply a
        // rectangle of their own.
        for (const auto& entry : extra) d.set(entry.key, entry.value);
        return std::get<AddedPicture>(*read_added_item(doc, d, page_unit));
    };
    const auto text = [&](cos::Dictionary extra, double page_unit = 1) {
        cos::Dictionary d{{"Kind", cos::Object::name("Text")}, {"Rect", cos::Array{0, 0, 10, 10}}};
        for (const auto& entry : extra) d.set(entry.key, entry.value);
        return std::get<AddedText>(*read_added_item(doc, d, page_unit));
    };

    EXPECT_EQ(picture({{"FlipH", true}, {"FlipV", true}}).flip_h, 1);
    EXPECT_EQ(picture({{"FlipH", yes}}).flip_h, 0);
    EXPECT_EQ(picture({{"FlipV", yes}}).flip_v, 0);
    EXPECT_EQ(text({{"Size", 30}}).size, 30);
    EXPECT_EQ(text({{"Size", thirty}}).size, 12);
    EXPECT_EQ(text({}).size, 12);
    // A real number that is whole counts as an integer; 2.5 is not rounded but gives the default.
    EXPECT_EQ(text({{"Align", 2.0}}).align, 2);
    EXPECT_EQ(text({{"Align", 2.5}}).align, 0);

    // Units: the item's own /UserUnit against the page's; below 1 and behind a reference it is 1.
    const struct {
        cos::Object unit;
        double page_unit;
        // The right edge after reading, from 10 in the description. An item unit of 2 on a page of
        // 1 halves it to 5, and 1 on a page of 2 doubles it to 20. In the last row the result is
        // 10 and not 8.33, so units that large count as equal.
        double x1;
    } units[] = {{cos::Object(2), 1, 5},   {cos::Object(two), 1, 10}, {cos::Object(0.5), 1, 10},
                 {cos::Object(1), 2, 20},  {cos::Object(90000), 75000, 10}};
    for (const auto& u : units)
        EXPECT_EQ(picture({{"UserUnit", u.unit}}, u.page_unit).x1, u.x1) << u.page_unit;
    // On a page at twice the unit the rectangle and the size double; the crop stays.
    const AddedPicture cropped = picture({{"Crop", cos::Array{1, 2, 3, 4}}}, 2);
    EXPECT_EQ(std::tie(cropped.x1, cropped.crop_left, cropped.crop_top),
              std::make_tuple(20.0, 1.0, 4.0));
    EXPECT_EQ(text({{"Size", 10}}, 2).size, 20);

    // A name inside the rectangle is passed over; the array may stand behind a reference.
    const AddedText odd_rect = text({{"Rect", cos::Array{0, 0, cos::Object::name("x"), 100, 50}}});
    EXPECT_EQ(std::tie(odd_rect.x0, odd_rect.y0, odd_rect.x1, odd_rect.y1),
              std::make_tuple(0.0, 0.0, 100.0, 50.0));
    EXPECT_EQ(text({{"Rect", square}}).x1, 40);
}

// A new rectangle and nothing else: the picture keeps its crop, turns and flips, the text box
// its text, look and the very font program it had.
TEST(AddedItemRecord, WithRectChangesOnlyTheRectangle) {
    AddedPicture picture = picture_at(cos::ObjectId{9, 0}, 0, 0, 10, 10);
    // Values other than the defaults, so that a field lost on the way would show.
    picture.crop_left = 1, picture.crop_top = 2, picture.turns = 3, picture.flip_v = 1;
    const auto moved = std::get<AddedPicture>(with_rect(picture, {5, 6, 25, 36}));
    AddedPicture expected = picture;
    expected.x0 = 5, expected.y0 = 6, expected.x1 = 25, expected.y1 = 36;
    // Compares the whole picture, so fields that this test does not name are covered as well.
    EXPECT_EQ(moved, expected);

    AddedText box = text_box("Hello", 0, 10, 50, 0, 14);
    // Two bytes that are no font at all: changing the rectangle must pass the program on without
    // reading it.
    box.font = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    box.align = 2, box.bold = 1, box.family = 1, box.r = 0.5;
    const auto resized = std::get<AddedText>(with_rect(box, {0, 0, 80, 20}));
    // Compares addresses, not bytes. A copy with equal contents would fail, since the box is meant
    // to go on sharing one program.
    EXPECT_EQ(resized.font.get(), box.font.get());
    // Checks the look and the new right and top edges together. Size 14 must survive although the
    // box grew from 50 x 10 to 80 x 20.
    EXPECT_EQ(std::tie(resized.text, resized.size, resized.align, resized.bold, resized.family,
                       resized.r, resized.x1, resized.y1),
              std::make_tuple(box.text, 14.0, 2, 1, 1, 0.5, 80.0, 20.0));
}

// Family and style come from the face's name alone; names the creator never writes still read
// as one of the three families.
TEST(AddedItemRecord, StandardFontStyleFromTheName) {
    // The family goes by how the name starts, 2 for Courier, 1 for Times and 0 for the rest, so
    // the shortened "Cour" and "Time" fall to 0. Oblique and Italic both mean italic. Case
    // matters: "Times-bold" is not bold.
    const struct {
        std::string_view name;
        StandardFontStyle style;
    } cases[] = {{"Courier-BoldOblique", {2, true, true}}, {"Times-Roman", {1, false, false}},
                 {"Helvetica-Oblique", {0, false, true}}, {"Cour", {0, false, false}},
                 {"Time", {0, false, false}},             {"Arial-BoldItalic", {0, true, true}},
                 {"Times-bold", {1, false, false}}};
    for (const auto& c : cases) EXPECT_EQ(standard_font_style(c.name), c.style) << c.name;
}

// The text of a box may stand behind a reference; anything but a string reads as no text.
TEST(AddedItemRecord, TextStringDirectOrBehindAReference) {
    cos::Document doc = cos::Document::new_document();
    // The stored string has the single byte E9 for the accented letter, while the result is
    // compared with UTF-8, so reading has to convert it.
    const cos::ObjectId kept = doc.add_object(cos::Object::string("caf\xE9"));
    EXPECT_EQ(read_text_string(doc, cos::Object::string("Hello")), "Hello");
    EXPECT_EQ(read_text_string(doc, kept), "caf\u00E9");
    // A name with the same letters is still no string, and an id that no object has gives no text
    // either; both are an empty result and not an empty string.
    EXPECT_FALSE(read_text_string(doc, cos::Object::name("Hello")));
    EXPECT_FALSE(read_text_string(doc, cos::ObjectId{99, 0}));
}

// Some rows break two rules to fix which is reported: size 600 in a box 0.5 wide names the size,
// and the same box at size 12 names the width. The picture is 290 high but 0.5 wide, so one short
// side is enough to refuse it. Text made of spaces and line feeds counts as empty.
TEST(AddedItemChecks, RefusalsComeInOrder) {
    Builder b;
    add_letter_page(b);
    const cos::ObjectId image = add_red_image(b.doc);
    // Comparisons with NaN are false, so a plain range test could let it through; the position
    // needs a check that catches it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        AddedItem item;
        std::string_view message;
    } cases[] = {
        {text_box("x", nan, 0, 10, 10), "invalid position"},
        {picture_at(image, 10, 10, 10.5, 300), "the image is too small"},
        {text_box("  \n  ", 0, 0, 100, 100), "type some text first"},
        {text_box("x", 0, 0, 100, 100, 500.5), "the font size must be between 1 and 500 points"},
        {text_box("x", 0, 0, 100, 100, 0.99), "the font size must be between 1 and 500 points"},
        {text_box("x", 0, 0, 0.5, 100, 600), "the font size must be between 1 and 500 points"},
        {text_box("x", 0, 0, 0.5, 100), "the text box is too narrow"},
        // A private-use character no installed face has.
        {text_box("\xF4\x8F\xBF\xBD", 0, 0, 100, 100),
         "the standard fonts can't draw \"\xF4\x8F\xBF\xBD\" (U+10FFFD); only Western European "
         "characters can be added as text for now"},
        // A carriage return breaks no line: the standard face has nothing to draw it with.
        {text_box("one\r\ntwo", 0, 0, 100, 100),
         "the standard fonts can't draw \"\r\" (U+000D); only Western European characters can "
         "be added as text for now"},
    };
    for (const Case& c : cases) {
        // No stream id is passed, so each call asks for a new item; an id there would mean writing
        // over an existing one.
        auto written = write_added_item(b.doc, 0, c.item, std::nullopt);
        ASSERT_FALSE(written) << c.message;
        EXPECT_EQ(written.error().to_string(), c.message);
    }
    // Thai draws through its built-in face; a letter the face lacks is refused by name before
    // anything is shaped, and a build without the face says so.
    if (fonts::fallback_face_program(fonts::FallbackScript::Thai)) {
        // The first letter is one the face can draw, so the message must name the second and not
        // the whole text.
        auto written = write_added_item(b.doc, 0, text_box("\u0E01\u0E3B", 0, 0, 100, 100),
                                        std::nullopt);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().to_string(), "the Thai font can't show \"\u0E3B\"");
    } else {
        auto written =
            write_added_item(b.doc, 0, text_box("\xE0\xB8\x81", 0, 0, 100, 100), std::nullopt);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().to_string(),
                  "this version of Quib Pro can't add Thai text to text boxes");
    }
    // The limits themselves are allowed: a picture of 1 x 1 and, below, a size of exactly 500. The
    // euro sign shows that the standard face reaches beyond Latin-1.
    EXPECT_TRUE(write_added_item(b.doc, 0, picture_at(image, 10, 10, 11, 11), std::nullopt));
    EXPECT_TRUE(
        write_added_item(b.doc, 0, text_box("5 \xE2\x82\xAC", 0, 0, 100, 100, 500), std::nullopt));
    // Pages are counted from 0 in calls and from 1 in messages, so index 1 in this document of one
    // page is reported as page 2.
    auto missing = write_added_item(b.doc, 1, text_box("x", 0, 0, 100, 100), std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "page 2 does not exist");
}

// A box with Arabic letters is checked by the Arabic rule: what the standard face can't draw is
// named first, wherever it stands; an Arabic letter the face lacks is refused by the shaping of
// its stretch; Hebrew beside Arabic is drawn by the Hebrew face.
TEST(AddedItemChecks, ArabicBoxesGoByTheArabicRule) {
    // Both faces are needed, because the first row mixes the two scripts in one box.
    if (!fonts::fallback_face_program(fonts::FallbackScript::Arabic) ||
        !fonts::fallback_face_program(fonts::FallbackScript::Hebrew))
        GTEST_SKIP() << "built without the Arabic and Hebrew faces";
    Builder b;
    add_letter_page(b);
    struct Case {
        const char* text;
        // No value means that the box must be accepted.
        std::optional<std::string_view> message;
    } cases[] = {
        {"\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD", std::nullopt},
        {"\u0627\u061D \u2192",
         "the standard fonts can't draw \"\u2192\" (U+2192); only Western European characters "
         "can be added as text for now"},
        {"\u0627\u061D", "the Arabic font can't show \"\u0627\u061D\""},
    };
    for (const Case& c : cases) {
        // In the second row the arrow stands last, after a letter the Arabic face lacks, and is
        // still the one reported. The third row has no arrow, so there the shaping gets to refuse,
        // naming the whole stretch.
        auto written = write_added_item(b.doc, 0, text_box(c.text, 0, 0, 300, 100), std::nullopt);
        if (!c.message) {
            EXPECT_TRUE(written) << c.text << ": " << written.error().to_string();
            // An accepted box has no error to compare, so the checks below must not be reached.
            continue;
        }
        ASSERT_FALSE(written) << c.text;
        EXPECT_EQ(written.error().to_string(), *c.message) << c.text;
    }
}

// Follows two items on one page through each operation in turn. The steps build on one another:
// the indexes used further down hold only while the text box is item 0 and the picture item 1.
TEST(AddedItemLifecycle, AddChangeMoveRemove) {
    Builder b;
    const cos::ObjectId page = add_letter_page(b);
    const cos::ObjectId image = add_red_image(b.doc);

    auto first = add_item(b.doc, 0, text_box("First", 100, 700, 300, 600));
    ASSERT_TRUE(first) << first.error().to_string();
    // The result is the item's index on its page, counted from 0 in the order of adding.
    EXPECT_EQ(*first, 0u);
    auto second = add_item(b.doc, 0, picture_at(image, 100, 100, 200, 200));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, 1u);
    ASSERT_EQ(list_added_items(b.doc).size(), 2u);
    // Kept by value before the change, to prove afterwards that the same stream was rewritten and
    // not replaced by a new one.
    const cos::ObjectId text_stream = find_added_item(b.doc, 0, 0)->stream;
    // Taken with both items present; the change further down must leave this list exactly as it
    // is.
    const std::vector<std::string> layout = testing::layout_of(b.doc, page);
    EXPECT_EQ(layout.back(), "Added");

    // Changing keeps the stream's id and its place in the drawing order.
    AddedText changed = text_box("Changed", 100, 700, 300, 600);
    changed.r = 1;
    ASSERT_TRUE(change_added_item(b.doc, 0, 0, changed));
    auto found = find_added_item(b.doc, 0, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->stream, text_stream);
    EXPECT_EQ(std::get<AddedText>(found->item).text, "Changed");
    EXPECT_EQ(testing::layout_of(b.doc, page), layout);

    // A change of kind is refused and leaves the document as it was.
    const cos::Bytes before = testing::saved(b.doc);
    auto refused = change_added_item(b.doc, 0, 0, picture_at(image, 0, 0, 10, 10));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "an item can't change between text and image");
    EXPECT_EQ(testing::saved(b.doc), before);

    // The number in braces is the item's index. Moving by 50 and -20 takes the corners from (100,
    // 100) and (200, 200) to (150, 80) and (250, 180).
    ASSERT_TRUE(move_added_items(b.doc, 0, {1}, 50, -20));
    const auto moved = std::get<AddedPicture>(find_added_item(b.doc, 0, 1)->item);
    EXPECT_EQ(std::tie(moved.x0, moved.y0, moved.x1, moved.y1),
              std::make_tuple(150.0, 80.0, 250.0, 180.0));

    ASSERT_TRUE(remove_added_item(b.doc, 0, 0));
    const auto remaining = list_added_items(b.doc);
    ASSERT_EQ(remaining.size(), 1u);
    // With the text box gone the picture is first in the list, so indexes held from before a
    // removal must not be used again.
    EXPECT_TRUE(std::holds_alternative<AddedPicture>(remaining[0].item));
    auto gone = find_added_item(b.doc, 0, 5);
    ASSERT_FALSE(gone);
    // Both numbers in the message count from 1: page index 0 is page 1 and item index 5 is item 6.
    EXPECT_EQ(gone.error().to_string(), "page 1 has no added item 6");
}

// The new cm operations come one at a time in content order, each over its old operation's
// span exactly, and a position past the content is refused when it is reached.
TEST(AddedItemMove, PlacementReplacementsComeOneAtATimeInOrder) {
    // Counted from 0 the operations are q, cm, Do, Q, q, cm, Q, so the two cm stand at 1 and 5.
    // The second has two spaces before its operator, to show that a span is taken from the source
    // and not written anew.
    const std::string text = "q 1 0 0 1 0 0 cm /Im1 Do Q q 2 0 0 2 5 5  cm Q";
    const std::vector<content::Operation> operations =
        content::parse(cos::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()),
                                     text.size()))
            .operations;
    // Differs from the identity in the horizontal shift alone, so each replacement can be told by
    // its number.
    const auto cm = [](double e) {
        return content::Operation::make("cm", {1.0, 0.0, 0.0, 1.0, e, 0.0});
    };
    // Position 5 is listed first on purpose; the map sorts its keys, and the replacements have to
    // arrive as 1, then 5.
    std::map<std::size_t, content::Operation> edits{{5, cm(7)}, {1, cm(3)}};
    PlacementReplacements replacements(edits, operations);
    std::vector<std::pair<std::string, std::string>> seen;
    // Each call gives either an error or an optional replacement, and the empty optional ends the
    // loop. An error would make value() throw and fail the test.
    while (auto next = replacements.next().value()) {
        // Start and end are byte offsets into the text that was parsed, so cutting it there shows
        // exactly what would be replaced.
        seen.emplace_back(text.substr(next->start, next->end - next->start),
                          std::string(next->bytes.begin(), next->bytes.end()));
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"1 0 0 1 0 0 cm", "1 0 0 1 3 0 cm"}, {"2 0 0 2 5 5  cm", "1 0 0 1 7 0 cm"}}));
    // 99 lies past the seven operations. The valid edit at 1 comes out first, so a caller may
    // already have used a replacement when the refusal arrives.
    std::map<std::size_t, content::Operation> past{{1, cm(3)}, {99, cm(1)}};
    PlacementReplacements beyond(past, operations);
    EXPECT_TRUE(beyond.next().value());
    const auto refused = beyond.next();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "an added item placement is missing");
}

TEST(AddedItemLifecycle, TheScanNamesTheDecorationsAndListsTheItems) {
    Builder b;
    // An empty stream whose dictionary carries the mark: the scan has to go by the dictionary, as
    // there is no content to go by.
    const auto marked = [&](const char* kind) {
        return b.add(testing::plain_stream("", cos::Dictionary{{"FXMark", cos::Object::name(kind)}}));
    };
    b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}},
                {"Contents", cos::Array{marked("Watermark"), b.add(testing::plain_stream("0 g"))}}});
    b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}},
                {"Contents", cos::Array{marked("Background"), marked("Watermark"), marked("Other")}}});
    ASSERT_TRUE(add_item(b.doc, 1, text_box("On the second page", 100, 700, 300, 600)));

    const MarkedContentScan scan = scan_marked_content(b.doc);
    // The watermark stands on both pages and is listed once, and the unknown kind "Other" adds
    // nothing. The added text box is not counted among the decorations.
    EXPECT_EQ(scan.decoration_kinds, (std::vector<std::uint8_t>{1, 2}));
    ASSERT_EQ(scan.items.size(), 1u);
    // The item was added to the second page, where marked streams already stood, and is still
    // reported with that page's index.
    EXPECT_EQ(scan.items[0].page_index, 1u);
    EXPECT_EQ(std::get<AddedText>(scan.items[0].item).text, "On the second page");
    EXPECT_EQ(list_added_items(b.doc).size(), 1u);
}

// /Contents as one reference or as an array reads alike; an item is read from the dictionary
// of the object its reference names, a stream's or a plain one's, but never from an object
// written straight into the array, which has no id to find it by again.
TEST(AddedItemLifecycle, ItemsAreReadFromEveryReferencedDictionary) {
    Builder b;
    // The image id is just a reference here: no picture is added to this document, and the
    // description must be readable without one.
    const cos::Dictionary description{{"Kind", cos::Object::name("Image")},
                                      {"Image", cos::ObjectId{5, 0}},
                                      {"Rect", cos::Array{0, 0, 10, 10}}};
    const cos::Dictionary marked{{"FXMark", cos::Object::name("Added")}, {"FXAdded", description}};
    const cos::ObjectId stream = b.add(testing::plain_stream("", marked));
    // The same dictionary without a stream around it, to show that the entry alone makes an item.
    const cos::ObjectId plain = b.add(cos::Object(marked));
    b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}}, {"Contents", stream}});
    b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}},
                {"Contents", b.add(cos::Object(cos::Array{stream, plain,
                                                          testing::plain_stream("", marked)}))}});

    const MarkedContentScan scan = scan_marked_content(b.doc);
    // Page 1 gives one item, and page 2 gives two from its three entries, the one written straight
    // into the array being left out. The stream used by both pages is listed once for each.
    ASSERT_EQ(scan.items.size(), 3u);
    EXPECT_EQ(std::make_tuple(scan.items[0].page_index, scan.items[0].stream),
              std::make_tuple(0u, stream));
    EXPECT_EQ(std::make_tuple(scan.items[1].page_index, scan.items[1].stream),
              std::make_tuple(1u, stream));
    // Entries of one page keep the order of the array, so the plain dictionary follows the stream.
    EXPECT_EQ(scan.items[2].stream, plain);
}

TEST(AddedItemLifecycle, FailedAddLeavesNoTrace) {
    Builder b;
    add_letter_page(b);
    const cos::ObjectId form =
        b.add(testing::plain_stream("", cos::Dictionary{{"Subtype", cos::Object::name("Form")}}));
    // Saved after the form was added, so the form is in both versions and any difference must come
    // from the failed call.
    const cos::Bytes before = testing::saved(b.doc);
    // The position and size are fine; what fails is that the object is a form and not an image.
    ASSERT_FALSE(add_item(b.doc, 0, picture_at(form, 0, 0, 10, 10)));
    EXPECT_EQ(testing::saved(b.doc), before);
}

TEST(AddedItemLifecycle, SharedResourcesStayUntouched) {
    Builder b;
    // Both pages refer to this one dictionary, so an entry added here would appear on the second
    // page too.
    const cos::ObjectId shared = b.add(cos::Dictionary{
        {"Font", cos::Dictionary{{"F1", cos::Dictionary{{"Type", cos::Object::name("Font")}}}}}});
    const cos::ObjectId page =
        b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}}, {"Resources", shared}});
    b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}}, {"Resources", shared}});
    ASSERT_TRUE(add_item(b.doc, 0, text_box("Hi", 10, 100, 200, 50)));
    const cos::Dictionary shared_after = testing::dict_of(b.doc, shared);
    // Still one font: the new one went elsewhere.
    EXPECT_EQ(shared_after.get("Font")->as_dict()->size(), 1u);
    const cos::Dictionary page_after = testing::dict_of(b.doc, page);
    const cos::Object* own = page_after.get("Resources");
    ASSERT_TRUE(own && own->as_dict());
    const cos::Dictionary* fonts = own->as_dict()->get("Font")->as_dict();
    // The page now has a dictionary of its own with both fonts. Without F1 in it the page's former
    // text would lose its font, and without the new entry the added box would.
    EXPECT_TRUE(fonts->get("F1") && fonts->get("FXFHelvetica"));
}

TEST(AddedItemFiles, SavedItemsPassCheckAndRenderWherePlaced) {
    if (!testing::have_tools())
        GTEST_SKIP() << "reference tools not installed";
    Builder b;
    add_letter_page(b, "q 0 0 1 rg 10 10 20 20 re f");  // leaves a q open: the item must not
    const cos::ObjectId image = add_red_image(b.doc);
    // Eight W's at 24 are about 181 wide, so each word fills a line of the 200 wide box. Two lines
    // of 28.8 reach from 700 down to about 642, which is why ink is looked for above 650 and none
    // is expected under 590.
    AddedText box = text_box("WWWWWWWW WWWWWWWW", 300, 700, 500, 600, 24);
    ASSERT_TRUE(add_item(b.doc, 0, box));
    ASSERT_TRUE(add_item(b.doc, 0, picture_at(image, 100, 300, 200, 400)));
    // Moves the picture alone, from 300-400 down to 100-200. The areas checked below lie 10 inside
    // its edges, so smoothing at the border can't decide the result.
    ASSERT_TRUE(move_added_items(b.doc, 0, {1}, 0, -200));

    const testing::TempFile pdf(testing::saved(b.doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    const auto pages = testing::render_pages(pdf, 1);
    ASSERT_EQ(pages.size(), 1u);
    const testing::Picture& page = pages[0];
    EXPECT_TRUE(testing::has_ink(page, 300, 650, 500, 700));
    EXPECT_TRUE(testing::has_ink(page, 110, 110, 190, 190));   // the picture, moved down
    EXPECT_FALSE(testing::has_ink(page, 110, 310, 190, 390));  // and no longer where it was
    EXPECT_FALSE(testing::has_ink(page, 300, 400, 600, 590));  // nothing under the text box
}

TEST(AddedItemFiles, ChosenFontIsEmbeddedAndReadBack) {
    const cos::Bytes program =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // The test needs the font file as well as the tools; a machine without them skips it and does
    // not fail.
    if (program.empty() || !testing::have_tools())
        GTEST_SKIP() << "DejaVu Sans or the reference tools are not installed";
    Builder b;
    add_letter_page(b);
    // The literal is split because a hex escape takes in every hex digit after it: joined up, the
    // letter d would become part of \xB3.
    AddedText box = text_box(
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA WWW",
        100, 700, 400, 600, 30);
    box.font = std::make_shared<const std::vector<std::uint8_t>>(program.begin(), program.end());
    auto added = add_item(b.doc, 0, box);
    ASSERT_TRUE(added) << added.error().to_string();
    const auto items = list_added_items(b.doc);
    ASSERT_EQ(items.size(), 1u);
    const auto& read = std::get<AddedText>(items[0].item);
    // No font would mean that the box was read back as one in a standard face, and the lines below
    // dereference it.
    ASSERT_TRUE(read.font);
    // Only the glyphs the box uses are stored, with the face's names and licence.
    EXPECT_LT(read.font->size(), program.size() / 4);
    // The name is read from the stored subset, so the subset must keep the face's name table and
    // still count as embeddable.
    EXPECT_EQ(fonts::check_embeddable(*read.font), "DejaVu Sans");
    EXPECT_EQ(read.text, box.text);

    const testing::TempFile pdf(testing::saved(b.doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    // The page's own content draws a rectangle and no text, so the box's words are all there is.
    // The extracted text ends in white space, which shows as one space.
    EXPECT_EQ(testing::squeezed(testing::document_text(pdf)), box.text + " ");
    const auto pages = testing::render_pages(pdf, 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(testing::has_ink(pages[0], 100, 660, 400, 700));

    // Edited later, the box gets letters its stored subset lacks: the installed face of its
    // family draws them.
    AddedText edited = read;
    edited.text += " \xCE\xA9mega";
    // Passing the item's stream writes over that item. Without it a second box would be added, and
    // its text would show beside the old one below.
    ASSERT_TRUE(write_added_item(b.doc, 0, edited, items[0].stream));
    const testing::TempFile again(testing::saved(b.doc));
    EXPECT_EQ(testing::squeezed(testing::document_text(again)), edited.text + " ");
}

// The embedded program of a text box's font is read whatever kind of font dictionary holds
// it; a dictionary without a loadable program gives none.
TEST(AddedItemRecord, FontProgramFromSimpleAndCompositeFonts) {
    const cos::Bytes program =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (program.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    cos::Document doc = cos::Document::new_document();
    // One file object and one descriptor serve both fonts, so a difference in the result can come
    // only from the way to the descriptor.
    const cos::ObjectId file = doc.add_object(cos::Stream::make(cos::Dictionary{}, program));
    const cos::ObjectId descriptor =
        doc.add_object(cos::Dictionary{{"Type", cos::Object::name("FontDescriptor")},
                                       {"FontFile2", file}});
    const cos::Dictionary simple{{"Type", cos::Object::name("Font")},
                                 {"Subtype", cos::Object::name("TrueType")},
                                 {"FontDescriptor", descriptor}};
    // A composite font has no descriptor itself: the way leads through the first of its descendant
    // fonts, held here behind a reference, and from there to the same file.
    const cos::ObjectId cid = doc.add_object(cos::Dictionary{
        {"Subtype", cos::Object::name("CIDFontType2")}, {"FontDescriptor", descriptor}});
    const cos::Dictionary composite{{"Subtype", cos::Object::name("Type0")},
                                    {"DescendantFonts", cos::Array{cos::Object(cid)}}};
    for (const cos::Dictionary* font : {&simple, &composite}) {
        const auto loaded = load_font_program(doc, *font);
        ASSERT_TRUE(loaded);
        // The bytes must come back whole and unchanged, not merely as something loadable.
        EXPECT_EQ(*loaded, program);
    }
    EXPECT_FALSE(load_font_program(doc, cos::Dictionary{{"Subtype", cos::Object::name("Type1")}}));
}

// The description's keys come in the format's order: the embedded font's entry before the
// page's UserUnit.
TEST(AddedItemFiles, EmbeddedFontBoxOnAScaledPageWritesKeysInOrder) {
    const cos::Bytes program =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (program.empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    Builder b;
    // A unit other than 1 is what makes the description carry a UserUnit entry, the last key in
    // the list below.
    b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}}, {"UserUnit", 2}});
    AddedText box = text_box("Hello", 100, 700, 400, 600, 20);
    box.font = std::make_shared<const std::vector<std::uint8_t>>(program.begin(), program.end());
    const auto added = add_item(b.doc, 0, box);
    ASSERT_TRUE(added) << added.error().to_string();
    const auto items = list_added_items(b.doc);
    ASSERT_EQ(items.size(), 1u);
    const cos::Dictionary stream = testing::dict_of(b.doc, items[0].stream);
    // Collected by walking the dictionary, since looking the keys up by name would not show their
    // order.
    std::vector<std::string> keys;
    for (const auto& entry : *stream.get("FXAdded")->as_dict())
        keys.emplace_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Kind", "Text", "Font", "Size", "Color", "Align",
                                              "Rect", "FXFont", "UserUnit"}));
}

TEST(AddedItemFiles, GreekCyrillicAndChineseInStandardFaceBoxes) {
    // Three things are needed: the reference tools, a pdffonts that runs, which the shell reports
    // as 0, and an installed face with the Chinese character asked for.
    if (!testing::have_tools() || std::system("pdffonts -v >/dev/null 2>&1") != 0 ||
        !fonts::fallback_face({"Helvetica"}, "\xE4\xB8\xAD"))
        GTEST_SKIP() << "poppler-utils or Debian's fonts are not installed";
    Builder b;
    add_letter_page(b);
    const std::string lines[] = {"\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
                                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                                 "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C"};
    double top = 700;
    // Boxes 40 high are set 60 apart, with tops at 700, 640 and 580, so they don't overlap and ink
    // in one can't pass for another.
    for (const std::string& line : lines) {
        AddedText box = text_box(line, 100, top, 400, top - 40, 20);
        box.family = 1;  // Times
        auto added = add_item(b.doc, 0, box);
        ASSERT_TRUE(added) << added.error().to_string();
        top -= 60;
    }
    const testing::TempFile pdf(testing::saved(b.doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    const std::string text = testing::document_text(pdf);
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << text;
    // Every font embedded as a subset (name tag, "emb" and "sub" both "yes").
    const std::string listed = folionix::testing::command_output("pdffonts '" + pdf.path() + "'");
    std::size_t fonts_listed = 0;
    // The plus sign ends the tag in front of a subset font's name, so each one found marks a
    // font's row, which is read from there to the end of its line.
    for (std::size_t at = listed.find("+"); at != std::string::npos; at = listed.find("+", at + 1)) {
        const std::size_t end = listed.find('\n', at);
        // The third yes is the column for a Unicode map, without which the text could not be
        // extracted reliably.
        EXPECT_NE(listed.substr(at, end - at).find("yes yes yes"), std::string::npos) << listed;
        ++fonts_listed;
    }
    // Guards the loop above, which would pass without checking anything if no font had a tag.
    EXPECT_GE(fonts_listed, 2u) << listed;
    const auto pages = testing::render_pages(pdf, 1);
    ASSERT_EQ(pages.size(), 1u);
    // This strip lies in the third box, from 580 down to 540, so it shows that the Chinese line
    // has visible glyphs and not just extractable text.
    EXPECT_TRUE(testing::has_ink(pages[0], 100, 560, 400, 580));
}

TEST(AddedItemFiles, ItemsOnTurnedPagesSitWhereTheyAreShown) {
    if (!testing::have_tools())
        GTEST_SKIP() << "reference tools not installed";
    // Shown turned, the 612 x 792 page is 792 wide and 612 high; the item's corners are given
    // in that upright view.
    for (int rotate : {90, 180, 270}) {
        // Each angle gets a document of its own, so the rendered page shows one item and no
        // remains of the last pass.
        Builder b;
        b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}}, {"Rotate", rotate}});
        const cos::ObjectId image = add_red_image(b.doc);
        // A quarter turn either way swaps the sides, while 180 degrees keeps them.
        const double width = rotate == 180 ? 612 : 792;
        const double height = rotate == 180 ? 792 : 612;
        ASSERT_TRUE(add_item(b.doc, 0, picture_at(image, 40, 40, 140, 100)));
        const testing::TempFile pdf(testing::saved(b.doc));
        EXPECT_TRUE(testing::qpdf_accepts(pdf));
        const auto pages = testing::render_pages(pdf, 1);
        ASSERT_EQ(pages.size(), 1u);
        // A point is 1/72 inch, so the size in points times the resolution over 72 gives pixels,
        // with one pixel allowed for rounding.
        EXPECT_NEAR(pages[0].width, width * testing::kRenderDpi / 72.0, 1) << rotate;
        EXPECT_TRUE(testing::has_ink(pages[0], 50, 50, 130, 90)) << rotate;
        // The page has no content of its own, so ink can only be the picture. This area is the one
        // in the opposite corner, where the picture would land if it were placed half a turn
        // wrong.
        EXPECT_FALSE(testing::has_ink(pages[0], width - 150, height - 110, width - 50, height - 50))
            << rotate;
    }
}

// A text box in its own font whose line holds a character the writer can't encode in that font
// is refused whole, as a box kept from an earlier file or a caller that skipped the check would
// be: a carriage return inside a line (lines break at line feeds) or a letter the program lacks.
TEST(AddedItemFiles, ALineTheFontCannotEncodeIsRefused) {
    // The path is relative, so the test has to run from the directory that holds tests/. A file
    // that can't be opened yields no bytes, which the assertion below catches.
    std::ifstream in("tests/data/fonts/tamil-ka.ttf", std::ios::binary);
    // Stream buffer iterators take the bytes as they are; formatted reading would skip those that
    // look like white space and spoil the font.
    const auto program = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(program->empty());
    struct Case {
        const char* what;
        const char* text;
        bool checked;  // through add_item, with its checks, or straight to the writer
    };
    const Case cases[] = {
        {"carriage return inside a line", "\u0B95\r\n\u0B95", true},
        {"a lone carriage return", "\u0B95\r\u0B95", true},
        {"a letter the font lacks", "\u0B95a", false},
    };
    for (const Case& c : cases) {
        // Adds the row's description to any failure in this pass, as the checks below are shared
        // by the three rows.
        SCOPED_TRACE(c.what);
        Builder b;
        add_letter_page(b);
        AddedText box = text_box(c.text, 100, 700, 400, 600, 20);
        box.font = program;
        // Starts as a success and takes over an error from whichever way the row goes, so one
        // assertion serves both.
        Result<void> written;
        if (c.checked) {
            auto added = add_item(b.doc, 0, box);
            if (!added) written = std::unexpected(added.error());
        } else {
            auto content = build_item_content(b.doc, box, geom::Matrix{}, cos::Dictionary{});
            if (!content) written = std::unexpected(content.error());
        }
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().to_string(), "Font cannot encode text");
        if (c.checked) {
            // A refused box must not stay behind as an item. The direct call to the writer adds
            // none in any case, so it is not checked.
            EXPECT_TRUE(list_added_items(b.doc).empty());
        }
    }
    // The same font draws its own letter on lines broken at line feeds.
    Builder b;
    add_letter_page(b);
    // The counterpart to the refusals: a line feed separates lines and is not itself encoded, so
    // the same letter passes.
    AddedText box = text_box("\u0B95\n\u0B95", 100, 700, 400, 600, 20);
    box.font = program;
    const auto added = add_item(b.doc, 0, box);
    EXPECT_TRUE(added) << added.error().to_string();
}

}  // namespace
}  // namespace folionix::edit
