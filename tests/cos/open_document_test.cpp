/*
 * Writes small PDF files in memory, opens them and checks whether the cross-reference chain was
 * followed or the index was rebuilt from object headers. PdfWriter records the offset of each
 * object as it is appended, so objects have to be written before the table that lists them. The
 * revisions list shows which way a document was read: it has an entry per section for a chain and
 * is empty after a rebuild. The warnings, whose texts and order are compared, show why. The later
 * tests call the chain reader directly to reach its limits and errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/xref_chain.hpp"

namespace folionix::cos {
namespace {

// Writes a small PDF with a classic cross-reference table.
struct PdfWriter {
    std::string out;
    std::vector<std::pair<std::uint32_t, std::size_t>> offsets;

    explicit PdfWriter(std::string head = "%PDF-1.7\n") : out(std::move(head)) {}

    void object(std::uint32_t n, const std::string& body) {
        // The offset is taken before the text is appended, so it points at the first digit of the
        // object number, where a table row has to point.
        offsets.emplace_back(n, out.size());
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    // A table of the objects written so far (offsets shifted by `bias`), then trailer, startxref.
    std::size_t table(const std::string& trailer, long bias = 0) {
        // This is the position of the xref keyword, which startxref has to name.
        const std::size_t at = out.size();
        std::uint32_t max = 0;
        for (auto& [n, o] : offsets) {
            max = std::max(max, n);
        }
        out += "xref\n0 " + std::to_string(max + 1) + "\n0000000000 65535 f \n";
        for (std::uint32_t n = 1; n <= max; ++n) {
            // With a number written twice the row gets the first offset, because the search stops
            // at the first match.
            auto it = std::find_if(offsets.begin(), offsets.end(),
                                   [&](auto& p) { return p.first == n; });
            char line[32];
            // A number that was skipped still needs a row, since a row's place in the table is
            // what gives its number; it is written as free.
            if (it == offsets.end()) {
                std::snprintf(line, sizeof line, "0000000000 00000 f \n");
            } else {
                // Each row comes to 20 bytes, the fixed length a classic table needs, and fits the
                // 32-byte line with its end mark. With bias 100, an object at byte 109 is listed
                // at 9.
                std::snprintf(line, sizeof line, "%010ld 00000 n \n",
                              static_cast<long>(it->second) - bias);
            }
            out += line;
        }
        // startxref is shifted by the same bias as the rows, while the returned position stays the
        // real one in the text.
        out += "trailer\n" + trailer + "\nstartxref\n" + std::to_string(at - bias) + "\n%%EOF\n";
        return at;
    }
    // The smallest tree the tests open: catalog 1 and an empty page tree 2, hence the /Size 3 and
    // /Root 1 0 R in the trailers.
    void basic_objects() {
        object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    }
    SharedBuffer bytes() const { return make_buffer(Bytes(out.begin(), out.end())); }
};

Result<Document> open(const PdfWriter& w) {
    return Document::open(w.bytes(), PasswordCredentials{});
}

// The baseline for the tests that follow: no warnings, one revision, the links form of the index,
// and the next free number equal to /Size.
TEST(OpenDocument, TidyFileKeepsItsChain) {
    PdfWriter w;
    w.basic_objects();
    w.table("<< /Size 3 /Root 1 0 R >>");
    auto doc = open(w);
    ASSERT_TRUE(doc) << doc.error().to_string();
    EXPECT_EQ(doc->version, "1.7");
    EXPECT_TRUE(doc->warnings->empty());
    EXPECT_TRUE(doc->xref->links());
    EXPECT_EQ(doc->revisions->size(), 1u);
    EXPECT_EQ(doc->next_number, 3u);
}

// The version is at most three characters after the dash, so 1.10 reads as 1.1. The marker of five
// bytes has to end within the first 1024: at 1019 it ends exactly there, at 1020 it is one byte
// late and the version falls back to 1.4.
TEST(OpenDocument, HeaderSearchAndVersion) {
    struct Case {
        std::string head;
        std::string version;
        std::uint64_t offset;
    };
    const Case cases[] = {
        {"%PDF-2.0\n", "2.0", 0},
        {"%PDF-1.10\n", "1.1", 0},
        {"%PDF-1. \n", "1.", 0},
        {std::string(20, 'j') + "%PDF-1.6\n", "1.6", 20},
        {std::string(1019, ' ') + "%PDF-1.5\n", "1.5", 1019},
        {std::string(1020, ' ') + "%PDF-1.5\n", "1.4", 0},  // too late: read as headerless
    };
    for (const auto& c : cases) {
        PdfWriter w(c.head);
        w.basic_objects();
        // The bias equals the junk before the header, so the offsets count from the header. In the
        // last case it is 0, so they count from the start of the file.
        w.table("<< /Size 3 /Root 1 0 R >>", static_cast<long>(c.offset));
        auto doc = open(w);
        ASSERT_TRUE(doc) << c.version << ": " << doc.error().to_string();
        EXPECT_EQ(doc->version, c.version);
        EXPECT_EQ(doc->header_offset, c.offset);
    }
    EXPECT_EQ(Document::open(make_buffer({}), PasswordCredentials{}).error(), Error::not_pdf());
    const std::string junk(5000, 'x');
    EXPECT_EQ(Document::open(make_buffer(Bytes(junk.begin(), junk.end())), PasswordCredentials{})
                  .error(),
              Error::not_pdf());
}

// The offsets are 100 too small for the whole file, so the first attempt fails and the second adds
// the header's position. Reading object 2 shows that the rows are shifted too, not just startxref.
TEST(OpenDocument, JunkBeforeHeaderRetriesRelativeOffsets) {
    PdfWriter w(std::string(100, '#') + "%PDF-1.4\n");
    w.basic_objects();
    w.table("<< /Size 3 /Root 1 0 R >>", 100);
    auto doc = open(w);
    ASSERT_TRUE(doc) << doc.error().to_string();
    ASSERT_EQ(doc->revisions->size(), 1u);
    EXPECT_TRUE(doc->revisions->front().relative_to_header);
    ASSERT_EQ(doc->warnings->size(), 1u);
    EXPECT_TRUE(doc->warnings->front().ends_with("retrying relative to the header"));
    EXPECT_TRUE(doc->get_object(2)->as_dict());
}

TEST(OpenDocument, RepairFromObjectHeaders) {
    PdfWriter w;
    w.object(5, "(first)");
    w.basic_objects();
    w.object(5, "(second)");
    // The startxref value lies far beyond the end, which forces the rebuild. Prev and XRefStm
    // describe a chain the rebuild no longer follows, so they must not survive in the trailer.
    w.out += "trailer\n<< /Root 1 0 R /Prev 1234 /XRefStm 567 >>\nstartxref\n99999\n%%EOF\n";
    auto doc = open(w);
    ASSERT_TRUE(doc) << doc.error().to_string();
    ASSERT_EQ(doc->warnings->size(), 2u);
    EXPECT_TRUE(doc->warnings->at(0).starts_with("cross-reference data unreadable ("));
    // Four headers were written, but the count is of distinct numbers: 5, 1 and 2. For number 5
    // the later object wins.
    EXPECT_EQ(doc->warnings->at(1), "rebuilt cross-reference index from 3 object headers");
    EXPECT_EQ(*doc->get_object(5), Object::string("second"));
    EXPECT_FALSE(doc->trailer.contains_key("Prev"));
    EXPECT_FALSE(doc->trailer.contains_key("XRefStm"));
    EXPECT_TRUE(doc->revisions->empty());
}

// With no trailer at all the rebuild makes one that holds just Root, pointing at the object whose
// Type is Catalog. Finding objects but no catalog is a different error from finding no objects.
TEST(OpenDocument, RepairFindsCatalogWithoutTrailer) {
    PdfWriter w;
    w.object(3, "<< /Type /Pages /Kids [] /Count 0 >>");
    w.object(4, "<< /Type /Catalog /Pages 3 0 R >>");
    auto doc = open(w);
    ASSERT_TRUE(doc) << doc.error().to_string();
    EXPECT_EQ(doc->trailer, (Dictionary{{"Root", ObjectId{4, 0}}}));

    PdfWriter none;
    none.object(3, "<< /Type /Pages >>");
    EXPECT_EQ(open(none).error(), Error::syntax("no document catalog found", 0));
    PdfWriter empty;
    // Neither piece is an object header: the first obj has no numbers before it, and the last one
    // breaks off at ob.
    empty.out += "nothing here but obj words 1 0 ob";
    EXPECT_EQ(open(empty).error(), Error::syntax("no objects found", 0));
}

// The table is well formed, but its Root leads to the number 42. The rebuild therefore does not
// keep the trailer's Root and takes object 2, whose Type is Catalog.
TEST(OpenDocument, ChainWithoutCatalogIsRepaired) {
    PdfWriter w;
    w.object(1, "42");
    w.object(2, "<< /Type /Catalog /Pages 3 0 R >>");
    w.table("<< /Size 3 /Root 1 0 R >>");
    auto doc = open(w);
    ASSERT_TRUE(doc) << doc.error().to_string();
    EXPECT_EQ(doc->warnings->front(),
              "cross-reference data does not lead to a valid catalog; rebuilding from object "
              "headers");
    EXPECT_EQ(doc->root_id(), (ObjectId{2, 0}));
}

TEST(OpenDocument, NextNumberHint) {
    struct Case {
        std::string size;
        std::uint32_t hint;
        bool warned;
    };
    // A whole /Size is used as it stands. 30.5 is not whole, so the hint becomes the highest
    // object number plus one, 3. The largest 32-bit number leaves no room above it, hence the
    // warning.
    const Case cases[] = {
        {"/Size 30", 30, false},
        {"/Size 30.5", 3, false},
        {"/Size 4294967295", 4294967295u, true},
    };
    for (const auto& c : cases) {
        PdfWriter w;
        w.basic_objects();
        w.table("<< " + c.size + " /Root 1 0 R >>");
        auto doc = open(w);
        ASSERT_TRUE(doc) << c.size;
        EXPECT_EQ(doc->next_number, c.hint) << c.size;
        // The emptiness check has to come first, because back() on an empty vector is undefined.
        EXPECT_EQ(!doc->warnings->empty() &&
                      doc->warnings->back() ==
                          "exhausted trailer /Size; new objects use unused object numbers",
                  c.warned)
            << c.size;
    }
}

// The keyword is looked for near the end only: 5000 blanks after it hide it, and the error then
// gives the file size as its offset. A bad value is reported at the keyword, byte 9 right after
// the header line, not at the value.
TEST(XrefChain, StartxrefProblems) {
    std::vector<std::string> warnings;
    auto chain_of = [&](const std::string& text) {
        return read_xref_chain(make_buffer(Bytes(text.begin(), text.end())), 1 << 20, 0, warnings);
    };
    EXPECT_EQ(chain_of("short").error(), Error::syntax("no startxref", 5));
    const std::string far = "startxref\n0\n" + std::string(5000, ' ');
    EXPECT_EQ(chain_of(far).error(), Error::syntax("no startxref", far.size()));
    for (const char* value : {"-5", "12.0", "/Name"}) {
        const std::string text = std::string("%PDF-1.7\nstartxref\n") + value + "\n%%EOF\n";
        EXPECT_EQ(chain_of(text).error(), Error::syntax("bad startxref value", 9)) << value;
    }
}

// A chain longer than the section bound reads exactly that many sections and names the first
// one it leaves out.
TEST(XrefChain, SectionBoundStopsTheWalk) {
    // One more than the bound of 10,000 sections, so exactly one is left out.
    constexpr int kSections = 10'001;
    std::string text = "%PDF-1.7\n";
    std::vector<std::size_t> at;
    for (int i = 0; i < kSections; ++i) {
        at.push_back(text.size());
        text += "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1";
        // The first section has no Prev, so the chain does end; the warning speaks of a loop all
        // the same, because the bound stops the walk.
        if (i > 0) text += " /Prev " + std::to_string(at[i - 1]);
        text += " >>\n";
    }
    text += "startxref\n" + std::to_string(at.back()) + "\n%%EOF\n";
    std::vector<std::string> warnings;
    auto chain = read_xref_chain(make_buffer(Bytes(text.begin(), text.end())), 1 << 20, 0, warnings);
    ASSERT_TRUE(chain) << chain.error().to_string();
    EXPECT_EQ(chain->revisions.size(), 10'000u);
    // The walk goes from the newest section back to at[1], which makes 10,000, while revisions are
    // stored oldest first.
    EXPECT_EQ(chain->revisions.front().offset, at[1]);  // oldest read: the section after the first
    EXPECT_EQ(warnings, (std::vector<std::string>{"cross-reference chain loops at offset " +
                                                  std::to_string(at[0]) + "; stopped"}));
}

// The sections a loop cuts off may hold the objects the newest one does not list, so the file
// is read again from its object headers.
TEST(XrefChain, SelfLoopIsReadOnceThenRepaired) {
    PdfWriter w;
    w.basic_objects();
    // Taken before table() appends, so it is where the xref keyword will stand and Prev points the
    // section at itself.
    const std::size_t at = w.out.size();
    w.table("<< /Size 3 /Root 1 0 R /Prev " + std::to_string(at) + " >>");
    auto doc = open(w);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->revisions->empty());
    EXPECT_EQ(*doc->warnings,
              (std::vector<std::string>{
                  "cross-reference chain loops at offset " + std::to_string(at) + "; stopped",
                  "cross-reference chain loops; rebuilding from object headers",
                  "rebuilt cross-reference index from 2 object headers"}));
}

// Size 2 covers numbers 0 and 1, yet the table also lists object 2, so the index uses its map form
// instead of links.
TEST(XrefChain, SizeTooSmallUsesTheMapForm) {
    PdfWriter w;
    w.basic_objects();
    w.table("<< /Size 2 /Root 1 0 R >>");
    auto doc = open(w);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->xref->map());
}

}  // namespace
}  // namespace folionix::cos
