// Renaming imported form fields whose names the target already uses.
#include "organize/field_renames.hpp"

#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "fixtures.hpp"
#include "organize/import_pages.hpp"

namespace folionix::organize::import {
namespace {

using testing::Builder;
using testing::name;

// A one-page document whose form holds the given field trees, described as "A" (a root field),
// "A.b" (kid b of A), and "" for an unnamed node.
struct FormDoc {
    Builder b;
    cos::ObjectId page;
    std::vector<cos::ObjectId> roots;

    FormDoc() {
        page = b.add(
            cos::Dictionary{{"Type", name("Page")}, {"MediaBox", cos::Array{0, 0, 200, 200}}});
        b.set_root({page});
    }
    // A root field with optional kids; each kid is a widget on the page.
    cos::ObjectId field(std::optional<std::string> t, std::vector<std::string> kids = {}) {
        // The id is reserved first because the kids name it as /Parent and the node in turn lists
        // the kids.
        const cos::ObjectId id = b.add(cos::Null{});
        cos::Array kid_refs;
        for (const std::string& kid : kids) {
            kid_refs.push_back(b.add(cos::Dictionary{{"T", cos::text_string(kid)},
                                                     {"Parent", id},
                                                     {"FT", name("Tx")},
                                                     {"Subtype", name("Widget")},
                                                     {"Rect", cos::Array{0, 0, 10, 10}}}));
        }
        cos::Dictionary node{{"FT", name("Tx")}};
        if (t)
            node.set("T", cos::text_string(*t));
        // Without kids the root is field and widget in one object; with kids it groups them, and
        // the kids are the widgets.
        if (!kids.empty()) {
            node.set("Kids", kid_refs);
        } else {
            node.set("Subtype", name("Widget"));
            node.set("Rect", cos::Array{0, 0, 10, 10});
        }
        b.doc.replace_object(id.number, 0, std::move(node));
        roots.push_back(id);
        return id;
    }
    // Registers the roots in the form and their widgets on the page.
    std::shared_ptr<const cos::Document> finish() {
        cos::Array annots;
        for (const cos::ObjectId root : roots) {
            const cos::Dictionary node = testing::dict_of(b.doc, root);
            // /Annots must list widgets, so a root with kids is replaced by its kids and doesn't
            // appear itself.
            if (const cos::Object* kids = node.get("Kids")) {
                for (const cos::Object& kid : *kids->as_array())
                    annots.push_back(kid);
            } else {
                annots.push_back(root);
            }
        }
        cos::Dictionary p = testing::dict_of(b.doc, page);
        p.set("Annots", annots);
        b.doc.replace_object(page.number, 0, std::move(p));
        cos::Array fields;
        for (const cos::ObjectId root : roots)
            fields.push_back(root);
        const cos::ObjectId form = b.add(cos::Dictionary{{"Fields", fields}});
        // Object 2 is the catalog in a Builder's document, and replace_object takes the whole
        // dictionary, so it is read, extended and put back.
        cos::Dictionary catalog = testing::dict_of(b.doc, {2, 0});
        catalog.set("AcroForm", form);
        b.doc.replace_object(2, 0, std::move(catalog));
        // The result is a copy of the document, so it outlives this struct and doesn't see later
        // changes. Tests that use the form as import target ignore it and pass b.doc.
        return b.shared();
    }
};

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<FieldRename>& renames) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const FieldRename& r : renames)
        out.emplace_back(r.old_name, r.new_name);
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(FieldRenames, ImportedFieldsTakeTheFirstFreeNumber) {
    struct Field {
        std::optional<std::string> t;
        std::vector<std::string> kids;
    };
    struct Case {
        const char* what;
        std::vector<Field> target;
        std::vector<Field> imported;
        Pairs expected;
    };
    // Full names join the /T of each level with dots. With A and A-1 taken, A becomes A-2. In a
    // target holding A.b, the parent A counts as used, so an imported root A clashes. An unnamed
    // root adds nothing to the name, so its kid is plainly x and is the one renamed, while y is
    // free. When P.q meets P.q the rename is made at P: the new full name P-1.q is already free,
    // so the kid keeps its title.
    const std::vector<Case> cases = {
        {"plain clash", {{"Name", {}}}, {{"Name", {}}}, {{"Name", "Name-1"}}},
        {"next free number", {{"A", {}}, {"A-1", {}}}, {{"A", {}}}, {{"A", "A-2"}}},
        {"parent names count", {{"A", {"b"}}}, {{"A", {}}}, {{"A", "A-1"}}},
        {"unnamed root: only the kid", {{"x", {}}}, {{std::nullopt, {"x", "y"}}}, {{"x", "x-1"}}},
        {"kid under a free parent", {{"P", {"q"}}}, {{"P", {"q"}}}, {{"P", "P-1"}}},
        {"no clash", {{"A", {}}}, {{"B", {}}}, {}},
        {"non-ASCII", {{"Prénom", {}}}, {{"Prénom", {}}}, {{"Prénom", "Prénom-1"}}},
    };
    for (const Case& c : cases) {
        FormDoc target;
        for (const Field& f : c.target)
            target.field(f.t, f.kids);
        target.finish();
        FormDoc source;
        for (const Field& f : c.imported)
            source.field(f.t, f.kids);
        auto imported = import_pages(target.b.doc, source.finish(), {0}, 1, false);
        ASSERT_TRUE(imported) << c.what << ": " << imported.error().to_string();
        EXPECT_EQ(pairs(imported->field_renames), c.expected) << c.what;
    }
}

TEST(FieldRenames, RenamedTitlesAreWrittenAsTextStrings) {
    FormDoc target;
    target.field("Prénom");
    target.finish();
    FormDoc source;
    source.field("Prénom");
    // The same page is imported twice in one call, and one rename is still what is reported.
    auto imported = import_pages(target.b.doc, source.finish(), {0, 0}, 1, false);
    ASSERT_TRUE(imported);
    EXPECT_EQ(pairs(imported->field_renames), (Pairs{{"Prénom", "Prénom-1"}}));
    // The copy's title is UTF-16BE with its mark, and reads back as the new name.
    const cos::Dictionary page = testing::dict_of(target.b.doc, imported->new_pages[0]);
    const cos::ObjectId widget = *page.get("Annots")->as_array()->front().as_reference();
    const cos::String title = *testing::dict_of(target.b.doc, widget).get("T")->as_string();
    EXPECT_TRUE(title.bytes.starts_with("\xFE\xFF"));
    EXPECT_EQ(cos::decode_text_string(title.bytes), "Prénom-1");
}

TEST(FieldRenames, CyclesAndDeepTreesAreWalkedWithinBounds) {
    Builder b;
    // A chain of 40 named nodes, the last pointing back at the first.
    std::vector<cos::ObjectId> chain;
    for (int i = 0; i < 40; ++i)
        chain.push_back(b.add(cos::Null{}));
    for (int i = 0; i < 40; ++i) {
        // Each node lists its successor twice, so following every path would double the work at
        // each level, up to 2 to the power of 32 paths at depth 32.
        b.doc.replace_object(
            chain[i].number, 0,
            cos::Dictionary{{"T", cos::Object::string("n")},
                            {"Kids", cos::Array{chain[(i + 1) % 40], chain[(i + 1) % 40]}}});
    }
    NameSet names;
    // The chain is longer than the bound, 40 nodes against 33 names, so it is the depth limit that
    // ends the walk, before the loop closes. The root passed twice adds no names.
    collect_field_names(b.doc, {chain[0], chain[0]}, names);
    // Depth 0 to 32 are named: "n", "n.n", ... 33 names in all.
    EXPECT_EQ(names.size(), 33u);
}

TEST(FieldRenames, PlanForCombiningCountsEveryEarlierDocument) {
    std::vector<std::shared_ptr<const cos::Document>> documents;
    for (int i = 0; i < 3; ++i) {
        FormDoc doc;
        doc.field("Total");
        documents.push_back(doc.finish());
    }
    Builder broken;
    broken.doc.trailer.remove("Root");
    // The document without a catalog goes in at index 1, so the plans after it show whether
    // positions still match.
    documents.insert(documents.begin() + 1, broken.shared());
    const auto plans = plan_field_renames(documents);
    ASSERT_EQ(plans.size(), 4u);
    EXPECT_TRUE(plans[0].empty());
    EXPECT_TRUE(plans[1].empty());
    // Names given out by earlier plans count as used too: the first document keeps Total, the next
    // readable one takes Total-1, and the last has to go on to Total-2.
    EXPECT_EQ(pairs(plans[2]), (Pairs{{"Total", "Total-1"}}));
    EXPECT_EQ(pairs(plans[3]), (Pairs{{"Total", "Total-2"}}));
}

}  // namespace
}  // namespace folionix::organize::import
