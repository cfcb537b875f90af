// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cos/credentials.hpp"
#include "cos/document.hpp"
#include "outline_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::organize {
namespace {

using outline::read_outline;
using testing::Mark;
using testing::name;
using testing::OutlineDoc;
using testing::shape;
using Lines = std::vector<std::string>;

// D has no Dest at all, so its line ends after the title, and C is closed although it has a child.
const std::vector<Mark> kTree = {
    {"A", 0},
    {"B", 1, {{"B0", 2}, {"B1", 0, {{"B1x", 1}}}}},
    {"C", 2, {{"C0", 0}}, false},
    {"D", std::nullopt},
};

// Closed items are walked like open ones: C0 is listed although C is closed, and the open state
// shows only as the + on a line.
TEST(OutlineReading, PathsDepthLimitsAndOpenState) {
    OutlineDoc doc;
    doc.build(kTree);
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 A p1", "1 B p2 +", "1.0 B0 p3", "1.1 B1 p1 +",
                                       "1.1.0 B1x p2", "2 C p3", "2.0 C0 p1", "3 D"}));
    std::vector<outline::Path> paths;
    // The limit counts levels below the top, so 0 keeps the top level alone, and 1 adds B0, B1 and
    // C0 but not B1x. Items left out do not shift the others: D stays at {3}.
    for (const auto& item : read_outline(doc.b.doc, 0).items)
        paths.push_back(item.path);
    EXPECT_EQ(paths, (std::vector<outline::Path>{{0}, {1}, {2}, {3}}));
    paths.clear();
    for (const auto& item : read_outline(doc.b.doc, 1).items)
        paths.push_back(item.path);
    EXPECT_EQ(paths, (std::vector<outline::Path>{{0}, {1}, {1, 0}, {1, 1}, {2}, {2, 0}, {3}}));
}

TEST(OutlineReading, SkipAndTakePageThroughTheWalk) {
    OutlineDoc doc;
    doc.build({{"A"}, {"B"}, {"C"}, {"D"}});
    struct Case {
        std::uint64_t skip, take;
        Lines titles;
        std::optional<std::uint64_t> next;
    };
    // The value next is the position to go on from, set only when items remain. Taking two of four
    // from 0 gives 2; taking two from 2 ends exactly at the last item and gives nothing. A skip
    // past the end yields an empty page and not an error.
    const std::vector<Case> cases = {
        {2, outline::kNoLimit, {"C", "D"}, std::nullopt},
        {10, outline::kNoLimit, {}, std::nullopt},
        {0, 2, {"A", "B"}, 2},
        {2, 2, {"C", "D"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto page = read_outline(doc.b.doc, outline::kNoLimit, c.skip, c.take);
        Lines titles;
        for (const auto& item : page.items)
            titles.push_back(item.title);
        EXPECT_EQ(titles, c.titles) << c.skip << "/" << c.take;
        EXPECT_EQ(page.next, c.next) << c.skip << "/" << c.take;
    }
}

// The item keeps its kid in each case, so the open state depends on Count alone. A whole number
// above zero opens it, even one stored as a real: 4.0 does, while 2.5, 0 and -3 do not.
TEST(OutlineReading, TitlesAndCountsAsStored) {
    struct Case {
        cos::Object title;
        cos::Object count;
        std::string expected_title;
        bool open;
    };
    // The first title is UTF-16 behind a byte order mark and contains zero bytes, so its length is
    // passed along; without it the string would end at the first zero. Spaces and zero characters
    // around a title are trimmed, which leaves the second one empty. A name is accepted as a
    // title, a number is not.
    const std::vector<Case> cases = {
        {cos::Object::string(std::string("\xFE\xFF\x00\xE9\x00t\x00\xE9", 8)), 3, "\u00e9t\u00e9",
         true},
        {cos::Object::string(std::string("\0 \0 ", 4)), -3, "", false},
        {name("Chapter\xC3\xA9"), 0, "Chapter\u00e9", false},
        {cos::Object::string(" x "), 2.5, "x", false},
        {cos::Object::string("y"), 4.0, "y", true},
        {cos::Object(7), cos::ObjectId{1, 0}, "", false},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        // An ordinary open item comes first and then both entries are replaced, so the title "old"
        // would show that the stored one had not been read.
        const auto ids = doc.build({{"old", 0, {{"kid"}}}});
        doc.patch(ids[0], "Title", c.title);
        doc.patch(ids[0], "Count", c.count);
        const auto item = read_outline(doc.b.doc, 0).items.at(0);
        EXPECT_EQ(item.title, c.expected_title) << c.expected_title;
        EXPECT_EQ(item.open, c.open) << c.expected_title;
    }
}

TEST(OutlineReading, DestinationsOfEveryForm) {
    OutlineDoc doc;
    const auto ids = doc.build({{"x", std::nullopt}});
    // The second page, which the reading reports as index 1.
    const cos::Object p2(doc.pages[1]);
    // The catalog's /Names tree, with a repeated name whose first value counts and a loop back
    // to its own root, and the older /Dests dictionary.
    const cos::ObjectId tree_root{90, 0};
    // The name "tree" stands here twice with different pages, so index 1 shows that the first
    // value was used and 0 would show the second. The value of "loop" is its own name, so looking
    // it up leads back to the same entry and must end without a page.
    const cos::ObjectId leaf = doc.b.add(cos::Dictionary{
        {"Names",
         cos::Array{cos::Object::string("tree"), cos::Array{p2, name("Fit")},
                    cos::Object::string("tree"), cos::Array{cos::Object(doc.pages[0]), name("Fit")},
                    cos::Object::string("via-d"),
                    cos::Dictionary{{"D", cos::Array{p2, name("FitB")}}},
                    cos::Object::string("loop"), cos::Object::string("loop")}}});
    // The root lists the leaf and then itself, which is possible because its number was chosen
    // before it was stored. A search has to remember the nodes it has entered, or it could go
    // round here without end.
    doc.b.doc.replace_object(tree_root.number, 0,
                             cos::Dictionary{{"Kids", cos::Array{leaf, tree_root}}});
    doc.set_catalog("Names", cos::Dictionary{{"Dests", tree_root}});
    doc.set_catalog("Dests", cos::Dictionary{{"old", cos::Array{p2, name("FitH"), 500}}});

    // An empty dest or action means that the item has no such key. The expected page is 0-based.
    struct Case {
        const char* what;
        std::optional<cos::Object> dest;
        std::optional<cos::Object> action;
        std::optional<std::uint64_t> page;
        std::optional<outline::OutlineView> view;
    };
    using V = outline::OutlineView;
    // View parameters keep their places: the null in XYZ stays as a gap between 100 and 0 and is
    // not read as 0, and FitR takes four numbers and ignores the fifth. A second entry that is not
    // a name gives a page without a view. Page 5 does not exist among three, so the reading turns
    // to the action, whose integer 0 is the first page.
    const std::vector<Case> cases = {
        {"XYZ with params",
         cos::Array{p2, name("XYZ"), 100, cos::Null{}, 0},
         {},
         1,
         V{"XYZ", {100.0, std::nullopt, 0.0}}},
        {"FitR gives four params",
         cos::Array{p2, name("FitR"), 1, 2, 3, 4, 5},
         {},
         1,
         V{"FitR", {1.0, 2.0, 3.0, 4.0}}},
        {"page only", cos::Array{p2}, {}, 1, std::nullopt},
        {"page and a number", cos::Array{p2, 3}, {}, 1, std::nullopt},
        {"name in the tree, first value", cos::Object::string("tree"), {}, 1, V{"Fit", {}}},
        {"name only in /Dests", name("old"), {}, 1, V{"FitH", {500.0}}},
        {"named dictionary with /D", cos::Object::string("via-d"), {}, 1, V{"FitB", {}}},
        {"a name naming itself", cos::Object::string("loop"), {}, std::nullopt, std::nullopt},
        {"integer page beyond, action used", cos::Array{5, name("Fit")},
         cos::Dictionary{{"S", name("Thread")}, {"D", cos::Array{cos::Object(0), name("Fit")}}}, 0,
         V{"Fit", {}}},
        {"integer page beyond, no action",
         cos::Array{5, name("Fit")},
         {},
         std::nullopt,
         std::nullopt},
        {"no destination", {}, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The item is taken as the case before left it, so both keys are removed first; otherwise
        // an old action could answer for a case that has none.
        cos::Dictionary item = doc.item(ids[0]);
        item.remove("Dest");
        item.remove("A");
        if (c.dest)
            item.set("Dest", *c.dest);
        if (c.action)
            item.set("A", *c.action);
        doc.b.doc.replace_object(ids[0].number, 0, item);
        const auto read = read_outline(doc.b.doc).items.at(0);
        EXPECT_EQ(read.page, c.page) << c.what;
        EXPECT_EQ(read.view, c.view) << c.what;
    }
}

// Hostile shapes: every walk ends, each item is read once, and what follows a broken link in
// an ancestor's chain is still read.
TEST(OutlineReading, LoopsRepeatsAndBrokenLinksEndOnlyTheirChain) {
    OutlineDoc doc;
    // The ids come in walk order: A, A0, A1, B, C.
    const auto ids = doc.build({{"A", 0, {{"A0"}, {"A1"}}}, {"B"}, {"C"}});
    // A1 -> Next back to A; B's First is A0 again; C -> Next back to the first item.
    doc.patch(ids[2], "Next", ids[0]);
    // A0 has already been listed under A when the walk gets to B, so B comes out without children.
    doc.patch(ids[3], "First", ids[1]);
    doc.patch(ids[4], "Next", ids[0]);
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 A p1 +", "0.0 A0 p1", "0.1 A1 p1", "1 B p1", "2 C p1"}));

    OutlineDoc broken;
    const auto b = broken.build({{"A", 0, {{"A0"}, {"A1"}}}, {"B"}});
    broken.patch(b[1], "Next", cos::Object(12));  // not a reference: the kids' chain ends
    // A1 is lost, because the Next of A0 was the way to it. B is still read, since it hangs on the
    // Next of A and not on the chain that broke.
    EXPECT_EQ(shape(broken.b.doc), (Lines{"0 A p1 +", "0.0 A0 p1", "1 B p1"}));

    OutlineDoc direct;
    direct.build({{"A"}});
    // The argument is evaluated before the catalog changes, so First names the former root. The
    // outline dictionary now sits directly in the catalog, and the reading is expected to list
    // nothing.
    direct.set_catalog("Outlines", cos::Dictionary{{"First", direct.root()}});
    EXPECT_TRUE(read_outline(direct.b.doc).items.empty());
}

// An item's children: First, then the Next chain, each once in a set shared by the walk; the
// chain ends at an item already met or at an object that is no dictionary.
TEST(OutlineReading, ChildItemsFollowTheChainOnceAndStopAtWhatIsNoItem) {
    OutlineDoc doc;
    const auto ids = doc.build({{"A", 0, {{"A0"}, {"A1"}, {"A2"}}}, {"B"}});
    // The root is put in by hand. Items that child_items returns go into the set, and the set
    // decides what later calls may return, so the second call for A comes back empty.
    cos::ObjectIdSet visited{doc.root()};
    EXPECT_EQ(outline::child_items(doc.b.doc, doc.root(), visited),
              (std::vector<cos::ObjectId>{ids[0], ids[4]}));
    EXPECT_EQ(outline::child_items(doc.b.doc, ids[0], visited),
              (std::vector<cos::ObjectId>{ids[1], ids[2], ids[3]}));
    EXPECT_TRUE(outline::child_items(doc.b.doc, ids[0], visited).empty()) << "each once";

    const cos::ObjectId number = doc.b.add(cos::Object(7));
    doc.patch(ids[2], "Next", number);  // A1 -> a number object: A2 is not reached
    doc.patch(ids[4], "First", ids[0]);  // B -> back to A
    // The first set already holds the items listed above and would suppress them, so this part
    // needs a new one.
    cos::ObjectIdSet fresh{doc.root()};
    EXPECT_EQ(outline::child_items(doc.b.doc, ids[0], fresh),
              (std::vector<cos::ObjectId>{ids[1], ids[2]}));
    // A walk from the root would have met A before it came to B. This part began at A itself, so A
    // is added by hand before B is asked for its children.
    fresh.insert(ids[0]);
    EXPECT_TRUE(outline::child_items(doc.b.doc, ids[4], fresh).empty());
}

// A chain of nested items: the reading says when its depth limit left some out, and only then.
TEST(OutlineReading, ADepthLimitThatLeavesItemsOutSaysSo) {
    OutlineDoc doc;
    // Built from the inside out: L40 is wrapped in L39 and so on up to L1, which gives depths 0 to
    // 39.
    Mark chain{"L40"};
    for (int level = 39; level >= 1; --level)
        chain = Mark{"L" + std::to_string(level), 0, {chain}};
    doc.build({chain, {"Top"}});
    struct Case {
        std::uint64_t max_depth;
        std::size_t items;
        bool cut;
    };
    // Forty nested items and Top make 41. A limit of 39 just reaches L40, so nothing is left out.
    // A limit of 32 keeps L1 to L33 and Top, which is 34, and a limit of 0 keeps L1 and Top.
    const Case cases[] = {{outline::kNoLimit, 41, false}, {39, 41, false}, {32, 34, true}, {0, 2, true}};
    for (const Case& c : cases) {
        const auto read = read_outline(doc.b.doc, c.max_depth);
        EXPECT_EQ(read.items.size(), c.items) << c.max_depth;
        EXPECT_EQ(read.cut, c.cut) << c.max_depth;
    }
    // A page that ends before the end is continued, not cut.
    EXPECT_FALSE(read_outline(doc.b.doc, outline::kNoLimit, 0, 3).cut);
}

TEST(OutlineReading, ASelfNestingChainAMillionDeepEnds) {
    OutlineDoc doc;
    const auto ids = doc.build({{"A"}});
    doc.patch(ids[0], "First", ids[0]);  // its own child
    // No + is expected, because build stores no Count for a leaf, and having a First does not by
    // itself make an item open.
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 A p1"}));
    EXPECT_FALSE(read_outline(doc.b.doc, 0).cut) << "a child met before is no item left out";
}

// However many items and links an outline has, the walk reads to its end: the visited set alone
// bounds it. Each item here links to itself as its child as well, two links per item.
TEST(OutlineReading, ALongOutlineIsReadToItsEnd) {
    OutlineDoc doc;
    const auto ids = doc.build({{"first", 0}});
    constexpr std::uint32_t kItems = 600'000;
    // The numbers are handed out in sequence from here, so that each item can name the next one
    // before it is stored.
    const std::uint32_t start = doc.b.doc.next_free_number();
    doc.patch(ids[0], "Next", cos::ObjectId{start, 0});
    // The item built above is the first of the 600,000, so the loop makes one fewer and ends at
    // start + kItems - 2.
    for (std::uint32_t number = start; number + 1 < start + kItems; ++number) {
        cos::Dictionary item{{"First", cos::ObjectId{number, 0}}};
        // Only the last object fails this test. It gets a page in place of a Next, so finding that
        // page on the last item read shows that the walk came to the end of the chain.
        if (number + 2 < start + kItems)
            item.set("Next", cos::ObjectId{number + 1, 0});
        else
            item.set("Dest", doc.dest(2));
        doc.b.doc.replace_object(number, 0, std::move(item));
    }
    const auto read = read_outline(doc.b.doc);
    ASSERT_EQ(read.items.size(), kItems);
    EXPECT_EQ(read.items.back().page, 2u);
    EXPECT_FALSE(read.cut);
}

// A named-destination tree is read whole, and a Kids array shared by the nodes it lists is read
// once, so a file of three objects cannot make the walk double at every level.
TEST(OutlineReading, NameTreesAreReadWholeAndEachArrayOnce) {
    OutlineDoc doc;
    const auto ids = doc.build({{"x", std::nullopt}});
    const cos::Object p3(doc.pages[2]);
    doc.patch(ids[0], "Dest", cos::Object::string("last"));

    cos::Array kids;
    // Two hundred thousand kids with other names come before the one looked for, so a search that
    // gave up after a smaller number of nodes would find no page.
    constexpr std::size_t kKids = 200'001;
    for (std::size_t i = 0; i + 1 < kKids; ++i)
        kids.emplace_back(cos::Dictionary{
            {"Names", cos::Array{cos::Object::string(fmt::format("n{}", i)), cos::Array{p3}}}});
    kids.emplace_back(cos::Dictionary{
        {"Names", cos::Array{cos::Object::string("last"), cos::Array{p3, name("Fit")}}}});
    doc.set_catalog("Names", cos::Dictionary{{"Dests", cos::Dictionary{{"Kids", kids}}}});
    EXPECT_EQ(read_outline(doc.b.doc).items.at(0).page, 2u) << "the last of many kids";

    // The number is needed before the array exists, because the array holds nodes that refer back
    // to it. Two of its three entries lead to the same array again, and the leaf with the name
    // comes after both, so it is found only if those two are passed over.
    const cos::ObjectId shared{doc.b.doc.next_free_number(), 0};
    const cos::Dictionary again{{"Kids", shared}};
    const cos::Dictionary leaf{{"Names", cos::Array{cos::Object::string("last"), cos::Array{p3}}}};
    doc.b.doc.replace_object(shared.number, 0, cos::Array{again, again, leaf});
    doc.set_catalog("Names", cos::Dictionary{{"Dests", again}});
    EXPECT_EQ(read_outline(doc.b.doc).items.at(0).page, 2u) << "a shared Kids array";
}

// The full outline of corpus files against two independent readers.
struct ToolItem {
    // Counted from 0 for the top level.
    std::size_t depth;
    std::string title;
    std::optional<std::uint64_t> page;  // 1-based
    // Compares depth, title and page, so comparing two lists also checks the order of the items.
    bool operator==(const ToolItem&) const = default;
};

// Brings the reading into the form used for the tools: a path of n indices lies at depth n - 1,
// and the 0-based page becomes 1-based. A file that does not open gives an empty list.
std::vector<ToolItem> our_items(const std::filesystem::path& file) {
    auto doc = cos::Document::open(testing::read_file(file), cos::Credentials{});
    std::vector<ToolItem> items;
    if (!doc)
        return items;
    for (const auto& item : read_outline(*doc).items) {
        items.push_back({item.path.size() - 1, item.title,
                         item.page ? std::optional(*item.page + 1) : std::nullopt});
    }
    return items;
}

// mutool prints one line per item: its state, a tab per level, the quoted title, a tab and
// "#page=N" when the item leads to a page.
std::vector<ToolItem> mutool_items(const std::filesystem::path& file) {
    const std::string out =
        folionix::testing::command_output("mutool show '" + file.string() + "' outline");
    std::vector<ToolItem> items;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The title runs from the first quote of the line to the last, so quotes inside a title
        // stay part of it.
        const std::size_t quote = line.find('"');
        const std::size_t end = line.rfind('"');
        // A line without quotes, or with a single one, where both searches give the same position,
        // has no title to take.
        if (quote == std::string::npos || end <= quote)
            continue;
        // On a top-level line the state and one tab put the quote at position 2, which gives depth
        // 0; each further tab adds one.
        ToolItem item{quote - 2, line.substr(quote + 1, end - quote - 1), std::nullopt};
        // Searched from the closing quote on, so the same text inside a title is not taken for a
        // page.
        if (const std::size_t at = line.find("#page=", end); at != std::string::npos)
            item.page = std::stoull(line.substr(at + 6));
        items.push_back(std::move(item));
    }
    return items;
}

// Adds an entry before its kids, the order in which the outline is read, because the lists are
// compared item by item.
void qpdf_walk(const nlohmann::json& list, std::size_t depth, std::vector<ToolItem>& items) {
    for (const auto& entry : list) {
        ToolItem item{depth, entry.value("title", ""), std::nullopt};
        // The key may be there without holding a number; such an item is taken as leading to no
        // page.
        if (entry.contains("destpageposfrom1") && entry["destpageposfrom1"].is_number())
            item.page = entry["destpageposfrom1"].get<std::uint64_t>();
        items.push_back(std::move(item));
        if (entry.contains("kids"))
            qpdf_walk(entry["kids"], depth + 1, items);
    }
}

std::vector<ToolItem> qpdf_items(const std::filesystem::path& file) {
    const auto json = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=outlines '" + file.string() +
                                          "' 2>/dev/null"),
        nullptr, false);
    std::vector<ToolItem> items;
    // Output that is not JSON, or that has no outlines, leaves the list empty instead of throwing.
    if (!json.is_discarded() && json.contains("outlines"))
        qpdf_walk(json["outlines"], 0, items);
    return items;
}

// A missing tool leaves out only its own comparison, and a missing file is passed over. The test
// is reported as skipped when none of the files is there.
TEST(OutlineCorpus, AgreesWithMutoolAndQpdf) {
    const bool mutool = testing::have_tool("mutool -v");
    const bool qpdf = testing::have_tool("qpdf --version");
    std::size_t compared = 0;
    for (const char* name :
         {"structure/outlines-with-actions.pdf", "structure/page-labels-and-outlines.pdf",
          "tagged/geobase-hybrid-tagged.pdf"}) {
        const auto file = folionix::testing::kCorpus / name;
        if (!std::filesystem::exists(file))
            continue;
        const auto ours = our_items(file);
        if (mutool) {
            EXPECT_EQ(ours, mutool_items(file)) << name << " against mutool";
        }
        if (qpdf) {
            EXPECT_EQ(ours, qpdf_items(file)) << name << " against qpdf";
        }
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "corpus not present";
}

}  // namespace
}  // namespace folionix::organize
