#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "corpus_documents.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::pages {
namespace {

using testing::corpus_files;
using testing::CorpusFile;
using testing::kCorpus;
using testing::open_corpus_file;

// Where the manifest's count (qpdf's or mutool's) is not ours: those readers repair damaged
// trees (direct kids made indirect, repeated pages copied, a page given as /Pages taken for a
// tree, loops cut), while our walk skips what is not a usable reference, lists each page object
// once and finds no page behind a cycle.
const std::map<std::string, std::size_t> kOwnPageCount = {
    {"damaged/direct-pages.pdf", 0},
    {"damaged/page-tree-direct-kid.pdf", 1},
    {"damaged/duplicate-page-inherited.pdf", 1},
    {"damaged/no-page-count.pdf", 1},
    {"damaged/pages-is-page.pdf", 1},
    // 110 nested nodes whose last node lists only itself: the one page object hangs nowhere.
    {"damaged/deep-pages.pdf", 0},
    // The second kid's subtree lists only itself; the first kid is the one page.
    {"damaged/circular-page-tree.pdf", 1},
    // The manifest took /Count (missing or 0) for the count; the walk meets the page objects.
    {"pages/page-tree-empty-node.pdf", 2},
    {"filters/runlength-images.pdf", 1},
    // One page sits in an object stream stored inside another object stream, which never loads.
    {"damaged/xref-compressed-in-compressed.pdf", 29},
};

// Its misspelt /Length leaves a 40-bit key that cannot open this 128-bit file.
const std::set<std::string> kDoesNotOpen = {"encrypted/R3-bad-length.pdf"};

bool opens(const CorpusFile& row) {
    if (kDoesNotOpen.contains(row.file)) {
        return false;
    }
    return row.expected.starts_with("opens") ||
           (row.expected.starts_with("needs-password") && testing::user_password(row.password));
}

TEST(CorpusPages, PageCountsOfEveryFileThatOpens) {
    if (!std::filesystem::exists(kCorpus / "MANIFEST.tsv")) {
        GTEST_SKIP() << "shared corpus not found";
    }
    int checked = 0;
    for (const CorpusFile& row : corpus_files()) {
        if (!opens(row)) {
            continue;
        }
        SCOPED_TRACE(row.file);
        const auto document = open_corpus_file(row);
        ASSERT_TRUE(document);
        const auto own = kOwnPageCount.find(row.file);
        const std::size_t expected =
            own != kOwnPageCount.end() ? own->second : std::stoul(row.pages);
        EXPECT_EQ(catalog_pages(*document).size(), expected);
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

// The page objects qpdf lists, in order.
std::vector<std::string> qpdf_page_objects(const CorpusFile& row) {
    std::string command = "qpdf --json=2 --json-key=pages";
    if (const auto password = testing::user_password(row.password); password) {
        command += " --password='" + *password + "'";
    }
    command += " '" + (kCorpus / row.file).string() + "' 2>/dev/null";
    const std::string output = folionix::testing::command_output(command);
    // A page's own "object" is followed by its "outlines"; those inside outline items are not.
    static const std::regex object_entry(R"re("object": "(\d+ \d+ R)",\s*"outlines")re");
    std::vector<std::string> objects;
    for (std::sregex_iterator it(output.begin(), output.end(), object_entry), end; it != end;
         ++it) {
        objects.push_back((*it)[1]);
    }
    return objects;
}

// On every file that qpdf checks without complaint, both list the same page objects in order.
TEST(CorpusPages, SamePageObjectsAsQpdf) {
    if (!std::filesystem::exists(kCorpus / "MANIFEST.tsv") ||
        std::system("qpdf --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "shared corpus or qpdf not found";
    }
    int checked = 0;
    for (const CorpusFile& row : corpus_files()) {
        if (!opens(row) || row.qpdf_check != "ok") {
            continue;
        }
        SCOPED_TRACE(row.file);
        const auto document = open_corpus_file(row);
        ASSERT_TRUE(document);
        std::vector<std::string> ours;
        for (const Page& page : catalog_pages(*document)) {
            ours.push_back(fmt::format("{}", page.id));
        }
        EXPECT_EQ(ours, qpdf_page_objects(row));
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

// Reading only the entries that place and size the pages lists the same pages, with the same
// geometry, as reading them whole: on a fresh opening, so nothing comes whole from a cache.
TEST(CorpusPages, BoxesAloneGiveTheSamePagesAndGeometry) {
    FOLIONIX_REQUIRE_CORPUS();
    int checked = 0;
    for (const CorpusFile& row : corpus_files()) {
        if (!opens(row)) {
            continue;
        }
        SCOPED_TRACE(row.file);
        const auto fresh = open_corpus_file(row);
        const auto whole = open_corpus_file(row);
        ASSERT_TRUE(fresh && whole);
        const std::vector<Page> boxes = catalog_page_boxes(*fresh);
        const std::vector<Page> pages = catalog_pages(*whole);
        ASSERT_EQ(boxes.size(), pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(boxes[i].id, pages[i].id);
            EXPECT_EQ(crop_box(boxes[i].dict, *fresh), crop_box(pages[i].dict, *whole));
            EXPECT_EQ(page_display_matrix(boxes[i].dict, *fresh),
                      page_display_matrix(pages[i].dict, *whole));
            for (const std::string_view key : kPageBoxKeys) {
                const cos::Object* got = boxes[i].dict.get(key);
                const cos::Object* expected = pages[i].dict.get(key);
                ASSERT_EQ(got != nullptr, expected != nullptr) << key;
                if (got) {
                    EXPECT_EQ(*got, *expected) << key;
                }
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

TEST(CorpusPages, UserUnitAndRotationOfEveryPage) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto document = open_corpus_file("pages/userunit-rotate.pdf");
    ASSERT_TRUE(document);
    const std::vector<Page> pages = catalog_pages(*document);
    ASSERT_EQ(pages.size(), 16u);
    // Four pages per rotation; the second of each four has a /UserUnit (2, 1.5, 0.75, 1.25).
    struct Expected {
        std::uint32_t rotation;
        double unit;
        DisplaySize size;
        geom::Matrix matrix;
    };
    const Expected expected[] = {
        {0, 1, {612, 792}, {1, 0, 0, 1, 0, 0}},
        {0, 2, {1224, 1584}, {0.5, 0, 0, 0.5, 0, 0}},
        {90, 1, {792, 612}, {0, 1, -1, 0, 612, 0}},
        {90, 1.5, {1188, 918}, {0, 1 / 1.5, -1 / 1.5, 0, 612, 0}},
        {180, 1, {612, 792}, {-1, 0, 0, -1, 612, 792}},
        {180, 1, {612, 792}, {-1, 0, 0, -1, 612, 792}},  // 0.75 is raised to 1
        {270, 1, {792, 612}, {0, -1, 1, 0, 0, 792}},
        {270, 1.25, {990, 765}, {0, -0.8, 0.8, 0, 0, 792}},
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = i % 4 == 1 ? expected[i / 4 * 2 + 1] : expected[i / 4 * 2];
        const cos::Dictionary& dict = pages[i].dict;
        EXPECT_EQ(page_rotation(dict, *document), e.rotation);
        EXPECT_EQ(user_unit(dict, *document), e.unit);
        EXPECT_EQ(page_display_size(dict, *document), e.size);
        EXPECT_EQ(page_display_matrix(dict, *document), e.matrix);
    }
}

TEST(CorpusPages, InheritedAndIndirectAttributes) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto inherit = open_corpus_file("pages/inherit-mediabox.pdf");
    ASSERT_TRUE(inherit);
    const std::vector<Page> inherit_pages = catalog_pages(*inherit);
    ASSERT_EQ(inherit_pages.size(), 3u);
    // The middle page has only /Parent and /Type: /Resources and /MediaBox come from the root,
    // in that order.
    const auto& middle = inherit_pages[1].dict.entries();
    ASSERT_EQ(middle.size(), 4u);
    EXPECT_EQ(middle[2].key, "Resources");
    EXPECT_EQ(middle[3].key, "MediaBox");
    EXPECT_EQ(crop_box(inherit_pages[1].dict, *inherit), (geom::Rect{0, 0, 612, 792}));

    const auto rotated = open_corpus_file("pages/inherited-rotate.pdf");
    ASSERT_TRUE(rotated);
    const std::vector<Page> rotated_pages = catalog_pages(*rotated);
    ASSERT_EQ(rotated_pages.size(), 1u);
    EXPECT_EQ(page_rotation(rotated_pages[0].dict, *rotated), 90u);  // its own wins over 270

    const auto indirect = open_corpus_file("pages/indirect-rotation.pdf");
    ASSERT_TRUE(indirect);
    for (const Page& page : catalog_pages(*indirect)) {
        ASSERT_TRUE(page.dict.get_reference("Rotate"));
        EXPECT_EQ(page_rotation(page.dict, *indirect), 0u);
    }

    const auto boxes = open_corpus_file("pages/boxes.pdf");
    ASSERT_TRUE(boxes);
    const std::vector<Page> box_pages = catalog_pages(*boxes);
    ASSERT_EQ(box_pages.size(), 8u);
    for (const Page& page : box_pages) {
        EXPECT_EQ(crop_box(page.dict, *boxes), (geom::Rect{10, 20, 582, 752}));
    }
    EXPECT_EQ(page_display_size(box_pages[1].dict, *boxes), (DisplaySize{732, 572}));
}

}  // namespace
}  // namespace folionix::pages
