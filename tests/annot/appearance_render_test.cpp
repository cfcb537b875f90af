// Comments of every kind with the appearances built here, drawn by our renderer and by mutool:
// the same pixels, and visible ink.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "annot/appearance/build_appearance.hpp"
#include "annot_fixture.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "render_mupdf/pdf_builder.hpp"
#include "support/command_output.hpp"
#include "support/temp_files.hpp"

namespace folionix::annot {
namespace {

// The comment on a blank 200 by 200 page as object 9, its appearance written as object 8.
std::string page_with_comment(const cos::Dictionary& annotation, const cos::Stream& form) {
    cos::Dictionary form_dict = form.dict;
    const cos::ByteView data = form.raw_data();
    // The raw bytes are written exactly as stored, so Length must be their count, and any filter
    // named in the dictionary still applies to them.
    form_dict.set("Length", static_cast<std::int64_t>(data.size()));
    cos::Bytes form_text;
    form_dict.write_to(form_text);
    std::string form_object(form_text.begin(), form_text.end());
    form_object += "\nstream\n";
    form_object.append(data.begin(), data.end());
    form_object += "\nendstream";

    // A copy takes the AP entry, so the caller's dictionary stays as it was given to
    // build_appearance. Flag value 4 is the Print bit alone; no bit that hides the comment is set.
    cos::Dictionary annot = annotation;
    cos::Dictionary ap;
    ap.set("N", cos::ObjectId{8, 0});
    annot.set("AP", std::move(ap));
    annot.set("F", 4);
    cos::Bytes annot_text;
    annot.write_to(annot_text);

    // Object 10: a 2 by 2 picture (red, green, blue, black) for picture stamps.
    const std::string pixels("\xff\0\0\0\xff\0\0\0\xff\0\0\0", 12);
    // Length 12 is 2 * 2 pixels of 3 bytes. The pixel string above is built with an explicit count
    // because it holds zero bytes, at which a plain C string would end.
    const std::string picture =
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 12 >>\nstream\n" +
        pixels + "\nendstream";

    render::testing::FixtureExtras extras;
    // The order fixes the object numbers: the form must come first to be 8, as AP says, the
    // annotation second to be 9, as the page's Annots says, and the picture third for FXPicture 10
    // 0 R.
    extras.objects = {form_object, std::string(annot_text.begin(), annot_text.end()), picture};
    render::testing::FixturePage page("", "/Annots [9 0 R]");
    page.media = "[0 0 200 200]";
    return render::testing::make_pdf({page}, extras);
}

// Reads a binary PPM header and points rgb into data, which must outlive that pointer. %n stores
// how many characters were read and does not count towards the 3 that sscanf returns.
bool read_ppm(const std::string& data, int& w, int& h, const unsigned char*& rgb) {
    int maxval = 0;
    int consumed = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &consumed) != 3)
        return false;
    // One whitespace byte parts the header from the pixels. For the header P6 200 200 255 consumed
    // is 14, so the pixels start at 15 and the data must hold at least 15 + 120000 bytes; a
    // cut-off file is refused.
    if (maxval != 255 || data.size() < static_cast<std::size_t>(consumed) + 1 + 3u * w * h)
        return false;
    rgb = reinterpret_cast<const unsigned char*>(data.data()) + consumed + 1;
    return true;
}

// Each comment goes through build_appearance, is put into a one-page PDF and is drawn twice from
// the same bytes, so a difference comes from the drawing and not from the input.
TEST(AppearanceRender, EveryKindLooksTheSameInMutool) {
    if (folionix::testing::command_output("command -v mutool").empty())
        GTEST_SKIP() << "mutool is not installed";
    const std::vector<std::pair<const char*, const char*>> comments = {
        {"highlight",
         "<</Subtype/Highlight/Rect[20 90 180 110]/C[1 0.8 0]"
         "/QuadPoints[20 110 180 110 20 90 180 90]>>"},
        {"underline",
         "<</Subtype/Underline/Rect[20 90 180 110]/C[0 0 1]"
         "/QuadPoints[20 110 180 110 20 90 180 90]>>"},
        {"strike-out",
         "<</Subtype/StrikeOut/Rect[20 90 180 110]/C[1 0 0]"
         "/QuadPoints[20 110 180 110 20 90 180 90]>>"},
        {"squiggly",
         "<</Subtype/Squiggly/Rect[20 90 180 110]/C[0 0.5 0]"
         "/QuadPoints[20 110 180 110 20 90 180 90]>>"},
        {"redaction",
         "<</Subtype/Redact/Rect[20 90 180 110]"
         "/QuadPoints[20 110 180 110 20 90 180 90]>>"},
        {"rectangle",
         "<</Subtype/Square/Rect[30 30 170 120]/C[1 0 0]/IC[0.8 0.9 1]"
         "/BS<</W 3/S/D/D[4 2]>>/CA 0.7>>"},
        {"oval", "<</Subtype/Circle/Rect[30 30 170 120]/C[0 0 1]/BS<</W 2>>>>"},
        {"line with endings",
         "<</Subtype/Line/Rect[10 10 190 190]/C[0 0 0]/IC[1 0 0]"
         "/L[30 30 170 170]/LE[/ClosedArrow/Circle]/BS<</W 2>>>>"},
        {"measured distance",
         "<</Subtype/Line/Rect[10 60 190 140]/C[0 0 1]/L[20 100 180 100]"
         "/LE[/Butt/Butt]/FXMeasureValue(2.22 in)/Measure<<>>>>"},
        {"cloudy polygon",
         "<</Subtype/Polygon/Rect[10 10 190 190]/C[0.6 0 0.6]/IC[1 1 0.8]"
         "/Vertices[40 40 160 50 150 160 50 150]/BE<</S/C/I 1>>>>"},
        {"connected lines",
         "<</Subtype/PolyLine/Rect[10 10 190 190]/C[0 0.4 0]"
         "/Vertices[20 20 100 180 180 20]/LE[/Square/OpenArrow]>>"},
        {"ink",
         "<</Subtype/Ink/Rect[10 10 190 190]/C[0 0 0.6]/BS<</W 3>>"
         "/InkList[[20 20 60 120 100 40 140 160 180 30][100 100]]>>"},
        {"text box",
         "<</Subtype/FreeText/Rect[20 40 180 160]/C[1 1 0.85]/Border[0 0 1]"
         "/DA(0 0 0.5 rg /Helv 14 Tf)/Q 1/Contents(Folionix draws its own notes)>>"},
        {"callout",
         "<</Subtype/FreeText/Rect[20 20 180 180]/CL[30 30 60 80 90 80]"
         "/RD[70 70 10 10]/LE/OpenArrow/Contents(Look here)>>"},
        {"turned text box",
         "<</Subtype/FreeText/Rect[80 20 120 180]/FXTextRotate 90"
         "/Contents(Sideways)>>"},
        {"note", "<</Subtype/Text/Rect[90 90 110 110]/Name/Comment>>"},
        {"attachment", "<</Subtype/FileAttachment/Rect[90 90 110 110]/Name/Paperclip>>"},
        {"caret", "<</Subtype/Caret/Rect[90 80 110 120]>>"},
        {"standard stamp",
         "<</Subtype/Stamp/Rect[20 80 180 120]/Name/Confidential/FXStamp true"
         "/FXByLine(By Ann \\(QA\\))>>"},
        {"sign-here stamp",
         "<</Subtype/Stamp/Rect[20 80 180 120]/Name/FXSignHere"
         "/FXStamp true>>"},
        {"turned stamp",
         "<</Subtype/Stamp/Rect[80 20 120 180]/Name/Draft/FXStamp true"
         "/FXStampRotate 270>>"},
        {"turned picture",
         "<</Subtype/Stamp/Rect[40 60 160 140]/FXPicture 10 0 R"
         "/FXPictureImage true/FXPictureRotate 90>>"},
        {"check mark", "<</Subtype/Stamp/Rect[80 80 120 120]/Name/FXCheck>>"},
        {"typed signature",
         "<</Subtype/Stamp/Rect[20 60 180 140]/C[0 0 0.5]"
         "/FXOutline[[0 0 1 0 1 1 0 1][0.25 0.25 0.75 0.25 0.75 0.75 0.25 0.75]]>>"},
    };
    const folionix::testing::TempFolder folder("folionix-appearance");
    ASSERT_FALSE(folder.path().empty());
    const std::string pdf_path = folder.file("comment.pdf");
    const std::string ppm_path = folder.file("comment.ppm");
    for (const auto& [what, text] : comments) {
        SCOPED_TRACE(what);
        const cos::Dictionary annotation = testing::dict_of_text(text);
        const auto form = build_appearance(annotation);
        ASSERT_TRUE(form);
        const std::string pdf = page_with_comment(annotation, *form);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // mutool opens it.
        std::ofstream(pdf_path, std::ios::binary) << pdf;
        // If the last picture stayed, a failed mutool run would be judged by the previous
        // comment's pixels. With it gone, the read gives an empty string and read_ppm refuses it.
        std::remove(ppm_path.c_str());
        // At 72 dpi one pixel is one point, so the 200 by 200 page gives 200 by 200 pixels, the
        // size our own render below must match.
        folionix::testing::command_output("mutool draw -q -r 72 -c rgb -o " + ppm_path + " " +
                                          pdf_path + " 1 2>/dev/null");
        std::ifstream in(ppm_path, std::ios::binary);
        const std::string ppm((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        const unsigned char* theirs = nullptr;
        ASSERT_TRUE(read_ppm(ppm, w, h, theirs));

        render::PdfContext context(render::mupdf::mupdf_engine(), render::testing::bytes_of(pdf),
                                   {});
        const render::RenderResult ours = context.render_page(render::page_image_job(0, 1));
        ASSERT_FALSE(ours.error) << *ours.error;
        ASSERT_EQ(ours.width, static_cast<std::uint32_t>(w));
        ASSERT_EQ(ours.height, static_cast<std::uint32_t>(h));
        std::size_t differing = 0;
        std::size_t inked = 0;
        for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
            // Bytes 0 to 2 of our pixel are compared with red, green and blue of the PPM, which
            // packs 3 bytes a pixel, hence the index 3 * i + c. A channel may be off by up to 2
            // before the pixel counts as differing.
            const auto* px = reinterpret_cast<const unsigned char*>(&ours.pixels[i]);
            bool differs = false;
            for (int c = 0; c < 3; ++c) {
                differs = differs || std::abs(px[c] - theirs[3 * i + c]) > 2;
            }
            differing += differs ? 1 : 0;
            inked += (px[0] < 250 || px[1] < 250 || px[2] < 250) ? 1 : 0;
        }
        // Of the 40000 pixels at most 40 may differ.
        EXPECT_LE(differing, ours.pixels.size() / 1000);
        // Two blank pages would agree perfectly, so at least 30 pixels must have a channel below
        // 250, visibly off white.
        EXPECT_GE(inked, 30u) << "the appearance draws next to nothing";
    }
}

}  // namespace
}  // namespace folionix::annot
