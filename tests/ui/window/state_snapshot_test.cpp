/*
 * Checks the JSON that control::state_snapshot writes for an App, and the reply to ui.quit. The
 * tests set fields of the App by hand, take a snapshot and compare its whole text or single keys;
 * a snapshot is a value of its own, so after a change to the App a new one has to be taken. The
 * docking record is compared with its own writer and then dropped from the text. Tool ids are
 * checked in both directions, and the quit test reads the reply as well as the WindowCommands that
 * the command was given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "frame_support.hpp"
#include "settings/docking_json.hpp"
#include "ui/automation/dispatch.hpp"
#include "ui/automation/printed_names.hpp"
#include "ui/automation/test_probes.hpp"
#include "ui/window/automation/automation_app_host.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

using control::Json;
using testing::add_modified_document;
using testing::add_pending_open;

// The view of the tab's document, as the drawing pass would have made it.
canvas::TabView& snapshot_page_view(App& app, std::uint64_t document) {
    // The App owns the view, and the returned reference lasts until the slot is filled again or
    // removed. A second call for the same document destroys the first view.
    auto& slot = app.tab_views[document];
    slot = std::make_unique<canvas::TabView>();
    return *slot;
}

canvas::PageRender image_of(std::uint32_t width, std::uint32_t height) {
    return {std::make_shared<const canvas::Texture>(canvas::Texture{0, width, height}), 1};
}

// The snapshot without the docking record, which has its own writer and tests.
std::string snapshot_text(const App& app) {
    Json state = control::state_snapshot(app);
    EXPECT_EQ(state["docking"], settings::docking::to_value(app.settings.docking));
    state.erase("docking");
    return state.dump();
}

TEST(StateSnapshot, SmallStateIsWrittenKeyByKey) {
    App app;
    const std::uint64_t id = add_modified_document(app);
    add_pending_open(app, "b.pdf");
    settings::DocumentTab& tab = app.tabs[0];
    // Pages and comments are counted from 0 here and from 1 in the snapshot: pages 0 and 4 come
    // out as [1,5], and the comment {2, 0} below as page 3, index 1.
    tab.selection = {4, 0};
    tab.find = settings::FindState{true, "x", ""};
    tab.selected_comment = std::pair<std::uint64_t, std::uint64_t>{2, 0};
    canvas::TabView& view = snapshot_page_view(app, id);
    view.tab.zoom = 1.0f;
    view.tab.grid_zoom = 1.2f;  // the view's own grid size, not the stored record's
    view.tab.render_errors = {{7, "bad \"stream\""}, {2, "no font"}};
    // A texture whose byte count overflows 64 bits makes the total saturate.
    constexpr std::uint32_t huge = std::numeric_limits<std::uint32_t>::max();
    // (2^32 - 1) squared still fits in 64 bits; it is the bytes per pixel that take the count over
    // the limit. The total must then stay at 18446744073709551615, also with the small second
    // image added.
    view.tab.page_renders[0] = image_of(huge, huge);
    view.tab.page_renders[1] = image_of(2, 1);
    app.tool_group = "organize";
    // A float is widened to double when written, so 0.6f reads 0.6000000238418579 in the text
    // below.
    app.settings.combine_zoom = 0.6f;
    app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::FillSign, 5, 0};
    app.dialog.open(settings::PropertiesTab::Security);
    app.set_status("Saved \"a.pdf\"");

    // Json keeps an object's keys in alphabetical order, so a new key belongs at its sorted place
    // in this text, whatever the order in which it is written.
    EXPECT_EQ(
        snapshot_text(app),
        R"j({"active":{"auto_scrolling":false,"comment_composer_open":false,"doc":1,)j"
        R"j("find_open":true,"fit":"Width","grid_zoom":1.2000000476837158,"layout":"Single",)j"
        R"j("organize":false,"page":1,"page_errors":[{"error":"no font","page":3},)j"
        R"j({"error":"bad \"stream\"","page":8}],)j"
        R"j("pages_on_screen":[],)j"
        R"j("raster_memory":{"page_bytes":18446744073709551615,"page_count":2,)j"
        R"j("pending_requests":0,"thumbnail_bytes":0,"thumbnail_count":0,"thumbnail_demand":0,)j"
        R"j("tile_bytes":0,"tile_count":0},"selected_comment":{"index":1,"page":3},)j"
        R"j("selected_pages":[1,5],"viewport":[0.0,0.0,0.0,0.0],"zoom_percent":100.0},)j"
        R"j("close_prompt":false,"combine":{"expanded":[],"files":[],"preview":null,)j"
        R"j("selected":[],"showing":false,"thumbnails":[],"view":"grid",)j"
        R"j("zoom":0.6000000238418579},"default_mode":"all","dialog":"Properties(Security)",)j"
        R"j("documents":[{"active":true,"dirty":true,"doc":1,"name":"changed.pdf","pages":1,)j"
        R"j("path":null,"tab":0}],"home":false,"language":"auto",)j"
        R"j("left_panel":"Tool(\"organize\")","mode":"AllTools","notice":"Saved \"a.pdf\"",)j"
        R"j("palette_open":false,"password_prompt":false,)j"
        R"j("pending_opens":[{"name":"b.pdf","path":"/tmp/b.pdf","token":1}],"progress":null,)j"
        R"j("quick_tool":"fill-date","right_panel":null,"theme":"Light",)j"
        R"j("theme_preference":"Light","tools_side":"left"})j");

    // The new-comment composer of the tab's page view.
    view.tab.tools.comments.composer.emplace();
    EXPECT_TRUE(control::state_snapshot(app)["active"]["comment_composer_open"].get<bool>());
    view.tab.tools.comments.composer.reset();

    // The window tests' probes come apart, in the same shape, and merge into it key by key.
    Json merged = control::state_snapshot(app);
    control::merge_probes(merged, control::probe_snapshot(app));
    // This probe counts pages from 0, while the state's own "page" key gives 1 for the same page.
    EXPECT_EQ(merged["active"]["page_state"], "Ready { page: 0, width: 4294967295, height: 4294967295 }");
    EXPECT_TRUE(merged["active"]["field_editor"].is_null());
    EXPECT_EQ(merged["active"]["canvas"]["cursor"], "default");
    EXPECT_EQ(merged["active"]["raster_memory"]["grid_count"], 0u);
    EXPECT_EQ(merged["active"]["raster_memory"]["page_count"], 2u) << "the state's own keys stay";
    EXPECT_EQ(merged["notice_history"].dump(), R"([{"error":false,"text":"Saved \"a.pdf\""}])");
    EXPECT_EQ(merged["interface_fallbacks"], "not needed");
    EXPECT_FALSE(merged["notice_error"].get<bool>());
    EXPECT_FALSE(merged["page_scripts_running"].get<bool>());
    EXPECT_EQ(merged["window_frame"].dump(), R"({"maximised":false,"own_frame":false})");
}

TEST(StateSnapshot, HomeAndClosedPanelsGiveNulls) {
    App app;
    add_modified_document(app);
    app.active_tab.reset();
    app.tool_group = "organize";
    // The closed panel wins over the tool group set above: left_panel must be null, not
    // Tool("organize").
    app.settings.docking_left_open = false;
    app.settings.docking_right = settings::SidePanel::Bookmarks;
    app.theme.dark = true;
    app.settings.theme = settings::ThemePreference::Dark;
    app.palette_open = true;
    // The const matters to the null checks: on a Json that can change, the brackets would add a
    // missing key as null, and is_null would pass for a key never written.
    const Json home = control::state_snapshot(app);
    EXPECT_TRUE(home["active"].is_null());
    EXPECT_TRUE(home["home"].get<bool>());
    EXPECT_EQ(home["documents"].size(), 1u);
    EXPECT_TRUE(home["left_panel"].is_null());
    EXPECT_TRUE(home["dialog"].is_null());
    EXPECT_TRUE(home["notice"].is_null());
    EXPECT_EQ(home["right_panel"], "Bookmarks");
    EXPECT_EQ(home["theme"], "Dark");
    EXPECT_EQ(home["theme_preference"], "Dark");
    EXPECT_TRUE(home["palette_open"].get<bool>());

    // An index past the tab list is neither a tab nor the Home screen.
    app.active_tab = 3;
    // One tab is open, so index 3 has to be checked against the list before it is used.
    const Json stale = control::state_snapshot(app);
    EXPECT_TRUE(stale["active"].is_null());
    EXPECT_FALSE(stale["home"].get<bool>());
}

TEST(StateSnapshot, ZoomPercentRoundsInSinglePrecision) {
    struct Case {
        float zoom;
        Json expected;
    };
    // 0.005f is slightly below 0.005. Times 100 in single precision it becomes exactly 0.5 and
    // rounds to 1; in double it would stay at 0.49999999 and give 0. Infinity and NaN have no JSON
    // number and are written as null.
    const Case cases[] = {
        {1.0f, 100.0},
        {0.333f, 33.0},
        {1.25f, 125.0},
        {0.005f, 1.0},  // half a percent rounds away from zero
        {std::numeric_limits<float>::infinity(), nullptr},
        {std::nanf(""), nullptr},
    };
    for (const Case& c : cases) {
        App app;
        add_modified_document(app);
        app.tabs[0].zoom = c.zoom;  // no page view yet: the tab's own zoom
        const Json zoom = control::state_snapshot(app)["active"]["zoom_percent"];
        // The texts are compared because 100 and 100.0 are equal as Json values but are written
        // differently; this way the number's type is checked too.
        EXPECT_EQ(zoom.dump(), c.expected.dump()) << c.zoom;
    }
}

TEST(StateSnapshot, QuickToolIds) {
    using Kind = settings::QuickTool::Kind;
    struct Case {
        settings::QuickTool tool;
        const char* id;
    };
    // The second number picks a tool within its kind. Stamps 0 and 17 carry the same label, so
    // their ids must differ: stamp-approved and stamp-dynapproved.
    const Case cases[] = {
        {{Kind::Select}, "select"},
        {{Kind::Hand}, "hand"},
        {{Kind::Comment, 0}, "note"},
        {{Kind::Comment, 18}, "eraser"},
        {{Kind::Measure, 3}, "measure-calibrate"},
        {{Kind::EnhanceCamera}, "enhance-camera"},
        {{Kind::FillSign, 5}, "fill-date"},
        {{Kind::AddField, 8}, "field-signature"},
        {{Kind::Stamp, 0}, "stamp-approved"},
        {{Kind::Stamp, 15}, "stamp-signhere"},
        {{Kind::Stamp, 9}, "stamp-notforpublicrelease"},
        {{Kind::Stamp, 17}, "stamp-dynapproved"},
        {{Kind::CustomStamp, 0, 2}, "custom-stamp-2"},
        {{Kind::Sign, 0}, "sign"},
        {{Kind::Sign, 1}, "certify"},
        {{Kind::MarqueeZoom}, "marquee-zoom"},
        {{Kind::ColumnSelect}, "column-select"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quick_tool_id(c.tool), c.id);
        // The same ids are what the "quick" option reads back.
        const auto parsed = settings::parse_quick_tool(c.id, 3);
        ASSERT_TRUE(parsed.has_value()) << c.id;
        // The whole tool must come back, its numbers included, so two tools in this table can't
        // share an id.
        EXPECT_EQ(parsed->tool, c.tool) << c.id;
    }
}

// The ui.quit reply as the dispatcher writes it.
std::string quit_reply(App& app, WindowCommands& commands) {
    control::AppHost host(app, commands);
    control::InputQueue shared;
    const control::Outcome outcome = control::handle("ui.quit", Json::object(), host, shared);
    // Both another kind of outcome and a failed reply end as "no reply", so the caller sees a text
    // that doesn't match instead of a null being read.
    const auto* now = std::get_if<control::ReplyNow>(&outcome);
    if (now == nullptr || !now->reply)
        return "no reply";
    return now->reply->dump();
}

TEST(StateSnapshot, QuitRepliesFollowUnsavedWork) {
    App clean;
    WindowCommands closed;
    EXPECT_EQ(quit_reply(clean, closed), R"j({"needs_confirmation":false,"quitting":true})j");
    EXPECT_TRUE(closed.close);

    // Two tabs, only the second changed: the save prompt waits and the window stays.
    App app;
    add_modified_document(app);
    add_modified_document(app);
    // Document ids in a new App start at 1, so this clears the first tab's document and leaves the
    // second changed.
    app.engine.find(1)->modified = false;
    // A second object, since closed already carries the close request of the first quit.
    WindowCommands kept;
    EXPECT_EQ(quit_reply(app, kept), R"j({"needs_confirmation":true,"quitting":false})j");
    EXPECT_FALSE(kept.close);
    EXPECT_TRUE(control::state_snapshot(app)["close_prompt"].get<bool>());
}

}  // namespace
}  // namespace folionix::ui
