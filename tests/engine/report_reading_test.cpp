/*
 * Builds small and large PDFs in memory and checks when a document's structure report is read, how
 * often, and what an edit or a cancel does to it. The tests ask without waiting through
 * report_now, poll until a reader thread delivers, and compare pointers to prove that one state
 * gives one report object. An edit must lead to a new report while holders of the old one keep
 * theirs. Cancelling is tried directly on the reader, with a flag set beforehand, and through a
 * session whose state an edit replaces.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cos/text_string.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/session/engine.hpp"
#include "render/inspect_document.hpp"

namespace folionix::engine {
namespace {

// `pages` pages; the first holds a sticky note.
cos::SharedBuffer report_fixture(std::size_t pages) {
    cos::Document doc = cos::Document::new_document();
    // The pages name object 1 as their parent before its dictionary is complete; replace_object
    // fills it in below, once Kids holds every page.
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId note = doc.add_object(cos::Dictionary(
        {{"Type", cos::Object::name("Annot")},
         {"Subtype", cos::Object::name("Text")},
         {"Rect", cos::Array{10, 700, 30, 720}},
         {"Contents", cos::Object(cos::text_string("A note"))}}));
    cos::Array kids;
    for (std::size_t i = 0; i < pages; ++i) {
        cos::Dictionary page({{"Type", cos::Object::name("Page")},
                              {"Parent", tree},
                              {"MediaBox", cos::Array{0, 0, 612, 792}}});
        if (i == 0) page.set("Annots", cos::Array{note});
        kids.push_back(doc.add_object(std::move(page)));
    }
    doc.replace_object(1, 0,
                       cos::Dictionary({{"Type", cos::Object::name("Pages")},
                                        {"Kids", kids},
                                        {"Count", static_cast<std::int64_t>(pages)}}));
    auto bytes = doc.write_full(cos::SaveOptions{});
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

std::shared_ptr<const render::inspect::StructureReport> report_arriving(const OpenDocument& doc) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        // The report is asked for before the clock is read, so one that arrives late still counts.
        // After 30 seconds the null result fails the caller's assertion instead of hanging the
        // run.
        auto report = doc.report_now();
        if (report || std::chrono::steady_clock::now() > deadline) return report;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Opening reads no report; the first ask does, at once for a small document and on a thread for
// a large one. Each state gets a report of its own, read once.
TEST(ReportReading, ReadWhenAskedOnceForEachState) {
    for (const std::size_t pages : {std::size_t{3}, std::size_t{300}}) {
        SCOPED_TRACE(pages);
        Engine engine;
        const std::uint64_t id =
            engine.open_bytes("notes.pdf", std::nullopt, report_fixture(pages)).value();
        const OpenDocument& doc = *engine.find(id);

        // With 300 pages this may be null or already filled, depending on the reader thread, so
        // only the 3-page document must have its report now.
        const auto first = doc.report_now();
        if (pages < 10) { ASSERT_TRUE(first) << "a small document is read at once"; }
        const auto arrived = report_arriving(doc);
        ASSERT_TRUE(arrived);
        EXPECT_FALSE(doc.report_under_way());
        // Shared pointers are compared here, not contents: an equal report read a second time
        // would fail.
        EXPECT_EQ(doc.report(), arrived) << "read once per state";
        if (first) { EXPECT_EQ(first, arrived); }
        EXPECT_EQ(arrived->pages.size(), pages);
        EXPECT_EQ(arrived->comments.size(), 1u);
        EXPECT_EQ(arrived->file_size, doc.file_bytes->size());
        EXPECT_FALSE(arrived->title);

        ASSERT_TRUE(engine.apply_change(id, EditOp::SetMetadata{"Title", "New title"}));
        const OpenDocument& edited = *engine.find(id);
        const auto after = edited.report();
        ASSERT_TRUE(after);
        EXPECT_EQ(after->title, "New title") << "the edited state is read, not the opened one";
        EXPECT_EQ(report_arriving(edited), after);
        EXPECT_FALSE(arrived->title) << "a reader keeps the report it got";
    }
}

// A cancelled reading visits no further page and keeps nothing; a record whose reading was
// cancelled because an edit superseded its state still gets its whole report when asked.
TEST(ReportReading, ASupersededReadingStopsAndIsReadAnewWhenAsked) {
    Engine engine;
    const std::size_t pages = 3000;
    const std::uint64_t id =
        engine.open_bytes("notes.pdf", std::nullopt, report_fixture(pages)).value();
    const cos::Document& opened = *engine.find(id)->document;
    const std::atomic<bool> cancelled{true};
    // The same call without the flag finds the note, which shows that the empty result below comes
    // from cancelling and not from the fixture.
    EXPECT_EQ(render::inspect::inspect_document(opened, {}, 0).comments.size(), 1u);
    const auto stopped = render::inspect::inspect_document(opened, {}, 0, &cancelled);
    EXPECT_TRUE(stopped.comments.empty());
    EXPECT_TRUE(stopped.fonts.empty());
    EXPECT_FALSE(ReportReading::read(ReportInput{opened.clone(), {}, 0, {}}, &cancelled));

    // A copy, not a reference: it has to go on standing for the unedited state after the session
    // has moved to the next one.
    const OpenDocument before = *engine.find(id);
    EXPECT_FALSE(before.report_now()) << "read on its own thread";
    ASSERT_TRUE(engine.apply_change(id, EditOp::SetMetadata{"Title", "New title"}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (before.report_under_way() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(before.report_under_way());
    // The cancelled reading left nothing to hand out, so this call has to read the old state in
    // full; the title is still unset there.
    const auto whole = before.report();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->pages.size(), pages);
    EXPECT_EQ(whole->comments.size(), 1u);
    EXPECT_FALSE(whole->title);
    EXPECT_EQ(engine.find(id)->report()->title, "New title");
}

}  // namespace
}  // namespace folionix::engine
