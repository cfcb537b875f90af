/*
 * Checks the path from image bytes to a finished PDF, from the header scanners and pixel packing
 * up to whole documents read back by outside programs. The small builders at the top write JPEG,
 * JPEG 2000 and PNG bytes in memory, so the unit tests need no fixture files and can break a
 * header at a chosen byte. The fixture tests get pictures from the convert command, turn them into
 * one document, save it in a temporary directory and compare what pdfinfo, pdfimages and mutool
 * report. Expected sizes come from pixels / dpi * 72, with 72 dpi used where a picture states no
 * usable resolution.
 */
#include "create/images_pdf.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "codec/encode.hpp"
#include "cos/object.hpp"
#include "cos/save_options.hpp"
#include "create/encoded_images.hpp"
#include "create/image_decoding.hpp"
#include "../support/command_output.hpp"
#include "../support/qpdf_check.hpp"
#include "../support/temp_path.hpp"

namespace folionix::create {
namespace {

using ByteList = std::vector<std::uint8_t>;

ByteList bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The casts keep the low 16 bits, high byte first, so 0x10203 is stored as 02 03. Both file
// formats built here by hand store their numbers in this order.
void put16be(ByteList& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void put32be(ByteList& out, std::uint32_t v) {
    put16be(out, v >> 16);
    put16be(out, v & 0xFFFF);
}

// A JPEG 2000 codestream header: decoding never needs more than its size segment.
ByteList codestream(std::uint32_t width, std::uint32_t height, std::uint32_t x0 = 0) {
    // The result is 24 bytes, and the offsets matter to the size tests: width plus offset at 8 to
    // 11, height at 12 to 15, horizontal offset at 16 to 19, vertical offset at 20 to 23. The
    // picture's width is the first value minus the third, which is why x0 is added to the width
    // here.
    ByteList out{0xFF, 0x4F, 0xFF, 0x51, 0, 41, 0, 0};
    put32be(out, width + x0);
    put32be(out, height);
    put32be(out, x0);
    put32be(out, 0);
    return out;
}

// A JPEG's markers without scan data: enough for the header scan.
ByteList jpeg_headers(std::uint8_t components, bool adobe, std::uint8_t units = 0,
                      std::uint16_t density = 0) {
    ByteList out{0xFF, 0xD8};
    if (units != 0 || density != 0) {
        // The segment length counts its own two bytes: 2 for the length, 5 for the zero-ended
        // name, 2 for the version, 1 for the units, 4 for the two densities and 2 for an empty
        // thumbnail make 16.
        out.insert(out.end(), {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, units});
        put16be(out, density);
        put16be(out, density);
        out.insert(out.end(), {0, 0});
    }
    if (adobe) out.insert(out.end(), {0xFF, 0xEE, 0, 7, 'A', 'd', 'o', 'b', 'e'});
    // The frame header grows by three bytes for each component, so its length is 17 for three
    // components and 20 for four. Height comes before width: each picture built here is 20 wide
    // and 10 high.
    out.insert(out.end(), {0xFF, 0xC0, 0, static_cast<std::uint8_t>(8 + 3 * components), 8, 0, 10,
                           0, 20, components});
    for (std::uint8_t c = 0; c < components; ++c) out.insert(out.end(), {c, 0x11, 0});
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// Red, green and blue differ in every pixel, so the picture can't be reduced to grey, and one
// alpha value for all pixels decides whether a soft mask is needed.
ByteList rgba_png(std::uint32_t width, std::uint32_t height, std::uint8_t alpha) {
    ByteList pixels(std::size_t{width} * height * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 200;
        pixels[i + 1] = 30;
        pixels[i + 2] = 40;
        pixels[i + 3] = alpha;
    }
    return *codec::write_png(width, height, pixels);
}

// Relies on the page tree being object 1 and on its Kids array listing the pages directly. The
// static handle keeps the page alive after the return, and the next call replaces it, so finish
// with one page's reference before asking for another.
const cos::Dictionary& page_dict(const cos::Document& document, std::size_t index) {
    const cos::SharedObject tree = document.get_object(1);
    const auto id = (*tree->as_dict()->get("Kids")->as_array())[index].as_reference();
    static cos::SharedObject keep;
    keep = document.get_object(id->number);
    return *keep->as_dict();
}

// An entry that isn't a number is read as 0, so a malformed box shows up as a failed comparison in
// the test.
std::vector<double> media_box(const cos::Dictionary& page) {
    std::vector<double> out;
    for (const cos::Object& n : *page.get("MediaBox")->as_array()) {
        out.push_back(n.as_real().value_or(0));
    }
    return out;
}

TEST(ImagesToPdf, ResolutionAndListAreCheckedFirst) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The list is empty in these calls too, yet the resolution error is the one expected, which
    // fixes the order of the two checks. NaN needs its own case because every ordered comparison
    // with it is false.
    for (const double dpi : {0.5, 1200.5, nan, inf}) {
        const auto refused = images_to_pdf({}, dpi);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().display(), "image DPI must be finite and between 1 and 1200");
    }
    EXPECT_EQ(images_to_pdf({}, std::nullopt).error().display(), "no images");
    const ByteList small = codestream(10, 10);
    // Both ends of the range are accepted.
    for (const double dpi : {1.0, 1200.0}) {
        const ImageFile file{"a.jp2", small};
        EXPECT_TRUE(images_to_pdf(std::span(&file, 1), dpi).has_value()) << dpi;
    }
}

TEST(ImagesToPdf, PagesFollowTheResolutionAndStayUnder14400Points) {
    const ByteList png = rgba_png(600, 300, 255);
    // At 300 dpi, 600 x 300 pixels give 600 / 300 * 72 = 144 by 72 points. A side of 20000 points
    // is over the limit, so both sides shrink by 14400 / 20000 = 0.72 and the other becomes 7200.
    // The last two cases put the long side on each axis in turn.
    struct Case {
        ByteList bytes;
        std::optional<double> dpi;
        std::vector<double> box;
    };
    const Case cases[] = {
        {png, 300, {0, 0, 144, 72}},
        {png, std::nullopt, {0, 0, 600, 300}},
        {codestream(20000, 10000), std::nullopt, {0, 0, 14400, 7200}},
        {codestream(10000, 20000), std::nullopt, {0, 0, 7200, 14400}},
    };
    for (const Case& c : cases) {
        // The name ends in .png even for the JPEG 2000 cases, so these pass only if the format is
        // taken from the bytes.
        const ImageFile file{"holiday.photo.png", c.bytes};
        const auto document = images_to_pdf(std::span(&file, 1), c.dpi);
        ASSERT_TRUE(document.has_value()) << document.error().display();
        EXPECT_EQ(media_box(page_dict(*document, 0)), c.box);
    }
}

TEST(ImagesToPdf, TheFirstBadInputFailsTheCallByName) {
    const ByteList good = codestream(10, 10);
    const ByteList bad = bytes_of("hello");
    // Good images stand on both sides of the bad one: one unreadable input refuses the whole call
    // instead of being left out of the document.
    const ImageFile files[] = {{"a.jp2", good}, {"b.xyz", bad}, {"c.jp2", good}};
    const auto refused = images_to_pdf(files, std::nullopt);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().display(),
              "b.xyz: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
}

TEST(EncodedImages, JpegHeadersAreReadOrRefusedWithTheirOwnTexts) {
    // Each entry stops the marker scan at a different point. A segment length of 1 is invalid
    // because the length counts its own two bytes; a length of 5 promises three more bytes where
    // one follows; and a scan marker met before any frame header means the size was never found.
    const std::pair<ByteList, std::string> refusals[] = {
        {{0xFF, 0xD8, 0xFF}, "not a JPEG file"},
        {{0xFF, 0xD8, 0xFF, 0xE0}, "truncated JPEG segment length"},
        {{0xFF, 0xD8, 0x00, 0x00, 0xFF}, "truncated JPEG marker"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}, "invalid JPEG segment length"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x05, 0x00}, "truncated JPEG segment"},
        {{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}, "no image size"},
        {jpeg_headers(2, false), "2 colour components are not supported"},
    };
    for (const auto& [bytes, text] : refusals) {
        const auto result = prepare_jpeg("x.jpg", bytes);
        ASSERT_FALSE(result.has_value()) << text;
        EXPECT_EQ(result.error().display(), "x.jpg: " + text);
    }
    // Four components give a Decode array when the Adobe marker is present and none without it.
    // The array is also expected to be the first key of the dictionary.
    const auto cmyk = prepare_jpeg("c.jpg", jpeg_headers(4, true));
    ASSERT_TRUE(cmyk.has_value());
    EXPECT_EQ(cmyk->dictionary.entries().front().key, "Decode");
    EXPECT_EQ(cmyk->dictionary.get_name("ColorSpace"), "DeviceCMYK");
    EXPECT_EQ(cmyk->width, 20u);
    EXPECT_EQ(cmyk->height, 10u);
    EXPECT_FALSE(prepare_jpeg("c.jpg", jpeg_headers(4, false))->dictionary.contains_key("Decode"));
    // Unit 2 means dots per centimetre: 118 * 2.54 = 299.72 dpi. With unit 0 the density is only a
    // pixel aspect ratio, so 300 is ignored below and 72 is used.
    const auto per_cm = prepare_jpeg("r.jpg", jpeg_headers(3, false, 2, 118));
    EXPECT_NEAR(per_cm->resolution_x, 299.72, 1e-9);
    EXPECT_EQ(prepare_jpeg("r.jpg", jpeg_headers(1, false, 0, 300))->resolution_x, 72);
}

TEST(EncodedImages, IccChunksJoinOnlyWhenAllAreThere) {
    const ByteList one{'a'}, two{'b'};
    // Each chunk holds its number, the total and its bytes. Chunk 2 comes first here, so the join
    // must follow the numbers and not the order of arrival.
    EXPECT_EQ(jpeg_icc_profile({{2, 2, two}, {1, 2, one}}), (ByteList{'a', 'b'}));
    EXPECT_FALSE(jpeg_icc_profile({{1, 3, one}, {2, 3, two}}));
    EXPECT_EQ(jpeg_icc_profile({{1, 1, one}}), one);
    EXPECT_FALSE(jpeg_icc_profile({}));
}

TEST(EncodedImages, Jpeg2000SizesResolutionsAndBoxes) {
    const ByteList whole = codestream(5, 5);
    // One byte short of the full 24, so the vertical offset is cut off.
    EXPECT_EQ(prepare_jpx("a", ByteList(whole.begin(), whole.begin() + 23)).error().display(),
              "a: a damaged JPEG 2000 codestream");
    ByteList equal = codestream(5, 5);
    // With both values at 5 the width comes out as 5 - 5 = 0, which counts as damage. Copying the
    // two low bytes is enough because the high ones are zero in both fields.
    equal[19] = equal[11];  // XOsiz equal to Xsiz
    equal[18] = equal[10];
    EXPECT_EQ(prepare_jpx("a", equal).error().message, "a damaged JPEG 2000 codestream");
    // A side of 100000 pixels is the largest one accepted.
    EXPECT_TRUE(prepare_jpx("a", codestream(100000, 1)).has_value());
    EXPECT_EQ(prepare_jpx("a", codestream(100001, 1)).error().message, "unusual JPEG 2000 image size");

    // A JP2 file: signature, a header with its size and a capture resolution of 2835/m.
    const auto file = [](std::int8_t exponent) {
        // Boxes are built from the inside out because each length includes its own 8-byte header
        // and everything nested in it: 10 bytes of resolution data make an 18-byte box, its parent
        // takes 26, and with the 22-byte size box the whole header takes 56.
        ByteList resc;
        for (int axis = 0; axis < 2; ++axis) {
            put16be(resc, 2835);
            put16be(resc, 1);
        }
        resc.push_back(static_cast<std::uint8_t>(exponent));
        resc.push_back(static_cast<std::uint8_t>(exponent));
        ByteList res;
        put32be(res, 8 + static_cast<std::uint32_t>(resc.size()));
        res.insert(res.end(), {'r', 'e', 's', 'c'});
        res.insert(res.end(), resc.begin(), resc.end());
        ByteList header{0, 0, 0, 22, 'i', 'h', 'd', 'r'};
        put32be(header, 40);  // height
        put32be(header, 30);  // width
        header.insert(header.end(), {0, 3, 7, 7, 0, 0});
        put32be(header, 8 + static_cast<std::uint32_t>(res.size()));
        header.insert(header.end(), {'r', 'e', 's', ' '});
        header.insert(header.end(), res.begin(), res.end());
        ByteList out{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
        put32be(out, 8 + static_cast<std::uint32_t>(header.size()));
        out.insert(out.end(), {'j', 'p', '2', 'h'});
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), {0, 0, 0, 0, 'j', 'p', '2', 'c', 0xFF, 0x4F});  // runs to the end
        return out;
    };
    // The codestream in this file is just two bytes long, so width and height have to come from
    // the header box. The resolution is 2835 * 0.0254 = 72.009 dpi.
    const auto stated = prepare_jpx("f.jp2", file(0));
    ASSERT_TRUE(stated.has_value()) << stated.error().display();
    EXPECT_EQ(stated->width, 30u);
    EXPECT_EQ(stated->height, 40u);
    EXPECT_NEAR(stated->resolution_x, 72.009, 1e-9);
    // An exponent of -3 scales the value to 2.835 dots per metre, about 0.07 dpi, and the default
    // of 72 is used in its place.
    EXPECT_EQ(prepare_jpx("f.jp2", file(-3))->resolution_x, 72);
    // Only the top level is listed: signature, header and codestream. The last box states a length
    // of 0, so its contents are the two bytes left in the file.
    const auto boxes = jp2_boxes(file(0));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes.back().contents.size(), 2u);
}

TEST(ImageDecoding, RgbaPacksGreyOpaqueAndTransparentPictures) {
    // Equal red, green and blue in every pixel let the picture shrink to one byte per pixel, and
    // full alpha throughout means no soft mask.
    const ByteList grey{9, 9, 9, 255, 200, 200, 200, 255};
    const PreparedImage g = pack_rgba(grey, 2, 1, 72, 72);
    EXPECT_EQ(g.dictionary.get_name("ColorSpace"), "DeviceGray");
    EXPECT_EQ(g.data, (ByteList{9, 200}));
    EXPECT_FALSE(g.soft_mask);
    const ByteList clear{1, 2, 3, 0, 4, 5, 6, 255};
    const PreparedImage c = pack_rgba(clear, 2, 1, 72, 72);
    EXPECT_EQ(c.dictionary.get_name("ColorSpace"), "DeviceRGB");
    ASSERT_TRUE(c.soft_mask);
    // The mask holds one alpha byte per pixel, in pixel order.
    EXPECT_EQ(c.soft_mask->second, (ByteList{0, 255}));

    const auto png = decode_image_file("p.png", rgba_png(3, 2, 128));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->front().dictionary.get_name("ColorSpace"), "DeviceRGB");
    ASSERT_TRUE(png->front().soft_mask);
    EXPECT_FALSE(decode_image_file("p.png", rgba_png(3, 2, 255))->front().soft_mask);
    EXPECT_EQ(decode_image_file("x", ByteList{'x'}).error().message,
              "use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
    // The two signature letters are enough to pick the format but not to decode it, so this fails
    // later than the unknown file above.
    EXPECT_FALSE(decode_image_file("b.bmp", ByteList{'B', 'M', 0, 0, 0}).has_value());
}

// The loader decodes the format it is told, not the one the bytes suggest.
TEST(ImageDecoding, TheLoaderTakesTheFormatItIsGiven) {
    // One transparent pixel.
    const ByteList gif{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                       0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                       0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    const auto as_gif = decode_with_image_loader("dot.gif", gif, LoaderFormat::Gif);
    ASSERT_TRUE(as_gif.has_value()) << as_gif.error().display();
    EXPECT_EQ(as_gif->dictionary.get_name("ColorSpace"), "DeviceGray");
    ASSERT_TRUE(as_gif->soft_mask);
    EXPECT_EQ(as_gif->soft_mask->second, ByteList{0});
    EXPECT_EQ(as_gif->resolution_x, 72);
    // The same bytes are refused once they are declared to be BMP, and the error carries the input
    // name.
    const auto as_bmp = decode_with_image_loader("dot.gif", gif, LoaderFormat::Bmp);
    ASSERT_FALSE(as_bmp.has_value());
    EXPECT_EQ(as_bmp.error().input, "dot.gif");
    EXPECT_EQ(out_of_memory("big.png").display(), "big.png: not enough memory for this image");
}

// Pictures made by ImageMagick, each converted into one document that outside readers check.
class MadePictures : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own directory.
    std::filesystem::path dir = testing::unique_temp_path("made-pictures");

    void SetUp() override {
        // The skip returns before the directory is created. TearDown still runs, and remove_all
        // accepts a path that doesn't exist.
        if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no convert";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // `format` forces the file format where the name alone would not ("bmp3:", "png8:").
    ByteList make(const std::string& arguments, const std::string& name,
                  const std::string& format = "") {
        // Changing into the directory first lets the output be a bare name, which the format
        // prefix can be put straight in front of.
        const std::string command = "cd '" + dir.string() + "' && convert " + arguments + " " +
                                    format + name + " 2>/dev/null";
        // An ASSERT macro can't be used in a function that returns a value. If the command fails,
        // the test is marked as failed and carries on, with empty bytes when no file was written.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(MadePictures, EveryFormatBecomesPagesThatOutsideReadersAccept) {
    const ByteList tiff = make("-size 40x20 xc:red -size 40x20 xc:blue -size 40x20 xc:gray50 "
                               "-density 300 -units PixelsPerInch",
                               "three.tif");
    const ByteList white_is_zero = make("-size 8x8 xc:black -depth 8 -define "
                                        "tiff:photometric=min-is-white",
                                        "wiz.tif");
    const ByteList gif = make("-size 16x16 xc:none -fill blue -draw 'rectangle 0,0 7,15'",
                              "half.gif");
    const ByteList bmp = make("-size 12x6 xc:gray30 -compress RLE", "grey.bmp", "bmp3:");
    const ByteList palette = make("-size 10x10 xc:'rgba(0,128,255,0.5)' -type PaletteAlpha",
                                  "palette.png", "png8:");
    // The TIFF holds three pictures and each becomes a page, so the five files give 3 + 1 + 1 + 1
    // + 1 = 7 pages, with the white-is-zero picture on page 4.
    const ImageFile files[] = {{"three.tif", tiff},   {"wiz.tif", white_is_zero},
                               {"half.gif", gif},     {"grey.bmp", bmp},
                               {"palette.png", palette}};
    const auto document = images_to_pdf(files, std::nullopt);
    ASSERT_TRUE(document.has_value()) << document.error().display();
    // 40 x 20 pixels at the TIFF's own 300 dpi: 40 / 300 * 72 = 9.6 and 20 / 300 * 72 = 4.8.
    EXPECT_EQ(media_box(page_dict(*document, 0)), (std::vector<double>{0, 0, 9.6, 4.8}));

    const auto bytes = document->write_full({});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*bytes));
    const auto pdf = dir / "made.pdf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the outside programs open the file.
    std::ofstream(pdf, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    const std::string info = testing::command_output("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           7"), std::string::npos) << info;
    // The title is the first file's name without its extension.
    EXPECT_NE(info.find("Title:           three"), std::string::npos) << info;
    // page num type width height color comp bpc enc interp object ID ...
    const std::string list = testing::command_output("pdfimages -list '" + pdf.string() + "'");
    // These searches depend on the column spacing of the tool's output. They look for the TIFF
    // pages kept in colour, the GIF's transparency stored as a soft mask, and the BMP reduced to
    // one grey component.
    EXPECT_NE(list.find("image      40    20  rgb     3   8  image"), std::string::npos) << list;
    EXPECT_NE(list.find("smask      16    16  gray    1   8"), std::string::npos) << list;
    EXPECT_NE(list.find("image      12     6  gray    1   8"), std::string::npos) << list;
    // The white-is-zero page was black: its samples are 0 after inversion.
    const std::string drawn = testing::command_output(
        "mutool draw -q -r 72 -F pgm -o - '" + pdf.string() + "' 4 2>/dev/null | tail -c 4 | od -An -tu1");
    // Taking the last four bytes skips the text header of the PGM and leaves four grey samples
    // from the end of the bottom row.
    EXPECT_NE(drawn.find(" 0   0   0   0"), std::string::npos) << drawn;
}

// Without a resolution from the caller each page takes the one its picture states (PNG pHYs,
// JPEG JFIF density, TIFF per axis), else 72; pdfinfo reads the page sizes back.
TEST_F(MadePictures, PagesTakeTheResolutionEachPictureStates) {
    const ByteList white(std::size_t{600} * 300 * 4, 255);
    const ByteList png_300 = *codec::encode_png(600, 300, white, 300);
    // A resolution of 0 stands for a PNG that states none, so its 60 x 30 pixels become 60 x 30
    // points.
    const ByteList png_none = *codec::encode_png(60, 30, ByteList(60 * 30 * 4, 255), 0);
    const ByteList jpeg_200 = *codec::encode_jpeg(400, 200, ByteList(400 * 200 * 4, 255), 90, 200);
    // The two axes have different densities: 300 / 300 and 150 / 150 are both one inch, so a
    // picture twice as wide as it is high must give a square page of 72 points.
    const ByteList tiff_axes =
        make("-size 300x150 xc:red -units PixelsPerInch -density 300x150", "axes.tif");
    const ImageFile files[] = {{"a.png", png_300}, {"b.png", png_none}, {"c.jpg", jpeg_200},
                               {"d.tif", tiff_axes}};
    const auto document = images_to_pdf(files, std::nullopt);
    ASSERT_TRUE(document.has_value()) << document.error().display();
    const auto bytes = document->write_full({});
    ASSERT_TRUE(bytes.has_value());
    const auto pdf = dir / "own.pdf";
    std::ofstream(pdf, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    const std::string info =
        testing::command_output("pdfinfo -f 1 -l 4 '" + pdf.string() + "'");
    // A pHYs chunk holds whole dots per metre: 300 dpi is 11811 of them, 72.0001 points high.
    const double expected[][2] = {{144, 72}, {60, 30}, {144, 72}, {72, 72}};
    for (int page = 1; page <= 4; ++page) {
        // The page number is padded to four places to match the tool's own layout.
        const std::string key = fmt::format("Page {:4} size:", page);
        const std::size_t at = info.find(key);
        ASSERT_NE(at, std::string::npos) << key << "\n" << info;
        double width = 0, height = 0;
        // The leading space in the pattern skips whatever padding follows the colon, and a result
        // of 2 means both numbers were read.
        ASSERT_EQ(std::sscanf(info.c_str() + at + key.size(), " %lf x %lf", &width, &height), 2);
        EXPECT_NEAR(width, expected[page - 1][0], 0.01) << page;
        EXPECT_NEAR(height, expected[page - 1][1], 0.01) << page;
    }
}

}  // namespace
}  // namespace folionix::create
