// The notes bar tells a repaired file from one read as it stands with something passed over on
// the way: only the first is "damaged and repaired"; the second shows its first load warning.
#include <gtest/gtest.h>

#include <string>

#include "engine/session/engine.hpp"
#include "support/corpus.hpp"
#include "ui/canvas/info_bars.hpp"
#include "ui/window/page_view/info_bars_view.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(LoadWarningNote, OnlyARepairedFileReadsAsRepaired) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        const char* text;
        const char* icon;
    };
    const Case cases[] = {
        // The header lies past byte 0: the chain is read again relative to it, nothing rebuilt.
        {"structure/pdf20-offset-start.pdf",
         "xref at 4248 unreadable (syntax error at byte 4260: expected 'obj'); retrying relative "
         "to the header",
         "triangle-alert"},
        {"damaged/bad2-no-startxref.pdf",
         "This file was damaged and has been repaired. Saving keeps the repaired version.",
         "bandage"},
    };
    for (const Case& c : cases) {
        engine::Engine session;
        const auto id = session.open_bytes(
            "file.pdf", std::nullopt,
            cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / c.file)));
        ASSERT_TRUE(id) << c.file;
        const std::optional<BarMessage> message = notes_message(document_notes(*session.find(*id)));
        ASSERT_TRUE(message) << c.file;
        EXPECT_EQ(message->text, c.text) << c.file;
        EXPECT_EQ(message->icon, c.icon) << c.file;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
