/*
 * Reads a PDF outline into bookmark nodes, then checks how the panel searches, unfolds and draws
 * them. The first tests call the tree, search, open-state and destination functions directly, on
 * the corpus file or on small hand-built trees. The later ones draw the rows in frames through a
 * fixture whose members are the panel's state: a test sets a member, draws, and reads back either
 * the widget tree or what a click wrote. State persists between frames, so the order of clicks and
 * frames within a test matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "bar_frames.hpp"
#include "cos/document.hpp"
#include "support/corpus.hpp"
#include "organize/outline_reader.hpp"
#include "ui/window/widgets/bookmark_rows.hpp"

namespace folionix::ui::panels {
namespace {

// Five levels, closed items among open ones, and pages out of order.
constexpr const char* nested_outline = "structure/outlines-with-actions.pdf";

// The parsed document is moved out of the open result, and a failure becomes nullopt, so each
// caller asserts on it before building the tree.
std::optional<cos::Document> outline_document() {
    auto opened = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / nested_outline)),
        cos::Credentials{});
    if (!opened) return std::nullopt;
    return std::move(*opened);
}

TEST(BookmarkTree, NestsTheOutlineWithPagesAndStoredOpenFlags) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto doc = outline_document();
    ASSERT_TRUE(doc);
    const std::vector<BookmarkNode> top = bookmark_tree(*doc);
    // The sizes are asserted, not just expected, because the lines below index into these vectors
    // and a shorter one would be read out of range.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(top[0].title.starts_with("Potato 1"));
    EXPECT_EQ(top[0].page, 5u);
    ASSERT_EQ(top[0].children.size(), 2u);
    const BookmarkNode& mern = top[0].children[0];
    EXPECT_TRUE(mern.title.starts_with("Mern 1.1"));
    EXPECT_FALSE(mern.open_in_file);
    ASSERT_EQ(mern.children.size(), 2u);
    ASSERT_EQ(mern.children[0].children.size(), 2u) << "the fourth level";
    EXPECT_TRUE(mern.children[0].children[1].title.starts_with("Hagoogamagoogle"));
    EXPECT_EQ(mern.children[0].children[1].page, 19u);
    EXPECT_TRUE(mern.children[1].children[0].title.starts_with("Jawarnianbvarwash"));
    EXPECT_TRUE(top[0].children[1].open_in_file);
    EXPECT_TRUE(top[1].title.starts_with("Salad 2"));
    EXPECT_TRUE(top[1].children.empty());
}

TEST(BookmarkTree, SearchShowsMatchesAndTheBookmarksAboveThem) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto doc = outline_document();
    ASSERT_TRUE(doc);
    const std::vector<BookmarkNode> top = bookmark_tree(*doc);
    // Four levels down, under a closed bookmark; case is ignored.
    EXPECT_EQ(bookmark_search_paths(top, "GLARP"),
              (std::set<BookmarkPath>{{0}, {0, 0}, {0, 0, 0}, {0, 0, 0, 0}}));
    // A match with children shows the match, not its children.
    EXPECT_EQ(bookmark_search_paths(top, "salad"), (std::set<BookmarkPath>{{1}}));
    EXPECT_TRUE(bookmark_search_paths(top, "no such title").empty());
    // Titles in UTF-16 are searched as read.
    EXPECT_EQ(bookmark_search_paths(top, "÷πʬ"), (std::set<BookmarkPath>{{0}, {0, 1}}));
}

TEST(BookmarkTree, SearchFoldsAsTheFindBarDoes) {
    // Page and children stay at their defaults, since the search here goes by the title alone.
    const auto node = [](std::string title) {
        BookmarkNode n;
        n.title = std::move(title);
        return n;
    };
    const std::vector<BookmarkNode> top{node("İstanbul"), node("ΟΔΥΣΣΕΥΣ"), node("Straße")};
    // Folding maps single letters and never changes their number. Dotted and dotless i meet in one
    // form, so three spellings find "İstanbul", and the final sigma equals the ordinary one.
    // "STRASSE" finds nothing because ß is not expanded to ss.
    const std::pair<const char*, std::set<BookmarkPath>> cases[] = {
        {"istanbul", {{0}}}, {"ISTANBUL", {{0}}}, {"ıstanbul", {{0}}},
        {"οδυσσευσ", {{1}}}, {"ΣΕΥΣ", {{1}}},     {"STRASSE", {}},
        {"straße", {{2}}}};
    for (const auto& [query, shown] : cases) EXPECT_EQ(bookmark_search_paths(top, query), shown) << query;
}

// The query's matches with their ancestors, and the bookmark being renamed with its ancestors
// whether or not a query is on.
TEST(BookmarkTree, ExpandedPathsJoinTheQueryAndTheRename) {
    const auto node = [](std::string title, std::vector<BookmarkNode> children = {}) {
        BookmarkNode n;
        n.title = std::move(title);
        n.children = std::move(children);
        return n;
    };
    const std::vector<BookmarkNode> top{node("Apple"), node("Salad", {node("Oil")}), node("Zebra")};
    struct Case {
        const char* query;
        std::optional<BookmarkPath> renaming;
        std::set<BookmarkPath> shown;
    };
    // The renamed path adds each of its prefixes: {2, 0} gives {2} and {2, 0}. It does so without
    // looking into the tree, for "Zebra" has no child here. In the last case the query gives {0}
    // and the rename {1} and {1, 0}, and the result is their union.
    const Case cases[] = {
        {"", std::nullopt, {}},
        {"oil", std::nullopt, {{1}, {1, 0}}},
        {"", BookmarkPath{2, 0}, {{2}, {2, 0}}},
        {"no such title", BookmarkPath{2, 0}, {{2}, {2, 0}}},
        {"apple", BookmarkPath{1, 0}, {{0}, {1}, {1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expanded_bookmark_paths(top, c.query, c.renaming), c.shown)
            << c.query << (c.renaming ? " renaming" : "");
}

TEST(BookmarkTree, OpenStateFollowsTheFileThenTheUserThenTheMenu) {
    // The largest value stands for all levels, since no path is longer than that.
    constexpr std::uint64_t every = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        BookmarkPath path;
        bool open_in_file;
        std::optional<std::uint64_t> level;
        bool open;
    };
    // Nothing stored: the top level is open, deeper rows as the file says.
    const Case cases[] = {{{0}, false, std::nullopt, true},
                          {{0, 1}, false, std::nullopt, false},
                          {{0, 1}, true, std::nullopt, true},
                          // The menu's levels, whatever the file says.
                          {{0}, true, 0, false},
                          {{0}, false, 1, true},
                          {{0, 1}, true, 1, false},
                          {{0, 1, 2, 3}, false, every, true}};
    for (const Case& c : cases) {
        // Fresh flags for each case, because the call below may store its decision in them and
        // would otherwise colour the next case.
        BookmarkOpenFlags flags;
        EXPECT_EQ(bookmark_row_open(flags, c.path, c.open_in_file, c.level), c.open)
            << c.path.size() << " levels, level " << c.level.value_or(99);
        // What a level decided stays once the level is gone.
        if (c.level) {
            // The file's flag is passed as the opposite of the expected answer, so the result can
            // only come from what the first call stored.
            EXPECT_EQ(bookmark_row_open(flags, c.path, !c.open, std::nullopt), c.open);
        }
    }
    // The path is stored as closed while the file says open, so the two sources disagree.
    BookmarkOpenFlags flags{{{0}, false}};
    EXPECT_FALSE(bookmark_row_open(flags, {0}, true, std::nullopt)) << "the user's choice wins";
}

// Each bookmark of the fixture names its view in its title ("Salad 2 -> 15: /XYZ 66 756 3").
TEST(BookmarkTree, NodesCarryTheViewOfTheirDestination) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto doc = outline_document();
    ASSERT_TRUE(doc);
    const std::vector<BookmarkNode> top = bookmark_tree(*doc);
    ASSERT_EQ(top.size(), 2u);
    const auto* salad = top[1].view ? std::get_if<DestXyz>(&*top[1].view) : nullptr;
    ASSERT_NE(salad, nullptr) << top[1].title;
    EXPECT_EQ(salad->left, 66.0f);
    EXPECT_EQ(salad->top, 756.0f);
    EXPECT_EQ(salad->zoom, 3.0f);
    const auto* potato = top[0].view ? std::get_if<DestXyz>(&*top[0].view) : nullptr;
    ASSERT_NE(potato, nullptr);
    // A null number leaves its field empty, which is different from zero: zero would be a real
    // position.
    EXPECT_FALSE(potato->left || potato->top || potato->zoom) << "null numbers keep the view";
    const BookmarkNode& mern = top[0].children[0];
    EXPECT_TRUE(mern.view && std::holds_alternative<DestFit>(*mern.view));
    const auto* fit_v = std::get_if<DestFitV>(&*mern.children[0].view);
    ASSERT_NE(fit_v, nullptr);
    EXPECT_EQ(fit_v->left, 100.0f);
    const BookmarkNode& squash = top[0].children[1];
    const auto* fit_r = std::get_if<DestFitR>(&*squash.children[0].view);
    ASSERT_NE(fit_r, nullptr) << squash.children[0].title;
    EXPECT_EQ(fit_r->left, 66.0f);
    EXPECT_EQ(fit_r->bottom, 714.0f);
    EXPECT_EQ(fit_r->right, 180.0f);
    EXPECT_EQ(fit_r->top, 770.0f);
}

TEST(BookmarkTree, BoundingBoxViewsAndIncompleteRectanglesMapToWhatATabShows) {
    using organize::outline::OutlineView;
    // The bounding-box kinds have no view type of their own and take the plain one with the same
    // fields: FitB becomes DestFit, FitBH becomes DestFitH and FitBV becomes DestFitV.
    EXPECT_TRUE(std::holds_alternative<DestFit>(destination_view_of(OutlineView{"FitB", {}})));
    const DestinationView fit_bh = destination_view_of(OutlineView{"FitBH", {500.0}});
    ASSERT_TRUE(std::holds_alternative<DestFitH>(fit_bh));
    EXPECT_EQ(std::get<DestFitH>(fit_bh).top, 500.0f);
    const DestinationView fit_bv = destination_view_of(OutlineView{"FitBV", {std::nullopt}});
    ASSERT_TRUE(std::holds_alternative<DestFitV>(fit_bv));
    EXPECT_FALSE(std::get<DestFitV>(fit_bv).left);
    const OutlineView page_only[] = {
        {"FitR", {1.0, 2.0, std::nullopt, 4.0}},  // a rectangle without one of its sides
        {"FitR", {1.0, 2.0, 3.0}},
        {"Zoom", {2.0}},
        {"XYZ", {}},  // no numbers: every one kept, so still an XYZ view
    };
    // The bound stops one short of the end, because the last entry is the XYZ one that keeps its
    // kind and is checked on its own below.
    for (std::size_t i = 0; i + 1 < std::size(page_only); ++i)
        EXPECT_TRUE(std::holds_alternative<DestPageOnly>(destination_view_of(page_only[i]))) << i;
    EXPECT_TRUE(std::holds_alternative<DestXyz>(destination_view_of(page_only[3])));
    // 1e300 has no finite float value, so only that number is dropped; the top beside it survives.
    const DestinationView huge = destination_view_of(OutlineView{"XYZ", {1e300, 10.0, 0.0}});
    EXPECT_FALSE(std::get<DestXyz>(huge).left) << "beyond the float range";
    EXPECT_EQ(std::get<DestXyz>(huge).top, 10.0f);
}

// Draws the bookmark rows from the members below and lets a test read back what the rows wrote to
// them. A test fills the members first and then calls frame, shows or click.
class BookmarkRowFrames : public folionix::testing::BarFrames {
  protected:
    BookmarkRowFrames() {
        // The context is built anew in each frame from the current members, so a test can change
        // one between frames. The exchange hands a menu level to exactly one frame and clears it;
        // if it stayed set, it would override a chevron click in the frames after.
        body = [this] {
            BookmarkRowContext context{std::exchange(level, std::nullopt),
                                       open,
                                       page,
                                       view,
                                       pages,
                                       editable,
                                       0,
                                       rename,
                                       request,
                                       search};
            bookmark_rows(tree, context);
        };
    }

    // Draws a frame of its own, so it uses up a pending level and reflects the state at the time
    // of the call. Only list items count, which keeps a rename field with the same text from
    // passing for a row.
    bool shows(std::string_view prefix) {
        const WidgetTree shown = frame();
        for (const auto& [id, n] : shown.nodes) {
            if (n.role == "ListItem" && n.label && n.label->starts_with(prefix)) return true;
        }
        return false;
    }

    std::vector<BookmarkNode> tree;
    // Thirty default pages, enough for the fixture's page indices, of which the tests name 19 as
    // the highest.
    std::vector<engine::PageInfo> pages = std::vector<engine::PageInfo>(30);
    std::optional<std::uint64_t> level;
    BookmarkOpenFlags open;
    std::optional<std::uint64_t> page;
    std::optional<DestinationView> view;
    bool editable = false;
    std::optional<BookmarkRename> rename;
    std::optional<BookmarkRequest> request;
    // Null means that no query runs. The set belongs to the test and has to outlive the frames
    // drawn with it.
    const std::set<BookmarkPath>* search = nullptr;
};

TEST_F(BookmarkRowFrames, MenuLevelsUnfoldAndFoldTheDrawnTree) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto doc = outline_document();
    ASSERT_TRUE(doc);
    tree = bookmark_tree(*doc);

    // As stored: "Mern 1.1" is closed, "Squash 1.2" open.
    EXPECT_TRUE(shows("Mern 1.1"));
    EXPECT_FALSE(shows("Biherbadem"));
    EXPECT_TRUE(shows("Gabeebeebee"));

    // The level acts in the single frame drawn next. Rows opened in that frame draw their children
    // in it too, so the deepest ones are reached at once, and the calls to shows afterwards rely
    // on the stored flags.
    level = std::numeric_limits<std::uint64_t>::max();
    frame();
    EXPECT_TRUE(shows("Glarpenspliel")) << "every level, in the one frame the level is set";
    EXPECT_TRUE(shows("Jawarnianbvarwash"));

    level = 1;
    frame();
    EXPECT_TRUE(shows("Mern 1.1"));
    EXPECT_FALSE(shows("Biherbadem"));
    EXPECT_FALSE(shows("Gabeebeebee")) << "the second level closed although the file opens it";

    // Level 0 folds even the top level: its rows stay visible, but their children go.
    level = 0;
    frame();
    EXPECT_TRUE(shows("Potato 1"));
    EXPECT_FALSE(shows("Mern 1.1"));
}

TEST_F(BookmarkRowFrames, RowGoesToItsPageAndChevronTogglesOnlyItsRow) {
    // "Chapter" starts open because it is at the top level, and "Section" starts closed because it
    // is deeper and the file flag is false. That leaves just one "Expand" chevron to click further
    // down.
    tree = {{"Chapter", 4, false,
             {{"Section", 6, false, {{"Detail", 7, false, {}, {}}}, {}}},
             DestXyz{10, 20, 2}},
            {"No page here", std::nullopt, false, {}, {}}};
    pages[4].label = "iv";
    const WidgetTree first = frame();
    const WidgetNode* chapter = node(first, "Chapter");
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->value, "iv") << "the page's own label";
    // Page index 6 has no label, so the row shows 6 + 1.
    EXPECT_EQ(node(first, "Section")->value, "7") << "the page number without a label";
    EXPECT_EQ(node(first, "No page here")->value, std::nullopt);

    click("No page here");
    EXPECT_FALSE(page);
    click("Section");
    EXPECT_EQ(page, 6u);
    EXPECT_FALSE(view) << "a destination that names only the page";
    click("Chapter");
    ASSERT_TRUE(view && std::holds_alternative<DestXyz>(*view));
    EXPECT_EQ(std::get<DestXyz>(*view).zoom, 2.0f);
    EXPECT_EQ(page, 4u);

    // "Section" is closed: its chevron reads Expand; a click opens it and goes nowhere.
    page.reset();
    click("Expand");
    EXPECT_TRUE(shows("Detail"));
    EXPECT_FALSE(page);
    // Just the toggled row gets a flag. "Chapter" is open by default and nothing is recorded for
    // it.
    EXPECT_EQ(open.at({0, 0}), true);
    EXPECT_EQ(open.count({0}), 0u);
}

TEST_F(BookmarkRowFrames, RenameFieldTakesThePlaceOfItsRow) {
    tree = {{"Chapter", 0, false, {{"Section", 1, false, {}, {}}}, {}}};
    editable = true;
    // The draft differs from the stored title, so finding it in a text field shows that the field
    // takes its text from the rename state and not from the tree.
    rename = BookmarkRename{{0, 0}, "Section draft"};
    frame();  // the field asks for the focus on its first frame
    const WidgetTree shown = frame();
    EXPECT_FALSE(shows("Section")) << "the row is drawn beside its field";
    bool field = false;
    for (const auto& [id, n] : shown.nodes) {
        field = field || (n.role == "TextInput" && n.value == "Section draft");
    }
    EXPECT_TRUE(field);
    EXPECT_TRUE(shows("Chapter"));
    EXPECT_FALSE(request) << "nothing is asked while the title is being typed";
}

// While a query runs, rows are open and their chevrons still show without reacting (a click on one
// is a click on the row); the options menu's level is stored for the shown rows all the same.
TEST_F(BookmarkRowFrames, ChevronsStayButRestWhileSearchingAndTheMenuLevelIsKept) {
    tree = {{"Chapter", 4, false, {{"Section", 6, false, {}, {}}}, {}}};
    // Both paths are in the set, as a search that matches "Section" would give them.
    const std::set<BookmarkPath> shown = {{0}, {0, 0}};
    search = &shown;
    const WidgetTree first = frame();
    const WidgetNode* chevron = node(first, "Collapse");
    ASSERT_NE(chevron, nullptr) << "the open row's chevron is drawn";
    EXPECT_TRUE(chevron->disabled);
    EXPECT_FALSE(chevron->clickable);
    // A pointer click in the chevron's square.
    ASSERT_TRUE(chevron->bounds);
    // The chevron takes no clicks of its own, so the real pointer is placed on it, 8 units inside
    // its corner. Move, press and release get a frame each, since ImGui works out hovering and
    // clicks from the change between frames.
    ImGui::GetIO().MousePos = ImVec2(static_cast<float>(chevron->bounds->x0 + 8),
                                     static_cast<float>(chevron->bounds->y0 + 8));
    frame();
    ImGui::GetIO().MouseDown[0] = true;
    frame();
    ImGui::GetIO().MouseDown[0] = false;
    frame();
    EXPECT_EQ(page, 4u) << "the click lands on the row";
    // Rows held open by the query leave no flags behind, so the search does not change what the
    // user had folded.
    EXPECT_TRUE(open.empty());
    EXPECT_TRUE(shows("Section"));

    level = 0;
    frame();
    // Both rows get a flag, even the childless "Section", because both are drawn while the level
    // is set.
    EXPECT_EQ(open.at({0}), false);
    EXPECT_EQ(open.at({0, 0}), false);
    EXPECT_TRUE(shows("Section")) << "still open while the query runs";
    // Without the query the stored flag counts again: {0} is closed, so its child is no longer
    // drawn.
    search = nullptr;
    EXPECT_FALSE(shows("Section")) << "closed by the menu once the query ends";
}

TEST_F(BookmarkRowFrames, RenameFieldIsThirtyPointsHigh) {
    tree = {{"Chapter", 0, false, {}, {}}};
    editable = true;
    rename = BookmarkRename{{0}, "Chapter"};
    // The field asks for the focus on its first frame, so the measurement is taken on the next
    // one.
    frame();
    for (const auto& [id, n] : frame().nodes) {
        if (n.role != "TextInput") continue;
        ASSERT_TRUE(n.bounds);
        EXPECT_NEAR(n.bounds->y1 - n.bounds->y0, 30, 0.5);
    }
}

}  // namespace
}  // namespace folionix::ui::panels
