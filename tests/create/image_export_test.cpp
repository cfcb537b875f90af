// Picture objects exported as image files: refusals, sample depths, colour spaces, decode
// arrays, masks and colour keys on small made-up pictures, and real files read by pdfimages.
#include "create/image_export.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../support/command_output.hpp"
#include "../support/corpus.hpp"
#include "../support/temp_path.hpp"
#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "codec/png_samples.hpp"
#include "cos/document.hpp"
#include "filters/flate_encode.hpp"

namespace folionix::create {
namespace {

using namespace std::string_literals;
using Px = std::vector<std::uint8_t>;

// /Length counts the bytes of the data, zeros included. Data with zero bytes has to come from an s
// literal, since a plain literal converted to a string would end at the first zero.
std::string stream_object(std::uint32_t number, const std::string& dict, const std::string& data) {
    return fmt::format("{} 0 obj << {} /Length {} >> stream\n", number, dict, data.size()) + data +
           "\nendstream endobj\n";
}

// Objects the cases' masks and colour spaces refer to.
std::string shared_objects(const std::string& jpeg) {
    // The byte 0x80 reads as 1, 0 in one-bit samples, as 8 in a four-bit one and as 128 in an
    // eight-bit one, so it serves masks of several depths. Objects 10 to 12 are masks the export
    // passes over: one without pixels, one in JBIG2, one with 3 bits. 15 and 16 serve as ICC
    // profiles of four and two components through /N alone.
    return stream_object(5, "/Width 2 /Height 1 /BitsPerComponent 1 /ColorSpace /DeviceGray",
                         "\x80"s) +
           stream_object(6, "/Width 2 /Height 1 /BitsPerComponent 1 /Decode [1 0]", "\x80"s) +
           stream_object(7, "/Width 1 /Height 1 /BitsPerComponent 4", "\x80"s) +
           stream_object(8, "/Width 2 /Height 1 /ImageMask true", "\x80"s) +
           stream_object(9, "/Width 1 /Height 1 /BitsPerComponent 8 /Matte [1]", "\x80"s) +
           stream_object(10, "/Width 0 /Height 0 /BitsPerComponent 8", ""s) +
           stream_object(11, "/Width 2 /Height 1 /Filter /JBIG2Decode", "\x00\x00"s) +
           stream_object(12, "/Width 2 /Height 1 /BitsPerComponent 3", "\xFF"s) +
           stream_object(13, "/Width 2 /Height 1 /BitsPerComponent 8", "\x10\x20"s) +
           stream_object(14, "/Width 1 /Height 1 /BitsPerComponent 8", "\x40"s) +
           stream_object(15, "/N 4", ""s) + stream_object(16, "/N 2", ""s) +
           stream_object(17, "/Width 8 /Height 8 /BitsPerComponent 8", std::string(64, '\x80')) +
           stream_object(18, "/Width 16 /Height 16 /BitsPerComponent 8", std::string(256, '\x80')) +
           stream_object(19, "/Width 8 /Height 8 /BitsPerComponent 8 /Filter /DCTDecode", jpeg);
}

// A document of one page holding the pictures as objects 100 on; the page draws none of them.
cos::Document pictures_document(const std::vector<std::pair<std::string, std::string>>& pictures,
                                const std::string& jpeg) {
    // The text has neither a cross-reference table nor a startxref, so no offsets need to be
    // worked out here and Document::open has to find the objects by itself.
    std::string pdf =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >> endobj\n" +
        shared_objects(jpeg);
    // Picture i becomes object 100 + i, the number the tests pass to the export, so the order of
    // the list matters. The shared objects must stay below 100.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pdf += stream_object(static_cast<std::uint32_t>(100 + i),
                             "/Type /XObject /Subtype /Image " + pictures[i].first,
                             pictures[i].second);
    // /Size is one above the highest number: with three pictures the last is 102 and the size 103.
    pdf += fmt::format("trailer << /Root 1 0 R /Size {} >>\n%%EOF\n", 100 + pictures.size());
    auto document = cos::Document::open(cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())),
                                        cos::PasswordCredentials{});
    EXPECT_TRUE(document);
    return std::move(*document);
}

// An 8 × 8 RGB JPEG of a few colours.
std::string small_jpeg() {
    // The values climb by 5 and wrap at 256: sample 51 is 255 and sample 52 is 4. JPEG is lossy,
    // so the tests compare with the decoded picture and not with these values.
    Px samples(8 * 8 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>(i * 5);
    auto jpeg = codec::encode_jpeg_samples(8, 8, 3, samples, 90);
    EXPECT_TRUE(jpeg);
    return std::string(jpeg->begin(), jpeg->end());
}

// The PNG's pixels split into colour and, when it has an alpha channel, alpha.
struct PngPixels {
    Px rgb;
    Px alpha;
};

// Brings PNGs of one to four channels into one form, so that expected pixels can be written as RGB
// whatever the file stores.
PngPixels png_pixels(const std::vector<std::uint8_t>& png) {
    auto decoded = codec::decode_png_samples(png, 1u << 30);
    EXPECT_TRUE(decoded);
    if (!decoded)
        return {};
    PngPixels out;
    const std::size_t n = decoded->channels;
    for (std::size_t i = 0; i < decoded->samples.size(); i += n) {
        const std::uint8_t* p = decoded->samples.data() + i;
        // One or two channels mean gray, which is repeated: 5 becomes 5, 5, 5.
        if (n <= 2)
            out.rgb.insert(out.rgb.end(), {p[0], p[0], p[0]});
        else
            out.rgb.insert(out.rgb.end(), p, p + 3);
        // Alpha is the last channel of a two- or four-channel pixel. Otherwise the list stays
        // empty, which tells a PNG without alpha from one that is opaque throughout.
        if (n == 2 || n == 4)
            out.alpha.push_back(p[n - 1]);
    }
    return out;
}

// One picture and its outcome. With a refusal the export must fail with exactly that text; when it
// is empty, the PNG must have these colours and this alpha.
struct ExportCase {
    const char* what;
    std::string dictionary;
    std::string data;
    std::string refusal;  // when refused
    Px rgb{};               // the PNG's colours
    Px alpha{};             // its alpha channel; empty for an RGB PNG
};

// The refusal shows which check comes first. 20000 × 5001 is 100020000 pixels and is refused for
// its size, though its single byte of data is far too short as well; 99 bytes for 10 × 10 fall one
// short of the 100 needed. A palette's hival has to be an integer of at most 255, so 2.0 is
// refused like 256.
TEST(ImageExport, SamplesColourSpacesMasksAndRefusals) {
    const std::string gray1x1 = "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray ";
    // Two pixels of one byte each, so a mask can treat them differently; without a decode array
    // the data 1, 2 comes out as gray 1 and 2.
    const std::string gray2x1 = "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray ";
    // Samples are scaled to a full byte: four-bit 7 becomes 7 × 17 = 119. Sixteen-bit samples
    // count by their high byte, and so does the colour key: 1000 is 0x03E8, so the range is 0 to
    // 3, and 0x03FF matches while 0x0400 doesn't. A palette index past the table reads zeros,
    // black in RGB but white in CMYK. The matte of 1 is taken out of sample 191 under alpha 128:
    // 255 - 64 × 255 / 128 = 127.5, rounded to 128.
    const std::vector<ExportCase> cases = {
        {"width 0", "/Width 0 /Height 1 /ColorSpace /DeviceGray", "\x00"s, "the image has no size"},
        {"over a hundred million pixels",
         "/Width 20000 /Height 5001 /BitsPerComponent 8 /ColorSpace /DeviceGray", "\x00"s,
         "20000 \u00D7 5001 is too large to export"},
        {"JPEG inside damaged Flate", "/Width 1 /Height 1 /Filter [/FlateDecode /DCTDecode]", "x"s,
         "FlateDecode: corrupt data: unexpected end of deflate data"},
        {"JPEG 2000", "/Width 1 /Height 1 /Filter /JPXDecode", "x"s,
         "JPEG 2000 images can't be exported yet"},
        {"fax", "/Width 1 /Height 1 /Filter /CCF", "x"s, "CCITT fax images can't be exported yet"},
        {"12 bits", "/Width 1 /Height 1 /BitsPerComponent 12 /ColorSpace /DeviceGray", "\x00\x00"s,
         "12 bits per component isn't supported"},
        {"99 bytes for 10 × 10", "/Width 10 /Height 10 /BitsPerComponent 8 /ColorSpace /DeviceGray",
         std::string(99, 'a'), "the image data is shorter than its size says"},
        {"no colour space", "/Width 1 /Height 1 /BitsPerComponent 8", "\x00"s,
         "the image has no colour space"},
        {"DeviceN by name", "/Width 1 /Height 1 /ColorSpace /DeviceN", "\x00"s,
         "DeviceN images can't be exported yet"},
        {"Separation", "/Width 1 /Height 1 /ColorSpace [/Separation /Spot /DeviceCMYK 5 0 R]",
         "\x00"s, "Separation images can't be exported yet"},
        {"Lab", "/Width 1 /Height 1 /ColorSpace [/Lab << /WhitePoint [0.95 1 1.09] >>]",
         "\x00\x00\x00"s, "Lab images can't be exported yet"},
        {"DeviceN array", "/Width 1 /Height 1 /ColorSpace [/DeviceN [/A /B] /DeviceCMYK 5 0 R]",
         "\x00\x00"s, "DeviceN images can't be exported yet"},
        {"ICC profile of two components", "/Width 1 /Height 1 /ColorSpace [/ICCBased 16 0 R]",
         "\x00"s, "an ICC colour space with an unusual number of components"},
        {"ICC without a profile", "/Width 1 /Height 1 /ColorSpace [/ICCBased]", "\x00"s,
         "a damaged ICC colour space"},
        {"empty colour space array", "/Width 1 /Height 1 /ColorSpace []", "\x00"s,
         "a damaged colour space"},
        {"hival 256", "/Width 1 /Height 1 /ColorSpace [/Indexed /DeviceRGB 256 <00>]", "\x00"s,
         "an indexed colour space with an invalid hival"},
        {"hival 2.0", "/Width 1 /Height 1 /ColorSpace [/Indexed /DeviceRGB 2.0 <00>]", "\x00"s,
         "an indexed colour space with an invalid hival"},
        {"nested palettes",
         "/Width 1 /Height 1 /ColorSpace [/Indexed [/Indexed /DeviceRGB 1 <00>] 1 <00>]", "\x00"s,
         "nested indexed colour spaces aren't valid"},
        {"palette without a table", "/Width 1 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1]",
         "\x00"s, "an indexed colour space without a lookup table"},

        {"missing depth reads as 8 bits", "/Width 1 /Height 1 /ColorSpace /DeviceGray", "\x7F"s, "",
         Px{127, 127, 127}},
        {"1-bit gray", "/Width 2 /Height 1 /BitsPerComponent 1 /ColorSpace /DeviceGray", "\x80"s,
         "", Px{255, 255, 255, 0, 0, 0}},
        {"1-bit gray under [1 0]",
         "/Width 2 /Height 1 /BitsPerComponent 1 /ColorSpace /DeviceGray /Decode [1 0]", "\x80"s,
         "", Px{0, 0, 0, 255, 255, 255}},
        {"4-bit gray 15 and 7", "/Width 2 /Height 1 /BitsPerComponent 4 /ColorSpace /DeviceGray",
         "\xF7"s, "", Px{255, 255, 255, 119, 119, 119}},
        {"a malformed decode array maps nothing",
         "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Decode [0 1]",
         "\x01\x02\x03"s, "", Px{1, 2, 3}},
        {"16-bit RGB by its high bytes, colour key of its high bytes",
         "/Width 2 /Height 1 /BitsPerComponent 16 /ColorSpace /DeviceRGB "
         "/Mask [0 1000 0 1000 0 1000]",
         "\x03\xFF\x00\x00\x02\x00\x04\x00\x00\x00\x00\x00"s, "", Px{3, 0, 2, 4, 0, 0}, Px{0, 255}},
        {"CMYK white, black and cyan",
         "/Width 3 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceCMYK",
         "\x00\x00\x00\x00\x00\x00\x00\xFF\xFF\x00\x00\x00"s, "",
         Px{255, 255, 255, 0, 0, 0, 0, 255, 255}},
        {"ICC of four components is CMYK", "/Width 1 /Height 1 /ColorSpace [/ICCBased 15 0 R]",
         "\x00\x00\x00\xFF"s, "", Px{0, 0, 0}},
        {"palette: second colour, then black past a short table",
         "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceRGB 255 "
         "<102030405060>]",
         "\x01\x02"s, "", Px{0x40, 0x50, 0x60, 0, 0, 0}},
        {"CMYK palette entry past the table is white",
         "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceCMYK 1 <00000000>]",
         "\x01"s, "", Px{255, 255, 255}},
        {"stencil paints its zeros as white", "/Width 2 /Height 1 /ImageMask true", "\x80"s, "",
         Px{0, 0, 0, 255, 255, 255}},
        {"stencil under [1 0]", "/Width 2 /Height 1 /ImageMask true /Decode [1 0]", "\x80"s, "",
         Px{255, 255, 255, 0, 0, 0}},
        {"colour key [0 0] clears value 0", gray2x1 + "/Mask [0 0]", "\x00\x05"s, "",
         Px{0, 0, 0, 5, 5, 5}, Px{0, 255}},
        {"colour key of two ranges for one component is dropped", gray2x1 + "/Mask [0 0 0 0]",
         "\x00\x05"s, "", Px{0, 0, 0, 5, 5, 5}},
        {"8-bit soft mask byte for byte", gray2x1 + "/SMask 13 0 R", "\x01\x02"s, "",
         Px{1, 1, 1, 2, 2, 2}, Px{0x10, 0x20}},
        {"1-bit soft mask", gray2x1 + "/SMask 5 0 R", "\x01\x02"s, "", Px{1, 1, 1, 2, 2, 2},
         Px{255, 0}},
        {"1-bit soft mask under [1 0]", gray2x1 + "/SMask 6 0 R", "\x01\x02"s, "",
         Px{1, 1, 1, 2, 2, 2}, Px{0, 255}},
        {"4-bit soft mask sample 8", gray1x1 + "/SMask 7 0 R", "\x09"s, "", Px{9, 9, 9}, Px{136}},
        {"stencil mask: painting samples opaque", gray2x1 + "/Mask 8 0 R", "\x01\x02"s, "",
         Px{1, 1, 1, 2, 2, 2}, Px{0, 255}},
        {"soft mask stretched to the picture", gray2x1 + "/SMask 14 0 R", "\x01\x02"s, "",
         Px{1, 1, 1, 2, 2, 2}, Px{0x40, 0x40}},
        {"empty, JBIG2 and 3-bit soft masks are ignored, the colour key then serves",
         gray2x1 + "/SMask 10 0 R /Mask [1 1]", "\x01\x02"s, "", Px{1, 1, 1, 2, 2, 2}, Px{0, 255}},
        {"JBIG2 soft mask", gray2x1 + "/SMask 11 0 R", "\x01\x02"s, "", Px{1, 1, 1, 2, 2, 2}},
        {"3-bit soft mask", gray2x1 + "/SMask 12 0 R", "\x01\x02"s, "", Px{1, 1, 1, 2, 2, 2}},
        {"matte: 255 + (191 - 255) × 255 / 128", gray1x1 + "/SMask 9 0 R", "\xBF"s, "",
         Px{128, 128, 128}, Px{128}},
    };
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const ExportCase& c : cases)
        pictures.emplace_back(c.dictionary, c.data);
    // The cases share one document, and index i picks both the object and its expected outcome.
    const cos::Document document = pictures_document(pictures, small_jpeg());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const ImageExport file =
            export_image_object(document, static_cast<std::uint32_t>(100 + i), 0);
        if (!cases[i].refusal.empty()) {
            ASSERT_FALSE(file);
            EXPECT_EQ(file.error(), cases[i].refusal);
            continue;
        }
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(file->extension, "png");
        const PngPixels pixels = png_pixels(file->bytes);
        // A stencil picture shows its 1 samples black and its 0 samples white, so 0x80 gives
        // black, then white; the decode array [1 0] swaps the two.
        EXPECT_EQ(pixels.rgb, cases[i].rgb);
        // Alpha 255 is opaque. A soft mask gives its samples, scaled like the picture's: four-bit
        // 8 becomes 136, and the one-pixel mask 0x40 covers both pixels. The stencil mask 0x80
        // gives 0, 255, as its 0 samples let the picture through. A colour key gives 0 to samples
        // in its range; after the empty soft mask is passed over, /Mask [1 1] turns samples 1, 2
        // into 0, 255.
        EXPECT_EQ(pixels.alpha, cases[i].alpha);
    }
    // Object 5 is a stream with a width and a height, but without /Subtype /Image.
    EXPECT_EQ(export_image_object(document, 5, 0).error(), "not an image");
    // Number 90 lies in the gap between the shared objects and the pictures; a number without an
    // object gets the same answer.
    EXPECT_EQ(export_image_object(document, 90, 0).error(), "not an image");
}

// Two digits for each byte, as /AHx reads them; the caller adds the > that ends the data. The loop
// takes unsigned char so that bytes from 0x80 up don't turn negative.
std::string hex_of(const std::string& bytes) {
    std::string hex;
    for (const unsigned char c : bytes) hex += fmt::format("{:02X}", c);
    return hex;
}

TEST(ImageExport, JpegsAreHandedOutUnlessMasksOrCmykNeedTheirPixels) {
    const std::string jpeg = small_jpeg();
    const auto compressed = filters::flate_encode(std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()));
    const std::string flated(compressed.begin(), compressed.end());
    const std::string rgb8 = "/Width 8 /Height 8 /ColorSpace /DeviceRGB /Filter /DCTDecode ";
    // These become objects 100 to 108. 101 has no width, 102 names a JBIG2 soft mask, 103 claims
    // 16 × 16 over an 8 × 8 JPEG, and 106 puts a palette over a JPEG of three channels; they go
    // out as stored, even where a readable mask is named. 104 and 108 have a soft mask of the
    // picture's own size and 105 a colour key, so their pixels are needed.
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {rgb8, jpeg},
        {"/Height 8 /ColorSpace /DeviceRGB /Filter /DCTDecode", jpeg},
        {rgb8 + "/SMask 11 0 R", jpeg},
        {"/Width 16 /Height 16 /ColorSpace /DeviceRGB /Filter /DCTDecode /SMask 18 0 R", jpeg},
        {rgb8 + "/SMask 17 0 R", jpeg},
        {"/Width 8 /Height 8 /ColorSpace /DeviceGray /Filter /DCTDecode /Mask [0 255]", jpeg},
        {"/Width 8 /Height 8 /ColorSpace [/Indexed /DeviceRGB 1 <00>] /Filter /DCTDecode "
         "/SMask 17 0 R",
         jpeg},
        // A JPEG compressed again: as a file once the outer filters are undone, and its pixels
        // where a soft mask needs them.
        {"/Width 8 /Height 8 /ColorSpace /DeviceRGB /Filter [/FlateDecode /DCTDecode]", flated},
        {"/Width 8 /Height 8 /ColorSpace /DeviceRGB /Filter [/AHx /Fl /DCT] /SMask 17 0 R",
         hex_of(flated) + ">"},
    };
    const cos::Document document = pictures_document(pictures, jpeg);
    const std::vector<std::uint8_t> stored(jpeg.begin(), jpeg.end());
    // The pictures given out as files. Their bytes must equal the stored JPEG, also for 107, where
    // the outer Flate layer is undone and the JPEG itself left alone.
    for (std::uint32_t n : {100u, 101u, 102u, 103u, 106u, 107u}) {
        SCOPED_TRACE(n);
        const ImageExport file = export_image_object(document, n, 0);
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(file->extension, "jpg");
        EXPECT_EQ(file->bytes, stored);
    }

    // The same JPEG decoded directly is the reference. PNG loses nothing, so the samples must be
    // equal and not just close.
    auto samples = codec::decode_jpeg_samples(stored, 3, 1u << 30);
    ASSERT_TRUE(samples);
    const ImageExport masked = export_image_object(document, 104, 0);
    ASSERT_TRUE(masked) << masked.error();
    EXPECT_EQ(masked->extension, "png");
    const PngPixels pixels = png_pixels(masked->bytes);
    EXPECT_EQ(pixels.rgb, samples->bytes);
    // Object 17 is 8 × 8 samples of 0x80, one for each of the 64 pixels.
    EXPECT_EQ(pixels.alpha, Px(64, 0x80));

    // The hex and Flate layers are undone and the JPEG is decoded, because the soft mask has to be
    // joined to its pixels.
    const ImageExport wrapped = export_image_object(document, 108, 0);
    ASSERT_TRUE(wrapped) << wrapped.error();
    EXPECT_EQ(wrapped->extension, "png");
    EXPECT_EQ(png_pixels(wrapped->bytes).rgb, samples->bytes);
    EXPECT_EQ(png_pixels(wrapped->bytes).alpha, Px(64, 0x80));

    // The key spans every gray value, so the whole decoded picture turns transparent.
    const ImageExport keyed = export_image_object(document, 105, 0);
    ASSERT_TRUE(keyed) << keyed.error();
    EXPECT_EQ(png_pixels(keyed->bytes).alpha, Px(64, 0));
}

// The stored CMYK JPEG of the corpus picture under its own dictionary and under one that
// turns its samples over.
TEST(ImageExport, CmykJpegsAreConvertedUnlessTheirDecodeTurnsThemOver) {
    FOLIONIX_REQUIRE_CORPUS();
    auto corpus = cos::Document::open(cos::make_buffer(testing::read_file_bytes(
                                          testing::kCorpus / "filters/image-streams-small.pdf")),
                                      cos::PasswordCredentials{});
    ASSERT_TRUE(corpus);
    const cos::SharedObject object = corpus->get_object(16);
    ASSERT_TRUE(object && object->as_stream());
    // The raw data is still compressed as a JPEG, so it can go unchanged into a new stream under
    // /DCTDecode.
    const cos::ByteView raw = object->as_stream()->raw_data();
    const std::string jpeg(raw.begin(), raw.end());
    const std::string cmyk = "/Width 40 /Height 48 /ColorSpace /DeviceCMYK /Filter /DCTDecode ";
    // The same bytes twice; only the decode array differs, with one [1 0] pair for each of the
    // four components.
    const cos::Document document =
        pictures_document({{cmyk, jpeg}, {cmyk + "/Decode [1 0 1 0 1 0 1 0]", jpeg}}, small_jpeg());
    const ImageExport converted = export_image_object(document, 100, 0);
    ASSERT_TRUE(converted) << converted.error();
    EXPECT_EQ(converted->extension, "png");
    const ImageExport stored = export_image_object(document, 101, 0);
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored->extension, "jpg");
    EXPECT_EQ(stored->bytes, std::vector<std::uint8_t>(raw.begin(), raw.end()));
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    return testing::read_file_bytes(path);
}

// pdfimages writes each picture of the file; ours must agree with what it writes.
class CorpusExport : public ::testing::Test {
  protected:
    void SetUp() override {
        FOLIONIX_REQUIRE_CORPUS();
        // Each test gets a folder of its own, so files that pdfimages wrote for another test can't
        // be taken for its own.
        folder_ = testing::unique_temp_path("folionix-image-export");
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure there and doesn't throw, so a failed
        // clean-up can't spoil a test whose checks have passed.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    cos::Document open(const std::string& name) {
        auto document =
            cos::Document::open(cos::make_buffer(testing::read_file_bytes(testing::kCorpus / name)),
                                cos::PasswordCredentials{});
        EXPECT_TRUE(document);
        return std::move(*document);
    }

    // pdfimages' file for the picture of `index` in its list, written with `options`.
    std::filesystem::path oracle(const std::string& name, const std::string& options, int index,
                                 const std::string& extension) {
        // The option without its dash becomes the file prefix, so the -png and -all runs don't
        // overwrite each other. An option must therefore be a single word with a leading dash.
        const std::string prefix = (folder_ / options.substr(1)).string();
        // pdfimages writes all pictures of the file on each call, though only one is asked for
        // here.
        testing::command_output(fmt::format("pdfimages {} '{}' '{}' 2>/dev/null", options,
                                            (testing::kCorpus / name).string(), prefix));
        // pdfimages numbers its files with three digits from 000: index 4 with -png is
        // png-004.png.
        return fmt::format("{}-{:03}.{}", prefix, index, extension);
    }

    std::filesystem::path folder_;
};

TEST_F(CorpusExport, StoredJpegsAreByteEqualAndTheOthersMatchTheirSamples) {
    const std::string name = "filters/image-streams-small.pdf";
    const cos::Document document = open(name);
    // Object numbers in pdfimages' order; 16 is the CMYK JPEG with Adobe's marker.
    const std::vector<std::uint32_t> objects = {14, 16, 18, 20, 22, 24, 26, 28, 30};
    // i is the place in pdfimages' list and picks its file, while objects[i] picks ours, so the
    // list above must keep that order.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
        SCOPED_TRACE(objects[i]);
        const ImageExport file = export_image_object(document, objects[i], 0);
        ASSERT_TRUE(file) << file.error();
        // These two go out as stored JPEG files. With -all pdfimages also writes JPEGs unchanged,
        // so whole files can be compared.
        if (objects[i] == 22 || objects[i] == 28) {
            EXPECT_EQ(file->extension, "jpg");
            EXPECT_EQ(file->bytes, file_bytes(oracle(name, "-all", i, "jpg")));
            continue;
        }
        EXPECT_EQ(file->extension, "png");
        if (i < 3) {
            // pdfimages converts CMYK by its own formula: the three CMYK copies of the picture
            // must agree with the plain Flate one instead, the JPEG within its loss.
            const Px plain = png_pixels(export_image_object(document, 14, 0)->bytes).rgb;
            const Px rgb = png_pixels(file->bytes).rgb;
            // Checked first because the loop indexes both lists by the length of one.
            ASSERT_EQ(rgb.size(), plain.size());
            for (std::size_t k = 0; k < rgb.size(); ++k)
                ASSERT_NEAR(rgb[k], plain[k], 12) << "sample " << k;
            continue;
        }
        // Decoded colours are compared, not files, as two PNG encoders needn't write the same
        // bytes for the same picture.
        const std::filesystem::path theirs = oracle(name, "-png", i, "png");
        EXPECT_EQ(png_pixels(file->bytes).rgb, png_pixels(file_bytes(theirs)).rgb);
    }
}

TEST_F(CorpusExport, AJpegWhoseSoftMaskIsInvertedGetsTheInvertedMaskAsAlpha) {
    const std::string name = "annots/example-mixed.pdf";
    const cos::Document document = open(name);
    const ImageExport file = export_image_object(document, 25, 0);
    ASSERT_TRUE(file) << file.error();
    ASSERT_EQ(file->extension, "png");
    const PngPixels ours = png_pixels(file->bytes);
    // Picture 2 is the JPEG; the soft mask (object 26) as stored, before its Decode [1 0].
    const PngPixels colour = png_pixels(file_bytes(oracle(name, "-png", 2, "png")));
    // qpdf undoes the stream's filters but doesn't apply the image's decode array, so the mask
    // arrives as one stored byte per pixel.
    const std::string mask = testing::command_output(fmt::format(
        "qpdf --show-object=26 --filtered-stream-data '{}'", (testing::kCorpus / name).string()));
    // 800 × 600 is 480000 pixels; both lengths are settled before the loop indexes the two lists
    // together.
    ASSERT_EQ(ours.alpha.size(), std::size_t{800 * 600});
    ASSERT_EQ(mask.size(), ours.alpha.size());
    // Under [1 0] a stored 200 becomes 255 - 200 = 55. The cast matters because char may be
    // signed, and 200 would then read as -56.
    for (std::size_t p = 0; p < ours.alpha.size(); ++p)
        ASSERT_EQ(ours.alpha[p], 255 - static_cast<std::uint8_t>(mask[p])) << "pixel " << p;
    ASSERT_EQ(ours.rgb.size(), colour.rgb.size());
    // Counts samples more than 2 apart, since two JPEG decoders may round differently. One figure
    // at the end stands for all 800 × 600 × 3 = 1440000 samples.
    std::size_t far = 0;
    for (std::size_t i = 0; i < ours.rgb.size(); ++i)
        far += std::abs(int(ours.rgb[i]) - int(colour.rgb[i])) > 2;
    EXPECT_EQ(far, 0u);
}

// JBIG2 is refused when it is the picture itself, whereas a JBIG2 soft mask is passed over and its
// picture still exported.
TEST_F(CorpusExport, Jbig2PicturesAreRefused) {
    const cos::Document document = open("filters/ccitt-jbig2.pdf");
    const ImageExport file = export_image_object(document, 5, 0);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "JBIG2 images can't be exported yet");
}

}  // namespace
}  // namespace folionix::create
