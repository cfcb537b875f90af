/*
 * Checks how print-ready pages are matched to the printer's paper and how the result is written.
 * Pages go into plan_sheet_fits, which gives an empty plan when the sizes agree, a turn or a
 * shrink where they don't, or an error; write_fitted_pdf then appends that plan as an update
 * behind the PDF's own bytes. The last test sends an imposed file through planning, writing and
 * reading again, and runs qpdf and cmp through the shell.
 */
#include "tolvo/print/sheet_fit.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cos/credentials.hpp"
#include "print/impose.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"
#include "tolvo/print/parser.hpp"
#include "tolvo/print/writer.hpp"

namespace folionix::tolvo_print {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A parse failure is recorded with EXPECT and answered with an empty dictionary, because ASSERT
// can't be used in a function that returns a value.
Dictionary dictionary_of(std::string_view text) {
    Parser p({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 1000, 10000);
    auto object = p.parse_object(0);
    EXPECT_TRUE(object && object->as_dict()) << text;
    return object && object->as_dict() ? *object->as_dict() : Dictionary{};
}

// The id is object 3, which is why the byte-for-byte test expects the page under "3 0 obj". The
// dict stays unset; a test that writes the page has to fill it.
ReadyPage page_of(PageBox box, std::uint32_t rotate = 0) {
    ReadyPage page;
    page.page_box = box;
    page.rotate = rotate;
    page.id = Reference{3, 0};
    return page;
}

constexpr PageBox kLetter{0, 0, 612, 792};
constexpr PageBox kA4{0, 0, 595.28, 841.89};

TEST(SheetFits, PlansTurnsFitsAndRefusals) {
    const std::vector<ReadyPage> letter = {page_of(kLetter)};
    auto same = plan_sheet_fits(letter, 612.3, 791.8, false, 0);
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->empty()) << "half a point is the same size";

    auto turned = plan_sheet_fits(letter, 792, 612, false, 0);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->size(), 1u);
    EXPECT_EQ((*turned)[0].kind, SheetFit::Kind::Turn);
    EXPECT_EQ((*turned)[0].rotation, 90u);
    auto turned_back = plan_sheet_fits(std::vector{page_of(kLetter, 90)}, 612, 792, false, 0);
    ASSERT_TRUE(turned_back);
    EXPECT_EQ((*turned_back)[0].rotation, 0u) << "a sideways page turns a quarter further";

    // The page is 0.3 pt too wide, which the first check above takes as the same size. With
    // fitting allowed (the true) it is still shrunk, to about 0.9995.
    auto wider = plan_sheet_fits(std::vector{page_of({0, 0, 612.3, 792})}, 612, 792, true, 0);
    ASSERT_TRUE(wider);
    ASSERT_EQ(wider->size(), 1u);
    EXPECT_EQ((*wider)[0].kind, SheetFit::Kind::Fit);
    EXPECT_DOUBLE_EQ((*wider)[0].scale, 612 / 612.3);

    auto margins = plan_sheet_fits(letter, 612, 792, true, 18);
    ASSERT_TRUE(margins);
    const SheetFit& m = (*margins)[0];
    // Margins of 18 pt leave 576 by 756. The width is the tighter side: 576 / 612 is about 0.9412,
    // 756 / 792 about 0.9545. The page is centred, so e comes to 18 and f to about 23.29.
    const double s = std::min(576.0 / 612, 756.0 / 792);
    EXPECT_DOUBLE_EQ(m.scale, s);
    EXPECT_DOUBLE_EQ(m.e, (612 - 612 * s) / 2);
    EXPECT_DOUBLE_EQ(m.f, (792 - 792 * s) / 2);

    // Two margins of 400 exceed both sides of the paper. Without them the page keeps its size and
    // is centred: (612 - 288) / 2 = 162.
    auto small = plan_sheet_fits(std::vector{page_of({0, 0, 288, 432})}, 612, 792, true, 400);
    ASSERT_TRUE(small);
    EXPECT_EQ((*small)[0].scale, 1) << "never enlarged; a margin past the paper is ignored";
    EXPECT_EQ((*small)[0].e, 162);

    const std::vector<ReadyPage> mixed = {page_of(kLetter), page_of(kLetter), page_of(kA4)};
    auto refused = plan_sheet_fits(mixed, 612, 792, false, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text,
              "The printer prints one paper size per job: sheet 3 is 8.27 \u00d7 11.69 in, the "
              "job's paper 8.50 \u00d7 11.00 in; print the sheets of each size separately");
    // The paper is checked even when there are no pages to plan.
    EXPECT_EQ(plan_sheet_fits({}, 0, 792, true, 0).error().text,
              "the printer reported a paper size that is not usable");
}

TEST(SheetFits, AppendsTheUpdateByteForByte) {
    // Nine bytes of header, padding up to 99 and a newline make exactly 100 bytes, so the first
    // appended object starts at offset 100.
    std::string head = "%PDF-1.7\n";
    head.resize(99, '%');
    head += '\n';
    ReadyPdf ready;
    const Bytes bytes(head.begin(), head.end());
    ready.bytes = bytes;
    // The two new streams take numbers 10 and 11, which makes Size 12. startxref comes back as
    // Prev, the link from the update to the older table.
    ready.next_object_number = 10;
    ready.startxref = 90;
    ready.trailer = dictionary_of("<</Root 1 0 R/Size 10>>");
    ReadyPage page = page_of({0, 0, 842, 595});
    page.dict = dictionary_of("<</Type /Page/Parent 2 0 R/MediaBox [0 0 842 595]/Contents 4 0 R>>");
    ready.pages = {page};
    auto fits = plan_sheet_fits(ready.pages, 612, 792, true, 0);
    ASSERT_TRUE(fits);
    ASSERT_EQ(fits->size(), 1u);
    // The landscape page is turned onto portrait paper, so it is laid out in a 792 by 612 box: the
    // scale is min(792 / 842, 612 / 595) = 0.9406 and the vertical offset (612 - 595 * 0.9406) /
    // 2, about 26.1663.
    EXPECT_EQ((*fits)[0].rotation, 270u);
    auto out = write_fitted_pdf(ready, *fits);
    ASSERT_TRUE(out);
    ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), out->begin()));
    const std::string update(out->begin() + 100, out->end());
    // The offsets follow from the lengths: object 10 takes 102 bytes from 100, object 11 takes 52
    // from 202, and the page at 254 ends at 385, where xref begins. The Q stands between newlines
    // so that it can't run into the page's last operator.
    EXPECT_EQ(update,
              "10 0 obj\n<</Length 52\n>>\nstream\nq 0.9406 0 0 0.9406 0 26.1663 cm 0 0 842 595 re "
              "W n\n\nendstream\nendobj\n"
              "11 0 obj\n<</Length 3\n>>\nstream\n\nQ\n\nendstream\nendobj\n"
              "3 0 obj\n<</Type /Page/Parent 2 0 R/MediaBox [0 0 792 612]/CropBox [0 0 792 612]"
              "/Contents [10 0 R 4 0 R 11 0 R]/Rotate 270>>\nendobj\n"
              "xref\n3 1\n0000000254 00000 n\r\n10 1\n0000000100 00000 n\r\n11 1\n0000000202 "
              "00000 n\r\ntrailer\n<</Root 1 0 R/Prev 90/Size 12>>\nstartxref\n385\n%%EOF\n");

    EXPECT_EQ(write_fitted_pdf(ready, {}), bytes) << "nothing to change, nothing added";
    ready.trailer.append("Encrypt", Object(Reference{9, 0}));
    EXPECT_EQ(write_fitted_pdf(ready, *fits).error().text,
              "the print-ready PDF can't be fitted to the paper: it is encrypted");
    // Encrypt is taken out so that the next refusal comes from the object number. One page needs
    // two new objects; counted from 4294967294 they would make Size 4294967296, more than 32 bits
    // hold.
    ready.trailer.remove("Encrypt");
    ready.next_object_number = 4294967294u;
    EXPECT_EQ(write_fitted_pdf(ready, *fits).error().text,
              "the print-ready PDF can't be fitted to the paper: too many objects");
    // The object number is still too high here, yet the missing id is reported, so that check has
    // to come first.
    ready.pages[0].id.reset();
    EXPECT_EQ(
        write_fitted_pdf(ready, *fits).error().text,
        "the print-ready PDF can't be fitted to the paper: a page is not an object of its own");
}

// Numbers are rounded to four decimals and lose trailing zeros, though 100 keeps its own. A tiny
// negative becomes 0, not -0, and 1e20 is spelled out because PDF has no exponent notation.
TEST(SheetFits, NumbersAndNames) {
    EXPECT_EQ(format_number(612), "612");
    EXPECT_EQ(format_number(0.9406175771971497), "0.9406");
    EXPECT_EQ(format_number(26.16627), "26.1663");
    EXPECT_EQ(format_number(-0.00004), "0");
    EXPECT_EQ(format_number(100), "100");
    EXPECT_EQ(format_number(1e20), "100000000000000000000");
    Bytes name;
    write_name("A B#(", name);
    EXPECT_EQ(std::string(name.begin(), name.end()), "/A#20B#23#28");
}

// A mixed file fitted onto Letter: the update keeps the file as a prefix, and both qpdf and
// this reader accept the result, a classic table or a cross-reference stream alike.
TEST(SheetFits, FittedPrintReadyPdfStaysSound) {
    FOLIONIX_REQUIRE_CORPUS();
    const Bytes source =
        testing::read_file_bytes(testing::kCorpus / "structure/page-labels-and-outlines.pdf");
    auto doc = cos::Document::open(cos::make_buffer(source), cos::Credentials{});
    ASSERT_TRUE(doc);
    print::Layout layout;
    layout.mode = print::SizeMode{print::Fit::ActualSize};
    layout.paper = {595.28, 841.89};
    layout.pages = {0, 1};
    auto ready_bytes = print::impose(*doc, layout);
    ASSERT_TRUE(ready_bytes);
    auto ready = read_ready_pdf(*ready_bytes);
    ASSERT_TRUE(ready) << ready.error().text;
    // Both rounds start from the same bytes; the flag selects the form of cross-reference that the
    // update gets.
    for (const bool stream : {false, true}) {
        ready->xref_is_stream = stream;
        auto fits = plan_sheet_fits(ready->pages, 792, 612, true, 10);
        ASSERT_TRUE(fits);
        ASSERT_EQ(fits->size(), 2u);
        auto out = write_fitted_pdf(*ready, *fits);
        ASSERT_TRUE(out);
        const auto path = testing::unique_temp_path(stream ? "fitted-stream.pdf" : "fitted.pdf");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(out->data()),
                   static_cast<std::streamsize>(out->size()));
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0)
            << stream;
        const auto original = testing::unique_temp_path("fitted-original.pdf");
        std::ofstream(original, std::ios::binary)
            .write(reinterpret_cast<const char*>(ready_bytes->data()),
                   static_cast<std::streamsize>(ready_bytes->size()));
        EXPECT_EQ(std::system(fmt::format("cmp -s -n {} '{}' '{}'", ready_bytes->size(),
                                          original.string(), path.string())
                                  .c_str()),
                  0);
        auto again = read_ready_pdf(*out);
        ASSERT_TRUE(again) << again.error().text;
        // The box is given before rotation: 612 by 792 turned by 90 shows as 792 by 612, the paper
        // asked for.
        EXPECT_EQ(again->pages[0].rotate, 90u);
        EXPECT_EQ(again->pages[0].page_box, (PageBox{0, 0, 612, 792}));
        EXPECT_TRUE(plan_sheet_fits(again->pages, 792, 612, false, 0)->empty())
            << "fitted sheets now match the paper";
        std::filesystem::remove(path);
        std::filesystem::remove(original);
    }
}

}  // namespace
}  // namespace folionix::tolvo_print
