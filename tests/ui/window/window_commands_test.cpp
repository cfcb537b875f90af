#include <gtest/gtest.h>

#include "ui/window/commands/unlock.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

// Remove security runs on the shown document when its owner may remove it; a document whose
// restrictions need the permissions password first asks for it and runs the removal after.
TEST(WindowCommands, RemoveSecurity) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::optional<std::string> password;
        bool changed;
        std::optional<std::string> status;
        bool asks_password;
    };
    const Case cases[] = {
        {"encrypted/R4-RC4.pdf", std::nullopt, true, "Security will be removed when you save", false},
        {"encrypted/R4-RC4-user-asdfzxcv.pdf",
         "asdfzxcv",
         true,
         "Security will be removed when you save",
         false},
        {"encrypted/R3-user-view-owner-master.pdf",
         "view",
         false,
         std::nullopt,
         true},
        {"structure/minimal.pdf",
         std::nullopt,
         false,
         "This document isn't password-protected",
         false},
    };
    for (const Case& c : cases) {
        App app;
        auto doc =
            engine::Engine::open(app.engine.open_options(), "doc.pdf", std::nullopt,
                                 cos::make_buffer(testing::corpus_bytes(c.file)), c.password);
        ASSERT_TRUE(doc) << c.file;
        const std::uint64_t id = app.install_document(std::move(*doc));
        app.run_command(app, "protect.remove");
        EXPECT_EQ(app.engine.find(id)->modified, c.changed) << c.file;
        EXPECT_EQ(app.any_unsaved_changes(), c.changed) << c.file;
        EXPECT_EQ(app.status_text, c.status) << c.file;
        EXPECT_EQ(app.permissions_prompt.has_value(), c.asks_password) << c.file;
        EXPECT_EQ(app.command_state.after_unlock,
                  c.asks_password ? std::optional<std::string>("protect.remove") : std::nullopt)
            << c.file;
    }
}

// The permissions password asked for by Remove security: a wrong one keeps the prompt, the
// right one gives owner rights and runs the removal that asked for it.
TEST(WindowCommands, RemoveSecurityRunsOnceThePermissionsPasswordIsRight) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto doc = engine::Engine::open(
        app.engine.open_options(), "doc.pdf", std::nullopt,
        cos::make_buffer(testing::corpus_bytes("encrypted/R3-user-view-owner-master.pdf")),
        "view");
    ASSERT_TRUE(doc);
    const std::uint64_t id = app.install_document(std::move(*doc));
    app.run_command(app, "protect.remove");
    ASSERT_TRUE(app.permissions_prompt);

    EXPECT_FALSE(commands::answer_permissions_prompt(app, "wrong"));
    EXPECT_TRUE(app.permissions_prompt);
    ASSERT_TRUE(app.status_text);
    EXPECT_TRUE(app.status_text->starts_with("Couldn't unlock doc.pdf: ")) << *app.status_text;
    EXPECT_FALSE(app.engine.find(id)->modified);

    EXPECT_TRUE(commands::answer_permissions_prompt(app, "master"));
    EXPECT_FALSE(app.permissions_prompt);
    EXPECT_TRUE(app.engine.find(id)->modified);
    EXPECT_EQ(app.status_text, "Security will be removed when you save");
}

TEST(WindowCommands, WithoutADocumentDocumentCommandsAreRefusedWithTheirReason) {
    App app;
    app.run_command(app, "protect.remove");
    EXPECT_EQ(app.status_text, "Open a document first");
    app.run_command(app, "file.save");
    EXPECT_EQ(app.status_text, "Open a document first");
    EXPECT_TRUE(app.commands_run.empty());
}

}  // namespace
}  // namespace folionix::ui
