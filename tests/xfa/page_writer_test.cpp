// Laid-out pages written as PDF pages, checked by outside readers: qpdf accepts the file,
// pdftotext finds the text where it was placed, MuPDF draws the picture's pixels.
#include "xfa/page_writer.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "codec/encode.hpp"
#include "cos/save_options.hpp"
#include "picture_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::xfa {
namespace {

using testing::Bytes;

// A document whose page tree holds the pages written into it.
struct WrittenPages {
    // The constructor reads doc, so doc has to be complete by then; a default member initializer
    // sees to that.
    cos::Document doc = cos::Document::new_document();
    cos::ObjectId pages_id;
    std::vector<cos::ObjectId> pages;

    // A new document already has a page tree, and its root node is used as the parent of the pages
    // written.
    WrittenPages() {
        const auto root = *doc.trailer.get_reference("Root");
        pages_id = *doc.get_object(root.number)->as_dict()->get_reference("Pages");
    }
    // Writing a page doesn't enter it in the tree here; the caller collects the ids in pages and
    // calls this before saving. Tests that only look at single objects leave it out.
    void finish() {
        cos::Array kids(pages.begin(), pages.end());
        // The node is replaced under its own number and generation, so the parent id that was
        // given to the pages stays good.
        doc.replace_object(pages_id.number, pages_id.generation,
                           cos::Dictionary{{"Type", cos::Name{"Pages"}},
                                           {"Kids", std::move(kids)},
                                           {"Count", static_cast<std::int64_t>(pages.size())}});
    }
};

// Each call makes a new allocation, so two pictures with the same bytes are equal by content and
// not by address. The sharing tests rely on this.
std::shared_ptr<const Bytes> shared(Bytes bytes) {
    return std::make_shared<const Bytes>(std::move(bytes));
}

// Copies the page's resources into the caller's holder and returns a reference to it. Pointers
// taken from the result live as long as the holder and are lost when the same holder is filled
// again. The page must hold its resources directly, not by reference.
const cos::Dictionary& page_resources(const cos::Document& doc, cos::ObjectId page,
                                      cos::Dictionary& holder) {
    holder = *doc.get_object(page.number)->as_dict()->get("Resources")->as_dict();
    return holder;
}

TEST(XfaPageWriter, NumbersAndFonts) {
    // Numbers are rounded to three decimals and then lose their trailing zeros: 1.23456 gives
    // 1.235, and -2.0001 goes by way of -2.000 to -2. A value that rounds to zero loses its minus
    // sign too, and a NaN is written as 0 so that the page stays readable.
    for (const auto& [value, text] :
         std::vector<std::pair<double, const char*>>{{12.5, "12.5"},
                                                     {3, "3"},
                                                     {0.0004, "0"},
                                                     {-0.0004, "0"},
                                                     {1.23456, "1.235"},
                                                     {-2.0001, "-2"},
                                                     {std::nan(""), "0"}})
        EXPECT_EQ(format_number(value), text) << value;

    WrittenPages out;
    WriteContext context{out.doc};
    LaidOutPage empty;
    const cos::ObjectId blank = write_page(context, empty, out.pages_id);
    cos::Dictionary holder;
    // The font dictionary is there even when it is empty, while XObject and Annots are left out
    // when nothing needs them.
    EXPECT_TRUE(page_resources(out.doc, blank, holder).get("Font")->as_dict()->empty());
    EXPECT_FALSE(holder.contains_key("XObject"));
    EXPECT_FALSE(out.doc.get_object(blank.number)->as_dict()->contains_key("Annots"));

    LaidOutPage styled;
    auto text = [](Typeface typeface, bool bold, bool italic, const char* words) {
        TextItem item;
        item.text = words;
        item.typeface = typeface;
        item.bold = bold;
        item.italic = italic;
        return item;
    };
    // Five items use four faces, as the third and the last are both bold Helvetica. The tab in the
    // third is no missing character: the note below starts with the one in the fourth item.
    styled.items = {text(Typeface::Times, false, true, "a"),
                    text(Typeface::Courier, false, false, "b"),
                    text(Typeface::Helvetica, true, false, "c\td"),
                    text(Typeface::Helvetica, true, true, "\u4E2D"),
                    text(Typeface::Helvetica, true, false, "\u2192")};
    const cos::ObjectId page = write_page(context, styled, out.pages_id);
    std::vector<std::string> names;
    for (const cos::DictEntry& entry :
         *page_resources(out.doc, page, holder).get("Font")->as_dict())
        names.push_back(entry.key);
    // The names come sorted by their bytes and not in order of use: TiIt was used first but stands
    // last, and HeBO precedes HeBo because capitals sort before small letters.
    EXPECT_EQ(names, (std::vector<std::string>{"Cour", "HeBO", "HeBo", "TiIt"}));
    // One note for the whole conversion, naming the first character the fonts lack.
    EXPECT_EQ(context.notes,
              std::vector<std::string>{
                  "some of the form's text has characters the standard fonts can't draw (the "
                  "first is \"\u4E2D\" (U+4E2D)); they are shown as ? until Folionix can embed "
                  "fonts for them"});
}

TEST(XfaPageWriter, PicturesAreSharedAndLeftOutWithNotes) {
    WrittenPages out;
    WriteContext context{out.doc};
    const Bytes cmyk = {0xFF, 0xD8, 0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0,
                        0,    2,    0xFF, 0xC0, 0, 17, 8,   0,   2,   0,   2,   4, 0,   0, 0, 0};
    LaidOutPage page;
    // The first two items hold equal bytes in separate buffers. The third starts like none of the
    // accepted kinds, and the fourth starts like a JPEG but can't be read as one, so each gets a
    // different note.
    page.items = {PictureItem{"photo", shared(cmyk), 0, 0, 10, 10},
                  PictureItem{"", shared(cmyk), 0, 0, 10, 10},
                  PictureItem{"", shared({'B', 'M', 0, 0}), 0, 0, 10, 10},
                  PictureItem{"logo", shared({0xFF, 0xD8, 0, 0, 0, 0}), 0, 0, 10, 10}};
    const cos::ObjectId id = write_page(context, page, out.pages_id);
    cos::Dictionary holder;
    const cos::Dictionary& xobjects =
        *page_resources(out.doc, id, holder).get("XObject")->as_dict();
    // Pictures that are left out get no resource entry, and the page is still written.
    ASSERT_EQ(xobjects.size(), 2u);
    // Two names, one image object: equal bytes are stored once.
    EXPECT_EQ(xobjects.get("Im0")->as_reference(), xobjects.get("Im1")->as_reference());
    const cos::Stream& image =
        *out.doc.get_object(xobjects.get("Im0")->as_reference()->number)->as_stream();
    // Each pair 1 0 turns the range of one of the four components round, so the samples are read
    // inverted.
    EXPECT_EQ(*image.dict.get("Decode"), cos::Object(cos::Array{1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(image.dict.get_name("ColorSpace"), "DeviceCMYK");
    // An item without a name is called a picture in its note; a named one is called by its name.
    EXPECT_EQ(context.notes,
              (std::vector<std::string>{"a picture image is not a JPEG, PNG or GIF and is left out",
                                        "a logo image is not a readable JPEG and is left out"}));
}

// A field's widget is stored when its item comes: objects follow the items' order, and the
// widgets name the page reserved before them.
TEST(XfaPageWriter, WidgetsAreWrittenInItemOrder) {
    WrittenPages out;
    WriteContext context{out.doc};
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 2, 0, 2, 1, 0, 0, 0};
    PlacedField first;
    first.name = "first";
    first.som = "form1[0].first[0]";
    first.w = first.h = 10;
    // The copy takes over the size, so just the two names have to differ.
    PlacedField second = first;
    second.name = "second";
    second.som = "form1[0].second[0]";
    LaidOutPage page;
    page.height = 100;
    page.items = {first, PictureItem{"", shared(jpeg), 0, 0, 10, 10}, second};
    const cos::ObjectId id = write_page(context, page, out.pages_id);
    const cos::Dictionary dict = *out.doc.get_object(id.number)->as_dict();
    ASSERT_NE(dict.get("Annots"), nullptr);
    const cos::Array& annots = *dict.get("Annots")->as_array();
    ASSERT_EQ(annots.size(), 2u);
    const std::uint32_t a = annots[0].as_reference()->number;
    const std::uint32_t b = annots[1].as_reference()->number;
    cos::Dictionary holder;
    const cos::Dictionary& xobjects =
        *page_resources(out.doc, id, holder).get("XObject")->as_dict();
    // The number in a picture's name is its place among the page's items: the field is item 0, so
    // the picture is Im1 although it is the page's only one.
    const std::uint32_t image = xobjects.get("Im1")->as_reference()->number;
    const std::uint32_t contents = dict.get_reference("Contents")->number;
    // New objects get rising numbers, so these comparisons show the order of storing: the page's
    // number is reserved first, then come the first widget, the image, the second widget, and last
    // the contents.
    EXPECT_LT(id.number, a);
    EXPECT_LT(a, image);
    EXPECT_LT(image, b);
    EXPECT_LT(b, contents);
    for (const std::uint32_t widget : {a, b})
        EXPECT_EQ(out.doc.get_object(widget)->as_dict()->get_reference("P"), id);
}

// Decoding is counted over the whole conversion: a picture that would take the decoded pixels
// past the budget is left out, on whichever page it comes, and a shared picture counts once.
TEST(XfaPageWriter, DecodedPixelsAreBudgetedOverTheConversion) {
    // One shade fills all 10,000 pixels, so the shade alone decides whether two pictures have the
    // same bytes.
    const auto png = [](std::uint8_t shade) {
        const Bytes rgb(100 * 100 * 3, shade);
        return shared(*codec::write_rgb_png(100, 100, rgb));
    };
    WrittenPages out;
    WriteContext context{out.doc};
    EXPECT_EQ(context.pixel_budget, kMaxDecodedPixels);
    context.pixel_budget = 25'000;  // room for two of the 10,000-pixel pictures
    LaidOutPage first;
    // The first a takes 10,000 and leaves 15,000; its twin is shared and takes nothing; b leaves
    // 5,000. On the second page c would need 10,000 and is left out, while a is known already and
    // costs nothing.
    first.items = {PictureItem{"a", png(10), 0, 0, 10, 10}, PictureItem{"again", png(10), 0, 0, 10, 10},
                   PictureItem{"b", png(20), 0, 0, 10, 10}};
    LaidOutPage second;
    second.items = {PictureItem{"c", png(30), 0, 0, 10, 10}, PictureItem{"a", png(10), 0, 0, 10, 10}};
    write_page(context, first, out.pages_id);
    write_page(context, second, out.pages_id);
    // The wording speaks of 200 million whatever budget the test has set.
    EXPECT_EQ(context.notes, std::vector<std::string>{
                                 "a c image is left out: the form's pictures have more than 200 "
                                 "million pixels in all"});
    // The picture left out has taken nothing from the budget.
    EXPECT_EQ(context.pixel_budget, 5'000u);
}

struct Pam {
    int width = 0;
    int height = 0;
    Bytes pixels;  // RGBA
};

// Reads just enough of a PAM file: the header is taken word by word, and words other than the two
// sizes are passed over until ENDHDR.
Pam read_pam(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    Pam pam;
    std::string word;
    while (in >> word && word != "ENDHDR") {
        if (word == "WIDTH")
            in >> pam.width;
        if (word == "HEIGHT")
            in >> pam.height;
    }
    // Reading a word stops before the line feed that ends the header. It has to be taken off here,
    // or every pixel byte would be shifted by one.
    in.get();
    pam.pixels.assign(std::istreambuf_iterator<char>(in), {});
    return pam;
}

// The written file as other readers see it: sound, its text where it was placed, the
// picture's opaque pixels drawn as they are in the picture, and the picture's digest kept.
TEST(XfaPageWriter, OutsideReadersSeeWhatWasPlaced) {
    // Four colours of three bytes each. The six pixels pick theirs by index, row by row, and the
    // final 3 in the call below makes the fourth colour transparent.
    const std::array<std::uint8_t, 12> colours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const Bytes gif = testing::make_gif(3, 2, colours, {0, 1, 2, 3, 0, 1}, 3);
    WrittenPages out;
    WriteContext context{out.doc};
    LaidOutPage page;
    page.width = 100;
    page.height = 100;
    TextItem hello;
    hello.text = "Hello";
    hello.x = 20;
    hello.y = 80;
    // The picture's 3 by 2 pixels fill 30 by 20 points, so each one covers a square of 10 points,
    // large enough to be sampled well inside its edges.
    page.items = {FillItem{0, 0, 100, 5, Rgb{0, 0, 1}}, LineItem{0, 90, 100, 90, 1, {}, true},
                  PictureItem{"", shared(gif), 10, 10, 30, 20}, hello};
    out.pages.push_back(write_page(context, page, out.pages_id));
    out.finish();
    EXPECT_TRUE(context.notes.empty());
    const auto saved = out.doc.save(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*saved));

    const auto dir = folionix::testing::unique_temp_path("xfa-page-writer");
    std::filesystem::create_directories(dir);
    const auto pdf = dir / "page.pdf";
    const auto picture = dir / "picture.gif";
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete before another program opens it.
    std::ofstream(pdf, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved->data()),
               static_cast<std::streamsize>(saved->size()));
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));

    const std::string bbox = folionix::testing::command_output(
        fmt::format("pdftotext -bbox-layout '{}' - 2>/dev/null", pdf.string()));
    std::smatch word;
    ASSERT_TRUE(std::regex_search(
        bbox, word,
        std::regex(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Hello)re")))
        << bbox;
    // The left edge of the word is the item's x, since text starts there.
    EXPECT_NEAR(std::stod(word[1]), 20, 0.5);
    EXPECT_NEAR(std::stod(word[3]), 20 + 22.78, 0.5);  // "Hello" is 22.78 pt in Helvetica 10
    // The item's y is the baseline, measured from the top of the page: the word's box has to begin
    // above 80 and reach below it.
    EXPECT_LT(std::stod(word[2]), 80);
    EXPECT_GT(std::stod(word[4]), 80);

    const auto pam = dir / "page.pam";
    // At 72 dots per inch a point is one pixel, so the 100 point page is 100 pixels wide and page
    // positions can be used as pixel positions.
    ASSERT_EQ(std::system(fmt::format("mutool draw -q -r 72 -c rgba -F pam -o '{}' '{}' 1",
                                      pam.string(), pdf.string())
                              .c_str()),
              0);
    const Pam drawn = read_pam(pam);
    ASSERT_EQ(drawn.width, 100);
    const std::vector<std::array<int, 3>> source = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {-1, -1, -1}, {255, 0, 0}, {0, 255, 0}};
    for (int i = 0; i < 6; ++i) {
        if (source[i][0] < 0)
            continue;  // the transparent pixel
        // The middle of each square is sampled. Pixel 4 is in column 1 of row 1, so it is looked
        // up at x 25 and y 25 and must be red.
        const int x = 10 + 10 * (i % 3) + 5;
        const int y = 10 + 10 * (i / 3) + 5;
        // Four bytes make a pixel, so the offset of the row and column is multiplied by 4; alpha
        // is not compared.
        const std::uint8_t* p = &drawn.pixels[static_cast<std::size_t>(y * drawn.width + x) * 4];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], source[i][c], 2) << i << " " << c;
    }

    // The digest is kept over the bytes of the GIF file, not over the decoded pixels. The tool
    // prints 64 hex digits and then the file name, which is why the text is cut at 64 below.
    const std::string sum =
        folionix::testing::command_output(fmt::format("sha256sum '{}'", picture.string()));
    cos::Dictionary holder;
    // The fill and the line are items 0 and 1, so the picture is named Im2.
    const auto image_ref =
        page_resources(out.doc, out.pages[0], holder).get("XObject")->as_dict()->get("Im2");
    const cos::Stream& image = *out.doc.get_object(image_ref->as_reference()->number)->as_stream();
    EXPECT_EQ(image.dict.get("FXXfaSHA256")->as_string()->bytes, sum.substr(0, 64));
    // The transparent pixel can't be held in the colour samples, so the image carries a soft mask.
    EXPECT_TRUE(image.dict.contains_key("SMask"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace folionix::xfa
