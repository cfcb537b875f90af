/*
 * Calls the automation host's functions directly on an App filled by hand, without drawing a
 * frame. Free functions turn the app's tabs and open results into replies, while AppHost also
 * takes the WindowCommands that carry a close request to the window. Most replies are compared as
 * dumped text, so a renamed key or a changed key order fails a test as surely as a wrong value.
 */
#include <gtest/gtest.h>

#include "frame_support.hpp"
#include "settings/docking_json.hpp"
#include "ui/window/automation/automation_app_host.hpp"

namespace folionix::ui {
namespace {

using control::Json;
using testing::add_modified_document;
using testing::add_pending_open;

// The first document is closed in the engine only. The one entry left still reads tab 1 and doc 2,
// so entries keep their original numbers instead of being counted anew after the closed one is
// dropped.
TEST(AutomationAppHost, TabEntriesLeaveOutClosedDocumentsAndWriteNullPaths) {
    App app;
    const std::uint64_t first = add_modified_document(app);
    add_modified_document(app, "/tmp/kept.pdf");
    app.engine.close(first);
    const Json entries = control::tab_entries(app);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].dump(),
              R"({"active":true,"dirty":true,"doc":2,"name":"changed.pdf","pages":1,)"
              R"("path":"/tmp/kept.pdf","tab":1})");

    App unnamed;
    add_modified_document(unnamed);
    EXPECT_TRUE(control::tab_entries(unnamed)[0]["path"].is_null());
    EXPECT_EQ(control::page_state_text(unnamed, 1, 0), "None");
}

// The same app gives different replies depending on the number passed in: 0 with one document open
// means something was added, while 1 means nothing was, so the pending opens and then the status
// text decide.
TEST(AutomationAppHost, OpenRepliesFollowWhatChanged) {
    App app;
    add_modified_document(app);
    EXPECT_EQ(control::open_reply(app, 0, "/a.pdf")->dump(),
              R"({"open":"/a.pdf","password_prompt":false})");

    add_pending_open(app, "b.pdf");  // waits for /tmp/b.pdf
    EXPECT_EQ(control::open_reply(app, 1, "/tmp/b.pdf")->dump(),
              R"({"accepted":"/tmp/b.pdf","pending":true})");
    // The pending b.pdf must not be taken for c.pdf, and with no status text set the reply falls
    // back to a general message.
    EXPECT_EQ(control::open_reply(app, 1, "/tmp/c.pdf").error(), "couldn't open /tmp/c.pdf");
    app.set_status("Couldn't open c.pdf: no such file");
    EXPECT_EQ(control::open_reply(app, 1, "/tmp/c.pdf").error(),
              "Couldn't open c.pdf: no such file");
}

TEST(AutomationAppHost, QuitAsksToSaveFirstWhenSomethingIsUnsaved) {
    App app;
    add_modified_document(app);
    WindowCommands commands;
    control::AppHost host(app, commands);
    EXPECT_FALSE(host.request_quit());
    EXPECT_TRUE(app.prompts.save_prompt.has_value());
    EXPECT_FALSE(commands.close);

    // Both the modified flag and the prompt are cleared, so the second request starts as if
    // nothing had been asked.
    app.engine.find(1)->modified = false;
    app.prompts.save_prompt.reset();
    EXPECT_TRUE(host.request_quit());
    EXPECT_TRUE(app.quitting);
    EXPECT_TRUE(commands.close);
}

TEST(AutomationAppHost, CommandsAndOptions) {
    App app;
    WindowCommands commands;
    control::AppHost host(app, commands);
    EXPECT_EQ(host.run_command("file.nope").error(),
              R"(unknown command "file.nope" (see ui.commands))");
    // needs an open document
    EXPECT_EQ(host.run_command("file.save").error(), "file.save is disabled right now");

    std::vector<std::string> ran;
    // Recording the ids in place of running them shows that a command allowed by the host reaches
    // the app exactly once.
    app.run_command = [&](App&, std::string_view id) { ran.emplace_back(id); };
    EXPECT_EQ(host.run_command("file.open")->dump(), R"({"ran":"file.open"})");
    EXPECT_EQ(ran, std::vector<std::string>{"file.open"});

    const Json listed = host.list_commands()["commands"];
    EXPECT_EQ(listed.front()["shortcut"], "Ctrl+O");
    EXPECT_EQ(listed.back()["id"], "ui.dock");
    EXPECT_EQ(listed.back()["label"], "Arrange Panel");

    EXPECT_EQ(host.set_option("theme", "dark")->dump(), R"({"set":"theme","value":"dark"})");
    EXPECT_EQ(app.settings.theme, settings::ThemePreference::Dark);
    EXPECT_EQ(host.set_option("theme", "purple").error(), "theme must be light, dark, or system");
    // The number-pages dialog first runs its command through the executor's guard.
    ASSERT_TRUE(host.set_option("dialog", "number-pages"));
    EXPECT_TRUE(app.commands_run.empty());
    EXPECT_EQ(app.dialog.id, static_cast<std::uint8_t>(settings::Dialog::NumberPages));
    app.dialog.close();
    // The date options reach the session that stamps the dates, not only the stored record.
    ASSERT_TRUE(host.set_option("date-format", "d.m.yyyy"));
    EXPECT_EQ(app.engine.date_format, "d.m.yyyy");
    ASSERT_TRUE(host.set_option("date-language", "DE"));
    // The language code is given in capitals and kept in lower case.
    EXPECT_EQ(app.engine.date_language, "de");

    // Hiding a panel first makes the layout differ from the default, so the reset has something to
    // undo.
    app.settings.docking.hidden.emplace_back(settings::docking::PanelId::Inspector,
                                             settings::docking::Location{});
    const auto reset = host.apply_panel_op(true, Json());
    ASSERT_TRUE(reset);
    EXPECT_EQ((*reset)["docking"],
              settings::docking::to_value(settings::docking::default_layout()));
    EXPECT_TRUE(app.settings.docking.hidden.empty());
}

}  // namespace
}  // namespace folionix::ui
