// Page pictures and page text for export: the files decode back to the drawn pixels, the
// premultiplied conversions, the resolution held and recorded, and the text's page order.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "codec/pixels.hpp"
#include "cos/credentials.hpp"
#include "cos/document.hpp"
#include "engine/output/page_export.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_job.hpp"
#include "render_mupdf/pdf_builder.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/picture_files.hpp"
#include "support/temp_files.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

using Pixels = std::vector<std::uint8_t>;
using testing::Decoded;
using testing::decode_jpeg;
using testing::decode_png;
using testing::decode_tiff;

// The asked resolution is held between 18 and 1200 dpi. recorded_dpi takes the page size in
// points, the scale in pixels per point and the asked dpi, and gives the resolution the picture
// really has once the pixel limits are applied.
TEST(ExportResolution, HeldAndRecordedAsDrawn) {
    EXPECT_EQ(clamp_export_dpi(10), 18);
    EXPECT_EQ(clamp_export_dpi(5000), 1200);
    EXPECT_EQ(clamp_export_dpi(300), 300);
    // NaN compares false with any number, so a careless comparison could let it through; it has to
    // end at the lower bound.
    EXPECT_EQ(clamp_export_dpi(std::nan("")), 18);

    const std::pair<float, float> letter{612, 792};
    // 8192 / 792 points is below the pixel limit: about 744.7 dpi is what gets drawn.
    EXPECT_NEAR(recorded_dpi(letter, 1200.0f / 72, 1200), 8192.0 / 792 * 72, 1e-6);
    // 792 points at 300 dpi take 3,300 pixels, below the limit of 8192, so the asked value stands.
    EXPECT_NEAR(recorded_dpi(letter, 300.0f / 72, 300), 300, 1e-4);
    // At 1200 dpi this page is 33.3 pixels wide. The result must come from the scale: worked back
    // from 33 whole pixels it would be 1188.
    EXPECT_NEAR(recorded_dpi(std::pair<float, float>{2, 2}, 1200.0f / 72, 1200), 1200, 1e-4);
    // Without a page size no limit can be worked out, so the asked value is recorded.
    EXPECT_EQ(recorded_dpi(std::nullopt, 1200.0f / 72, 1200), 1200);
    // A page 10,000 points square is limited by its pixel count: √(64,000,000 / 10,000²) × 72.
    EXPECT_NEAR(recorded_dpi(std::pair<float, float>{10000, 10000}, 1, 72), 57.6, 1e-9);
}

TEST(ExportResolution, PagesDrawnBelowTheAskedResolutionAreCounted) {
    // The cases name these by index: 0 is A4, 1 is US Letter, 2 is a long strip. Index 7 has no
    // entry.
    const std::vector<std::pair<float, float>> sizes{{595, 842}, {612, 792}, {500, 14000}};
    struct Case {
        std::vector<std::uint64_t> pages;
        double dpi;
        std::uint64_t limited;  // 0: no shortfall
        // Rounded down to a whole number: 8192 / 842 × 72 = 700.5 gives 700 for A4, 8192 / 792 ×
        // 72 = 744.7 gives 744 for Letter, and 8192 / 14000 × 72 = 42.1 gives 42 for the strip.
        std::uint64_t lowest;
    };
    const Case cases[] = {
        {{0}, 1200, 1, 700},        // A4: 8192 pixels down its long side
        {{1}, 1200, 1, 744},        // US Letter
        {{0}, 600, 0, 0},           // A4 at 600 dpi fits
        {{0, 0, 1}, 1200, 3, 700},  // a page listed twice counts twice; the lowest is reported
        {{2}, 72, 1, 42},           // a strip 14,000 points long, even at 72 dpi
        {{2}, 10, 0, 0},            // 10 dpi is drawn at 18, which the strip gets
        {{7}, 1200, 0, 0},          // no size known: drawn as asked
    };
    for (const Case& c : cases) {
        const auto shortfall = resolution_shortfall(sizes, c.pages, c.dpi);
        // Where nothing is limited the result must be empty, not a shortfall of 0 pages; there is
        // then nothing to read from it.
        if (c.limited == 0) {
            EXPECT_FALSE(shortfall) << c.dpi << " dpi, " << c.pages.size() << " pages";
            continue;
        }
        ASSERT_TRUE(shortfall) << c.dpi << " dpi, " << c.pages.size() << " pages";
        EXPECT_EQ(shortfall->pages, c.limited);
        EXPECT_EQ(shortfall->lowest_dpi, c.lowest);
    }
}

// Gives each test a three-page document: a red rectangle with one line of text, a blue one with
// two lines, and an empty page.
class PageExport : public ::testing::Test {
  protected:
    void SetUp() override {
        using render::testing::FixturePage;
        const std::vector<FixturePage> pages = {
            FixturePage("1 0 0 rg 72 600 200 100 re f BT /F1 24 Tf 72 500 Td (First page) Tj ET"),
            FixturePage("0 0.5 1 rg 0 0 300 300 re f BT /F1 18 Tf 72 700 Td (Second page) Tj ET"
                        " BT /F1 18 Tf 72 650 Td (two lines) Tj ET"),
            FixturePage("")};
        source.context = std::make_shared<render::PdfContext>(
            render::mupdf::mupdf_engine(),
            render::testing::bytes_of(render::testing::make_pdf(pages)), render::RenderSettings{});
        // The source is filled in by hand, so the count and the sizes have to match the pages
        // built above.
        source.page_count = 3;
        source.page_sizes.assign(3, {612.0f, 792.0f});
    }

    // The text of a whole page straight from the renderer, the reference against which the
    // exported text is checked.
    std::string text_of(std::uint64_t page) {
        auto result = source.context->render_page(render::page_text_job(page));
        return result.text->text_range(0, result.text->chars.size());
    }

    PageRenderSource source;
};

TEST_F(PageExport, PicturesDecodeBackToTheDrawnPixels) {
    // Half a pixel per point, the same scale that the exports at 36 dpi below are drawn with, so
    // the pixels can be compared one by one.
    const float scale = 36.0f / 72;
    const render::RenderResult drawn =
        source.context->render_page(render::page_image_job(0, scale));
    ASSERT_FALSE(drawn.error);
    // Each drawn pixel is four bytes, hence the factor of 4 when the pixels are copied as samples.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(drawn.pixels.data());
    const Pixels rgba(bytes, bytes + drawn.pixels.size() * 4);
    // PNG is compared with the four-channel pixels; TIFF and JPEG are compared with the same
    // picture laid on white, three samples per pixel.
    const Pixels rgb = codec::rgb_on_white(rgba);

    const Decoded png = decode_png(export_page_image(source, 0, 36, ImageFormat::Png, 0).value());
    EXPECT_EQ(png.width, drawn.width);
    EXPECT_EQ(png.height, drawn.height);
    EXPECT_EQ(png.samples, rgba);

    const Decoded tiff =
        decode_tiff(export_page_image(source, 0, 36, ImageFormat::Tiff, 0).value());
    EXPECT_EQ(tiff.samples, rgb);
    EXPECT_FLOAT_EQ(tiff.dpi, 36.0f);

    const Decoded jpeg =
        decode_jpeg(export_page_image(source, 0, 36, ImageFormat::Jpeg, 95).value());
    // The loop below indexes both pictures with one counter, so a difference in size must end the
    // test first.
    ASSERT_EQ(jpeg.samples.size(), rgb.size());
    // JPEG is lossy even at quality 95, so the mean difference per sample is measured instead of
    // equality. The subtraction is done in int, so it can go below zero before abs is taken.
    double total = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i)
        total += std::abs(jpeg.samples[i] - rgb[i]);
    EXPECT_LT(total / rgb.size(), 3.0) << "mean error of a lossy picture";
    EXPECT_EQ(jpeg.dpi, 36);

    // Asked below the range, the page is drawn and recorded at 18 dpi.
    const Decoded low = decode_tiff(export_page_image(source, 0, 10, ImageFormat::Tiff, 0).value());
    EXPECT_EQ(low.width, 153u);  // 612 points at a quarter of a pixel each
    EXPECT_FLOAT_EQ(low.dpi, 18.0f);
}

// A page PNG states no density, whatever resolution it was drawn at: a reader sizes it by its
// pixels. Python lists the chunks, apart from our own PNG reader.
TEST_F(PageExport, PngCarriesNoResolutionChunk) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 not installed";
    const std::filesystem::path file = folionix::testing::unique_temp_path("export-dpi.png");
    // After the 8-byte signature, each chunk is a 4-byte length n, a 4-byte type, n bytes of data
    // and a 4-byte checksum, so the next one starts 12 + n bytes further on. The script prints one
    // type per line.
    const std::string list_chunks =
        "python3 -c \"import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "assert d[:8]==b'\\x89PNG\\r\\n\\x1a\\n'\n"
        "i=8\n"
        "while i<len(d):\n"
        " n=struct.unpack('>I',d[i:i+4])[0]\n"
        " print(d[i+4:i+8].decode())\n"
        " i+=12+n\" '" + file.string() + "'";
    for (const double dpi : {36.0, 150.0}) {
        const auto png = export_page_image(source, 0, dpi, ImageFormat::Png, 0);
        ASSERT_TRUE(png);
        // The temporary stream is closed at the end of the statement, so Python reads a complete
        // file. Opening it again replaces the picture of the round before.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        const std::string chunks = folionix::testing::command_output(list_chunks);
        // rfind from position 0 tests for a beginning. This check and the next two also prove that
        // the list was really produced; an empty one would pass the pHYs check for no reason.
        EXPECT_EQ(chunks.rfind("IHDR\n", 0), 0u) << chunks;
        EXPECT_NE(chunks.find("IDAT\n"), std::string::npos) << chunks;
        EXPECT_NE(chunks.find("IEND\n"), std::string::npos) << chunks;
        EXPECT_EQ(chunks.find("pHYs"), std::string::npos) << dpi << " dpi: " << chunks;
    }
    std::filesystem::remove(file);
}

// The exported text gets its field values from the document's form, not from what is drawn on the
// page. The same file is then given to pdftotext as an independent reading.
TEST(PageTextExport, FieldValuesJoinTheirLabelsAsPopplerDrawsThem) {
    using render::testing::FixturePage;
    render::testing::FixtureExtras extras;
    // The object numbers are written by hand and must agree with those make_pdf gives out: the
    // page is 6, and the extra objects follow from 8 in the order of `extras.objects`.
    extras.catalog =
        "/AcroForm << /Fields [8 0 R 9 0 R 10 0 R] /NeedAppearances true /DA (/Helv 12 Tf 0 g)"
        " /DR << /Font << /Helv 3 0 R >> >> >>";
    const std::string widget = "/Type /Annot /Subtype /Widget /P 6 0 R /F 4 ";
    // The country field stores "gb" and shows "Great Britain"; the export must write the shown
    // text.
    extras.objects = {
        "<< " + widget + "/FT /Tx /T (name) /V (Ada Lovelace) /Rect [150 690 350 710] >>",
        "<< " + widget + "/FT /Tx /Ff 8192 /T (pin) /V (s3cret) /Rect [150 640 350 660] >>",
        "<< " + widget + "/FT /Ch /Ff 131072 /T (country) /Opt [[(gb) (Great Britain)]] /V (gb)"
                         " /Rect [150 590 350 610] >>"};
    // Each label's baseline lies within the height of its field, such as 695 within 690 to 710,
    // and the fields start further right at 150. That puts the value on the label's line.
    const std::vector<FixturePage> pages = {FixturePage(
        "BT /F1 12 Tf 72 695 Td (Name:) Tj ET BT /F1 12 Tf 72 645 Td (PIN:) Tj ET"
        " BT /F1 12 Tf 72 595 Td (Country:) Tj ET",
        "/Annots [8 0 R 9 0 R 10 0 R]")};
    const std::string pdf = render::testing::make_pdf(pages, extras);
    const cos::Bytes bytes(pdf.begin(), pdf.end());
    auto document = cos::Document::open(cos::make_buffer(cos::Bytes(bytes)), cos::Credentials{},
                                        1ull << 30);
    ASSERT_TRUE(document);
    PageRenderSource source;
    source.context = std::make_shared<render::PdfContext>(
        render::mupdf::mupdf_engine(), cos::make_buffer(cos::Bytes(bytes)),
        render::RenderSettings{});
    source.page_count = 1;
    // Without these values the source would know just the page's own text; export_text joins the
    // two.
    source.field_values = field_texts_by_page(*document, 1);
    const std::vector<std::uint64_t> first{0};
    const std::string ours = export_text(source, first).value();
    // The password is never written out.
    EXPECT_EQ(ours, "Name: Ada Lovelace\nPIN:\nCountry: Great Britain\n");

    // Poppler draws the values the form asks readers to draw, on the lines of their labels.
    const folionix::testing::TempFile file(bytes, "form.pdf");
    const std::string poppler =
        folionix::testing::command_output("pdftotext -layout '" + file.path() + "' - 2>/dev/null");
    // PIN is left out, since the export writes no value there to look for.
    for (const char* line : {"Name:", "Country:"}) {
        const std::size_t at = poppler.find(line);
        ASSERT_NE(at, std::string::npos) << poppler;
        // Cuts the text from the label to the end of its line; on a last line without a line break
        // the rest of the text is taken.
        const std::string row = poppler.substr(at, poppler.find('\n', at) - at);
        const std::size_t ours_at = ours.find(line);
        const std::string our_row = ours.substr(ours_at, ours.find('\n', ours_at) - ours_at);
        // The extra 1 skips the space after the label: "Name: Ada Lovelace" leaves "Ada Lovelace".
        const std::string value = our_row.substr(std::string(line).size() + 1);
        // Looks for the value anywhere in the row, because the layout mode pads the gap after the
        // label with spaces of its own.
        EXPECT_NE(row.find(value), std::string::npos) << "poppler: " << row << ", ours: " << our_row;
    }
}

// Buttons and list boxes whose appearances draw nothing (none is made for them here): a check
// box's and a radio button's state is a sign before its label, a list box's choices their
// shown texts.
TEST(PageTextExport, ButtonStatesAndChosenItemsJoinTheirLabels) {
    using render::testing::FixturePage;
    render::testing::FixtureExtras extras;
    // Fields lists the radio group, object 10, while the page's Annots lists its two buttons, 13
    // and 14. The group itself has no rectangle and appears on the page through them.
    extras.catalog = "/AcroForm << /Fields [8 0 R 9 0 R 10 0 R 11 0 R] >>";
    const std::string widget = "/Type /Annot /Subtype /Widget /P 6 0 R /F 4 ";
    // Numbered from 8 in this order, so 12 is the empty drawing that serves as the appearance of
    // all the buttons, 13 is the tea button and 14 the coffee one. AS tells the state of each
    // button; the list box keeps its choices in V.
    extras.objects = {
        "<< " + widget + "/FT /Btn /T (agree) /V /Yes /AS /Yes /Rect [60 690 70 700]"
                         " /AP << /N << /Yes 12 0 R /Off 12 0 R >> >> >>",
        "<< " + widget + "/FT /Btn /T (spam) /V /Off /AS /Off /Rect [60 640 70 650]"
                         " /AP << /N << /Yes 12 0 R /Off 12 0 R >> >> >>",
        "<< /FT /Btn /Ff 49152 /T (drink) /V /tea /Kids [13 0 R 14 0 R] >>",
        "<< " + widget + "/FT /Ch /Ff 2097152 /T (colours) /Opt [[(r) (Red)] [(g) (Green)]"
                         " [(b) (Blue)]] /V [(r) (b)] /Rect [150 490 250 560] >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream",
        "<< " + widget + "/Parent 10 0 R /AS /tea /Rect [60 590 70 600]"
                         " /AP << /N << /tea 12 0 R /Off 12 0 R >> >> >>",
        "<< " + widget + "/Parent 10 0 R /AS /Off /Rect [60 570 70 580]"
                         " /AP << /N << /coffee 12 0 R /Off 12 0 R >> >> >>"};
    // Button labels start at 80, just right of their boxes, which end at 70, and share their
    // height. The label of the list box stands to its left at 541, within its height of 490 to
    // 560.
    const std::vector<FixturePage> pages = {FixturePage(
        "BT /F1 12 Tf 80 691 Td (Agree) Tj ET BT /F1 12 Tf 80 641 Td (Spam) Tj ET"
        " BT /F1 12 Tf 80 591 Td (Tea) Tj ET BT /F1 12 Tf 80 571 Td (Coffee) Tj ET"
        " BT /F1 12 Tf 72 541 Td (Colours:) Tj ET",
        "/Annots [8 0 R 9 0 R 11 0 R 13 0 R 14 0 R]")};
    const std::string pdf = render::testing::make_pdf(pages, extras);
    const cos::Bytes bytes(pdf.begin(), pdf.end());
    auto document = cos::Document::open(cos::make_buffer(cos::Bytes(bytes)), cos::Credentials{},
                                        1ull << 30);
    ASSERT_TRUE(document);
    PageRenderSource source;
    source.context = std::make_shared<render::PdfContext>(
        render::mupdf::mupdf_engine(), cos::make_buffer(cos::Bytes(bytes)),
        render::RenderSettings{});
    source.page_count = 1;
    source.field_values = field_texts_by_page(*document, 1);
    const std::vector<std::uint64_t> first{0};
    // A crossed and an empty box for agree and spam, a filled and an empty circle for tea and
    // coffee. The stored choices r and b are written as their shown texts, joined by a comma.
    EXPECT_EQ(export_text(source, first).value(),
              "\u2612 Agree\n\u2610 Spam\n\u25C9 Tea\n\u25CB Coffee\nColours: Red, Blue\n");
}

TEST_F(PageExport, MissingPagesFailWithTheirNumber) {
    // Pages are asked for from 0 and reported from 1: index 3 is the first one past the three
    // pages and is called page 4.
    EXPECT_EQ(export_page_image(source, 3, 72, ImageFormat::Png, 0).error(),
              "page 4 does not exist");
    EXPECT_EQ(page_text_for_export(source, 7).error(), "page 8 does not exist");
}

TEST_F(PageExport, TextOfPagesInTheGivenOrderWithPageSeparators) {
    const std::string first = text_of(0), second = text_of(1);
    ASSERT_NE(first.find("First page"), std::string::npos);
    ASSERT_NE(second.find("two lines"), std::string::npos);
    // Deliberately not in page order, to show that the text follows the list.
    const std::uint64_t order[] = {1, 0, 2};
    // Each page's text is followed by a line break, and a form feed stands between pages, not
    // after the last. The empty page adds just its line break, so three pages have two form feeds.
    EXPECT_EQ(export_text(source, order).value(), second + "\n\f" + first + "\n\f\n");
    EXPECT_EQ(export_text(source, {}).value(), "");

    // One missing page fails the whole export, though the pages around it exist; no partial text
    // is returned.
    const std::uint64_t with_missing[] = {0, 5, 1};
    EXPECT_EQ(export_text(source, with_missing).error(), "page 6 does not exist");
}

// A pdfTeX paper's ligature glyphs ("ﬃ" in "difficult") come out as their letters, so a search
// of the exported text finds the words.
TEST(PageTextExport, LigaturesAreWrittenAsLetters) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::SharedBuffer bytes = cos::make_buffer(
        folionix::testing::read_file_bytes(folionix::testing::kCorpus / "from-users/tracemonkey.pdf"));
    PageRenderSource source;
    source.context = std::make_shared<render::PdfContext>(render::mupdf::mupdf_engine(), bytes,
                                                          render::RenderSettings{});
    // The source does not count pages itself here; 14 is the length of the paper, and the list
    // below names all of them from 0 to 13.
    source.page_count = 14;
    std::vector<std::uint64_t> all(14);
    for (std::uint64_t i = 0; i < all.size(); ++i) all[i] = i;
    const std::string text = export_text(source, all).value();
    // These are the seven Latin ligature characters of Unicode, from ff to st.
    for (const char* ligature : {"\uFB00", "\uFB01", "\uFB02", "\uFB03", "\uFB04", "\uFB05",
                                 "\uFB06"})
        EXPECT_EQ(text.find(ligature), std::string::npos) << ligature;
    // Leaving the ligatures out altogether would pass the loop above. These two words, with ffi
    // and fi in them, show that the letters were written in their place.
    EXPECT_NE(text.find("difficult"), std::string::npos);
    EXPECT_NE(text.find("identifies"), std::string::npos);
}

}  // namespace
}  // namespace folionix::engine
