// The checker's automatic fixes: what each rule gets, and a title fix saved and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/commands/accessibility_fix.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"

namespace folionix::engine {
namespace {

// Flattens both outcomes into a string: a refusal gives its message, an edit gives "(an edit)", so
// a rule that unexpectedly yields an edit shows up as a plain text mismatch.
std::string refusal(std::uint8_t rule, std::optional<std::string_view> text = std::nullopt) {
    auto fix = accessibility_fix(rule, nullptr, 3, "a.pdf", text);
    const auto* message = std::get_if<std::string>(&fix);
    return message ? *message : std::string("(an edit)");
}

TEST(AccessibilityFix, EachRuleGetsItsEditOrSaysWhy) {
    EXPECT_EQ(refusal(4), "give the document language (for example en-US)");
    // Three spaces count as no text, so the refusal is the same as for an absent one.
    EXPECT_EQ(refusal(4, "   "), "give the document language (for example en-US)");
    EXPECT_EQ(refusal(8), "\"Tagged content\" has no automatic fix");

    auto language = accessibility_fix(4, nullptr, 3, "a.pdf", " en-GB ");
    // std::get throws if the fix came back as a message, while get_if gives null for another kind
    // of edit. The pointer reaches into the local variant, which must outlive it.
    const auto* view = std::get_if<EditOp::ChangeInitialView>(&std::get<EditOp>(language).data);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->settings->language, "en-GB");

    auto tabs = accessibility_fix(10, nullptr, 3, "a.pdf", std::nullopt);
    const auto* order = std::get_if<EditOp::SetTabOrder>(&std::get<EditOp>(tabs).data);
    ASSERT_NE(order, nullptr);
    // A page count of 3 becomes the zero-based pages 0, 1 and 2.
    EXPECT_EQ(order->pages, (PageList{0, 1, 2}));
    EXPECT_EQ(order->order, 2);

    // Without a text or a stored title, the file's name without its upper-case ending.
    auto title = accessibility_fix(5, nullptr, 1, "Annual.PDF", std::nullopt);
    const auto* batch = std::get_if<EditOp::Batch>(&std::get<EditOp>(title).data);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->name, "Set document title");
    // Fatal, because the indexing below needs both operations: the title entry first, then the
    // view setting that displays it.
    ASSERT_EQ(batch->operations.size(), 2u);
    const auto* entry = std::get_if<EditOp::SetMetadata>(&batch->operations[0].data);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, "Annual");
    const auto* shown = std::get_if<EditOp::ChangeInitialView>(&batch->operations[1].data);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->settings->display_doc_title);
}

TEST(AccessibilityFix, SavedTitleFixShowsTheTitleInTheTitleBar) {
    const auto file = testing::kCorpus / "structure/minimal.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    Engine engine = testing::fixed_clock_engine();
    // The title comes from the name given here, not from the corpus path, so "Potato notes.pdf"
    // should yield "Potato notes".
    const auto id = engine.open_bytes("Potato notes.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id);
    const OpenDocument* doc = engine.find(*id);
    ASSERT_NE(doc, nullptr);
    auto fix = accessibility_fix(5, doc->document ? &*doc->document : nullptr, doc->page_count(),
                                 doc->name, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<EditOp>(fix));
    ASSERT_TRUE(engine.apply_change(*id, std::move(std::get<EditOp>(fix))));
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("folionix-title-fix-" + std::to_string(::getpid()) + ".pdf");
    {
        // The inner scope closes and flushes the stream before the external tools open the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>((*saved)->bytes().data()),
                  static_cast<std::streamsize>((*saved)->bytes().size()));
    }
    EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0);
    // The newline in the needle matters: without it, a title that kept its ".pdf" would match too.
    EXPECT_NE(folionix::testing::command_output("pdfinfo '" + path.string() + "'")
                  .find("Title:           Potato notes\n"),
              std::string::npos);
    EXPECT_EQ(folionix::testing::command_output("mutool show '" + path.string() +
                                                "' trailer/Root/ViewerPreferences/DisplayDocTitle"),
              "true\n");
    // The checks after the write are EXPECTs, which don't return early, so the file is removed
    // even when one fails.
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::engine
