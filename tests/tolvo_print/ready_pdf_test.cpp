/*
 * Checks the reader of print-ready PDFs against small files built in memory, real files that
 * poppler also reads, and the output of the imposition. The builders write objects first and note
 * their byte offsets, then write the cross-reference data from those offsets, so the files are
 * valid until a test damages them on purpose. Edits to a finished file keep its length, because a
 * shift of one byte would make later offsets wrong. Failures are compared by their full message,
 * which shows which check refused the file.
 */
#include "tolvo/print/ready_pdf.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <zlib.h>

#include "cos/credentials.hpp"
#include "print/impose.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::tolvo_print {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A small PDF with a classic table: objects 1.. in the order given, then the trailer entries.
Bytes classic_pdf(const std::vector<std::string>& objects, std::string_view trailer_extra = "") {
    // The first object must be the catalog, because the trailer names 1 0 R as the root. The extra
    // trailer text lands inside the trailer dictionary, so it has to be key and value pairs.
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended: a table entry must point at the first digit of "n 0
        // obj".
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = out.size();
    // Entry 0 is the head of the free list that a classic table starts with, so the count is one
    // more than the number of objects.
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    // Entries have a fixed width of 20 bytes: ten digits, a space, five digits, a space, the
    // letter, and a space with a newline as line end.
    for (std::size_t offset : offsets)
        out += fmt::format("{:010} 00000 n \n", offset);
    out += fmt::format("trailer\n<</Size {}/Root 1 0 R{}>>\nstartxref\n{}\n%%EOF\n",
                       objects.size() + 1, trailer_extra, xref);
    return Bytes(out.begin(), out.end());
}

// A catalog and a page tree over the given page dictionaries (objects 3..).
Bytes pages_pdf(const std::vector<std::string>& pages, std::string_view tree_extra = "",
                std::string_view trailer_extra = "") {
    // Object 1 is the catalog and 2 the page tree, so page i is object i + 3. The tests count on
    // these numbers, for example when they expect the first page to be 3 0 R.
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i)
        kids += fmt::format("{} 0 R ", i + 3);
    std::vector<std::string> objects = {
        "<</Type/Catalog/Pages 2 0 R>>",
        fmt::format("<</Type/Pages/Count {}/Kids[{}]{}>>", pages.size(), kids, tree_extra)};
    for (const std::string& page : pages)
        objects.push_back("<</Type/Page/Parent 2 0 R" + page + ">>");
    return classic_pdf(objects, trailer_extra);
}

Result<ReadyPdf> read(const Bytes& bytes) {
    return read_ready_pdf(bytes);
}

// Success becomes the text "(read)", so a table can list good and bad files with one expected
// string.
std::string failure(const Bytes& bytes) {
    auto pdf = read(bytes);
    return pdf ? "(read)" : pdf.error().text;
}

TEST(ReadyPdfReader, BoxesAndTurnsOfEachPage) {
    struct Case {
        std::string page;
        PageBox box;
        // Turns come out between 0 and 270: -90 becomes 270 and 450 becomes 90. A value that is no
        // multiple of 90 (45), a real number (180.0) or a malformed one (+-90) counts as 0 and
        // does not fail the file.
        std::uint32_t rotate;
    };
    // Corners may come in either order: 612 792 0 0 reads as 0 0 612 792. A box without width
    // falls back to Letter. The crop box is cut to the media box, so its right edge 500 becomes
    // 300, and one wholly outside the media box is ignored.
    const std::vector<Case> cases = {
        {"/MediaBox[0 0 612 792]", {0, 0, 612, 792}, 0},
        {"/MediaBox[612 792 0 0]/Rotate -90", {0, 0, 612, 792}, 270},
        {"/MediaBox[0 0 0 792]/Rotate 450", {0, 0, 612, 792}, 90},
        {"/MediaBox[0 0 300 400]/CropBox[10 20 500 390]/Rotate 45", {10, 20, 300, 390}, 0},
        {"/MediaBox[0 0 300 400]/CropBox[500 500 600 600]", {0, 0, 300, 400}, 0},
        {"/MediaBox[0 0 +300. -.5]/Rotate 180.0", {0, -0.5, 300, 0}, 0},
        {"/Rotate +-90", {0, 0, 612, 792}, 0},
        {"/UserUnit 1.0", {0, 0, 612, 792}, 0},
    };
    for (const Case& c : cases) {
        auto pdf = read(pages_pdf({c.page}));
        ASSERT_TRUE(pdf) << c.page << ": " << pdf.error().text;
        ASSERT_EQ(pdf->pages.size(), 1u) << c.page;
        EXPECT_EQ(pdf->pages[0].page_box, c.box) << c.page;
        EXPECT_EQ(pdf->pages[0].rotate, c.rotate) << c.page;
        EXPECT_EQ(pdf->pages[0].id, (Reference{3, 0}));
    }
    // The first page has no entries of its own and takes both from the tree. The second sets
    // /Rotate 0, and that explicit zero must win over the inherited 90.
    auto inherited = read(pages_pdf({"", "/Rotate 0"}, "/MediaBox[0 0 100 200]/Rotate 90"));
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->pages[0].page_box, (PageBox{0, 0, 100, 200}));
    EXPECT_EQ(inherited->pages[0].rotate, 90u);
    EXPECT_EQ(inherited->pages[1].rotate, 0u);
    EXPECT_FALSE(inherited->pages[0].dict.get("MediaBox")) << "inherited entries stay put";
    // Two pages make objects 1 to 4, so the first free number is 5.
    EXPECT_EQ(inherited->next_object_number, 5u);
    EXPECT_FALSE(inherited->xref_is_stream);
}

TEST(ReadyPdfReader, RefusalsSayWhy) {
    const std::string prefix = "the print-ready PDF could not be read for printing: ";
    // Object 40 is not in its file, so the reference is sound in form but its content is missing.
    // Naming page 3 twice under one parent already counts as a loop. The last message lacks the
    // prefix: that file reads well and simply has no pages.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Bytes{'%', 'P', 'D', 'F'}, prefix + "no cross-reference table"},
        {pages_pdf({"/UserUnit 2"}), prefix + "nondefault or invalid UserUnit is not supported"},
        {pages_pdf({"/Contents<</Length 0>>"}),
         prefix + "page content must be a stream or an array of streams"},
        {pages_pdf({"/Contents[1 2]"}), prefix + "a content array must contain stream references"},
        {pages_pdf({"/Contents 40 0 R"}), prefix + "page content is missing"},
        {classic_pdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R 3 0 R]>>",
                      "<</Type/Page>>"}),
         prefix + "the page tree loops"},
        {classic_pdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[7 0 R]>>"}),
         prefix + "a page is missing"},
        {classic_pdf({"<</Type/Catalog>>"}), prefix + "no page tree"},
        {classic_pdf({"[1]"}), prefix + "no document catalog"},
        {classic_pdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages>>"}),
         "the print-ready PDF has no pages"},
    };
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(failure(bytes), message) << std::string(bytes.begin(), bytes.end());

    std::string deep = "<</Type/Catalog/Pages 2 0 R>>";
    std::vector<std::string> chain = {deep};
    // Builds 66 nested tree nodes with one child each. Level 0 is object 2 and points to 3; level
    // 65 is object 67 and points to 68, the page added after the loop.
    for (int level = 0; level < 66; ++level)
        chain.push_back(fmt::format("<</Type/Pages/Kids[{} 0 R]>>", level + 3));
    chain.push_back("<</Type/Page>>");
    EXPECT_EQ(failure(classic_pdf(chain)), prefix + "the page tree is too deep or too large");
}

TEST(ReadyPdfReader, ContentsAndTreeShapes) {
    auto pdf = read(classic_pdf(
        {"<</Type/Catalog/Pages 2 0 R>>",
         // no /Type but /Kids: a node; /Type /Page with /Kids: a page
         "<</Kids[3 0 R 4 0 R 5 0 R]>>", "<</Type/Page/Kids[4 0 R]/Contents 6 0 R>>",
         "<</Type/Page/Contents null>>", "<</Type/Page/Contents[6 0 R 6 0 R]/Contents 6 0 R>>",
         "<</Length 3>>\nstream\nq Q\nendstream"}));
    ASSERT_TRUE(pdf) << pdf.error().text;
    // Had the reader followed the /Kids of the first page, the count would not be three: an
    // explicit /Type /Page decides over /Kids.
    ASSERT_EQ(pdf->pages.size(), 3u);
    EXPECT_TRUE(pdf->pages[0].dict.get("Contents")->as_reference());
    // A null value means the same as a missing key, so the entry is gone from the dictionary.
    EXPECT_FALSE(pdf->pages[1].dict.get("Contents"));
    // The later duplicate key wins, and a direct array takes the last place.
    EXPECT_TRUE(pdf->pages[2].dict.get("Contents")->as_reference());
}

TEST(ReadyPdfReader, SectionChains) {
    // An update appended after a first file: its own table and a /Prev back.
    Bytes base = pages_pdf({"/MediaBox[0 0 100 100]"}, "", "/Prev 0000000000");
    std::string text(base.begin(), base.end());
    // "startxref" and its newline take 10 characters; the number behind them is the offset of the
    // first table.
    const std::size_t first_xref = std::stoul(text.substr(text.rfind("startxref") + 10));
    const std::size_t page = text.size();
    text += "3 0 obj\n<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 300]>>\nendobj\n";
    const std::size_t update = text.size();
    // The new table lists object 3 alone. The catalog and the page tree are found only by
    // following /Prev to the first table.
    text += fmt::format(
        "xref\n3 1\n{:010} 00000 n \ntrailer\n<</Size 4/Root 1 0 R/Prev {}>>\n"
        "startxref\n{}\n%%EOF\n",
        page, first_xref, update);
    auto updated = read(Bytes(text.begin(), text.end()));
    ASSERT_TRUE(updated) << updated.error().text;
    EXPECT_EQ(updated->pages[0].page_box, (PageBox{0, 0, 200, 300})) << "the newest entry decides";
    EXPECT_EQ(updated->startxref, update);

    std::string looped = text;
    // The first match is the first file's trailer, whose ten zeros were put there as room. "/Prev
    // " and ten digits are 16 characters, as before, so the offsets stay right while the older
    // section now points to the newer one.
    looped.replace(looped.find("/Prev 0000000000"), 16, fmt::format("/Prev {:010}", update));
    auto loop = read(Bytes(looped.begin(), looped.end()));
    ASSERT_TRUE(loop) << "a /Prev loop ends the chain: " << loop.error().text;
    EXPECT_EQ(loop->pages[0].page_box, (PageBox{0, 0, 200, 300}));

    std::string broken_older = text;
    // Same length again. The newest section still reads, but the chain ends at the broken one, and
    // the reader does not search the file for objects that no section lists.
    broken_older.replace(first_xref, 4, "xre?");
    auto partial = read(Bytes(broken_older.begin(), broken_older.end()));
    ASSERT_FALSE(partial) << "objects 1 and 2 were listed only in the broken section";
    EXPECT_EQ(partial.error().text,
              "the print-ready PDF could not be read for printing: no document catalog");

    std::string freed = text;
    // The last match is the entry in the update, and 8 characters replace 8. The first table still
    // lists the page as in use, but that older entry must not bring it back.
    freed.replace(freed.rfind("00000 n \ntrailer"), 8, "00000 f ");
    EXPECT_FALSE(read(Bytes(freed.begin(), freed.end()))) << "a newer free entry hides the page";
}

// The boxes and turns that poppler reports for every page, as "x0 y0 x1 y1 rot".
std::vector<std::string> poppler_pages(const std::filesystem::path& file) {
    // The upper page number lies far beyond the sample files, so pdfinfo stops at the last page.
    const std::string out =
        testing::command_output("pdfinfo -box -f 1 -l 100000 '" + file.string() + "' 2>/dev/null");
    std::map<int, std::string> boxes;
    std::map<int, std::string> turns;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int page = 0;
        char kind[16] = {};
        // Takes lines such as "Page 1 rot: 90". The general line "Pages: 3" fails at the number
        // and is skipped. The width of 15 leaves room for the closing zero in the 16-byte buffer.
        if (std::sscanf(line.c_str(), "Page %d %15s", &page, kind) != 2)
            continue;
        const std::string rest = line.substr(line.find(':') + 1);
        if (std::string(kind) == "CropBox:")
            boxes[page] = std::string(rest);
        else if (std::string(kind) == "rot:")
            turns[page] = rest;
    }
    std::vector<std::string> pages;
    // The map is ordered by page number, so the result lines up with the reader's pages.
    for (const auto& [page, box] : boxes) {
        double v[4];
        std::sscanf(box.c_str(), "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]);
        pages.push_back(fmt::format("{:.2f} {:.2f} {:.2f} {:.2f} {}", v[0], v[1], v[2], v[3],
                                    std::stoi(turns[page])));
    }
    return pages;
}

TEST(ReadyPdfReader, AgreesWithPopplerOnRealFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const std::string file :
         {"pages/boxes.pdf", "pages/boxes2.pdf", "pages/rotated-20.pdf",
          "pages/inherited-rotate.pdf", "pages/habibi-rotated.pdf", "pages/no-mediabox.pdf",
          "pages/inherit-mediabox.pdf", "structure/big-ostream.pdf",
          "structure/page-labels-and-outlines.pdf", "pages/duplicate-pages.pdf"}) {
        const auto path = testing::kCorpus / file;
        const Bytes bytes = testing::read_file_bytes(path);
        auto pdf = read(bytes);
        ASSERT_TRUE(pdf) << file << ": " << pdf.error().text;
        // Both sides are written with two decimals, so rounding in poppler's output does not count
        // as a difference.
        std::vector<std::string> ours;
        for (const ReadyPage& page : pdf->pages)
            ours.push_back(fmt::format("{:.2f} {:.2f} {:.2f} {:.2f} {}", page.page_box.x0,
                                       page.page_box.y0, page.page_box.x1, page.page_box.y1,
                                       page.rotate));
        EXPECT_EQ(ours, poppler_pages(path)) << file;
    }
}

TEST(ReadyPdfReader, ReadsWhatTheImpositionWrites) {
    FOLIONIX_REQUIRE_CORPUS();
    const Bytes source =
        testing::read_file_bytes(testing::kCorpus / "structure/page-labels-and-outlines.pdf");
    auto doc = cos::Document::open(cos::make_buffer(source), cos::Credentials{});
    ASSERT_TRUE(doc);
    print::Layout layout;
    layout.mode = print::MultipleMode{1, 2, 2};
    layout.pages = {1, 2, 3, 4};
    auto ready = print::impose(*doc, layout);
    ASSERT_TRUE(ready);
    auto pdf = read(*ready);
    ASSERT_TRUE(pdf) << pdf.error().text;
    ASSERT_EQ(pdf->pages.size(), 2u);
    EXPECT_EQ(pdf->pages[1].page_box, (PageBox{0, 0, 792, 612}));
    // Objects added later start at this number, so it must lie above those already used by the
    // sheets.
    EXPECT_GT(pdf->next_object_number, pdf->pages[1].id->number);
}

// Deflated data, zlib-wrapped or raw (no header, no checksum).
Bytes deflated(const std::string& data, bool raw) {
    // Zeroed fields make zlib use its own allocation functions.
    z_stream z{};
    // The sign of the window size picks the format: 15 writes a zlib header and a checksum at the
    // end, -15 writes the bare deflate data.
    EXPECT_EQ(
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, raw ? -15 : 15, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // deflateBound gives room for the worst case, which lets one call with Z_FINISH reach the end
    // of the stream. The buffer is cut to the bytes really written afterwards.
    Bytes out(deflateBound(&z, data.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A one-page file indexed by a cross-reference stream whose data are `encode`d; the records
// after the four objects are free ones, so that a cut-off stream still lists the page.
Bytes xref_stream_pdf(const std::function<Bytes(const std::string&)>& encode) {
    std::string out = "%PDF-1.7\n";
    const std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>",
                                              "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                                              "<</Type/Page/MediaBox[0 0 200 100]>>"};
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = out.size();
    offsets.push_back(xref);
    constexpr std::size_t kRecords = 200;
    // A record has 6 bytes, as /W[1 4 1] says: one for the type, four for the offset and one for
    // the generation. These first six zeros are the free record of object 0.
    std::string records(6, '\0');
    for (std::size_t offset : offsets) {
        records += '\1';
        // The offset goes out with its high byte first: 300 is written as 0, 0, 1, 44.
        for (int shift = 24; shift >= 0; shift -= 8)
            records += static_cast<char>((offset >> shift) & 0xFF);
        records += '\0';
    }
    // Fills up to 200 records, 1200 bytes in all; a record of zeros has type 0, which is free.
    records.resize(kRecords * 6, '\0');
    const Bytes data = encode(records);
    // /Length is that of the encoded data, after any cut, so a shortened stream still agrees with
    // its dictionary and only the inflating can fail.
    out += fmt::format(
        "5 0 obj\n<</Type/XRef/W[1 4 1]/Size {}/Root 1 0 R/Filter/FlateDecode"
        "/Length {}>>\nstream\n",
        kRecords, data.size());
    out.append(data.begin(), data.end());
    out += fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", xref);
    return Bytes(out.begin(), out.end());
}

TEST(ReadyPdfReader, CrossReferenceStreamData) {
    // Erased rather than resized: a resize could also grow, which the compiler warns of.
    const auto cut = [](Bytes data, std::size_t bytes) {
        // Bounded by the size of the data, since erasing from before the start would be undefined.
        data.erase(data.end() - static_cast<std::ptrdiff_t>(std::min(bytes, data.size())),
                   data.end());
        return data;
    };
    const std::string damaged =
        "the print-ready PDF could not be read for printing: the cross-reference table is damaged";
    // The checksum of a zlib stream is its last 4 bytes, so cutting 4 loses no record. Raw data
    // carry no checksum, and there even one missing byte loses the end of the stream.
    const struct {
        const char* name;
        std::function<Bytes(const std::string&)> encode;
        std::string expected;
    } cases[] = {
        {"zlib", [](const std::string& d) { return deflated(d, false); }, "(read)"},
        // A zlib stream cut off keeps what it gave before the cut.
        {"zlib without its checksum",
         [&](const std::string& d) { return cut(deflated(d, false), 4); }, "(read)"},
        {"raw deflate", [](const std::string& d) { return deflated(d, true); }, "(read)"},
        // Raw data are the second try: they must inflate whole.
        {"raw deflate cut off", [&](const std::string& d) { return cut(deflated(d, true), 1); },
         damaged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(xref_stream_pdf(c.encode)), c.expected) << c.name;
}

}  // namespace
}  // namespace folionix::tolvo_print
