/*
 * Checks how a document's bookmarks become a flat list of titles and zero-based page indexes, and
 * how that list is cut down to one entry per page. Corpus files give the plain cases, and a
 * fixture built here adds the awkward ones. Both go through an engine, since the list is asked for
 * by document id.
 */
#include "engine/document/outline_entries.hpp"

#include <gtest/gtest.h>

#include "cos/credentials.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

using testing::dict;
using Entries = std::vector<OutlineEntry>;

TEST(OutlineEntries, TopLevelBookmarksOfCorpusFiles) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    // Titles are kept word for word, including the arrows and numbers that are part of them. A
    // file without bookmarks gives an empty list, not an error.
    const std::vector<std::pair<const char*, Entries>> cases = {
        {"structure/outlines-with-actions.pdf",
         {{"Potato 1 -> 5: /XYZ null null null", 5}, {"Salad 2 -> 15: /XYZ 66 756 3", 15}}},
        {"structure/page-labels-and-outlines.pdf",
         {{"Is\u00eds 1 -> 5: /XYZ null null null", 5}, {"Trepak 2 -> 15: /XYZ 66 756 3", 15}}},
        {"structure/minimal.pdf", {}},
    };
    for (const auto& [file, expected] : cases) {
        Engine engine;
        auto id =
            engine.open_bytes(file, std::nullopt, testing::read_file(testing::kCorpus / file));
        ASSERT_TRUE(id) << file;
        EXPECT_EQ(outline_entries(engine, *id), expected) << file;
    }
    EXPECT_TRUE(outline_entries(Engine{}, 1).empty()) << "unknown id";
}

// Bookmarks by explicit destination, by name, by go-to action, one leading nowhere, and a
// sibling chain that loops back to its start.
cos::SharedBuffer bookmarked_fixture() {
    auto doc = cos::Document::open(testing::build_fixture({.pages = 4}), cos::Credentials{});
    EXPECT_TRUE(doc);
    const std::vector<pages::Page> pages = pages::catalog_pages(*doc);
    const auto page = [&](std::size_t i) { return cos::Object(pages[i].id); };
    const auto fit = [&](std::size_t i) { return cos::Array{page(i), cos::Object::name("Fit")}; };
    // These numbers have to lie clear of the objects the four-page fixture already uses, because
    // replace_object would overwrite whatever holds the same number.
    const cos::ObjectId outlines{100, 0}, first{101, 0}, second{102, 0}, third{103, 0},
        fourth{104, 0};
    const auto entry = [&](const char* title, cos::ObjectId next) {
        return dict({{"Title", cos::Object::string(title)}, {"Parent", outlines}, {"Next", next}});
    };
    cos::Dictionary a = entry("Three", second);
    a.set("Dest", fit(2));
    cos::Dictionary b = entry("Named", third);
    b.set("Dest", cos::Object::string("chapter"));
    cos::Dictionary c = entry("Nowhere", fourth);
    // No key "missing" is put in the catalog's Dests below, so this name leads nowhere.
    c.set("Dest", cos::Object::string("missing"));
    cos::Dictionary d = entry("Action", first);  // loops back
    d.set("A", dict({{"S", cos::Object::name("GoTo")}, {"D", fit(0)}}));
    doc->replace_object(first.number, 0, std::move(a));
    doc->replace_object(second.number, 0, std::move(b));
    doc->replace_object(third.number, 0, std::move(c));
    doc->replace_object(fourth.number, 0, std::move(d));
    doc->replace_object(outlines.number, 0, dict({{"First", first}, {"Last", fourth}}));
    const auto root = doc->root_id();
    auto catalog = doc->resolve_dict(cos::Object(*root));
    catalog->set("Outlines", outlines);
    catalog->set("Dests", dict({{"chapter", fit(2)}}));
    doc->replace_object(root->number, root->generation, cos::Object(std::move(*catalog)));
    auto bytes = doc->write_full(cos::SaveOptions{});
    // If writing fails the buffer is empty, and the test then stops at its check that the file
    // opened.
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

TEST(OutlineEntries, DestinationsOfEveryFormAndALoopingChain) {
    Engine engine;
    auto id = engine.open_bytes("bookmarks.pdf", std::nullopt, bookmarked_fixture());
    ASSERT_TRUE(id) << id.error().to_string();
    const Entries entries = outline_entries(engine, *id);
    // "Nowhere" is left out because it has no page, yet the walk goes on past it to "Action". That
    // entry's Next points back to "Three", and the walk must end there without listing it twice.
    EXPECT_EQ(entries, (Entries{{"Three", 2}, {"Named", 2}, {"Action", 0}}));
    // "Three" and "Named" both lead to page 2, so the earlier one is kept. The result is ordered
    // by page, which puts "Action" on page 0 first.
    EXPECT_EQ(first_entry_per_page(entries), (Entries{{"Action", 0}, {"Three", 2}}));
}

}  // namespace
}  // namespace folionix::engine
