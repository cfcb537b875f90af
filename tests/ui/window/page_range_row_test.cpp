// The page-range row of the page-decoration dialogs in headless frames: which of its controls
// are usable, the page numbers they show, that they stand on one line, and what a click changes.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/pages/page_range_row.hpp"

namespace folionix::ui::pages {
namespace {

// Draws the row alone in a fixed 900 by 300 window and checks the widget tree that comes back. A
// PageRange owned by the test goes into each frame by reference, so what a click changes can be
// read from it afterwards. Clicks name a widget by its id, which is why a frame has to be drawn
// and searched before one can be sent.
class PageRangeRow : public ::testing::Test {
  protected:
    PageRangeRow() { folionix::testing::create_headless_toolkit(ImVec2(900, 300)); }
    ~PageRangeRow() override { ImGui::DestroyContext(); }

    // Runs one full frame; the actions passed in reach the row while it is drawn in this same
    // frame.
    WidgetTree frame(PageRange& range, std::uint64_t page_count,
                     std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        // The actions must be with the registry before the row is drawn, and the tree is collected
        // by end_frame once drawing is over.
        widgets::registry().begin_frame(std::move(actions));
        // ImGui needs a positive time step; a fixed one keeps each run alike.
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(900, 300));
        ImGui::Begin("range", nullptr, ImGuiWindowFlags_NoDecoration);
        page_range_row(range, page_count);
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    }

    // Label and role are both needed: "Subset" names a Label and a ComboBox. The result points
    // into the tree, so the tree must outlive it.
    static const WidgetNode* find(const WidgetTree& tree, std::string_view label,
                                  std::string_view role) {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.role == role)
                return &node;
        return nullptr;
    }

    // Draws twice (a popup shows from its second frame), then clicks the widget.
    void click(PageRange& range, std::uint64_t page_count, std::string_view label,
               std::string_view role) {
        frame(range, page_count);
        const WidgetTree tree = frame(range, page_count);
        const WidgetNode* node = find(tree, label, role);
        // A failed ASSERT here returns from click() alone; the calling test carries on.
        ASSERT_NE(node, nullptr) << "no " << role << " " << label;
        frame(range, page_count, {{WidgetAction::Click, node->id}});
    }
};

TEST_F(PageRangeRow, ShowsTheRangeOnOneLineWithTheFieldsOffForAllPages) {
    struct Case {
        const char* what;
        PageRange range;
        std::uint64_t page_count;
        std::string from;
        std::string to;
        std::string subset;
    };
    // The page fields count from 1 and are held between 1 and the page count, or 1 if there are no
    // pages. With 6 pages, 0 and UINT64_MAX show as 1 and 6; with no pages, 5 and 9 both show as
    // 1.
    const std::vector<Case> cases{
        {"all pages", {3, 5, PageRange::Subset::All, true}, 11, "3", "5", "All pages in range"},
        {"a span past the end shows the last page",
         {0, UINT64_MAX, PageRange::Subset::Even, false}, 6, "1", "6", "Even pages only"},
        {"an empty document still offers page 1", {5, 9, PageRange::Subset::Odd, false}, 0, "1",
         "1", "Odd pages only"},
    };
    for (const Case& c : cases) {
        // The row gets a copy, so c.range keeps the starting values for the checks at the end.
        PageRange range = c.range;
        frame(range, c.page_count);
        const WidgetTree tree = frame(range, c.page_count);
        const WidgetNode* all = find(tree, "All pages", "RadioButton");
        const WidgetNode* span = find(tree, "Pages from", "RadioButton");
        const WidgetNode* from = find(tree, "From page", "Slider");
        const WidgetNode* to_word = find(tree, "to", "Label");
        const WidgetNode* to = find(tree, "To page", "Slider");
        const WidgetNode* subset_word = find(tree, "Subset", "Label");
        const WidgetNode* subset = find(tree, "Subset", "ComboBox");
        ASSERT_TRUE(all && span && from && to_word && to && subset_word && subset) << c.what;
        EXPECT_EQ(all->toggled, c.range.all_pages ? Toggled::True : Toggled::False) << c.what;
        EXPECT_EQ(span->toggled, c.range.all_pages ? Toggled::False : Toggled::True) << c.what;
        EXPECT_EQ(from->disabled, c.range.all_pages) << c.what;
        EXPECT_EQ(to->disabled, c.range.all_pages) << c.what;
        EXPECT_EQ(from->value, c.from) << c.what;
        EXPECT_EQ(to->value, c.to) << c.what;
        EXPECT_FALSE(subset->disabled) << c.what << ": even or odd pages of the whole document";
        EXPECT_EQ(subset->value, c.subset) << c.what;

        // Left to right on one line, each text centred on the fields beside it.
        const std::vector<const WidgetNode*> order{all, span, from, to_word,
                                                   to, subset_word, subset};
        // Vertical centres are compared rather than top edges, since a text and a field may differ
        // in height.
        const auto middle = [](const WidgetNode* n) { return (n->bounds->y0 + n->bounds->y1) / 2; };
        for (std::size_t i = 1; i < order.size(); ++i) {
            ASSERT_TRUE(order[i]->bounds && order[i - 1]->bounds) << c.what;
            EXPECT_GT(order[i]->bounds->x0, order[i - 1]->bounds->x0) << c.what << " item " << i;
            EXPECT_NEAR(middle(order[i]), middle(from), 1.0) << c.what << " item " << i;
        }
        // The out-of-range cases matter here: the fields show 1 and 6, yet the range must still
        // hold 0 and UINT64_MAX.
        EXPECT_EQ(range.first, c.range.first) << c.what << ": drawing changes nothing";
        EXPECT_EQ(range.last, c.range.last) << c.what;
    }
}

TEST_F(PageRangeRow, AClickChoosesASpanAndASubset) {
    PageRange range;
    click(range, 8, "Pages from", "RadioButton");
    EXPECT_FALSE(range.all_pages);
    click(range, 8, "Subset", "ComboBox");
    // The click opened the list; its items are looked up in a frame drawn afterwards.
    const WidgetTree tree = frame(range, 8);
    const WidgetNode* odd = find(tree, "Odd pages only", "ListItem");
    ASSERT_NE(odd, nullptr);
    // The item is clicked directly, since click() would first draw two more frames.
    frame(range, 8, {{WidgetAction::Click, odd->id}});
    EXPECT_EQ(range.subset, PageRange::Subset::Odd);
    click(range, 8, "All pages", "RadioButton");
    EXPECT_TRUE(range.all_pages);
    EXPECT_EQ(range.subset, PageRange::Subset::Odd) << "the subset stays with all pages";
}

}  // namespace
}  // namespace folionix::ui::pages
