// The page edits through the session on real files: qpdf accepts each result, the pages come in
// the expected order (read by pdftotext), bookmarks lead to the pages they led to, and undo
// gives back the bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "codec/encode.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"

namespace folionix::engine {
namespace {

using Json = nlohmann::json;
// Each page by what it shows ("Salad 12"): object numbers change when a save renumbers.
using PageObjects = std::vector<std::string>;

// What the outside tools report of one saved file. Pages are known by their text, and bookmarks
// and links are pairs of such texts. Multisets ignore the order but keep repeats, so the number of
// links can be checked as well.
struct QpdfReading {
    bool sound = false;
    PageObjects pages;
    std::multiset<std::pair<std::string, std::string>> bookmarks;  // title, page shown
    std::vector<std::string> field_names;
    std::multiset<std::pair<std::string, std::string>> links;  // page shown, page led to
};

// Where each page's links lead, read from qpdf's objects: (page, target) by what they show.
void collect_links(const Json& json, const std::vector<std::string>& objects, QpdfReading& out) {
    // In qpdf's version 2 JSON the "qpdf" entry is an array of two: a header, then the map of
    // objects. Output without both parts gives no links.
    if (!json.contains("qpdf") || !json["qpdf"].is_array() || json["qpdf"].size() < 2)
        return;
    const Json& all = json["qpdf"][1];
    // Turns a reference such as "5 0 R" into the value stored under "obj:5 0 R". Anything that is
    // not a string or not in the map gives a null value, which the callers' is_object checks pass
    // over. That null is static because a reference to it is returned.
    const auto value_of = [&](const Json& reference) -> const Json& {
        static const Json none;
        if (!reference.is_string())
            return none;
        const std::string key = "obj:" + reference.get<std::string>();
        return all.contains(key) ? all[key]["value"] : none;
    };
    // `objects[i]` and `out.pages[i]` stand for the same page, so the page texts must be filled in
    // before this function is called.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& page = value_of(Json(objects[i]));
        if (!page.is_object() || !page.contains("/Annots") || !page["/Annots"].is_array())
            continue;
        for (const Json& annot_ref : page["/Annots"]) {
            const Json& annot = value_of(annot_ref);
            // Counts just the links with a destination array of their own; one that works through
            // an action or a named destination is left out.
            if (!annot.is_object() || !annot.contains("/Dest") || !annot["/Dest"].is_array())
                continue;
            // The first item of a destination array is the page, written as the same reference
            // string that `objects` holds. A target that is not among the document's pages matches
            // nothing and the link is not recorded.
            const auto target = std::find(objects.begin(), objects.end(), annot["/Dest"][0]);
            if (target != objects.end())
                out.links.emplace(out.pages[i], out.pages[target - objects.begin()]);
        }
    }
}

// Walks the outline depth first and puts nested bookmarks into the same flat set, so their level
// in the tree is not compared.
void collect_bookmarks(const Json& items, const PageObjects& pages, QpdfReading& out) {
    for (const Json& item : items) {
        const Json& pos = item["destpageposfrom1"];
        // "-" stands for a bookmark that leads to no page, including one whose position is missing
        // or out of range.
        std::string page = "-";
        // Positions count from 1, so 3 is `pages[2]`. The type is tested first because reading a
        // number out of a null value throws.
        if (pos.is_number_integer() && pos.get<std::size_t>() >= 1 &&
            pos.get<std::size_t>() <= pages.size())
            page = pages[pos.get<std::size_t>() - 1];
        out.bookmarks.emplace(item.value("title", ""), page);
        if (item.contains("kids"))
            collect_bookmarks(item["kids"], pages, out);
    }
}

// Saves the bytes to a temporary file, as the tools read files, and gathers what qpdf and
// pdftotext say of it. The process id in the name keeps test processes running side by side from
// writing over each other.
QpdfReading read_with_qpdf(const cos::SharedBuffer& bytes) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("folionix-pages-" + std::to_string(::getpid()) + ".pdf");
    {
        // The stream lives in a block of its own so that it is closed, and the data written out,
        // before qpdf opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->bytes().data()),
                  static_cast<std::streamsize>(bytes->bytes().size()));
    }
    QpdfReading reading;
    // Only exit status 0 counts as sound; qpdf returns another status for warnings too.
    reading.sound =
        std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()) == 0;
    // The last argument turns exceptions off: output that is not JSON gives a discarded value, and
    // the reading is then returned without pages.
    const Json json = Json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=pages --json-key=outlines "
                                          "--json-key=acroform --json-key=qpdf '" +
                                          path.string() + "' 2>/dev/null"),
        nullptr, false);
    if (json.is_discarded())
        return reading;
    const std::string text =
        folionix::testing::command_output("pdftotext -q '" + path.string() + "' - 2>/dev/null");
    std::filesystem::remove(path);
    std::size_t start = 0;
    // pdftotext ends each page with a form feed. The number of pages comes from qpdf, so a blank
    // page still gets its entry, an empty text.
    for (std::size_t i = 0; i < json["pages"].size(); ++i) {
        // Without a further form feed, find gives npos and min brings it back to the end of the
        // text. For "A\fB\f" the first page is 0 to 1, and the next starts at 2.
        const std::size_t end = std::min(text.find('\f', start), text.size());
        std::string page = text.substr(start, end - start);
        // Line breaks and spaces are dropped so that layout does not matter: "Salad 12" is
        // compared as "Salad12".
        std::erase_if(page, [](char ch) { return ch == '\n' || ch == ' '; });
        reading.pages.push_back(page);
        start = end + 1;
    }
    // Needs `reading.pages` complete, as does collect_links below: both translate a page's
    // position into its text.
    collect_bookmarks(json["outlines"], reading.pages, reading);
    std::vector<std::string> objects;
    for (const Json& page : json["pages"])
        objects.push_back(page.value("object", ""));
    collect_links(json, objects, reading);
    for (const Json& field : json["acroform"]["fields"])
        reading.field_names.push_back(field.value("fullname", ""));
    return reading;
}

using testing::bytes_of;

// The shell returns 0 only if qpdf could be started and ran; tests that need its reading are
// skipped or shortened otherwise.
bool have_qpdf() {
    return std::system("qpdf --version >/dev/null 2>&1") == 0;
}

// One edit with a name for failure messages. `expected` works out the result from the pages read
// beforehand, so the cases need not know the file's texts.
struct Case {
    const char* what;
    EditOp op;
    // The expected pages from the original ones; "" marks a blank page.
    std::function<PageObjects(const PageObjects&)> expected;
};

// `to` is a place in the list after the page has been taken out: moving 0 to 2 in A B C D gives B
// C A D. The text is copied first because erase shifts the others over it.
PageObjects moved(PageObjects p, std::size_t from, std::size_t to) {
    std::string page = p[from];
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(from));
    p.insert(p.begin() + static_cast<std::ptrdiff_t>(to), page);
    return p;
}

// `same_file` holds the bytes of the document being edited, so replaced and inserted pages have
// texts that the expectations can find in the original list.
std::vector<Case> cases(const SharedBytes& same_file) {
    const auto unchanged = [](const PageObjects& p) { return p; };
    return {
        {"rotate", EditOp::RotatePages{{0, 5}, 90}, unchanged},
        {"delete", EditOp::DeletePages{{5, 1}},
         [](PageObjects p) {
             // The higher index goes first; erasing page 1 first would move page 5 to place 4.
             p.erase(p.begin() + 5);
             p.erase(p.begin() + 1);
             return p;
         }},
        {"move", EditOp::MovePages{{29}, 0}, [](const PageObjects& p) { return moved(p, 29, 0); }},
        {"reverse", EditOp::ReversePages{{0, 11, 18}},
         [](PageObjects p) {
             // Of the listed places 0, 11 and 18 the outer two swap and the middle one keeps its
             // page. Pages not listed stay where they are.
             std::swap(p[0], p[18]);
             return p;
         }},
        {"blank page", EditOp::InsertBlankPage{3, 300, 400},
         [](PageObjects p) {
             // A blank page has no text, so it is read back as "".
             p.insert(p.begin() + 3, "");
             return p;
         }},
        {"duplicate", EditOp::DuplicatePages{std::nullopt, {12, 2}},
         [](PageObjects p) {
             // Both copies go after the later of the two pages, in page order although the edit
             // lists 12 before 2. The braces copy both texts before insert moves anything.
             p.insert(p.begin() + 13, {p[2], p[12]});
             return p;
         }},
        {"replace", EditOp::ReplacePages{{4}, "same.pdf", {7}, same_file},
         [](PageObjects p) {
             // Page 7 of the same file takes the place of page 4, so its text now appears twice.
             p[4] = p[7];
             return p;
         }},
        {"crop",
         EditOp::SetPageBoxes{BoxChange{BoxChange::Margins{10, 20, 30, 40}}, {0, 1}, kCropBox},
         unchanged},
        {"insert from file",
         EditOp::InsertPagesFromFile{"same.pdf", PageList{0, 1}, same_file, 1, false},
         [](PageObjects p) {
             // Pages 0 and 1 go in before index 1, so the list begins 0, 0, 1, 1, 2.
             p.insert(p.begin() + 1, {p[0], p[1]});
             return p;
         }},
    };
}

// All cases share one session, and each is undone before the next, so each starts from the
// original pages. Without qpdf the test still checks that every edit applies, saves and undoes to
// the same bytes.
TEST(PageEdits, ApplyKeepOrderAndBookmarksAndUndoToTheSameBytes) {
    const auto file = testing::kCorpus / "structure/outlines-with-actions.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    const bool qpdf = have_qpdf();
    const cos::SharedBuffer bytes = testing::read_file(file);
    const SharedBytes same_file = share_bytes({bytes->bytes().begin(), bytes->bytes().end()});
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("outlines.pdf", std::nullopt, bytes);
    ASSERT_TRUE(id) << id.error().to_string();
    // The baseline is a rewritten save, not the bytes of the file as read. The undone state is
    // saved the same way, so the two can be compared byte by byte.
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);
    const QpdfReading before = qpdf ? read_with_qpdf(*original) : QpdfReading{};
    if (qpdf) {
        // The expectations index the list up to 29, so a shorter reading must stop the test here.
        ASSERT_EQ(before.pages.size(), 30u);
    }
    for (const Case& c : cases(same_file)) {
        const auto applied = engine.apply_change(*id, c.op);
        ASSERT_TRUE(applied) << c.what << ": " << applied.error().to_string();
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed) << c.what;
        if (qpdf) {
            const QpdfReading after = read_with_qpdf(*changed);
            EXPECT_TRUE(after.sound) << c.what;
            const PageObjects expected = c.expected(before.pages);
            ASSERT_EQ(after.pages.size(), expected.size()) << c.what;
            EXPECT_EQ(after.pages, expected) << c.what;
            // Every bookmark that led to a page still there leads to it still.
            for (const auto& bookmark : before.bookmarks) {
                // Bookmarks whose page is gone, or that led nowhere ("-"), have no counterpart to
                // look for.
                if (std::find(after.pages.begin(), after.pages.end(), bookmark.second) ==
                    after.pages.end())
                    continue;
                EXPECT_TRUE(after.bookmarks.contains(bookmark)) << c.what << ": " << bookmark.first;
            }
        }
        // A failed undo ends the test, because the following cases would otherwise run on changed
        // pages.
        ASSERT_TRUE(engine.undo(*id)) << c.what;
        const auto undone = engine.save_rewritten(*id);
        ASSERT_TRUE(undone);
        EXPECT_EQ(bytes_of(*undone), bytes_of(*original)) << c.what;
    }
}

// Every page of this file links to every page; after each edit the links of the pages still
// there lead to the same pages, wherever those now stand.
TEST(PageEdits, LinksLeadWhereTheyDid) {
    const auto file = testing::kCorpus / "annots/link-annots.pdf";
    if (!std::filesystem::exists(file) || !have_qpdf())
        GTEST_SKIP() << "corpus or qpdf not present";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("links.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id);
    const QpdfReading before = read_with_qpdf(*engine.save_rewritten(*id));
    // Four pages with a link to each of the four: 4 × 4 = 16.
    ASSERT_EQ(before.links.size(), 16u);
    const std::vector<std::pair<const char*, EditOp>> edits = {
        {"reverse", EditOp{EditOp::ReversePages{{0, 1, 2, 3}}}},
        {"move", EditOp{EditOp::MovePages{{0}, 3}}},
        {"delete", EditOp{EditOp::DeletePages{{1}}}},
        {"duplicate", EditOp{EditOp::DuplicatePages{0, {3}}}},
    };
    for (const auto& [what, op] : edits) {
        ASSERT_TRUE(engine.apply_change(*id, op)) << what;
        const QpdfReading after = read_with_qpdf(*engine.save_rewritten(*id));
        EXPECT_TRUE(after.sound) << what;
        const std::set<std::string> shown(after.pages.begin(), after.pages.end());
        for (const auto& link : before.links) {
            // A link is followed up only if both its own page and its target are still there.
            if (!shown.contains(link.first) || !shown.contains(link.second))
                continue;
            // Asks for at least one such link, since duplicating a page may add equal ones.
            EXPECT_TRUE(after.links.contains(link))
                << what << ": " << link.first << " -> " << link.second;
        }
        // Links to the deleted page are gone, not pointing at a freed object.
        if (std::string(what) == "delete") {
            // The deleted page takes its own 4 links with it, and the other three pages lose one
            // each: 16 − 4 − 3 = 9.
            EXPECT_EQ(after.links.size(), 9u);
        }
        ASSERT_TRUE(engine.undo(*id));
    }
}

// Inserts the file into itself twice, so each round brings in names that are already taken. Three
// complete sets of fields must remain, with no name shared between them.
TEST(PageEdits, InsertingFormsTwiceKeepsEveryFieldDistinct) {
    const auto file = testing::kCorpus / "forms/field-types.pdf";
    if (!std::filesystem::exists(file) || !have_qpdf())
        GTEST_SKIP() << "corpus or qpdf not present";
    const cos::SharedBuffer bytes = testing::read_file(file);
    const SharedBytes same_file = share_bytes({bytes->bytes().begin(), bytes->bytes().end()});
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("fields.pdf", std::nullopt, bytes);
    ASSERT_TRUE(id);
    const QpdfReading before = read_with_qpdf(*engine.save_rewritten(*id));
    // The file may use a name more than once, so the number of fields and the number of distinct
    // names are checked separately.
    const std::set<std::string> names(before.field_names.begin(), before.field_names.end());
    ASSERT_FALSE(names.empty());
    // Giving no page list inserts the whole file, which is why the page count is three times the
    // original at the end.
    for (int copy = 0; copy < 2; ++copy) {
        ASSERT_TRUE(
            engine.apply_change(*id, EditOp{EditOp::InsertPagesFromFile{
                                         "field-types.pdf", std::nullopt, same_file, 99, false}}));
    }
    // The undo label tells the user about the renaming; an insertion that renames nothing has the
    // plain label, as in the picture test below.
    EXPECT_EQ(engine.find(*id)->undo.back().label,
              "Insert pages from field-types.pdf — fields renamed");
    const QpdfReading after = read_with_qpdf(*engine.save_rewritten(*id));
    EXPECT_TRUE(after.sound);
    EXPECT_EQ(after.pages.size(), 3 * before.pages.size());
    EXPECT_EQ(after.field_names.size(), 3 * before.field_names.size());
    const std::set<std::string> distinct(after.field_names.begin(), after.field_names.end());
    EXPECT_EQ(distinct.size(), 3 * names.size());
}

// The 30-page corpus file with bookmarks, opened in `engine`; none when the corpus is absent.
std::optional<std::uint64_t> open_outlines(Engine& engine) {
    const auto file = testing::kCorpus / "structure/outlines-with-actions.pdf";
    if (!std::filesystem::exists(file))
        return std::nullopt;
    return engine.open_bytes("outlines.pdf", std::nullopt, testing::read_file(file)).value();
}

// Within one batch the later operations see the pages as the earlier ones left them, not as the
// session listed them before the change.
TEST(PageEdits, BatchedRotationTurnsThePageNowAtItsPlace) {
    Engine engine;
    const auto id = open_outlines(engine);
    if (!id)
        GTEST_SKIP() << "corpus not present";
    // A copy, because the session's own list changes with the edit. `after` further down is a
    // reference to that list.
    const std::vector<PageInfo> before = engine.find(*id)->pages;
    ASSERT_EQ(before.size(), 30u);
    ASSERT_EQ(before[0].rotation, 0);
    ASSERT_EQ(before[1].rotation, 0);
    // Place 99 is past the end and puts the page last. The rotation of place 0 must then turn the
    // former second page; looked up in the old list it would turn the page that now stands at 29.
    const EditOp batch{EditOp::Batch{
        "move and turn",
        {EditOp{EditOp::MovePages{{0}, 99}}, EditOp{EditOp::RotatePages{{0}, 90}}}}};
    ASSERT_TRUE(engine.apply_change(*id, batch));
    const std::vector<PageInfo>& after = engine.find(*id)->pages;
    ASSERT_EQ(after.size(), 30u);
    EXPECT_EQ(after[0].id, before[1].id);
    EXPECT_EQ(after[0].rotation, 90);
    EXPECT_EQ(after[29].id, before[0].id);
    EXPECT_EQ(after[29].rotation, 0);

    // Alone, the rotation turns the page the session lists there.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RotatePages{{29, 0}, 90}}));
    // Rotations add up: the page at 29 goes from 0 to 90, while the page at 0 was turned by the
    // batch already and goes from 90 to 180.
    EXPECT_EQ(engine.find(*id)->pages[29].rotation, 90);
    EXPECT_EQ(engine.find(*id)->pages[0].rotation, 180);
}

TEST(PageEdits, RefusalsLeaveNoStep) {
    Engine engine;
    const auto id = open_outlines(engine);
    if (!id)
        GTEST_SKIP() << "corpus not present";
    PageList every(30);
    for (std::uint64_t i = 0; i < 30; ++i)
        every[i] = i;
    // Each text is searched for within the error message. Indexes count from 0 and messages from
    // 1, so index 30 is reported as page 31. The last row offers two bytes that are no PDF, and
    // its error must name the file.
    const std::vector<std::pair<EditOp, std::string>> refusals = {
        {EditOp::DeletePages{every}, "a document must keep at least one page"},
        {EditOp::MovePages{{30}, 0}, "page 31 does not exist"},
        {EditOp::SetPageBoxes{BoxChange{BoxChange::Remove{}}, {0}, 0},
         "the media box can't be removed"},
        {EditOp::ReplacePages{{0, 1}, "x.pdf", {0}, share_bytes({'%', 'P'})}, "x.pdf"},
    };
    for (const auto& [op, text] : refusals) {
        const auto result = engine.apply_change(*id, op);
        ASSERT_FALSE(result) << text;
        EXPECT_NE(result.error().to_string().find(text), std::string::npos)
            << result.error().to_string();
    }
    // Opening a file records no step either, so after four refusals there is nothing to undo.
    EXPECT_FALSE(engine.undo(*id)) << "no step was recorded";
}

// A picture file becomes one page of its own size at the place asked for, which pdfimages finds
// on that page with the picture's pixels; a file that is neither picture nor PDF is refused.
TEST(PageEdits, APictureFileIsInsertedAsOnePageOfItsSize) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = open_outlines(engine);
    if (!id)
        GTEST_SKIP() << "corpus not present";
    // 40 by 20 pixels at four bytes each, all of the same value.
    const std::vector<std::uint8_t> pixels(std::size_t{40} * 20 * 4, 0x80);
    const auto png = codec::write_png(40, 20, pixels);
    ASSERT_TRUE(png);
    // Index 1 makes the picture the second page, which the tools below call page 2.
    ASSERT_TRUE(engine.apply_change(
        *id, EditOp{EditOp::InsertPagesFromFile{"photo.png", std::nullopt, share_bytes(*png), 1, false}}));
    EXPECT_EQ(engine.find(*id)->undo.back().label, "Insert pages from photo.png");
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("folionix-picture-page-" + std::to_string(::getpid()) + ".pdf");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>((*saved)->bytes().data()),
                  static_cast<std::streamsize>((*saved)->bytes().size()));
    }
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    // Limiting the output to page 2 makes pdfinfo print that page's size; the page total in the
    // same output still covers the whole file, 30 + 1.
    const std::string info =
        folionix::testing::command_output("pdfinfo -f 2 -l 2 '" + path.string() + "' 2>/dev/null");
    // The searched texts include pdfinfo's column spacing. A pixel becomes a point, so 40 by 20
    // pixels make a page of 40 x 20 pts.
    EXPECT_NE(info.find("Pages:           31"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  40 x 20 pts"), std::string::npos) << info;
    const std::string images =
        folionix::testing::command_output("pdfimages -f 2 -l 2 -list '" + path.string() + "' 2>/dev/null");
    // The columns are page, image number, type, width and height, so this also shows that the
    // picture was not resampled.
    EXPECT_NE(images.find("   2     0 image      40    20"), std::string::npos) << images;
    std::filesystem::remove(path);

    // Two bytes that match no known format: the edit fails, and the message names the file so that
    // the user knows which one was refused.
    const auto refused = engine.apply_change(
        *id, EditOp{EditOp::InsertPagesFromFile{"notes.bin", std::nullopt, share_bytes({'x', 'y'}), 0, false}});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().to_string().find("notes.bin"), std::string::npos);
}

}  // namespace
}  // namespace folionix::engine
