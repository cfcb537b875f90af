#include <gtest/gtest.h>

#include "ui/window/files/file_actions.hpp"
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
        EXPECT_EQ(app.prompts.unlock_prompt.has_value(), c.asks_password) << c.file;
        if (app.prompts.unlock_prompt) {
            EXPECT_EQ(app.prompts.unlock_prompt->then_command, "protect.remove") << c.file;
            EXPECT_EQ(app.prompts.unlock_prompt->document_id, id) << c.file;
        }
    }
}

// The permissions password asked for by Remove security: a wrong one asks again with the
// reason and an emptied field, the right one gives owner rights and runs the removal at once.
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
    ASSERT_TRUE(app.prompts.unlock_prompt);

    files::answer_permissions_password(app, "wrong");
    ASSERT_TRUE(app.prompts.unlock_prompt);
    EXPECT_EQ(app.prompts.unlock_prompt->error, "Incorrect password. Try again.");
    EXPECT_EQ(app.prompts.unlock_prompt->password, "");
    EXPECT_EQ(app.prompts.unlock_prompt->then_command, "protect.remove");
    EXPECT_FALSE(app.engine.find(id)->modified);

    files::answer_permissions_password(app, "master");
    EXPECT_FALSE(app.prompts.unlock_prompt);
    EXPECT_TRUE(app.engine.find(id)->modified);
    EXPECT_EQ(app.status_text, "Security will be removed when you save");
}

// The answer belongs to the prompt's document: after a tab switch its restrictions are lifted,
// but the follow-up meant for it is dropped; a document closed meanwhile is reported; a cancel
// leaves everything as it was.
TEST(WindowCommands, PermissionsAnswerActsOnThePromptsDocument) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto open_locked = [&] {
        auto doc = engine::Engine::open(
            app.engine.open_options(), "locked.pdf", std::nullopt,
            cos::make_buffer(testing::corpus_bytes("encrypted/R3-user-view-owner-master.pdf")),
            "view");
        EXPECT_TRUE(doc);
        return app.install_document(std::move(*doc));
    };
    const std::uint64_t first = open_locked();
    app.run_command(app, "protect.remove");
    ASSERT_TRUE(app.prompts.unlock_prompt);
    const std::uint64_t second = open_locked();  // becomes the active tab
    files::answer_permissions_password(app, "master");
    EXPECT_FALSE(app.prompts.unlock_prompt);
    EXPECT_FALSE(app.engine.find(first)->modified) << "the removal was for a tab no longer shown";
    EXPECT_FALSE(app.engine.find(first)->has_restrictions());
    EXPECT_EQ(app.status_text, "Restrictions lifted");

    app.run_command(app, "protect.remove");  // the second document asks in turn
    ASSERT_TRUE(app.prompts.unlock_prompt);
    files::answer_permissions_password(app, std::nullopt);
    EXPECT_FALSE(app.prompts.unlock_prompt);
    EXPECT_TRUE(app.engine.find(second)->has_restrictions());

    app.run_command(app, "protect.remove");
    ASSERT_TRUE(app.prompts.unlock_prompt);
    app.engine.close(app.prompts.unlock_prompt->document_id);
    files::answer_permissions_password(app, "master");
    EXPECT_FALSE(app.prompts.unlock_prompt);
    ASSERT_TRUE(app.status_text);
    EXPECT_TRUE(app.status_text->starts_with("Couldn't unlock locked.pdf: ")) << *app.status_text;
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
