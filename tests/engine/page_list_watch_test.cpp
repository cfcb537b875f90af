// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
// The page list kept across document states: whatever changed, the list a state gets is the
// list a fresh reading of that state gives.
#include <gtest/gtest.h>

#include <functional>

#include "cos/save_options.hpp"
#include "engine/document/page_list.hpp"
#include "engine/session/open_document.hpp"
#include "engine/session/page_list_watch.hpp"

namespace folionix::engine {
namespace {

// Two pages (or `count`) under one node that gives them an indirect media box and a rotation; the
// first page has an indirect /Rotate of its own. Indirect /Kids, an information dictionary and a
// label tree with an indirect label.
cos::Document sample(std::size_t count = 2) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId box = doc.add_object(cos::Array{0, 0, 600, 800});
    const cos::ObjectId turn = doc.add_object(cos::Object(0));
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId first = doc.add_object(cos::Dictionary{
        {"Type", cos::Object::name("Page")}, {"Parent", cos::Object(tree)}, {"Rotate", cos::Object(turn)}});
    cos::Array pages{cos::Object(first)};
    while (pages.size() < count)
        pages.push_back(cos::Object(doc.add_object(
            cos::Dictionary{{"Type", cos::Object::name("Page")}, {"Parent", cos::Object(tree)}})));
    const cos::ObjectId kids = doc.add_object(std::move(pages));
    doc.replace_object(1, 0, cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                             {"Kids", cos::Object(kids)},
                                             {"Count", static_cast<std::int64_t>(count)},
                                             {"Rotate", 180},
                                             {"MediaBox", cos::Object(box)}});
    const cos::ObjectId label = doc.add_object(cos::Dictionary{{"P", cos::String{"A-"}}});
    const cos::ObjectId labels = doc.add_object(cos::Dictionary{{"Nums", cos::Array{0, cos::Object(label)}}});
    auto catalog = doc.resolve_dict(cos::Object(cos::ObjectId{2, 0}));
    catalog->set("PageLabels", cos::Object(labels));
    doc.replace_object(2, 0, cos::Object(std::move(*catalog)));
    doc.trailer.set("Info", cos::Object(doc.add_object(cos::Dictionary{{"Title", cos::String{"a"}}})));
    // Read back from bytes, so that the objects come from the file and not from the changes.
    auto bytes = doc.write_full(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    auto parsed = parse_document(cos::make_buffer(std::move(*bytes)), std::nullopt);
    EXPECT_TRUE(parsed);
    return std::move(*parsed);
}

// The number of the object an entry of `holder` refers to.
std::uint32_t referred(const cos::Document& doc, cos::ObjectId holder, std::string_view key) {
    const auto dict = doc.resolve_dict(cos::Object(holder));
    const auto id = dict ? dict->get_reference(key) : std::nullopt;
    EXPECT_TRUE(id) << key;
    return id ? id->number : 0;
}

cos::ObjectId tree_of(const cos::Document& doc) {
    return *doc.resolve_dict(cos::Object(*doc.root_id()))->get_reference("Pages");
}

std::vector<cos::ObjectId> page_ids(const cos::Document& doc) {
    std::vector<cos::ObjectId> ids;
    for (const PageInfo& page : page_list(doc, pages::catalog_page_boxes(doc))) ids.push_back(page.id);
    return ids;
}

struct Case {
    const char* what;
    std::function<void(cos::Document&)> change;
};

const Case cases[] = {
    {"a new title: no page affected",
     [](cos::Document& doc) {
         doc.replace_object(doc.trailer.get_reference("Info")->number, 0,
                            cos::Dictionary{{"Title", cos::String{"b"}}});
     }},
    {"the indirect media box of the node changes",
     [](cos::Document& doc) {
         doc.replace_object(referred(doc, tree_of(doc), "MediaBox"), 0, cos::Array{0, 0, 300, 400});
     }},
    {"the indirect rotation of a page changes",
     [](cos::Document& doc) {
         doc.replace_object(referred(doc, page_ids(doc)[0], "Rotate"), 0, cos::Object(90));
     }},
    {"the indirect kids swap places",
     [](cos::Document& doc) {
         const auto ids = page_ids(doc);
         doc.replace_object(referred(doc, tree_of(doc), "Kids"), 0,
                            cos::Array{cos::Object(ids[1]), cos::Object(ids[0])});
     }},
    {"a page dictionary gets its own crop box",
     [](cos::Document& doc) {
         const cos::ObjectId page = page_ids(doc)[1];
         auto dict = doc.resolve_dict(cos::Object(page));
         dict->set("CropBox", cos::Array{10, 10, 100, 100});
         doc.replace_object(page.number, page.generation, cos::Object(std::move(*dict)));
     }},
    {"a page dictionary drops its rotation and takes the node's",
     [](cos::Document& doc) {
         const cos::ObjectId page = page_ids(doc)[0];
         auto dict = doc.resolve_dict(cos::Object(page));
         dict->remove("Rotate");
         doc.replace_object(page.number, page.generation, cos::Object(std::move(*dict)));
     }},
    {"a third page is added",
     [](cos::Document& doc) {
         const cos::ObjectId tree = tree_of(doc);
         const cos::ObjectId added = doc.add_object(
             cos::Dictionary{{"Type", cos::Object::name("Page")}, {"Parent", cos::Object(tree)}});
         auto ids = page_ids(doc);
         doc.replace_object(referred(doc, tree, "Kids"), 0,
                            cos::Array{cos::Object(ids[0]), cos::Object(ids[1]), cos::Object(added)});
         auto node = doc.resolve_dict(cos::Object(tree));
         node->set("Count", cos::Object(3));
         doc.replace_object(tree.number, tree.generation, cos::Object(std::move(*node)));
     }},
    {"the indirect label changes its prefix",
     [](cos::Document& doc) {
         const std::uint32_t labels = referred(doc, *doc.root_id(), "PageLabels");
         const auto tree = doc.resolve_dict(cos::Object(cos::ObjectId{labels, 0}));
         const auto label = (*tree->get("Nums")->as_array())[1].as_reference();
         doc.replace_object(label->number, 0, cos::Dictionary{{"P", cos::String{"B-"}}});
     }},
};

TEST(PageListWatch, EveryStateGetsTheListAFreshReadingGives) {
    // A large document's watch is made on a thread beside its records.
    for (const std::size_t count : {2, 1500}) {
        SCOPED_TRACE(count);
        const cos::Document base = sample(count);
        ASSERT_EQ(page_list(base, pages::catalog_page_boxes(base)).size(), count);
        ASSERT_FALSE(page_list(base, pages::catalog_page_boxes(base))[0].label.empty());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            PageListWatch watch;
            std::vector<PageInfo> listed;
            const auto refreshed = [&](const cos::Document& doc) {
                watch.refresh(doc, listed);
                return listed;
            };
            EXPECT_EQ(refreshed(base), page_list(base, pages::catalog_page_boxes(base)));
            cos::Document changed = base.clone();
            c.change(changed);
            EXPECT_EQ(refreshed(changed), page_list(changed, pages::catalog_page_boxes(changed)));
            // Back and forth, as undo and redo do.
            EXPECT_EQ(refreshed(base), page_list(base, pages::catalog_page_boxes(base)));
            EXPECT_EQ(refreshed(changed), page_list(changed, pages::catalog_page_boxes(changed)));
        }
    }
}

TEST(PageListWatch, AListOfAnotherLengthIsReadAnew) {
    // The caller's list is the kept one: if it was cut short, the watch must not trust it.
    const cos::Document base = sample();
    PageListWatch watch;
    std::vector<PageInfo> listed;
    watch.refresh(base, listed);
    listed.pop_back();
    watch.refresh(base, listed);
    EXPECT_EQ(listed, page_list(base, pages::catalog_page_boxes(base)));
}

TEST(PageListWatch, ChangesTheListSees) {
    // Guards the table above against changes that leave the list as it was.
    const cos::Document base = sample();
    for (std::size_t i = 1; i < std::size(cases); ++i) {
        cos::Document changed = base.clone();
        cases[i].change(changed);
        EXPECT_NE(page_list(changed, pages::catalog_page_boxes(changed)), page_list(base, pages::catalog_page_boxes(base))) << cases[i].what;
    }
}

}  // namespace
}  // namespace folionix::engine
