// How panels and a dialog look in frames of the whole window with the interface fonts installed,
// read from the frame's vertices and the widgets' places: the Layers rows' eye, the Search
// page's status line, page headings and rows, the measuring panel's fields and the text
// recognition settings' grid.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <chrono>
#include <string>
#include <utility>
#include <string_view>
#include <thread>
#include <vector>

#include "i18n/language.hpp"
#include "support/app_frame.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "settings/option_parser.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "annot/measure/scale.hpp"
#include "ui/canvas/tools/measure_session.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/icon_textures.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/icon_set.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

bool inside(const ImVec2& at, const WidgetRect& box) {
    return at.x >= box.x0 && at.x <= box.x1 && at.y >= box.y0 && at.y <= box.y1;
}

// The colours of the last frame's vertices inside the box.
std::vector<ImU32> colours_within(const WidgetRect& box) {
    std::vector<ImU32> found;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (inside(v.pos, box) && std::ranges::find(found, v.col) == found.end())
                found.push_back(v.col);
        }
    }
    return found;
}

// Whether the last frame drew the font's glyph for `c` inside the box: a glyph's first vertex
// carries its top-left texture coordinate, which no other font of the atlas shares.
bool glyph_within(const ImFont& font, char32_t c, const WidgetRect& box) {
    const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
    const ImDrawData* data = ImGui::GetDrawData();
    if (glyph == nullptr) return false;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0 && inside(v.pos, box)) return true;
        }
    }
    return false;
}

// Every icon gets a texture of its own number; the frame's vertices then carry the tint.
std::uintptr_t numbered_upload(const std::uint32_t*, std::uint32_t, std::uint32_t) {
    static std::uintptr_t next = 100;
    return ++next;
}
void no_release(std::uintptr_t) {}

class SidePanelLooks : public ::testing::Test {
  protected:
    SidePanelLooks()
        : icons_(icons::icon_set(), {icons::rasterise_icon, numbered_upload, no_release}) {}

    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        i18n::set_current_language(i18n::english());
        if (fonts::builtin_interface_fonts().inter_medium.empty())
            GTEST_SKIP() << "built without the interface fonts";
        FOLIONIX_REQUIRE_CORPUS();
        ASSERT_TRUE(folionix::testing::bake_interface_fonts(fonts::font_definitions(fonts::Fallbacks{})));
        icons::set_window_icons(&icons_);
        // Text in two fonts, and the document's one layer.
        const auto bytes = folionix::testing::read_file_bytes(folionix::testing::kCorpus /
                                                              "tagged/utf16le-test.pdf");
        app_.opening.new_documents->push({"layered.pdf", {bytes.begin(), bytes.end()}});
        frame();
        frame();
    }
    void TearDown() override {
        icons::set_window_icons(nullptr);
        theme::forget_font_set(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext();
    }

    void frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        tree_ = folionix::testing::app_frame(app_, time_, {.actions = std::move(actions), .step = 0.1});
    }

    const WidgetNode* node(std::string_view label, std::string_view role = {}) const {
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label == label && n.bounds && (role.empty() || n.role == role)) return &n;
        }
        return nullptr;
    }

    DocumentTab& tab() { return canvas::tab_view_for(app_, *app_.active_tab).tab; }

    // The Search page with the document's two hits of "Heading" listed.
    void search_heading() {
        tab().find.emplace();
        tab().find->query = "Heading";
        widgets::choose_side_panel(app_, settings::SidePanel::Search);
        for (int i = 0; i < 200 && node("2 instances") == nullptr; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        frame();
    }

    icons::IconTextures icons_;
    App app_;
    WidgetTree tree_;
    double time_ = 0;
};

TEST_F(SidePanelLooks, ALayerRowsEyeIsInTheIconColourWhateverTheLayersState) {
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    ASSERT_FALSE(doc.layer_set.layers.empty());
    const std::string name = doc.layer_set.layers[0].name;
    widgets::choose_side_panel(app_, settings::SidePanel::Layers);
    frame();
    const theme::Palette p = theme::palette();
    const bool first = doc.layer_set.layers[0].visible;
    for (const bool visible : {first, !first}) {
        if (visible != first) frame({{WidgetAction::Click, node(name, "ListItem")->id}});
        frame();
        frame();
        ASSERT_EQ(app_.engine.find(tab().document_id)->layer_set.layers[0].visible, visible);
        const WidgetNode* row = node(name, "ListItem");
        ASSERT_NE(row, nullptr);
        // Assistive tools hear whether the layer shows.
        EXPECT_EQ(row->toggled, visible ? Toggled::True : Toggled::False);
        const WidgetRect eye{row->bounds->x0 + 4, row->bounds->y0 + 7, row->bounds->x0 + 22,
                             row->bounds->y0 + 25};
        const std::vector<ImU32> drawn = colours_within(eye);
        ASSERT_FALSE(drawn.empty());
        for (const ImU32 c : drawn)
            EXPECT_EQ(c, theme::packed(p.icon)) << "visible " << visible;
    }
}

TEST_F(SidePanelLooks, ALayerRowEasesIntoItsHoverFill) {
    const engine::OpenDocument& doc = *app_.engine.find(tab().document_id);
    ASSERT_FALSE(doc.layer_set.layers.empty());
    const std::string name = doc.layer_set.layers[0].name;
    widgets::choose_side_panel(app_, settings::SidePanel::Layers);
    frame();
    const WidgetNode* row = node(name, "ListItem");
    ASSERT_NE(row, nullptr);
    const WidgetRect box = *row->bounds;
    const ImVec2 over(box.x1 - 4, (box.y0 + box.y1) / 2);
    const ImU32 settled = theme::packed(frame::straight(theme::palette().hover_bg));
    const auto hovered_frame = [&](double step) {
        tree_ = folionix::testing::app_frame(app_, time_, {.pointer = over, .step = step});
        return colours_within(box);
    };
    // The first short frame under the pointer shows the fill only partly, later ones fully.
    const std::vector<ImU32> first = hovered_frame(0.01);
    EXPECT_EQ(std::ranges::count(first, settled), 0);
    for (int i = 0; i < 10; ++i) hovered_frame(0.1);
    EXPECT_GT(std::ranges::count(hovered_frame(0.1), settled), 0);
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
}

// A page's cell on the Pages page: the page on white 8 points inside the cell, bordered 2 points
// in the accent for the page shown and 1 point in the border colour otherwise; a selected page
// outlined in the accent; the shown and selected cells resting on the selection fill; under the
// cell "Page {label}" in 12-point medium, in the pressed accent while active. The pointer over a
// cell is a hand and fades the hover fill in.
TEST_F(SidePanelLooks, PageCellsMarkTheShownPageAndTheSelection) {
    engine::testing::FixtureSpec spec;
    spec.pages = 3;
    spec.page_widths = {1836, 1836, 2448};
    const cos::SharedBuffer built = engine::testing::build_fixture(spec);
    app_.opening.new_documents->push({"pages.pdf", {built->bytes().begin(), built->bytes().end()}});
    frame();
    frame();
    widgets::choose_side_panel(app_, settings::SidePanel::Pages);
    ASSERT_EQ(app_.current_document()->pages.size(), 3u);
    tab().page_selection = {1};
    frame();
    frame();
    const theme::Palette p = theme::palette();
    const ImFont& medium = *theme::font(theme::FontFamily::Medium, 12);
    struct Case {
        const char* label;
        bool current, selected;
    };
    for (const Case c : {Case{"Page 1", true, false}, Case{"Page 2", false, true},
                         Case{"Page 3", false, false}}) {
        SCOPED_TRACE(c.label);
        const WidgetNode* cell = node(c.label, "ListItem");
        ASSERT_NE(cell, nullptr);
        const WidgetRect b = *cell->bounds;
        const engine::PageInfo& page = app_.current_document()->pages[c.label[5] - '1'];
        const float thumb = static_cast<float>(b.x1 - b.x0) - 16;
        EXPECT_LE(thumb, 150);
        EXPECT_NEAR(b.y1 - b.y0, thumb * page.height / page.width + 16, 0.5);
        // A stroke's vertices lie at its corners: a band down the cell, clear of the corners of
        // the cell's outline where they turn towards the page's edge.
        const auto band = [&](double x) { return colours_within({x - 2.5, b.y0 + 4, x + 2.5, b.y1 - 4}); };
        const auto has = [](const std::vector<ImU32>& all, theme::Color colour) {
            return std::ranges::count(all, theme::packed(colour)) > 0;
        };
        EXPECT_EQ(has(band(b.x0 + 0.5), p.accent), c.selected) << "the selection's outline";
        EXPECT_EQ(has(band(b.x0 + 8.5), p.accent), c.current) << "the page's border";
        EXPECT_EQ(has(band(b.x0 + 8.5), p.border), !c.current);
        EXPECT_EQ(has(colours_within(b), p.selection_bg), c.current || c.selected);
        // Text is placed on whole points, so a glyph may start just above the cell's edge; the
        // ink is read clear of the cell's own soft edge.
        EXPECT_TRUE(glyph_within(medium, U'P', {b.x0, b.y1 - 1, b.x1, b.y1 + 15}));
        const std::vector<ImU32> ink = colours_within({b.x0, b.y1 + 1.5, b.x1, b.y1 + 15});
        ASSERT_FALSE(ink.empty());
        for (const ImU32 colour : ink)
            EXPECT_EQ(colour, theme::packed(c.current || c.selected ? p.accent_text : p.text_secondary));
    }
    const WidgetRect last = *node("Page 3", "ListItem")->bounds;
    const ImVec2 over(static_cast<float>(last.x0 + last.x1) / 2, static_cast<float>(last.y0 + last.y1) / 2);
    for (int i = 0; i < 6; ++i)
        tree_ = folionix::testing::app_frame(app_, time_, {.pointer = over, .step = 0.1});
    EXPECT_GT(std::ranges::count(colours_within(last), theme::packed(frame::straight(p.hover_bg))), 0);
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
}

// While a page is dragged over the Pages page the insertion line runs across a cell, not the
// whole row, and the count at the pointer is in the pressed accent.
TEST_F(SidePanelLooks, APageDragShowsItsLineAcrossACellAndItsCountInThePressedAccent) {
    engine::testing::FixtureSpec spec;
    spec.pages = 3;
    const cos::SharedBuffer built = engine::testing::build_fixture(spec);
    app_.opening.new_documents->push({"pages.pdf", {built->bytes().begin(), built->bytes().end()}});
    frame();
    frame();
    widgets::choose_side_panel(app_, settings::SidePanel::Pages);
    frame();
    frame();
    // A cell of the panel: the tallest item of its name (the page view's rail names pages too).
    const auto cell_of = [&](std::string_view label) {
        const WidgetNode* found = nullptr;
        for (const auto& [id, n] : tree_.nodes) {
            if (n.label != label || n.role != "ListItem" || !n.bounds) continue;
            if (!found || n.bounds->y1 - n.bounds->y0 > found->bounds->y1 - found->bounds->y0) found = &n;
        }
        return found;
    };
    const WidgetNode* first = cell_of("Page 1");
    const WidgetNode* second = cell_of("Page 2");
    ASSERT_TRUE(first && second);
    const WidgetRect cell = *first->bounds;
    const WidgetRect target = *second->bounds;
    ImVec2 at(static_cast<float>(cell.x0 + cell.x1) / 2, static_cast<float>(cell.y0 + cell.y1) / 2);
    const auto step = [&](bool held) {
        tree_ = folionix::testing::app_frame(app_, time_,
                                             {.pointer = at, .buttons = {held, false, false}, .step = 0.1});
    };
    step(false);
    step(true);
    // Past the second cell's top, above its middle: the pages would go before it.
    at.y = static_cast<float>(target.y0 + 10);
    step(true);
    step(true);
    ASSERT_TRUE(app_.side_panels.pages.at(tab().document_id).drag) << "no drag started";
    const theme::Palette p = theme::palette();
    const float line_y = static_cast<float>(target.y0) - 3;
    float left = FLT_MAX, right = -FLT_MAX;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.col != theme::packed(p.accent) || std::abs(v.pos.y - line_y) > 3) continue;
            left = std::min(left, v.pos.x);
            right = std::max(right, v.pos.x);
        }
    }
    // A line lies half a point into the pixels it covers.
    EXPECT_NEAR(left, cell.x0, 1);
    EXPECT_NEAR(right, cell.x1, 1);
    const ImFont& medium = *theme::font(theme::FontFamily::Medium, 12);
    const ImFontGlyph* one = medium.FindGlyphNoFallback(U'1');
    ASSERT_NE(one, nullptr);
    std::vector<ImU32> count_ink;
    const WidgetRect label{at.x + 14, at.y + 12, at.x + 30, at.y + 30};
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x == one->U0 && v.uv.y == one->V0 && inside(v.pos, label)) count_ink.push_back(v.col);
        }
    }
    ASSERT_FALSE(count_ink.empty()) << "no count at the pointer";
    for (const ImU32 c : count_ink) EXPECT_EQ(c, theme::packed(p.accent_text));
    step(false);
}

TEST_F(SidePanelLooks, SearchStatusIsSemiboldAndPageHeadingsAreMuted) {
    search_heading();
    const WidgetNode* status = node("2 instances");
    const WidgetNode* heading = node("Page 1");
    ASSERT_TRUE(status && heading);
    // The page shows the search, so the find bar over the pages does not.
    EXPECT_TRUE(tab().find->in_panel);
    EXPECT_EQ(node("1 of 2"), nullptr);
    EXPECT_TRUE(glyph_within(*theme::font(theme::FontFamily::Semibold, 12.5f), U'2', *status->bounds));
    const std::vector<ImU32> heading_ink = colours_within(*heading->bounds);
    ASSERT_FALSE(heading_ink.empty());
    for (const ImU32 c : heading_ink)
        EXPECT_EQ(c, theme::packed(theme::palette().text_muted));
    // A hit's row shows its snippet alone: the label that names the row is not drawn over it.
    const WidgetNode* row = node("Heading", "ListItem");
    ASSERT_NE(row, nullptr);
    const std::vector<ImU32> row_ink = colours_within(*row->bounds);
    EXPECT_EQ(std::ranges::count(row_ink, ImGui::GetColorU32(ImGuiCol_Text)), 0);
}

// Without a query the status is an empty line in the status's place, not nothing.
TEST_F(SidePanelLooks, AnEmptyQueryLeavesAnEmptyStatusLine) {
    tab().find.emplace();
    widgets::choose_side_panel(app_, settings::SidePanel::Search);
    const auto status_line = [&](std::string_view text) -> std::optional<WidgetRect> {
        for (int i = 0; i < 200; ++i) {
            frame();
            const WidgetNode* box = node("Case-sensitive");
            for (const auto& [id, n] : tree_.nodes) {
                if (box && n.role == "Label" && n.label.value_or("") == text && n.bounds &&
                    n.bounds->y0 >= box->bounds->y1)
                    return n.bounds;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    };
    const std::optional<WidgetRect> empty = status_line("");
    ASSERT_TRUE(empty) << "no status line without a query";
    // The tab's record keeps the query too, and would bring the old one back.
    tab().find->query = "Zebra";
    app_.tabs[*app_.active_tab].find->query = "Zebra";
    const std::optional<WidgetRect> searched = status_line("0 instances");
    ASSERT_TRUE(searched);
    EXPECT_FLOAT_EQ(empty->y0, searched->y0);
    EXPECT_FLOAT_EQ(empty->y1, searched->y1);
}

// A page whose text failed is not waited for: the status ends as on a fully read document.
TEST_F(SidePanelLooks, APageWhoseTextFailedStillLetsTheSearchStatusFinish) {
    tab().find.emplace();
    widgets::choose_side_panel(app_, settings::SidePanel::Search);
    frame();
    tab().text_errors.insert(0);
    tab().find->query = "Zebra";
    ASSERT_TRUE(app_.tabs[*app_.active_tab].find);
    app_.tabs[*app_.active_tab].find->query = "Zebra";
    bool done = false;
    for (int i = 0; i < 200 && !done; ++i) {
        frame();
        done = node("0 instances", "Label") != nullptr;
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(done) << "the status kept waiting for the page whose text failed";
}

// A click on a hit's row makes that hit the current one in the same frame's drawing, and the
// page view goes to its page.
TEST_F(SidePanelLooks, AClickedHitBecomesTheCurrentHit) {
    search_heading();
    // The rows top to bottom, in the order of their hits.
    std::vector<std::pair<double, std::uint64_t>> rows;
    for (const auto& [id, n] : tree_.nodes)
        if (n.role == "ListItem" && n.bounds && n.label &&
            n.label->find("Heading") != std::string::npos)
            rows.emplace_back(n.bounds->y0, id);
    ASSERT_EQ(rows.size(), 2u);
    std::ranges::sort(rows);
    for (const std::size_t at : {1u, 0u}) {
        frame({{WidgetAction::Click, rows[at].second}});
        ASSERT_TRUE(tab().find);
        EXPECT_EQ(tab().find->current, std::optional<std::uint64_t>(at));
        EXPECT_EQ(tab().current_page, tab().find->hits[at].page);
    }
}

// The query field is 30 points high in a thin outline that darkens under the pointer; the
// current hit's row is outlined in the accent colour, and every match sits on gold.
TEST_F(SidePanelLooks, SearchFieldAndCurrentHitAreOutlined) {
    search_heading();
    const theme::Palette p = theme::palette();
    const WidgetNode* field = node("Search", "TextInput");
    ASSERT_NE(field, nullptr);
    const WidgetRect box = *field->bounds;
    EXPECT_FLOAT_EQ(box.y1 - box.y0, 30);
    const auto has = [](const std::vector<ImU32>& colours, ImU32 c) {
        return std::ranges::find(colours, c) != colours.end();
    };
    EXPECT_TRUE(has(colours_within(box), theme::packed(p.border)));
    EXPECT_FALSE(has(colours_within(box), theme::packed(p.text_secondary)));
    tree_ = folionix::testing::app_frame(
        app_, time_, {.pointer = ImVec2(box.x1 - 20, (box.y0 + box.y1) / 2), .step = 0.1});
    EXPECT_TRUE(has(colours_within(box), theme::packed(p.text_secondary)));
    frame();

    std::vector<WidgetRect> rows;
    for (const auto& [id, n] : tree_.nodes) {
        if (n.role == "ListItem" && n.label == "Heading") rows.push_back(*n.bounds);
    }
    ASSERT_EQ(rows.size(), 2u);
    std::ranges::sort(rows, {}, &WidgetRect::y0);
    ASSERT_EQ(tab().find->current, 0u);
    const ImU32 gold = IM_COL32(0xFF, 0xD7, 0x00, 0x5A);
    EXPECT_TRUE(has(colours_within(rows[0]), theme::packed(p.accent)));
    EXPECT_FALSE(has(colours_within(rows[1]), theme::packed(p.accent)));
    EXPECT_TRUE(has(colours_within(rows[0]), gold));
    EXPECT_TRUE(has(colours_within(rows[1]), gold));
}

// A snippet longer than the panel is wide goes on over a second line, rather than being cut
// off at the panel's edge.
TEST_F(SidePanelLooks, ALongSnippetWrapsOntoASecondLine) {
    search_heading();
    const WidgetNode* row = node("Heading", "ListItem");
    ASSERT_NE(row, nullptr);
    const WidgetRect box = *row->bounds;
    const float line = 12.5f + 4;
    EXPECT_GE(box.y1 - box.y0, 12.5f + 10 + line);
    const WidgetRect second{box.x0, box.y0 + 5 + line, box.x1, box.y1};
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    bool inked = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            inked = inked || ((v.uv.x != white.x || v.uv.y != white.y) && inside(v.pos, second));
    }
    EXPECT_TRUE(inked) << "nothing written on the second line";
}

// An edit lets go of its page's text until the page is read again; the page's hits keep their
// heading meanwhile but show no row, rather than an empty one.
TEST_F(SidePanelLooks, HitsOfAPageWhoseTextIsNotHeldHaveAHeadingAndNoRow) {
    const auto rows = [&] {
        return std::ranges::count_if(tree_.nodes, [](const auto& n) { return n.second.role == "ListItem"; });
    };
    search_heading();
    ASSERT_NE(node("Heading", "ListItem"), nullptr);
    const auto listed = rows();
    tab().invalidate_page(0);
    frame();
    ASSERT_EQ(tab().find->hits.size(), 2u);
    EXPECT_NE(node("Page 1"), nullptr);
    EXPECT_EQ(rows(), listed - 2);
}

// The number of decimals is a bare number field on the unit's row: it carries its name in it.
TEST_F(SidePanelLooks, TheDecimalsFieldShowsItsName) {
    commands::invoke(app_, "measure.distance");
    frame();
    frame();
    const WidgetNode* decimals = node("Decimals", "Slider");
    ASSERT_NE(decimals, nullptr);
    const auto drawn = [&](char32_t c) {
        const ImVector<ImFont*>& faces = ImGui::GetIO().Fonts->Fonts;
        return std::any_of(faces.begin(), faces.end(),
                           [&](const ImFont* f) { return glyph_within(*f, c, *decimals->bounds); });
    };
    EXPECT_TRUE(drawn(U'D'));
    EXPECT_TRUE(drawn(U'2'));
}

// The measurement panel's widgets are outlined in the palette's border colour and rounded by 4,
// the snapping sensitivity is a slider, and a document kept without its parsed contents has no list to show.
TEST_F(SidePanelLooks, TheMeasurementPanelOutlinesItsFieldsSlidesItsSensitivityAndSaysWhenTheListCannotBeRead) {
    commands::invoke(app_, "measure.distance");
    frame();
    frame();
    const WidgetNode* label = node("Label", "TextInput");
    ASSERT_NE(label, nullptr);
    const WidgetRect box = *label->bounds;
    const std::vector<ImU32> colours = colours_within(box);
    EXPECT_NE(std::ranges::find(colours, theme::packed(theme::palette().border)), colours.end());
    // The frame's nearest point to its corner: about r(sqrt 2 - 1), 1.7 for a radius of 4 (the
    // rounded edge's points lie either side of the diagonal), 2.5 for 6, none for a square one.
    float nearest = FLT_MAX;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (inside(v.pos, box))
                nearest = std::min(nearest, static_cast<float>(std::hypot(v.pos.x - box.x0, v.pos.y - box.y0)));
        }
    }
    EXPECT_GT(nearest, 0.9f);
    EXPECT_LT(nearest, 2.1f);

    // Sensitivity is a slider: its handle is drawn in the field.
    const WidgetNode* sensitivity = node("Sensitivity", "Slider");
    ASSERT_NE(sensitivity, nullptr);
    const std::vector<ImU32> slider = colours_within(*sensitivity->bounds);
    EXPECT_NE(std::ranges::find(slider, ImGui::GetColorU32(ImGuiCol_SliderGrab)), slider.end());

    EXPECT_NE(node("Saved measurements: 0", "Label"), nullptr);
    // The list is the tab's own, kept with its measure tool at the revision it was read at.
    const measure::MeasureTool& tool = canvas::tab_view_for(app_, *app_.active_tab).tab.tools.measure;
    engine::OpenDocument& shown = *app_.engine.find(app_.tabs[*app_.active_tab].document_id);
    ASSERT_TRUE(tool.saved && tool.saved->has_value());
    EXPECT_EQ(tool.saved_revision, shown.revision());
    shown.document.reset();
    frame();
    EXPECT_NE(node("the document can't be read", "Label"), nullptr);
    EXPECT_EQ(node("Saved measurements: 0", "Label"), nullptr);
    ASSERT_TRUE(tool.saved);
    EXPECT_FALSE(tool.saved->has_value());
}

// The readout gives the step across in page points, whatever units the scale measures in.
TEST_F(SidePanelLooks, TheReadoutGivesTheStepAcrossInPoints) {
    commands::invoke(app_, "measure.distance");
    frame();
    measure::MeasureTool& session = canvas::tab_view_for(app_, *app_.active_tab).tab.tools.measure;
    annot::measure::MeasureResult live;
    live.text = "2.00 in";
    live.value = 2;
    live.delta_x = 2;  // inches: 144 points across at 1/72 inch per point
    live.delta_y = -0.5;
    session.readout = live;
    canvas::FoundScale scale;
    scale.figures = *annot::measure::scale_from_points(1.0 / 72, "in", 2);
    session.page_scale = scale;
    frame();
    EXPECT_NE(node("X: 144.000   Y: -36.000", "Label"), nullptr);
}

// The text recognition settings are a grid of labels and lists 12 points apart across and 8
// points apart down.
TEST_F(SidePanelLooks, RecognitionSettingsGridIsSpacedTwelveByEight) {
    commands::invoke(app_, "ocr.recognize");
    frame();
    frame();
    const WidgetNode* widest = node("Document language", "Label");
    const WidgetNode* language = node("Document language", "ComboBox");
    const WidgetNode* output = node("Output", "ComboBox");
    const WidgetNode* downsample = node("Downsample to", "ComboBox");
    ASSERT_TRUE(widest && language && output && downsample);
    EXPECT_FLOAT_EQ(language->bounds->x0 - widest->bounds->x1, 12);
    EXPECT_FLOAT_EQ(output->bounds->y0 - language->bounds->y1, 8);
    EXPECT_FLOAT_EQ(downsample->bounds->y0 - output->bounds->y1, 8);
    EXPECT_FLOAT_EQ(language->bounds->x1 - language->bounds->x0, 220);
}

// The docking's tabs and the entries of a tab's context menu are set in the medium face at 12
// points, not in the body face around them.
TEST_F(SidePanelLooks, DockTabsAndTheirMenuAreInTheMediumFace) {
    const ImFont& medium = *theme::font(theme::FontFamily::Medium, 12);
    const ImFont& body = *theme::font(theme::FontFamily::Proportional, 13);
    ASSERT_NE(&medium, &body);
    const WidgetNode* tools = node("Tools", "Tab");
    ASSERT_NE(tools, nullptr);
    const WidgetRect tab = *tools->bounds;
    EXPECT_TRUE(glyph_within(medium, U'T', tab));
    EXPECT_FALSE(glyph_within(body, U'T', tab));

    const ImVec2 at((tab.x0 + tab.x1) / 2, (tab.y0 + tab.y1) / 2);
    for (const bool right : {false, true, false, false}) {
        tree_ = folionix::testing::app_frame(
            app_, time_, {.pointer = at, .buttons = {false, right, false}, .step = 0.1});
    }
    const WidgetNode* close = node("Close panel", "MenuItem");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(glyph_within(medium, U'C', *close->bounds));
    EXPECT_FALSE(glyph_within(body, U'C', *close->bounds));
}

// An open tool group in the tools panel: a planned group's notice reads at 12 points, and the
// redaction row follows the group's few tools instead of the panel's foot.
TEST_F(SidePanelLooks, PlannedNoticeIsSmallAndTheMarksRowFollowsTheRedactTools) {
    app_.settings.docking_left_open = true;
    app_.tool_group = "edit";
    frame();
    frame();
    const WidgetNode* notice = node("Coming in milestone M7. Items marked Ready work today.");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(glyph_within(*theme::font(theme::FontFamily::Proportional, 12), U'C',
                             *notice->bounds));

    app_.tool_group = "redact";
    for (int i = 0; i < 3; ++i) frame();
    const WidgetNode* last_tool = node("Sanitize document");
    const WidgetNode* clear = node("Clear all");
    ASSERT_TRUE(last_tool && clear);
    EXPECT_GT(clear->bounds->y0, last_tool->bounds->y1);
    EXPECT_LT(clear->bounds->y0 - last_tool->bounds->y1, 40)
        << "the row sits below the last tool, not at the panel's foot (" << clear->bounds->y0
        << " against " << last_tool->bounds->y1 << ")";
}

// With the Edit text tool the content options open with the selection hint in the panel's own
// text colour; only the hints the options name as muted or secondary are drawn fainter.
TEST_F(SidePanelLooks, TheSelectionHintIsInTheTextColour) {
    app_.settings.docking_left_open = true;
    app_.tool_group = "edit";
    app_.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    frame();
    frame();
    const WidgetNode* hint =
        node("Shift-click to select several objects. Drag empty space to select an area.");
    ASSERT_NE(hint, nullptr);
    const std::vector<ImU32> ink = colours_within(*hint->bounds);
    ASSERT_FALSE(ink.empty());
    EXPECT_NE(std::ranges::find(ink, ImGui::GetColorU32(ImGuiCol_Text)), ink.end());
    EXPECT_EQ(std::ranges::find(ink, theme::packed(theme::palette().text_secondary)), ink.end());
}

// With the Add text tool the hint on its use stays above the format rows while a new box is
// being typed, as before the first click.
TEST_F(SidePanelLooks, TheAddTextHintStaysWhileABoxIsTyped) {
    app_.settings.docking_left_open = true;
    app_.tool_group = "edit";
    app_.quick_tool = {settings::QuickTool::Kind::AddText, 0, 0};
    const std::string hint = "Click on the page to add text; each click starts a new box, and "
                             "\u2713 finishes. Drag items to move them, drag a corner to resize, "
                             "double-click text to edit it.";
    frame();
    frame();
    EXPECT_NE(node(hint), nullptr) << "before the first click";
    canvas::TextBoxEdit box;
    box.rect = box.opening_rect = {72, 600, 272, 630};
    box.style = app_.new_text_box_style;
    tab().tools.text_boxes.box = box;
    frame();
    frame();
    ASSERT_TRUE(tab().tools.text_boxes.box);
    EXPECT_NE(node(hint), nullptr) << "while the box is typed";
    EXPECT_NE(node("Format text"), nullptr);
}

// The Add text tool chosen on the command line with no file to open: the options set the look
// new boxes get all the same.
TEST_F(SidePanelLooks, TheAddTextLookIsSetWithNoDocument) {
    app_.close_tab(*app_.active_tab);
    frame();
    ASSERT_TRUE(app_.tabs.empty());
    ASSERT_TRUE(settings::parse_option(app_, "tool", "edit"));
    ASSERT_TRUE(settings::parse_option(app_, "quick", "add-text"));
    frame();
    frame();
    ASSERT_NE(node("Format text"), nullptr);
    const bool bold = app_.new_text_box_style.bold;
    const WidgetNode* button = node("B");  // the Bold toggle
    ASSERT_NE(button, nullptr);
    frame({{WidgetAction::Click, button->id}});
    frame();
    EXPECT_NE(app_.new_text_box_style.bold, bold);
}

// The look of new and selected text boxes starts at the panel's left edge, as the paragraph's
// does: with a document and without one, the Format text heading lines up with the hint above.
TEST_F(SidePanelLooks, TheTextBoxFormatRowsAreNotIndented) {
    app_.settings.docking_left_open = true;
    app_.tool_group = "edit";
    app_.quick_tool = {settings::QuickTool::Kind::AddText, 0, 0};
    const std::string hint = "Click on the page to add text; each click starts a new box, and "
                             "\u2713 finishes. Drag items to move them, drag a corner to resize, "
                             "double-click text to edit it.";
    for (const bool with_document : {true, false}) {
        SCOPED_TRACE(with_document);
        if (!with_document) {
            app_.close_tab(*app_.active_tab);
            frame();
            app_.tool_group = "edit";
            app_.quick_tool = {settings::QuickTool::Kind::AddText, 0, 0};
        }
        frame();
        frame();
        const WidgetNode* above = node(hint);
        const WidgetNode* heading = node("Format text");
        ASSERT_TRUE(above && above->bounds && heading && heading->bounds);
        EXPECT_NEAR(heading->bounds->x0, above->bounds->x0, 0.5);
    }
}

// The measure group's body scrolls in an area of its own below the group's header.
TEST_F(SidePanelLooks, TheMeasureBodyScrollsApartFromItsHeader) {
    app_.settings.docking_left_open = true;
    app_.tool_group = "measure";
    frame();
    frame();
    const auto parent_of = [&](const WidgetNode* child) -> std::optional<std::uint64_t> {
        for (const auto& [id, n] : tree_.nodes) {
            if (child && std::ranges::find(n.children, child->id) != n.children.end()) return id;
        }
        return std::nullopt;
    };
    const WidgetNode* title = node("Measure objects");
    const WidgetNode* export_button = node("Export measurements as CSV");
    ASSERT_TRUE(title && export_button);
    const auto body = parent_of(export_button);
    ASSERT_TRUE(body);
    EXPECT_NE(body, parent_of(title));
    EXPECT_EQ(tree_.nodes.at(*body).role, "Group");
}

}  // namespace
}  // namespace folionix::ui
