// The Add Symbol window in headless frames: opening through the dialog request, the search
// narrowing the grid, a pick closing the window and placing the icon on the page.
#include "ui/window/dialogs/prompts/add_symbol_window.hpp"

#include <array>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "codec/decode.hpp"
#include "edit/objects/added_items.hpp"
#include "support/dialog_frames.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::ui {
namespace {

class AddSymbolFrames : public folionix::testing::DialogFrames {
  protected:
    // The tiles in view (the grid scrolls): buttons labelled with an icon's name, top to bottom
    // and left to right.
    static std::vector<std::string> symbol_tiles(const WidgetTree& tree) {
        std::vector<std::pair<std::pair<double, double>, std::string>> found;
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == "Button" && node.label && node.bounds && icons::find_icon(*node.label))
                found.push_back({{node.bounds->y0, node.bounds->x0}, *node.label});
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> tiles;
        for (auto& [at, name] : found) tiles.push_back(std::move(name));
        return tiles;
    }

    std::uint64_t open_symbol_document() {
        engine::testing::FixtureSpec spec;
        spec.pages = 2;
        auto opened = app_.finish_open("pages.pdf", engine::testing::build_fixture(spec), false);
        EXPECT_TRUE(opened);
        return opened.value_or(0);
    }
};

TEST_F(AddSymbolFrames, OpensFromTheRequestWithEveryIconAndItsFixedTexts) {
    app_.dialog.open(Dialog::AddSymbol);
    const WidgetTree tree = show();
    EXPECT_FALSE(app_.dialog.is_open()) << "a window of its own, not one of the dialogs";
    EXPECT_TRUE(app_.add_symbol.open);
    EXPECT_TRUE(find(tree, "Add Symbol", "Window"));
    EXPECT_TRUE(find(tree, "Ara:", "Label"));
    EXPECT_TRUE(find(tree, "Ara:", "TextInput"));
    EXPECT_TRUE(find(tree, "Renk:", "ColorButton"));
    // The first rows of the table in its order, wrapped in rows of the window's width.
    const std::vector<std::string> tiles = symbol_tiles(tree);
    ASSERT_GE(tiles.size(), 30u);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i], icons::ICON_TABLE[i].name);
}

// No document: the pick closes the window and adds nothing, with no message; search and colour
// stay for the next opening.
TEST_F(AddSymbolFrames, SearchNarrowsTheGridAndAPickWithoutADocumentAddsNothing) {
    app_.add_symbol.open = true;
    app_.add_symbol.search = "LOCK";
    app_.add_symbol.colour = {200, 10, 10, 255};
    EXPECT_EQ(symbol_tiles(show()),
              (std::vector<std::string>{"clock", "clock-3", "file-lock-2", "lock", "lock-open"}));
    click("lock-open");
    EXPECT_FALSE(app_.add_symbol.open);
    EXPECT_FALSE(app_.status_text) << *app_.status_text;
    EXPECT_EQ(app_.add_symbol.search, "LOCK");
    EXPECT_EQ(app_.add_symbol.colour, (dialogs::SymbolColour{200, 10, 10, 255}));

    app_.add_symbol.search = "lock ";
    app_.add_symbol.open = true;
    EXPECT_TRUE(symbol_tiles(show()).empty());
    EXPECT_TRUE(app_.add_symbol.open);
}

TEST_F(AddSymbolFrames, APickPlacesTheIconOnTheCurrentPageAsOneEdit) {
    const std::uint64_t id = open_symbol_document();
    app_.current_tab()->current_page = 1;
    app_.add_symbol.open = true;
    app_.add_symbol.search = "star";
    click("star");
    EXPECT_FALSE(app_.add_symbol.open);
    const engine::OpenDocument& document = *app_.engine.find(id);
    EXPECT_TRUE(document.modified);
    const auto items = edit::list_added_items(*document.document);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].page_index, 1u);
    // As an image picked from a file: placed with the editing tools in hand, the picture
    // selected.
    EXPECT_EQ(app_.mode, settings::WorkspaceMode::Edit);
    EXPECT_EQ(app_.quick_tool.kind, settings::QuickTool::Kind::EditText);
    const auto selected = canvas::tab_view_for(app_, 0).tab.tools.text_boxes.selected;
    EXPECT_EQ(selected, (std::optional<std::pair<std::uint64_t, std::uint64_t>>{{1, 0}}));

    dialogs::place_symbol(app_, app_.add_symbol.colour, "no-such-symbol");
    EXPECT_EQ(app_.status_text, "Symbol not found");
    EXPECT_EQ(edit::list_added_items(*document.document).size(), 1u);
}

// The picture fills 512 x 512 pixels on a transparent background; its lines take the colour, a
// see-through one as the darker opaque colour its opacity makes of it.
TEST(AddSymbolPicture, FillsTheSquareInTheChosenColour) {
    struct Case {
        dialogs::SymbolColour colour;
        std::array<std::uint8_t, 3> drawn;
    };
    const Case cases[] = {{{0x1b, 0x63, 0xe0, 255}, {0x1b, 0x63, 0xe0}},
                          {{0x1b, 0x63, 0xe0, 128}, {14, 50, 112}}};
    for (const Case& c : cases) {
        const auto png = dialogs::symbol_png(*icons::find_icon("square"), c.colour);
        ASSERT_TRUE(png) << png.error();
        const auto picture = codec::decode_png(*png);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width, 512u);
        ASSERT_EQ(picture->height, 512u);
        auto at = [&](int x, int y) { return &picture->pixels[(y * 512 + x) * 4]; };
        EXPECT_EQ(at(0, 0)[3], 0) << "transparent corner";
        EXPECT_EQ(at(256, 256)[3], 0) << "an outline, not a fill";
        // The square's left side runs along x = 3 of 24 units: pixel 64.
        const std::uint8_t* line = at(64, 256);
        EXPECT_EQ(line[3], 255);
        EXPECT_EQ(line[0], c.drawn[0]);
        EXPECT_EQ(line[1], c.drawn[1]);
        EXPECT_EQ(line[2], c.drawn[2]);
    }
}

}  // namespace
}  // namespace folionix::ui
