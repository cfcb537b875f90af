/*
 * Holds a document's content watch, which keeps what it read of each page between edits, to the
 * answers of a fresh reading. Small PDFs are built in memory and opened in an Engine, and changes
 * are committed, undone and redone on them. After each step expect_watch_fresh compares the kept
 * answers with ones worked out from nothing. Other tests count the pages still kept after an edit,
 * try a second reading of the same file, and use a file large enough to be read in bulk.
 */
#include "engine/session/content_watch.hpp"

#include <gtest/gtest.h>

#include "annot/annot_store.hpp"
#include "annot/comment_list.hpp"
#include "annot/edit/missing_appearances.hpp"
#include "cos/parallel_reading.hpp"
#include "cos/text_string.hpp"
#include "engine/document/document_facts.hpp"
#include "engine/session/engine.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

cos::Dictionary watch_fixture_dict(std::initializer_list<cos::DictEntry> entries) {
    return cos::Dictionary(entries);
}

// The box is 50 wide and 20 high and hangs from its top edge: a top of 700 gives the rectangle 10,
// 680, 60, 700.
cos::Object watch_fixture_annot(std::string_view subtype, float top) {
    return cos::Object(watch_fixture_dict({{"Type", cos::Object::name("Annot")},
                                           {"Subtype", cos::Object::name(subtype)},
                                           {"Rect", cos::Array{10, top - 20, 60, top}}}));
}

// Five pages: 0 a sticky note (its /NM an object of its own) and a link; 1 nothing; 2 a highlight
// and a text box behind an indirect /Annots; 3 a redaction mark, a file attachment and a reply to
// page 0's note; 4 links only. The form has one field.
cos::SharedBuffer watch_fixture() {
    cos::Document doc = cos::Document::new_document();
    // The pages need the tree's id as their /Parent before the tree can list them, so object 1 is
    // filled in after the loop that makes them.
    const cos::ObjectId tree{1, 0};
    std::vector<cos::Array> annots(5);

    cos::Object note = watch_fixture_annot("Text", 700);
    // With the name in its own object, a test can rename the note while neither the note's object
    // nor the reply's is replaced.
    const cos::ObjectId note_name = doc.add_object(cos::Object(cos::text_string("note-1")));
    note.as_dict()->set("NM", note_name);
    note.as_dict()->set("Contents", cos::Object(cos::text_string("First note")));
    // The note is moved into the document here, so its keys must be set before this line. Its id
    // is needed twice: in the page's /Annots and as the reply's /IRT.
    const cos::ObjectId note_id = doc.add_object(std::move(note));
    annots[0] = {note_id, doc.add_object(watch_fixture_annot("Link", 500))};

    cos::Object box = watch_fixture_annot("FreeText", 400);
    // The text is an indirect object too, so the comment's contents have to be read through a
    // reference.
    box.as_dict()->set("Contents", doc.add_object(cos::Object(cos::text_string("Boxed"))));
    annots[2] = {doc.add_object(watch_fixture_annot("Highlight", 600)),
                 doc.add_object(std::move(box))};

    cos::Object attachment = watch_fixture_annot("FileAttachment", 300);
    attachment.as_dict()->set("FS", watch_fixture_dict({{"Type", cos::Object::name("Filespec")}}));
    cos::Object reply = watch_fixture_annot("Text", 200);
    reply.as_dict()->set("IRT", note_id);
    annots[3] = {doc.add_object(watch_fixture_annot("Redact", 650)),
                 doc.add_object(std::move(attachment)), doc.add_object(std::move(reply))};
    annots[4] = {doc.add_object(watch_fixture_annot("Link", 100)),
                 doc.add_object(watch_fixture_annot("Link", 90))};

    cos::Array kids;
    for (std::size_t i = 0; i < annots.size(); ++i) {
        cos::Dictionary page = watch_fixture_dict({{"Type", cos::Object::name("Page")},
                                                   {"Parent", tree},
                                                   {"MediaBox", cos::Array{0, 0, 612, 792}}});
        // Page 2 reaches its annotations through one more reference than the other pages do. Page
        // 1 gets no /Annots key at all rather than an empty array.
        if (i == 2)
            page.set("Annots", doc.add_object(cos::Object(annots[i])));
        else if (!annots[i].empty())
            page.set("Annots", annots[i]);
        kids.push_back(doc.add_object(std::move(page)));
    }
    doc.replace_object(
        1, 0,
        watch_fixture_dict(
            {{"Type", cos::Object::name("Pages")}, {"Kids", kids}, {"Count", std::int64_t{5}}}));
    // The field is listed in the form but has no widget on any page, so it adds to the form
    // without adding an annotation.
    const cos::ObjectId field = doc.add_object(
        watch_fixture_dict({{"FT", cos::Object::name("Tx")}, {"T", cos::Object::string("name")}}));
    doc.replace_object(
        2, 0,
        watch_fixture_dict({{"Type", cos::Object::name("Catalog")},
                            {"Pages", tree},
                            {"AcroForm", watch_fixture_dict({{"Fields", cos::Array{field}}})}}));
    auto bytes = doc.write_full(cos::SaveOptions{});
    // A failed write gives an empty buffer here, so the failure comes out where the test opens it.
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

// What the session's kept watch answers must be what a fresh reading of the state gives.
void expect_watch_fresh(const OpenDocument& doc) {
    // The page ids are taken from the document as it is now, since earlier steps may have
    // inserted, moved or deleted pages.
    const std::vector<cos::ObjectId> ids = doc.page_ids();
    EXPECT_EQ(doc.content_watch()->comments(*doc.document, ids),
              annot::list_comments(*doc.document));
    // A new watch has nothing kept, so its facts come from reading the present state. Both the
    // session's watch and content_facts() must agree with it.
    ContentWatch fresh;
    const ContentFacts expected = fresh.facts(*doc.document, ids);
    EXPECT_EQ(doc.content_watch()->facts(*doc.document, ids), expected);
    EXPECT_EQ(content_facts(doc), expected);
    // Asking page by page must give the same comments as a direct reading of that page, so an
    // error in one page can't hide in the whole list.
    for (std::size_t page = 0; page < ids.size(); ++page) {
        EXPECT_EQ(doc.content_watch()->page_comments(*doc.document, ids, page),
                  annot::list_page_comments(*doc.document, ids, page));
    }
    // The comments drawn for the renderer: the same ones as from a walk of every page.
    const auto drawn = [](const std::optional<cos::Document>& copy) {
        // The drawn copies are compared by the numbers of their changed objects, not by the
        // content of those objects. No copy at all and a copy without changes both give an empty
        // list.
        std::vector<std::uint32_t> numbers;
        for (const auto& [number, slot] : copy ? copy->changes : cos::ChangedObjects{})
            numbers.push_back(number);
        return numbers;
    };
    // Each side has its own cache, so neither result can be taken from what the other one drew.
    annot::AppearanceCache kept;
    annot::AppearanceCache walked;
    EXPECT_EQ(
        drawn(annot::draw_missing_appearances(
            *doc.document, doc.content_watch()->appearance_candidates(*doc.document, ids), kept)),
        drawn(annot::draw_missing_appearances(*doc.document, walked)));
}

// The number of the `k`th annotation of page `page`.
std::uint32_t watch_annotation(const OpenDocument& doc, std::size_t page, std::size_t k) {
    return annot::page_annots(*doc.document, doc.pages[page].id.number)
        .at(k)
        .as_reference()
        ->number;
}

// The number of the object holding the sticky note's /NM.
std::uint32_t watch_note_name(const OpenDocument& doc) {
    const cos::Array annots = annot::page_annots(*doc.document, doc.pages[0].id.number);
    const cos::SharedObject note = doc.document->resolve(annots.at(0));
    return note->as_dict()->get_reference("NM")->number;
}

using WatchStep = std::pair<std::string, std::function<Result<void>(Engine&, std::uint64_t)>>;

// Commits a change of one object: `number` becomes `value`.
std::function<Result<void>(Engine&, std::uint64_t)> watch_replace(std::uint32_t number,
                                                                  cos::Object value) {
    return [number, value](Engine& engine, std::uint64_t id) {
        return folionix::testing::commit(engine, id, "Change", [&](cos::Document& doc) -> Result<void> {
            // The step keeps its own value and hands over a clone, so running it again would still
            // commit the same object. The generation is fixed at 0, which suits the objects made
            // by the fixture.
            doc.replace_object(number, 0, value.clone());
            return {};
        });
    };
}

std::function<Result<void>(Engine&, std::uint64_t)> watch_op(EditOp op) {
    return [op](Engine& engine, std::uint64_t id) { return engine.apply_change(id, op); };
}

// The steps build on one another, so the page and annotation indexes in each one refer to the
// state left by those before it. Undo and redo then walk the same states backwards and forwards,
// with a full comparison at each.
TEST(ContentWatch, StaysFreshThroughEditsUndoAndRedo) {
    Engine engine;
    const std::uint64_t id = engine.open_bytes("watch.pdf", std::nullopt, watch_fixture()).value();
    const OpenDocument& doc = *engine.find(id);
    ASSERT_EQ(doc.pages.size(), 5u);
    expect_watch_fresh(doc);
    // The six are the note, the highlight, the text box, the redaction mark, the attachment and
    // the reply; the three links are not counted. The ones stand for the single redaction mark,
    // attachment and form field.
    EXPECT_EQ(content_facts(doc), (ContentFacts{6, 1, 1, 1}));

    // Renaming the answered note changes the reply on page 3, whose own objects stay as they were.
    const std::uint32_t note_name = watch_note_name(doc);
    const std::vector<WatchStep> steps{
        {"rename the answered note",
         watch_replace(note_name, cos::Object(cos::text_string("note-2")))},
        {"edit a comment's text", watch_op(EditOp{EditOp::EditCommentText{"Changed", {2, 1}}})},
        {"reply", watch_op(EditOp{EditOp::ReplyToComment{"Agreed", "Bo", {0, 0}}})},
        {"delete a comment", watch_op(EditOp{EditOp::DeleteComment{{3, 0}}})},
        {"give the highlight an appearance",
         [](Engine& engine, std::uint64_t id) {
             return folionix::testing::commit(engine, id, "Draw", [&](cos::Document& d) -> Result<void> {
                 // Looked up when the step runs, not when the list is built, so the number is that
                 // of the highlight in the state reached by then.
                 const std::uint32_t number = watch_annotation(*engine.find(id), 2, 0);
                 cos::Object changed = d.get_object(number)->clone();
                 // An empty stream is enough: the highlight now has an appearance of its own,
                 // which tests the comparison of drawn comments in expect_watch_fresh.
                 changed.as_dict()->set(
                     "AP", watch_fixture_dict({{"N", d.add_object(cos::Stream::make({}, {}))}}));
                 d.replace_object(number, 0, std::move(changed));
                 return {};
             });
         }},
        {"add a widget",
         [](Engine& engine, std::uint64_t id) {
             return folionix::testing::commit(engine, id, "Widget", [&](cos::Document& d) -> Result<void> {
                 const cos::ObjectId page = engine.find(id)->pages[1].id;
                 cos::Object changed = d.get_object(page.number)->clone();
                 // Sets the whole /Annots array, which loses nothing because page 1 had no
                 // annotations up to this step.
                 changed.as_dict()->set(
                     "Annots", cos::Array{d.add_object(watch_fixture_annot("Widget", 300))});
                 d.replace_object(page.number, page.generation, std::move(changed));
                 return {};
             });
         }},
        {"insert a page", watch_op(EditOp{EditOp::InsertBlankPage{1}})},
        {"move pages", watch_op(EditOp{EditOp::MovePages{{4}, 0}})},
        {"delete a page", watch_op(EditOp{EditOp::DeletePages{{2}}})},
        {"drop the form",
         watch_replace(doc.document->root_id()->number,
                       cos::Object(watch_fixture_dict({{"Type", cos::Object::name("Catalog")},
                                                       {"Pages", cos::ObjectId{1, 0}}})))},
    };
    // The document is looked up again after each step instead of using the reference taken at the
    // start.
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(step(engine, id));
        expect_watch_fresh(*engine.find(id));
    }
    // One undo is made per step, so each step has to leave exactly one undo entry. The trace
    // counts from the end: with ten steps, the first undo is named after step 9, the dropped form.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("undo " + steps[steps.size() - 1 - i].first);
        ASSERT_TRUE(engine.undo(id));
        expect_watch_fresh(*engine.find(id));
    }
    // With the ten steps undone, the counts must be those of the file as it was opened.
    EXPECT_EQ(content_facts(*engine.find(id)), (ContentFacts{6, 1, 1, 1}));
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE("redo " + name);
        ASSERT_TRUE(engine.redo(id));
        expect_watch_fresh(*engine.find(id));
    }
}

TEST(ContentWatch, AnEditRereadsOnlyThePagesItTouched) {
    Engine engine;
    const std::uint64_t id = engine.open_bytes("watch.pdf", std::nullopt, watch_fixture()).value();
    // Gives the number of pages whose reading is still held after the step. The lambda returns a
    // value, so it has to use EXPECT_TRUE: ASSERT_TRUE returns nothing from the function it is in.
    const auto kept_after = [&](const std::function<Result<void>(Engine&, std::uint64_t)>& step) {
        const OpenDocument& before = *engine.find(id);
        // The answer is dropped; the call is there to make the watch read the pages, so that what
        // is missing afterwards was lost to the step.
        before.content_watch()->comments(*before.document, before.page_ids());
        EXPECT_TRUE(step(engine, id));
        const OpenDocument& after = *engine.find(id);
        return after.content_watch()->kept_pages(*after.document);
    };
    // A new information dictionary touches no page.
    EXPECT_EQ(kept_after([](Engine& engine, std::uint64_t id) {
                  return folionix::testing::commit(engine, id, "Title", [](cos::Document& doc) -> Result<void> {
                      doc.trailer.set("Info", doc.add_object(cos::Object(cos::Dictionary{})));
                      return {};
                  });
              }),
              5u);
    // The text box is on page 2, so that one page is given up and four of the five remain.
    EXPECT_EQ(kept_after(watch_op(EditOp{EditOp::EditCommentText{"Changed", {2, 1}}})), 4u);
    // The note's page and the reply's page (which read the answered note's name).
    EXPECT_EQ(kept_after(watch_replace(watch_note_name(*engine.find(id)),
                                       cos::Object(cos::text_string("note-2")))),
              3u);
    // Undoing the rename changes the note's name once more, so the same two pages are given up and
    // three remain. The undo's result is turned into a Result<void> to fit the type of a step.
    EXPECT_EQ(kept_after([](Engine& engine, std::uint64_t id) {
                  const auto undone = engine.undo(id);
                  return undone ? Result<void>{} : std::unexpected(undone.error());
              }),
              3u);
}

TEST(ContentWatch, AnotherReadingOfTheFileStartsAnew) {
    Engine engine;
    const std::uint64_t id = engine.open_bytes("watch.pdf", std::nullopt, watch_fixture()).value();
    const OpenDocument& doc = *engine.find(id);
    expect_watch_fresh(doc);
    // The same file read again numbers its objects the same way here, but nothing it kept may
    // be trusted for another reading.
    cos::Document other = *cos::Document::open(watch_fixture(), cos::PasswordCredentials{});
    EXPECT_EQ(doc.content_watch()->kept_pages(other), 0u);
    // The ids of the open document can be used for the other reading because both come from the
    // same bytes.
    EXPECT_EQ(doc.content_watch()->comments(other, doc.page_ids()), annot::list_comments(other));
}

// Enough pages and annotations that a first reading reads them in bulk, the annotations on
// several threads. In each run of four pages: 0 ten links and a note in its own /Annots;
// 1 a highlight, a widget, a file attachment and a pop-up behind an indirect /Annots; 2 a direct
// square, a number, a redaction mark and an annotation without /Subtype; 3 nothing.
constexpr std::size_t kWatchManyPages = 2 * cos::kParallelReadMinimum + 100;
// The runs of four must come out whole, or the counts expected per run would be wrong. As 100
// divides by 4, this holds as long as kParallelReadMinimum is even.
static_assert(kWatchManyPages % 4 == 0);

cos::SharedBuffer watch_many_pages_fixture() {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId tree{1, 0};
    cos::Array kids;
    for (std::size_t i = 0; i < kWatchManyPages; ++i) {
        cos::Dictionary page = watch_fixture_dict({{"Type", cos::Object::name("Page")},
                                                   {"Parent", tree},
                                                   {"MediaBox", cos::Array{0, 0, 612, 792}}});
        // Adds the annotation as an object of its own and returns a reference to it, unlike
        // watch_fixture_annot, which returns the dictionary itself.
        const auto annotation = [&](std::string_view subtype) {
            return cos::Object(doc.add_object(watch_fixture_annot(subtype, 700)));
        };
        if (i % 4 == 0) {
            cos::Array annots;
            for (int link = 0; link < 10; ++link)
                annots.push_back(annotation("Link"));
            annots.push_back(annotation("Text"));
            page.set("Annots", std::move(annots));
        } else if (i % 4 == 1) {
            cos::Object attachment = watch_fixture_annot("FileAttachment", 300);
            // The file is named by a plain string here, where the small fixture uses a dictionary,
            // so both forms of /FS are read.
            attachment.as_dict()->set("FS", cos::Object::string("data.txt"));
            page.set("Annots", doc.add_object(cos::Object(
                                   cos::Array{annotation("Highlight"), annotation("Widget"),
                                              cos::Object(doc.add_object(std::move(attachment))),
                                              annotation("Popup")})));
        } else if (i % 4 == 2) {
            // Mixes entries that a reader must tell apart: a dictionary in the array itself, a
            // number that is no annotation, a reference, and an annotation that doesn't say its
            // type.
            page.set("Annots",
                     cos::Array{watch_fixture_annot("Square", 500), cos::Object(std::int64_t{5}),
                                annotation("Redact"),
                                cos::Object(doc.add_object(cos::Object(watch_fixture_dict(
                                    {{"Type", cos::Object::name("Annot")}}))))});
        }
        kids.push_back(doc.add_object(std::move(page)));
    }
    doc.replace_object(1, 0,
                       watch_fixture_dict({{"Type", cos::Object::name("Pages")},
                                           {"Kids", kids},
                                           {"Count", std::int64_t{kWatchManyPages}}}));
    auto bytes = doc.write_full(cos::SaveOptions{});
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

TEST(ContentWatch, AFirstReadingInBulkAnswersAsOneByOne) {
    Engine engine;
    const std::uint64_t id =
        engine.open_bytes("many.pdf", std::nullopt, watch_many_pages_fixture()).value();
    const OpenDocument& doc = *engine.find(id);
    ASSERT_EQ(doc.pages.size(), kWatchManyPages);
    constexpr std::uint64_t kRuns = kWatchManyPages / 4;
    // Each run of four pages has five comments: the note, the highlight, the attachment, the
    // square and the redaction mark. Links, the widget, the pop-up, the number and the annotation
    // without /Subtype are left out of that count. The zero is for the form fields, as this file
    // has no form.
    const ContentFacts expected{5 * kRuns, kRuns, 0, kRuns, kRuns};
    // Asked before anything else, so this is the first reading of the file, with nothing kept to
    // draw on.
    EXPECT_EQ(content_facts(doc), expected);
    expect_watch_fresh(doc);

    // After an edit most pages are kept; another reading of the file reads all of them again.
    ASSERT_TRUE(engine.apply_change(id, EditOp{EditOp::DeleteComment{{0, 1}}}));
    const OpenDocument& edited = *engine.find(id);
    expect_watch_fresh(edited);
    const cos::Document other =
        *cos::Document::open(watch_many_pages_fixture(), cos::PasswordCredentials{});
    const std::vector<cos::ObjectId> ids = edited.page_ids();
    EXPECT_EQ(edited.content_watch()->kept_pages(other), 0u);
    // The other reading has the file as it was before the edit, so the first counts are expected
    // again. Anything carried over from the edited document could make them differ.
    EXPECT_EQ(edited.content_watch()->facts(other, ids), expected);
    EXPECT_EQ(edited.content_watch()->comments(other, ids), annot::list_comments(other));
}

}  // namespace
}  // namespace folionix::engine
