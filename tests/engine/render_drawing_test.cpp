#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cos/text_string.hpp"
#include "engine/document/document_facts.hpp"
#include "engine/session/engine.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

cos::Dictionary drawing_fixture_dict(std::initializer_list<cos::DictEntry> entries) {
    return cos::Dictionary(entries);
}

// `pages` pages; the first holds a sticky note stored without an appearance.
cos::SharedBuffer drawing_fixture(std::size_t pages) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId note = doc.add_object(drawing_fixture_dict(
        {{"Type", cos::Object::name("Annot")},
         {"Subtype", cos::Object::name("Text")},
         {"Rect", cos::Array{10, 700, 30, 720}},
         {"Contents", cos::Object(cos::text_string("Drawn later"))}}));
    cos::Array kids;
    for (std::size_t i = 0; i < pages; ++i) {
        cos::Dictionary page = drawing_fixture_dict({{"Type", cos::Object::name("Page")},
                                                     {"Parent", tree},
                                                     {"MediaBox", cos::Array{0, 0, 612, 792}}});
        if (i == 0) page.set("Annots", cos::Array{note});
        kids.push_back(doc.add_object(std::move(page)));
    }
    doc.replace_object(1, 0,
                       drawing_fixture_dict({{"Type", cos::Object::name("Pages")},
                                             {"Kids", kids},
                                             {"Count", static_cast<std::int64_t>(pages)}}));
    auto bytes = doc.write_full(cos::SaveOptions{});
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

OpenDocument::RenderBytesNow final_render_bytes(const OpenDocument& doc) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        OpenDocument::RenderBytesNow now = doc.render_bytes_now().value();
        if (now.final || std::chrono::steady_clock::now() > deadline) return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A small document is answered on the spot; a large one shows its own bytes while the comments
// without an appearance are found and drawn on a thread, and its counts wait for that reading.
TEST(RenderDrawing, LargeDocumentsAreDrawnOnAThreadSmallOnesAtOnce) {
    for (const std::size_t pages : {std::size_t{3}, kPagesReadInAFrame + 200}) {
        SCOPED_TRACE(pages);
        Engine engine;
        const std::uint64_t id =
            engine.open_bytes("notes.pdf", std::nullopt, drawing_fixture(pages)).value();
        const OpenDocument& doc = *engine.find(id);
        const cos::SharedBuffer current = doc.current_bytes().value();

        const auto facts = content_facts_now(doc);
        const OpenDocument::RenderBytesNow first = doc.render_bytes_now().value();
        if (pages < kPagesReadInAFrame) {
            ASSERT_TRUE(facts);
            EXPECT_TRUE(first.final);
        } else {
            EXPECT_FALSE(facts) << "a frame does not read every page";
            // The drawing runs on a thread of its own, which a fast machine may have finished
            // between the two asks; until it has, the state's own bytes are drawn.
            if (!first.final) {
                EXPECT_EQ(first.bytes, current) << "the state's own bytes meanwhile";
            }
        }
        const OpenDocument::RenderBytesNow last = final_render_bytes(doc);
        ASSERT_TRUE(last.final);
        if (first.final) { EXPECT_EQ(first.bytes, last.bytes); }
        EXPECT_NE(last.bytes, current) << "the note got an appearance in a copy";
        EXPECT_EQ(doc.render_bytes().value(), last.bytes) << "drawn once per state";
        EXPECT_EQ(content_facts_now(doc), content_facts(doc));
        EXPECT_EQ(content_facts(doc).comments, 1u);
    }
}

// An edit that changes no page: the document's title set to "Edited".
bool retitle(Engine& engine, std::uint64_t id) {
    return static_cast<bool>(
        folionix::testing::commit(engine, id, "Title", [](cos::Document& d) -> Result<void> {
            d.trailer.set("Info", d.add_object(drawing_fixture_dict(
                                      {{"Title", cos::Object(cos::text_string("Edited"))}})));
            return {};
        }));
}

// An edit while a drawing is under way: the new state is drawn for itself, never given the old
// state's bytes.
TEST(RenderDrawing, AnEditDuringADrawingGetsItsOwnBytes) {
    Engine engine;
    const std::uint64_t id = engine
                                 .open_bytes("notes.pdf", std::nullopt,
                                             drawing_fixture(kPagesReadInAFrame + 200))
                                 .value();
    ASSERT_FALSE(engine.find(id)->render_bytes_now().value().final);
    ASSERT_TRUE(retitle(engine, id));
    const OpenDocument& doc = *engine.find(id);
    const OpenDocument::RenderBytesNow last = final_render_bytes(doc);
    ASSERT_TRUE(last.final);
    EXPECT_EQ(doc.render_bytes().value(), last.bytes);
    const cos::Document drawn =
        cos::Document::open(last.bytes, cos::Credentials{}).value();
    const cos::SharedObject info = drawn.resolve(*drawn.trailer.get("Info"));
    EXPECT_EQ(cos::decode_text_string(info->as_dict()->get("Title")->as_string()->bytes),
              "Edited");
}

// The comments to draw are found through the session's content watch, which keeps what each page
// holds: the next state's drawing then reads again only the pages its edit touched, where a walk
// of every page's annotations takes seconds on a large file.
TEST(RenderDrawing, DrawingReadsThePagesThroughTheKeptWatch) {
    for (const std::size_t pages : {std::size_t{3}, kPagesReadInAFrame + 200}) {
        SCOPED_TRACE(pages);
        Engine engine;
        const std::uint64_t id =
            engine.open_bytes("notes.pdf", std::nullopt, drawing_fixture(pages)).value();
        ASSERT_TRUE(final_render_bytes(*engine.find(id)).final);
        ASSERT_TRUE(retitle(engine, id));
        const OpenDocument& doc = *engine.find(id);
        const OpenDocument::RenderBytesNow last = final_render_bytes(doc);
        ASSERT_TRUE(last.final);
        EXPECT_NE(last.bytes, doc.current_bytes().value()) << "the note still drawn in a copy";
        EXPECT_EQ(doc.content_watch()->kept_pages(*doc.document), pages)
            << "every page kept by the watch for the next state";
    }
}

}  // namespace
}  // namespace folionix::engine
