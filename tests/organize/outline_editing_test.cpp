/*
 * Exercises edits of a PDF outline held in memory: adding, appending, renaming, moving, deleting
 * and retargeting bookmarks, and building a group of them from headings. The usual path is to
 * build an outline with OutlineDoc, apply an edit, and compare the reading, as short lines from
 * shape, with the lines expected. That reading can look right while Prev, Parent or Count entries
 * are wrong, so link_fault goes through the stored dictionaries as well. Refusals are judged by
 * their text, and by snapshots of the changed objects where nothing may be written. Two tests also
 * save the document and let external PDF tools read it back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cos/credentials.hpp"
#include "organize/outline_editor.hpp"
#include "outline_fixtures.hpp"
#include "support/command_output.hpp"

namespace folionix::organize {
namespace {

using outline::OutlineError;
using outline::Path;
using testing::Mark;
using testing::name;
using testing::OutlineDoc;
using testing::shape;
using Lines = std::vector<std::string>;

// Gives the reference stored under the key, or nothing, so that a missing link compares equal to
// the nullopt expected at the ends of a chain.
std::optional<cos::ObjectId> link(const cos::Dictionary& d, std::string_view key) {
    return d.get_reference(key);
}

// The first way in which the stored links and counts disagree with the outline as read, or
// the empty text when they agree.
std::string link_fault(const cos::Document& doc) {
    // Counts are checked first, from the leaves upwards, then the links of each container, and
    // last the root's own Count, which needs the sums of the first pass. A document without an
    // outline has nothing to disagree.
    const auto root = outline::outline_root(doc);
    if (!root)
        return {};
    HeldObjects held(doc);
    // The children found by the walk are taken as given, and the stored keys are held against
    // them.
    const outline::OutlineTree tree = outline::outline_tree(doc, *root, held);
    // For each item, how many lines it takes up in a viewer: its own, plus what shows below it
    // when it is open.
    std::unordered_map<cos::ObjectId, std::int64_t> visible;
    // Walk order puts a parent before its children, so going backwards has each child's number
    // ready when the parent needs it. In kTree, B5 has one child, so its Count is 1 and it takes 2
    // lines; B then adds five leaves and that 2 to reach a Count of 7.
    for (auto it = tree.order.rbegin(); it != tree.order.rend(); ++it) {
        const cos::Dictionary d = testing::dict_of(doc, *it);
        const auto count = d.get_integer("Count");
        std::int64_t below = 0;
        for (const cos::ObjectId kid : tree.children_of(*it))
            below += visible[kid];
        // A leaf must carry no Count at all; even a stored zero is reported.
        if (tree.children_of(*it).empty() && count)
            return fmt::format("{} has a Count without children", *it);
        // The sign only tells open from closed, so the size is compared without it: the closed C
        // in kTree, with one child, is right at -1.
        if (!tree.children_of(*it).empty() && (!count || std::abs(*count) != below))
            return fmt::format("{} has Count {} for {} visible", *it, count.value_or(0), below);
        // A closed item hides what is below it and adds only itself to its parent, so C counts 1
        // although it has a child.
        visible[*it] = 1 + (count.value_or(0) > 0 ? below : 0);
    }
    // The root is put in front by hand and is checked like an item. Leaves are in the list too, so
    // a First or Last left behind after the last child has gone is found.
    std::vector<cos::ObjectId> containers{*root};
    containers.insert(containers.end(), tree.order.begin(), tree.order.end());
    for (const cos::ObjectId container : containers) {
        const auto& kids = tree.children_of(container);
        const cos::Dictionary c = testing::dict_of(doc, container);
        // An empty optional stands for an absent key: a container without children must have
        // neither First nor Last.
        const auto first = kids.empty() ? std::nullopt : std::optional(kids.front());
        const auto last = kids.empty() ? std::nullopt : std::optional(kids.back());
        if (link(c, "First") != first || link(c, "Last") != last)
            return fmt::format("{} has wrong First or Last", container);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const cos::Dictionary k = testing::dict_of(doc, kids[i]);
            // The first child must have no Prev and the last no Next, so the ends of a chain are
            // checked as strictly as its middle.
            const auto prev = i == 0 ? std::nullopt : std::optional(kids[i - 1]);
            const auto next = i + 1 == kids.size() ? std::nullopt : std::optional(kids[i + 1]);
            if (link(k, "Parent") != container || link(k, "Prev") != prev ||
                link(k, "Next") != next)
                return fmt::format("{} has wrong Parent, Prev or Next", kids[i]);
        }
    }
    std::int64_t top = 0;
    for (const cos::ObjectId kid : tree.children_of(*root))
        top += visible[kid];
    const auto root_count = testing::dict_of(doc, *root).get_integer("Count");
    // With nothing visible the root must have no Count; otherwise a Count must be present and
    // equal the sum, since an empty optional never equals a number. kTree gives 1 for A, 8 for B
    // and 1 for the closed C, so 10.
    if (top == 0 ? root_count.has_value() : root_count != top)
        return "the root's Count is wrong";
    return {};
}

// A leaf, an open branch with a further level inside, and a closed branch. Pages are 0-based here
// and 1-based in shape, so the 1 of B reads as p2. Marks without a page, such as B0, take the
// default 0 and read as p1.
const std::vector<Mark> kTree = {
    {"A", 0},
    {"B", 1, {{"B0"}, {"B1"}, {"B2"}, {"B3"}, {"B4"}, {"B5", 0, {{"B5a"}}}}},
    {"C", 2, {{"C0"}}, false},
};

// The document starts without /Outlines, so this add has to make the root as well as the item.
TEST(OutlineEditing, AddingCreatesTheRootAndLinksTheItem) {
    OutlineDoc doc;
    const auto path = outline::add_bookmark(doc.b.doc, {}, 0, "First", 1);
    ASSERT_TRUE(path) << path.error().to_string();
    EXPECT_EQ(*path, (Path{0}));
    const cos::Dictionary root = testing::dict_of(doc.b.doc, doc.root());
    EXPECT_TRUE(root.get("Type")->is_name("Outlines"));
    EXPECT_EQ(root.get_integer("Count"), 1);
    const cos::Dictionary item = testing::dict_of(doc.b.doc, *link(root, "First"));
    // A single item is both the first and the last, and has no neighbours to link to.
    EXPECT_EQ(link(root, "Last"), link(root, "First"));
    EXPECT_EQ(*item.get("Dest"), cos::Object(doc.dest(1)));
    EXPECT_FALSE(item.contains_key("Prev") || item.contains_key("Next"));
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 First p2"}));
}

// Each case edits its own newly built kTree, so the expected lists can be read against the same
// starting outline.
TEST(OutlineEditing, AddRenameDeleteAndDestination) {
    struct Case {
        const char* what;
        std::function<outline::OutlineResult<void>(cos::Document&)> edit;
        Lines expected;
    };
    // Drops the path that add_bookmark returns, so that it fits the same function type as the
    // edits that return nothing; an error is passed on.
    const auto done = [](auto result) -> outline::OutlineResult<void> {
        if (!result)
            return std::unexpected(result.error());
        return {};
    };
    // A position past the end is cut back to the end: 99 in a top level of three lands at 3. An
    // add under C or under the leaf A must leave that parent open, which shows as the + after its
    // line, and pushes C0 from 2.0 to 2.1.
    const std::vector<Case> cases = {
        {"add at 99 appends",
         [&](cos::Document& d) { return done(outline::add_bookmark(d, {}, 99, "Z", 0)); },
         {"0 A p1", "1 B p2 +", "1.0 B0 p1", "1.1 B1 p1", "1.2 B2 p1", "1.3 B3 p1", "1.4 B4 p1",
          "1.5 B5 p1 +", "1.5.0 B5a p1", "2 C p3", "2.0 C0 p1", "3 Z p1"}},
        {"add under a closed item opens it",
         [&](cos::Document& d) { return done(outline::add_bookmark(d, {2}, 0, "new", 1)); },
         {"0 A p1", "1 B p2 +", "1.0 B0 p1", "1.1 B1 p1", "1.2 B2 p1", "1.3 B3 p1", "1.4 B4 p1",
          "1.5 B5 p1 +", "1.5.0 B5a p1", "2 C p3 +", "2.0 new p2", "2.1 C0 p1"}},
        {"add under a leaf makes it open",
         [&](cos::Document& d) { return done(outline::add_bookmark(d, {0}, 0, "kid", 2)); },
         {"0 A p1 +", "0.0 kid p3", "1 B p2 +", "1.0 B0 p1", "1.1 B1 p1", "1.2 B2 p1", "1.3 B3 p1",
          "1.4 B4 p1", "1.5 B5 p1 +", "1.5.0 B5a p1", "2 C p3", "2.0 C0 p1"}},
        {"rename keeps the spaces",
         [&](cos::Document& d) { return outline::rename_bookmark(d, {0}, " A2 "); },
         {"0 A2 p1", "1 B p2 +", "1.0 B0 p1", "1.1 B1 p1", "1.2 B2 p1", "1.3 B3 p1", "1.4 B4 p1",
          "1.5 B5 p1 +", "1.5.0 B5a p1", "2 C p3", "2.0 C0 p1"}},
        {"delete the only child",
         [&](cos::Document& d) {
             // This path is B5a, the only child of B5. Once it is gone B5 is a leaf, so its Count
             // has to go too and the + disappears from its line.
             return outline::delete_bookmark(d, {1, 5, 0});
         },
         {"0 A p1", "1 B p2 +", "1.0 B0 p1", "1.1 B1 p1", "1.2 B2 p1", "1.3 B3 p1", "1.4 B4 p1",
          "1.5 B5 p1", "2 C p3", "2.0 C0 p1"}},
        {"delete a branch",
         [&](cos::Document& d) { return outline::delete_bookmark(d, {1}); },
         {"0 A p1", "1 C p3", "1.0 C0 p1"}},
        {"new destination",
         [&](cos::Document& d) {
             // This path is C0. Page 2 reads as p3, and C must stay closed, because a new
             // destination has no bearing on the counts.
             return outline::set_bookmark_destination(d, {2, 0}, 2);
         },
         {"0 A p1", "1 B p2 +", "1.0 B0 p1", "1.1 B1 p1", "1.2 B2 p1", "1.3 B3 p1", "1.4 B4 p1",
          "1.5 B5 p1 +", "1.5.0 B5a p1", "2 C p3", "2.0 C0 p3"}},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        doc.build(kTree);
        const auto result = c.edit(doc.b.doc);
        ASSERT_TRUE(result) << c.what << ": " << result.error().to_string();
        EXPECT_EQ(shape(doc.b.doc), c.expected) << c.what;
        EXPECT_EQ(link_fault(doc.b.doc), "") << c.what;
    }
}

// The item, the target and the position describe the outline before the move, while the result is
// the path afterwards, with the item already taken out of its old place.
TEST(OutlineEditing, MovesCarryTheSubtreeAndReportTheNewPath) {
    struct Case {
        Path item, target;
        std::uint64_t at;
        Path result;
        std::string moved;  // the title found at the result path
    };
    // A moved to the top level at 5 leaves B and C before it, so it lands at 2. B3 moved under B5
    // shifts B5 from {1, 5} to {1, 4}, which gives {1, 4, 0}. A moved under B5 at 9 makes B the
    // first item and comes after B5a, which gives {0, 5, 1}.
    const std::vector<Case> cases = {
        {{0}, {}, 5, {2}, "A"},           {{1, 3}, {1, 5}, 0, {1, 4, 0}, "B3"},
        {{1, 5}, {}, 0, {0}, "B5"},       {{2}, {1}, 1, {1, 1}, "C"},
        {{0}, {1, 5}, 9, {0, 5, 1}, "A"},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        doc.build(kTree);
        const auto moved = outline::move_bookmark(doc.b.doc, c.item, c.target, c.at);
        ASSERT_TRUE(moved) << moved.error().to_string();
        EXPECT_EQ(*moved, c.result);
        // The returned path is looked up again, so a path that is off by one names a neighbour and
        // shows up as a different title.
        const auto located = outline::find_bookmark(doc.b.doc, *moved);
        ASSERT_TRUE(located);
        const cos::Dictionary item = testing::dict_of(doc.b.doc, located->item);
        const cos::Object* title = item.get("Title");
        ASSERT_TRUE(title && title->as_string()) << c.moved;
        EXPECT_EQ(title->as_string()->bytes, c.moved);
        EXPECT_EQ(link_fault(doc.b.doc), "") << c.moved;
    }
    OutlineDoc doc;
    doc.build(kTree);
    const auto b5 = outline::move_bookmark(doc.b.doc, {1, 5}, {}, 0);
    ASSERT_TRUE(b5);
    // B5 is now the first line, so the second must be its child B5a under the new prefix 0.
    EXPECT_EQ(shape(doc.b.doc)[1], "0.0 B5a p1") << "the subtree travels along";
}

// Page numbers in the messages are 1-based although the calls take 0-based ones: the document has
// pages 0 to 2, so page 3 is refused as page 4.
TEST(OutlineEditing, RefusalsAndTheirTexts) {
    struct Case {
        const char* what;
        std::function<outline::OutlineResult<Path>(cos::Document&)> edit;
        std::string text;
    };
    // Gives edits without a result an empty path, so that one table can hold both kinds. The path
    // itself is never looked at, because each case here must fail.
    const auto as_path = [](outline::OutlineResult<void> r) -> outline::OutlineResult<Path> {
        if (!r)
            return std::unexpected(r.error());
        return Path{};
    };
    // Moving a bookmark under its own child or onto itself is refused with the same text, since
    // either would cut the branch off from the root. A title of only spaces or tabs counts as
    // empty, for a rename as well as for an add.
    const std::vector<Case> cases = {
        {"move into itself",
         [](auto& d) {
             return outline::move_bookmark(d, {1}, {1, 0}, 0);
         },
         "a bookmark cannot be moved inside itself"},
        {"move onto itself", [](auto& d) { return outline::move_bookmark(d, {1}, {1}, 0); },
         "a bookmark cannot be moved inside itself"},
        {"blank title", [](auto& d) { return outline::add_bookmark(d, {}, 0, "  ", 0); },
         "the title must not be empty"},
        {"blank rename", [&](auto& d) { return as_path(outline::rename_bookmark(d, {0}, "\t ")); },
         "the title must not be empty"},
        {"missing item",
         [&](auto& d) {
             // The top level ends at 2, so this fails at its first step, yet the message names the
             // whole path that was asked for.
             return as_path(outline::delete_bookmark(d, {3, 0}));
         },
         "there is no bookmark at [3, 0]"},
        {"empty item path", [&](auto& d) { return as_path(outline::delete_bookmark(d, {})); },
         "there is no bookmark at []"},
        {"page beyond", [](auto& d) { return outline::add_bookmark(d, {}, 0, "x", 3); },
         "page 4 does not exist"},
        {"destination beyond",
         [&](auto& d) { return as_path(outline::set_bookmark_destination(d, {0}, 7)); },
         "page 8 does not exist"},
        {"container missing",
         [](auto& d) {
             // Here the first step succeeds, as A exists, but A has no children, so the container
             // for the new item is missing.
             return outline::add_bookmark(d, {0, 4}, 0, "x", 0);
         },
         "there is no bookmark at [0, 4]"},
    };
    for (const Case& c : cases) {
        OutlineDoc doc;
        doc.build(kTree);
        const auto result = c.edit(doc.b.doc);
        // This has to stop the test on failure, because error() may be asked for only when the
        // result holds no value.
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.error().to_string(), c.text) << c.what;
    }
}

TEST(OutlineEditing, ActionGivesWayToThePageAndUnchangedLinksAreNotWritten) {
    OutlineDoc doc;
    const auto ids = doc.build({{"A", 0}, {"B", 1}});
    // B now has both a Dest and an action. The edit must leave only the new Dest, so that just one
    // entry says where B leads.
    doc.patch(ids[1], "A", cos::Dictionary{{"S", name("URI")}, {"URI", cos::Object::string("x")}});
    ASSERT_TRUE(outline::set_bookmark_destination(doc.b.doc, {1}, 2));
    const cos::Dictionary b = doc.item(ids[1]);
    EXPECT_FALSE(b.contains_key("A"));
    EXPECT_EQ(*b.get("Dest"), cos::Object(doc.dest(2)));

    // Taken after the edit above, so objects changed by it are already in the list. The snapshot
    // compares objects by address, so replacing one by an equal copy would also show.
    const auto before = testing::written(doc.b.doc);
    // The list is the order already stored, and build wrote matching counts, so neither call has
    // anything to correct.
    ASSERT_TRUE(outline::link_children(doc.b.doc, doc.root(), {ids[0], ids[1]}));
    ASSERT_TRUE(outline::update_counts(doc.b.doc));
    EXPECT_EQ(testing::written(doc.b.doc), before) << "relinking the same links writes nothing";
}

// A repeated /Count must not survive removal: readers take the first entry, and a second one
// would bring a stale number back.
TEST(OutlineEditing, RemovingAKeyRemovesEveryCopy) {
    OutlineDoc doc;
    const auto ids = doc.build({{"A", 0, {{"A0"}}}});
    cos::Dictionary a = doc.item(ids[0]);
    // Added to the entries directly, so that A holds two Counts: the 1 that build stored and this
    // 5. Deleting A0 makes A a leaf, and removing just the first Count would leave the 5 to be
    // found.
    a.entries().push_back({"Count", cos::Object(5)});
    doc.b.doc.replace_object(ids[0].number, 0, a);
    ASSERT_TRUE(outline::delete_bookmark(doc.b.doc, {0, 0}));
    EXPECT_FALSE(doc.item(ids[0]).contains_key("Count"));
}

// Direct dictionaries in /Outlines or in a chain become objects of their own, so the edit keeps
// every bookmark instead of replacing the root or cutting the chain there.
TEST(OutlineEditing, DirectRootAndItemsAreStoredBeforeEditing) {
    OutlineDoc doc;
    const auto ids = doc.build({{"A", 0}, {"B", 1}});
    cos::Dictionary a = doc.item(ids[0]);
    // A's Next was a reference to B and is now a dictionary held in place, which in turn leads on
    // to B. Such a dictionary has no object number, so no Prev, Next or Parent can refer to it
    // until it is stored as an object.
    a.set("Next", cos::Dictionary{{"Title", cos::Object::string("direct")}, {"Next", ids[1]}});
    doc.b.doc.replace_object(ids[0].number, 0, a);
    cos::Dictionary root = testing::dict_of(doc.b.doc, doc.root());
    doc.set_catalog("Outlines", root);  // the root itself direct
    // The chain is A, the direct item and B, so 3 is the end only when the direct item is counted
    // as well.
    ASSERT_TRUE(outline::add_bookmark(doc.b.doc, {}, 3, "new", 2));
    // The direct item has no Dest, hence no page on its line.
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 A p1", "1 direct", "2 B p2", "3 new p3"}));
    EXPECT_EQ(link_fault(doc.b.doc), "");
}

// The editor addresses items as the reading lists them: an item reached twice appears once,
// at its first place, and a path names the same item for both.
TEST(OutlineEditing, EditorAndReadingAgreeOnRepeatsAndLoops) {
    OutlineDoc doc;
    // The ids come in walk order: A, A0, B, B0.
    const auto ids = doc.build({{"A", 0, {{"A0"}}}, {"B", 1, {{"B0"}}}});
    doc.patch(ids[3], "Next", ids[1]);  // B0 -> A0 again
    doc.patch(ids[2], "Next", ids[0]);  // B -> A: the top-level chain loops
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 A p1 +", "0.0 A0 p1", "1 B p2 +", "1.0 B0 p1"}));
    // This path is B0. A0 follows it in the stored chain but already belongs to A in the reading,
    // so B must end up as a leaf and not take A0 over.
    ASSERT_TRUE(outline::delete_bookmark(doc.b.doc, {1, 0}));
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 A p1 +", "0.0 A0 p1", "1 B p2"}));
    // Position 9 is past the end, so C goes after B. B's Next must then name C, which also takes
    // away the loop back to A; link_fault would report it if it remained.
    ASSERT_TRUE(outline::add_bookmark(doc.b.doc, {}, 9, "C", 2));
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 A p1 +", "0.0 A0 p1", "1 B p2", "2 C p3"}));
    EXPECT_EQ(link_fault(doc.b.doc), "");
}

// An outline longer than the object cache, read from a file: the edits read items they write,
// some again after writing them, so a stale copy of any item would show as a broken link or a
// wrong count here, and in what qpdf reads back.
TEST(OutlineEditing, ALongAndDeepOutlineFromAFileEditsSoundly) {
    constexpr int kTop = 1500;
    constexpr int kDepth = 40;  // qpdf shows outlines about fifty levels deep
    std::vector<Mark> top;
    for (int i = 0; i < kTop; ++i)
        top.push_back({fmt::format("T{}", i)});
    // The pointer stays good because top no longer grows. Each step adds one kid and goes down
    // into it, so a vector that holds the current branch is not extended again.
    Mark* branch = &top[1];
    for (int d = 0; d < kDepth; ++d) {
        branch->kids.push_back({fmt::format("D{}", d)});
        branch = &branch->kids.back();
    }
    OutlineDoc built;
    built.build(top);
    // Saved and opened again, so that the edits start from stored bytes and not from the objects
    // the builder left in memory.
    const auto stored = built.b.doc.write_full(cos::SaveOptions{});
    ASSERT_TRUE(stored);
    auto doc = cos::Document::open(cos::make_buffer(*stored), cos::Credentials{});
    ASSERT_TRUE(doc);

    // One index for T1 and one 0 for each of the forty levels below it, 41 in all: D0 is {1, 0}
    // and D39 is at the full path.
    Path deepest(kDepth + 1, 0);
    deepest[0] = 1;  // the branch's last item
    // The order of these edits matters. The path to D39 begins with 1 only until T0 is deleted.
    // The bookmark "end" goes in at 1500, drops to 1499 with that deletion and is then moved to
    // the front, which puts T1 back at index 1.
    ASSERT_TRUE(outline::add_bookmark(*doc, {}, kTop, "end", 1));
    ASSERT_TRUE(outline::add_bookmark(*doc, deepest, 0, "bottom", 2));
    ASSERT_TRUE(outline::delete_bookmark(*doc, {0}));
    ASSERT_TRUE(outline::move_bookmark(*doc, {kTop - 1}, {}, 0));
    EXPECT_EQ(link_fault(*doc), "");

    const auto written = doc->write_full(cos::SaveOptions{});
    ASSERT_TRUE(written);
    const testing::TempFile file(*written);
    // Asked only here, so that the check of links and counts above runs even where qpdf is
    // missing.
    if (!testing::have_tool("qpdf --version"))
        GTEST_SKIP() << "qpdf missing";
    EXPECT_TRUE(testing::qpdf_accepts(file));
    // The last argument turns parse exceptions off, so output that is not JSON gives a discarded
    // value that can be asserted on.
    const auto json = nlohmann::json::parse(
        folionix::testing::command_output("qpdf --json=2 --json-key=outlines '" + file.path() +
                                          "' 2>/dev/null"),
        nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    const auto& outlines = json["outlines"];
    ASSERT_EQ(outlines.size(), std::size_t{kTop});  // one added, one deleted
    EXPECT_EQ(outlines[0]["title"], "end");
    // A copy, because the loop below replaces it by its own first kid at each level.
    nlohmann::json node = outlines[1];  // T1, the branch
    EXPECT_EQ(node["title"], "T1");
    // Forty steps lead from T1 to D39. The loop stops early at a level without exactly one kid,
    // and the checks after it then fail with the title where the chain broke.
    for (int d = 0; d < kDepth && node["kids"].size() == 1; ++d)
        node = node["kids"][0];
    ASSERT_EQ(node["kids"].size(), 1u) << node["title"];
    EXPECT_EQ(node["title"], fmt::format("D{}", kDepth - 1));
    EXPECT_EQ(node["kids"][0]["title"], "bottom");
}

// A bookmark added at the end of the top level reads only the root and the last items: what it
// leaves is the outline the whole walk's add leaves, links and counts included, whatever shape
// the outline had, as long as its stored counts were right; links that disagree are left to the
// whole walk, which repairs them.
TEST(OutlineEditing, AppendingAtTheEndLeavesWhatTheWholeWalkLeaves) {
    struct Case {
        const char* what;
        std::function<void(OutlineDoc&)> make;
    };
    const std::vector<Mark> flat = {{"A", 0}, {"B", 1}};
    // Changes a copy of the stored object and puts it back under the same number and generation,
    // so references to it still hold.
    const auto remove_key = [](OutlineDoc& d, cos::ObjectId id, std::string_view key) {
        cos::Object object = d.b.doc.get_object(id.number)->clone();
        dictionary_of(object)->remove(key);
        d.b.doc.replace_object(id.number, id.generation, std::move(object));
    };
    // The shapes range from no outline to links that contradict each other. In the case where the
    // chain does not reach the last item, B loses its Next, so the chain from First ends at B
    // while the root's Last names C.
    const Case cases[] = {
        {"no outline", [](OutlineDoc&) {}},
        {"an empty outline",
         [](OutlineDoc& d) {
             d.set_catalog("Outlines", d.b.add(cos::Dictionary{{"Type", name("Outlines")}}));
         }},
        {"an empty outline with a stale Count",
         [](OutlineDoc& d) {
             // There are no items behind this 3, so adding one to the stored number would give 4,
             // where the right Count is 1.
             d.set_catalog("Outlines", d.b.add(cos::Dictionary{{"Type", name("Outlines")},
                                                               {"Count", cos::Object(3)}}));
         }},
        {"a flat outline", [&](OutlineDoc& d) { d.build(flat); }},
        {"open and closed items, the last closed", [](OutlineDoc& d) { d.build(kTree); }},
        {"a root whose Count is negative",
         [](OutlineDoc& d) {
             d.build(kTree);
             // kTree shows 10 lines, so only the sign is wrong here. After the append the root
             // must hold 11, not a sum that starts from -10.
             d.patch(d.root(), "Count", cos::Object(-10));
         }},
        {"one item with children",
         [](OutlineDoc& d) { d.build({{"A", 0, {{"A0"}, {"A1"}}}}); }},
        {"a last item followed by another",
         [&](OutlineDoc& d) {
             // The root's Last names A, while A's Next still leads to B. Linking the new item
             // after A on the word of Last alone would cut B off.
             const auto ids = d.build(flat);
             d.patch(d.root(), "Last", ids[0]);
         }},
        {"a last item the chain does not reach",
         [&](OutlineDoc& d) { remove_key(d, d.build({{"A", 0}, {"B", 1}, {"C", 2}})[1], "Next"); }},
        {"a root without a Count",
         [&](OutlineDoc& d) {
             // Two items are visible but the root has no number to add to; the result must still
             // be 3.
             d.build(flat);
             remove_key(d, d.root(), "Count");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two documents made alike, since each edit changes its own; the one edited through
        // add_bookmark is the model for the other.
        OutlineDoc appended, walked;
        c.make(appended);
        c.make(walked);
        ASSERT_TRUE(outline::append_bookmark(appended.b.doc, "New", 2));
        ASSERT_TRUE(outline::add_bookmark(walked.b.doc, {}, outline::kAtEnd, "New", 2));
        EXPECT_EQ(shape(appended.b.doc), shape(walked.b.doc));
        // Calling back() on an empty list is undefined, so an outline that lost its items has to
        // stop the case here.
        ASSERT_FALSE(shape(appended.b.doc).empty());
        // Cuts off the path at the first space, so "2 New p3" and "3 New p3" meet the same
        // expectation whatever the number of items. A + at the end would fail it, as the new item
        // has no children.
        const std::string last = shape(appended.b.doc).back();
        EXPECT_EQ(last.substr(last.find(' ')), " New p3");
        EXPECT_EQ(link_fault(appended.b.doc), "");
        // The lines from shape do not show the root's Count, so it is compared separately.
        EXPECT_EQ(testing::dict_of(appended.b.doc, appended.root()).get_integer("Count"),
                  testing::dict_of(walked.b.doc, walked.root()).get_integer("Count"));
    }
    // A blank title and a page past the end are refused as the whole walk refuses them.
    OutlineDoc doc;
    // Page 0 exists, so the blank title is the only ground for this refusal.
    EXPECT_EQ(outline::append_bookmark(doc.b.doc, " ", 0).error(), OutlineError::empty_title());
    EXPECT_FALSE(outline::append_bookmark(doc.b.doc, "New", 9));
    // The document had no outline, and a refused append must not leave an empty root behind.
    EXPECT_FALSE(outline::outline_root(doc.b.doc));
}

// Other readers find the appended bookmark last, with the counts right, in an outline whose
// root was stored with a negative /Count and in an empty one.
TEST(OutlineEditing, AnAppendedBookmarkReadsBackLastInOtherReaders) {
    // Both tools are needed: the items are read through qpdf and the root's Count through mutool.
    if (!testing::have_tool("qpdf --version") || !testing::have_tool("mutool -v"))
        GTEST_SKIP() << "qpdf or mutool missing";
    struct Case {
        const char* what;
        std::vector<Mark> top;
        std::optional<std::int64_t> root_count;  // stored in place of the true one
        std::int64_t count_after;
    };
    // kTree takes up ten lines, and the appended bookmark makes 11; its stored -10 has the right
    // size but the wrong sign. The empty outline goes from nothing to 1.
    const Case cases[] = {
        {"open and closed items, a negative root Count", kTree, -10, 11},
        {"an empty outline", {}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutlineDoc built;
        built.build(c.top);
        // Has to follow build, which stores the true Count. Without a value here the 0 that build
        // writes for an empty outline remains.
        if (c.root_count) built.patch(built.root(), "Count", cos::Object(*c.root_count));
        const auto stored = built.b.doc.write_full(cos::SaveOptions{});
        ASSERT_TRUE(stored);
        auto doc = cos::Document::open(cos::make_buffer(*stored), cos::Credentials{});
        ASSERT_TRUE(doc);
        ASSERT_TRUE(outline::append_bookmark(*doc, "New", 1));
        const auto written = doc->write_full(cos::SaveOptions{});
        ASSERT_TRUE(written);
        const testing::TempFile file(*written);
        EXPECT_TRUE(testing::qpdf_accepts(file));
        const auto json = nlohmann::json::parse(
            folionix::testing::command_output("qpdf --json=2 --json-key=outlines '" +
                                              file.path() + "' 2>/dev/null"),
            nullptr, false);
        ASSERT_FALSE(json.is_discarded());
        const auto& outlines = json["outlines"];
        // The list holds top-level items only, so it is measured by the marks at the top and not
        // by the visible count.
        ASSERT_EQ(outlines.size(), c.top.size() + 1);
        EXPECT_EQ(outlines.back()["title"], "New");
        EXPECT_EQ(outlines.back()["kids"].size(), 0u);
        // The items before keep their own counts: the closed one stays closed.
        for (std::size_t i = 0; i < c.top.size(); ++i) {
            EXPECT_EQ(outlines[i]["title"], c.top[i].title);
            // A leaf is expected to be reported as open; only an item with kids can be closed, as
            // C is.
            EXPECT_EQ(outlines[i]["open"], c.top[i].kids.empty() || c.top[i].open) << i;
        }
        const std::string root_count = folionix::testing::command_output(
            "mutool show '" + file.path() + "' trailer/Root/Outlines/Count 2>/dev/null");
        // The tool ends its output with a line break, hence the one in the expected text.
        EXPECT_EQ(root_count, fmt::format("{}\n", c.count_after));
    }
}

// Heading levels in document order and the outline they should give. The headings are named h0, h1
// and so on by position, and lie on the first page.
struct HeadingCase {
    std::vector<std::uint8_t> levels;
    Lines expected;
};

TEST(BookmarksFromHeadings, NestByLevelUnderAnOpenGroup) {
    // A heading goes under the nearest earlier one of a smaller level, or directly under the group
    // if there is none. So 3, 2, 3 puts h0 and h1 side by side and h2 under h1, and 1, 3 nests by
    // one step, with no item made up for the level left out.
    const std::vector<HeadingCase> cases = {
        {{1, 2, 2, 1}, {"0 Untitled +", "0.0 h0 p1 +", "0.0.0 h1 p1", "0.0.1 h2 p1", "0.1 h3 p1"}},
        {{2, 1}, {"0 Untitled +", "0.0 h0 p1", "0.1 h1 p1"}},
        {{1, 3}, {"0 Untitled +", "0.0 h0 p1 +", "0.0.0 h1 p1"}},
        {{3, 2, 3}, {"0 Untitled +", "0.0 h0 p1", "0.1 h1 p1 +", "0.1.0 h2 p1"}},
    };
    for (const HeadingCase& c : cases) {
        OutlineDoc doc;
        std::vector<outline::Heading> headings;
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            headings.push_back({fmt::format("h{}", i), 0, std::nullopt, c.levels[i]});
        const auto path = outline::bookmarks_from_headings(doc.b.doc, "Untitled", headings);
        ASSERT_TRUE(path) << path.error().to_string();
        // The path returned is that of the group, not of the first heading in it.
        EXPECT_EQ(*path, (Path{0}));
        EXPECT_EQ(shape(doc.b.doc), c.expected);
        EXPECT_EQ(link_fault(doc.b.doc), "");
    }
}

TEST(BookmarksFromHeadings, GoFirstAndKeepTheExistingOutline) {
    OutlineDoc doc;
    const auto ids = doc.build({{"A"}, {"B"}, {"C"}});
    const cos::ObjectId element = doc.b.add(cos::Dictionary{{"S", name("H1")}});
    // One comes with an object for its SE entry and Two without, so both outcomes are checked
    // below.
    const std::vector<outline::Heading> headings = {{"One", 2, element, 1}, {"Two", 1, {}, 2}};
    ASSERT_TRUE(outline::bookmarks_from_headings(doc.b.doc, "Untitled", headings));
    EXPECT_EQ(shape(doc.b.doc), (Lines{"0 Untitled +", "0.0 One p3 +", "0.0.0 Two p2", "1 A p1",
                                       "2 B p1", "3 C p1"}));
    // Untitled and One are both open, so nothing is hidden and the six lines are the group, its
    // two headings and A, B and C.
    EXPECT_EQ(testing::dict_of(doc.b.doc, doc.root()).get_integer("Count"), 6);
    const auto one = outline::find_bookmark(doc.b.doc, {0, 0});
    const auto two = outline::find_bookmark(doc.b.doc, {0, 0, 0});
    EXPECT_EQ(testing::dict_of(doc.b.doc, one->item).get_reference("SE"), element);
    EXPECT_FALSE(testing::dict_of(doc.b.doc, two->item).contains_key("SE"));
    // The container of One is the group itself, which gathers the headings but leads to no page.
    EXPECT_FALSE(testing::dict_of(doc.b.doc, one->container).contains_key("Dest"));
}

TEST(BookmarksFromHeadings, PageIdsStopAtTheFirstMissingPage) {
    const std::vector<PageEntry> pages = {{{10, 0}, {}}, {{11, 0}, {}}};
    std::optional<OutlineError> error;
    // The ids follow the order of the headings, so page 1 comes before page 0. The third heading
    // asks for index 5 of two pages, so the list ends there, and the fourth is not taken although
    // its page exists.
    const auto ids = outline::heading_page_ids(
        {{"a", 1, {}, 1}, {"b", 0, {}, 2}, {"c", 5, {}, 1}, {"d", 0, {}, 1}}, pages, error);
    EXPECT_EQ(ids, (std::vector<cos::ObjectId>{{11, 0}, {10, 0}}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->to_string(), "page 6 does not exist");

    // Cleared first, so that the last check speaks of the second call alone.
    error.reset();
    EXPECT_EQ(outline::heading_page_ids({{"a", 1, {}, 1}}, pages, error).size(), 1u);
    EXPECT_FALSE(error);
}

TEST(BookmarksFromHeadings, RefusesWithoutWritingAnything) {
    OutlineDoc doc;
    doc.build({{"A"}});
    // Building the outline has itself changed objects, so the comparison is with this snapshot and
    // not with an empty list.
    const auto before = testing::written(doc.b.doc);
    const auto none = outline::bookmarks_from_headings(doc.b.doc, "Untitled", {});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().to_string(),
              "this document has no tagged headings to make bookmarks from");
    // The first heading is valid and the second is not, so an unchanged snapshot means that the
    // pages are checked before the first item is written.
    const auto beyond =
        outline::bookmarks_from_headings(doc.b.doc, "Untitled", {{"h", 0, {}, 1}, {"h", 3, {}, 1}});
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().to_string(), "page 4 does not exist");
    EXPECT_EQ(testing::written(doc.b.doc), before);
}

}  // namespace
}  // namespace folionix::organize
