#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/session/content_watch.hpp"
#include "engine/session/engine.hpp"
#include "support/corpus.hpp"
#include "ui/window/page_view/document_annotations.hpp"

namespace folionix::ui {
namespace {

// Three pages, each with a note "note N"; the middle page has a second note above the first,
// the third page a link; then `plain` pages without annotations.
cos::SharedBuffer three_noted_pages(std::size_t plain = 0) {
    cos::Document doc = cos::Document::new_document();
    const auto note = [&](std::string text, double top) {
        return cos::Object(doc.add_object(
            cos::Object(cos::Dictionary({{"Type", cos::Object::name("Annot")},
                                         {"Subtype", cos::Object::name("Text")},
                                         {"Rect", cos::Array{10, top - 20, 30, top}},
                                         {"Contents", cos::Object::string(std::move(text))}}))));
    };
    cos::Array kids;
    for (int i = 0; i < 3; ++i) {
        cos::Array annots{note("note " + std::to_string(i), 500)};
        if (i == 1)
            annots.push_back(note("top note", 700));
        if (i == 2) {
            annots.push_back(cos::Object(cos::Dictionary(
                {{"Subtype", cos::Object::name("Link")}, {"Rect", cos::Array{0, 0, 100, 20}}})));
        }
        kids.push_back(
            doc.add_object(cos::Object(cos::Dictionary({{"Type", cos::Object::name("Page")},
                                                        {"Parent", cos::ObjectId{1, 0}},
                                                        {"MediaBox", cos::Array{0, 0, 612, 792}},
                                                        {"Annots", std::move(annots)}}))));
    }
    for (std::size_t i = 0; i < plain; ++i) {
        kids.push_back(
            doc.add_object(cos::Object(cos::Dictionary({{"Type", cos::Object::name("Page")},
                                                        {"Parent", cos::ObjectId{1, 0}},
                                                        {"MediaBox", cos::Array{0, 0, 612, 792}}}))));
    }
    const auto count = static_cast<std::int64_t>(kids.size());
    doc.replace_object(1, 0,
                       cos::Object(cos::Dictionary({{"Type", cos::Object::name("Pages")},
                                                    {"Kids", std::move(kids)},
                                                    {"Count", count}})));
    auto bytes = doc.write_full(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

std::vector<std::string> page_annotations_test_texts(const canvas::PageAnnotations& annotations,
                                                     std::uint64_t page) {
    std::vector<std::string> texts;
    for (const annot::Comment& c : *annotations.comments.on_page(page)) {
        EXPECT_EQ(c.page, page);
        texts.push_back(c.contents.value_or(""));
    }
    return texts;
}

using Texts = std::vector<std::string>;

struct NotedSession {
    explicit NotedSession(std::size_t plain = 0)
        : id(session.open_bytes("noted.pdf", std::nullopt, three_noted_pages(plain)).value()) {}
    engine::Engine session;
    std::uint64_t id;
    const engine::OpenDocument& doc() const { return *session.find(id); }
};

// Pages are read when first drawn, from the revision the record was made for: a record made
// before an edit and read after it still shows the old text, the next revision's the new one,
// and an undo brings the old text back.
TEST(PageAnnotations, EachRevisionShowsItsOwnCommentsWhenReadLater) {
    NotedSession s;
    const auto before = page_annotations_of(s.doc());
    EXPECT_EQ(before->comments.kept_pages(), 0u);
    ASSERT_TRUE(s.session.apply_change(
        s.id, engine::EditOp{engine::EditOp::EditCommentText{"changed", {1, 0}}}));
    const auto after = page_annotations_of(s.doc());
    EXPECT_NE(after->revision, before->revision);

    EXPECT_EQ(page_annotations_test_texts(*before, 1), (Texts{"top note", "note 1"}));
    EXPECT_EQ(page_annotations_test_texts(*after, 1), (Texts{"top note", "changed"}));
    for (const std::uint64_t page : {0, 2}) {
        EXPECT_EQ(page_annotations_test_texts(*after, page),
                  page_annotations_test_texts(*before, page));
    }

    ASSERT_TRUE(s.session.undo(s.id));
    const auto undone = page_annotations_of(s.doc());
    EXPECT_EQ(page_annotations_test_texts(*undone, 1), (Texts{"top note", "note 1"}));
    EXPECT_EQ(undone->all_comments(), annot::list_comments(*s.doc().document));
}

// After a page is deleted every later page's comments and links move up one index, and the
// address of each comment names its new page.
TEST(PageAnnotations, DeletingAPageShiftsTheLaterPages) {
    NotedSession s;
    const auto before = page_annotations_of(s.doc());
    ASSERT_EQ(before->links.on_page(2)->size(), 1u);
    ASSERT_TRUE(s.session.apply_change(s.id, engine::EditOp{engine::EditOp::DeletePages{{0}}}));
    const auto after = page_annotations_of(s.doc());
    EXPECT_EQ(page_annotations_test_texts(*after, 0), (Texts{"top note", "note 1"}));
    EXPECT_EQ(page_annotations_test_texts(*after, 1), (Texts{"note 2"}));
    EXPECT_TRUE(after->comments.on_page(2)->empty());
    EXPECT_EQ(after->links.on_page(1)->size(), 1u);
    EXPECT_TRUE(after->links.on_page(2)->empty());
    EXPECT_EQ(after->page_labels, (Texts{"1", "2"}));
    std::vector<std::size_t> pages;
    for (const annot::Comment& c : after->all_comments())
        pages.push_back(c.page);
    EXPECT_EQ(pages, (std::vector<std::size_t>{0, 0, 1}));
}

// Read page by page, the comments are the ones the whole-document list gives, in its order.
TEST(PageAnnotations, PageByPageAgreesWithTheWholeList) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file :
         {"annots/annots-mixed.pdf", "annots/example-mixed.pdf", "annots/commented.pdf"}) {
        SCOPED_TRACE(file);
        engine::Engine session;
        const auto id = session.open_bytes(file, std::nullopt,
                                           cos::make_buffer(folionix::testing::read_file_bytes(
                                               folionix::testing::kCorpus / file)));
        ASSERT_TRUE(id);
        const engine::OpenDocument& doc = *session.find(*id);
        const auto annotations = page_annotations_of(doc);
        const std::vector<annot::Comment> whole = annot::list_comments(*doc.document);
        EXPECT_FALSE(whole.empty());
        std::vector<annot::Comment> paged;
        for (std::uint64_t page = 0; page < doc.pages.size(); ++page) {
            const auto on_page = annotations->comments.on_page(page);
            paged.insert(paged.end(), on_page->begin(), on_page->end());
        }
        EXPECT_EQ(paged, whole);
        EXPECT_EQ(annotations->all_comments(), whole);
    }
}

// What a frame draws asks for every comment without waiting: a small document's are listed at
// once; a large one's are read on a thread of its own, which wakes the asker once they are there,
// and an asker that can wait meanwhile waits for that reading.
TEST(PageAnnotations, ALargeDocumentsWholeListIsReadOnAThreadOfItsOwn) {
    for (const std::size_t plain : {std::size_t{0}, engine::kPagesReadInAFrame + 100}) {
        SCOPED_TRACE(plain);
        NotedSession s(plain);
        const auto annotations = page_annotations_of(s.doc());
        const std::vector<annot::Comment> whole = annot::list_comments(*s.doc().document);
        ASSERT_EQ(whole.size(), 4u);
        const auto woken = std::make_shared<std::atomic<int>>(0);
        const auto wake = [woken] { ++*woken; };

        const auto first = annotations->all_comments_soon(wake);
        if (plain == 0) {
            ASSERT_TRUE(first);
            EXPECT_EQ(*first, whole);
            EXPECT_EQ(*woken, 0);
            continue;
        }
        EXPECT_FALSE(first) << "a frame does not read every page";
        EXPECT_EQ(annotations->all_comments(), whole);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (*woken == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(*woken, 1);
        const auto later = annotations->all_comments_soon(wake);
        ASSERT_TRUE(later);
        EXPECT_EQ(*later, whole);
        EXPECT_EQ(*woken, 1) << "read once";
    }
}

}  // namespace
}  // namespace folionix::ui
