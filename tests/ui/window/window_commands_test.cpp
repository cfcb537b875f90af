#include <gtest/gtest.h>

#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

// Remove security runs on the shown document when its owner may remove it; a document whose
// restrictions need the permissions password first is left to the executor.
TEST(WindowCommands, RemoveSecurity) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::optional<std::string> password;
        bool changed;
        std::optional<std::string> status;
        std::vector<std::string> handed_on;
    };
    const Case cases[] = {
        {"encrypted/R4-RC4.pdf", std::nullopt, true, "Security will be removed when you save", {}},
        {"encrypted/R4-RC4-user-asdfzxcv.pdf",
         "asdfzxcv",
         true,
         "Security will be removed when you save",
         {}},
        {"encrypted/R3-user-view-owner-master.pdf",
         "view",
         false,
         std::nullopt,
         {"protect.remove"}},
        {"structure/minimal.pdf",
         std::nullopt,
         false,
         "Remove security failed: the document isn't protected",
         {}},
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
        EXPECT_EQ(app.commands_run, c.handed_on) << c.file;
    }
}

TEST(WindowCommands, WithoutADocumentOrForOtherCommandsTheExecutorsListTakesThem) {
    App app;
    app.run_command(app, "protect.remove");
    app.run_command(app, "file.save");
    EXPECT_EQ(app.commands_run, (std::vector<std::string>{"protect.remove", "file.save"}));
}

}  // namespace
}  // namespace folionix::ui
