// Combining documents: pages in input order, one bookmark per source, attachments with unique
// keys, field names kept apart, and a result qpdf accepts.
#include "organize/combine.hpp"

#include <gtest/gtest.h>

#include <set>

#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "fixtures.hpp"
#include "organize/embedded_files.hpp"
#include "organize/field_renames.hpp"
#include "organize/outline_reader.hpp"
#include "organize/page_tree.hpp"
#include "support/corpus.hpp"

namespace folionix::organize::import {
namespace {

using testing::Builder;
using testing::name;

std::shared_ptr<const cos::Document> corpus_document(const std::string& file) {
    const auto path = folionix::testing::kCorpus / file;
    if (!std::filesystem::exists(path))
        return nullptr;
    auto opened = cos::Document::open(testing::read_file(path), cos::Credentials{});
    return opened ? std::make_shared<const cos::Document>(std::move(*opened)) : nullptr;
}

std::vector<std::string> attachment_keys(const cos::Document& doc) {
    const cos::Dictionary catalog = testing::dict_of(doc, *doc.root_id());
    std::vector<NameTreeEntry> entries;
    if (const cos::Object* names = catalog.get("Names")) {
        const cos::Dictionary names_dict = doc.resolve_dict(*names).value_or(cos::Dictionary{});
        if (const cos::Object* tree = names_dict.get("EmbeddedFiles"))
            read_name_tree(doc, *tree, entries);
    }
    std::vector<std::string> keys;
    for (const NameTreeEntry& e : entries)
        keys.push_back(cos::decode_text_string(e.key));
    return keys;
}

TEST(EmbeddedFiles, KeysAreMadeUniqueThenSortedByBytes) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"report.txt", "report.txt"}, {"report.txt", "report.txt (2)"}},
        {{"a", "a", "a (2)"}, {"a", "a (2)", "a (2) (2)"}},
        {{"file.pdf", "file", "a", "B", "file"}, {"B", "a", "file", "file (2)", "file.pdf"}},
        // A UTF-16BE key gets its suffix in UTF-16BE, so it still reads as text.
        {{std::string("\xFE\xFF\0x", 4), std::string("\xFE\xFF\0x", 4)}, {"x", "x (2)"}},
    };
    for (const auto& [keys, expected] : cases) {
        Builder b;
        std::vector<NameTreeEntry> entries;
        for (const std::string& key : keys)
            entries.push_back({key, cos::Object(1)});
        ASSERT_TRUE(write_embedded_files(b.doc, entries));
        EXPECT_EQ(attachment_keys(b.doc), expected);
    }
    Builder none;
    ASSERT_TRUE(write_embedded_files(none.doc, {}));
    EXPECT_FALSE(testing::dict_of(none.doc, {2, 0}).contains_key("Names"));
}

TEST(EmbeddedFiles, OddArraysAndNonStringKeysAreLeftOut) {
    Builder b;
    const cos::ObjectId leaf = b.add(cos::Null{});
    b.doc.replace_object(
        leaf.number, 0,
        cos::Dictionary{{"Names", cos::Array{cos::Object::string("x"), 1, name("y"), 2,
                                             cos::Object::string("z")}},
                        {"Kids", cos::Array{leaf}}});
    std::vector<NameTreeEntry> entries;
    read_name_tree(b.doc, cos::Object(leaf), entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "x");
}

TEST(Combine, InputsSharingAKeyAreImportedOnceAndOrderedByInput) {
    Builder a, other;
    std::vector<cos::ObjectId> a_pages;
    for (int i = 0; i < 2; ++i)
        a_pages.push_back(a.add(cos::Dictionary{
            {"Type", name("Page")}, {"Mark", cos::Object::string("A" + std::to_string(i + 1))}}));
    a.set_root({a_pages[0], a_pages[1]});
    other.set_root(
        {other.add(cos::Dictionary{{"Type", name("Page")}, {"Mark", cos::Object::string("B1")}})});
    const auto a_doc = a.shared();
    auto combined = combine_documents({{"A", a_doc, 1, std::vector<std::uint64_t>{0, 1}},
                                       {"B", other.shared(), 2, std::nullopt},
                                       {"A", a_doc, 1, std::vector<std::uint64_t>{0}}},
                                      false);
    ASSERT_TRUE(combined) << combined.error().to_string();
    const cos::Document& doc = combined->document;
    const std::vector<PageEntry> pages = collect_page_ids(doc).value();
    std::string marks;
    for (const PageEntry& page : pages)
        marks += testing::dict_of(doc, page.id).get("Mark")->as_string()->bytes + " ";
    EXPECT_EQ(marks, "A1 A2 B1 A1 ");
    EXPECT_NE(pages[0].id, pages[3].id);
    const auto top = outline::read_outline(doc).items;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].title, "A");
    EXPECT_EQ(top[0].page, 0u);
    EXPECT_EQ(top[1].page, 2u);
    EXPECT_EQ(testing::dict_of(doc, *doc.root_id()).get_name("PageMode"), "UseOutlines");

    auto refused = combine_documents({{"A", a_doc, 1, std::vector<std::uint64_t>{2}}}, false);
    EXPECT_EQ(refused.error().to_string(), "page 3 does not exist");
    auto empty = combine_documents({}, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(page_count(empty->document).value(), 0u);
}

TEST(Combine, ThreeFormsWithClashingNamesKeepEveryFieldApart) {
    const auto forms = corpus_document("forms/field-types.pdf");
    const auto attached = corpus_document("structure/attachments.pdf");
    if (!forms || !attached)
        GTEST_SKIP() << "corpus not present";
    auto combined = combine_documents({{"one", forms, 1, std::nullopt},
                                       {"two", forms, 2, std::nullopt},
                                       {"three", forms, 3, std::nullopt},
                                       {"files", attached, 4, std::nullopt},
                                       {"again", attached, 5, std::nullopt}},
                                      false);
    ASSERT_TRUE(combined) << combined.error().to_string();
    // The planned renames (what the workspace shows) are the ones the combination made.
    const auto plans = plan_field_renames({forms, forms, forms});
    std::size_t planned = 0;
    for (const auto& plan : plans)
        planned += plan.size();
    EXPECT_EQ(combined->field_renames.size(), planned);
    EXPECT_GT(planned, 0u);
    const auto keys = attachment_keys(combined->document);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "1.txt (2)"), keys.end());

    const auto bytes = combined->document.write_full(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const testing::TempPdf file(*bytes);
    if (!testing::have_tool("qpdf --version"))
        return;
    EXPECT_TRUE(testing::qpdf_accepts(file));
    const std::string names =
        folionix::testing::command_output("qpdf --json=2 --json-key=acroform '" + file.path() +
                                          "' | jq -r '.acroform.fields[].fullname'");
    const std::string original = folionix::testing::command_output(
        "qpdf --json=2 --json-key=acroform '" +
        (folionix::testing::kCorpus / "forms/field-types.pdf").string() +
        "' | jq -r '.acroform.fields[].fullname'");
    auto lines = [](const std::string& text) {
        std::multiset<std::string> out;
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = std::min(text.find('\n', start), text.size());
            out.insert(text.substr(start, end - start));
        }
        return out;
    };
    const auto before = lines(original);
    const auto after = lines(names);
    EXPECT_EQ(after.size(), 3 * before.size());
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()).size(),
              3 * std::set<std::string>(before.begin(), before.end()).size());
}

}  // namespace
}  // namespace folionix::organize::import
