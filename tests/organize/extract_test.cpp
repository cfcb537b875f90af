/*
 * Runs page extraction on corpus files and on small documents built in memory, and checks the new
 * document that comes out. Positions go in counted from zero and in the wanted output order. The
 * in-memory tests read the result back through pages_of and collect_page_ids, while the corpus
 * tests write it to a temporary file and compare the text mutool reads from it with the source's,
 * skipping when the corpus or a tool is absent. TwoPages supplies the source for the tests on
 * inheritance, links, repeated pages and bad positions.
 */
#include "organize/extract.hpp"

#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "fixtures.hpp"
#include "organize/info_entries.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::content_stream;
using testing::dict_of;
using testing::name;

// Gives the page dictionaries in page order. A page tree that can't be read yields an empty
// vector, not a failure, so a wrong size is the sign of it.
std::vector<cos::Dictionary> pages_of(const cos::Document& doc) {
    std::vector<cos::Dictionary> out;
    auto pages = collect_page_ids(doc);
    if (pages) {
        for (const PageEntry& page : *pages)
            out.push_back(dict_of(doc, page.id));
    }
    return out;
}

// Counts dictionaries by /Type among the document's changes, where objects added in memory are
// found. A slot may hold no object, so that is tested before the dictionary is.
std::size_t count_objects(const cos::Document& doc, std::string_view type) {
    std::size_t n = 0;
    for (const auto& [number, slot] : doc.changes) {
        if (slot.object && slot.object->as_dict() &&
            slot.object->as_dict()->get_name("Type") == type)
            ++n;
    }
    return n;
}

TEST(ExtractPages, CorpusPagesInTheGivenOrderMakeASoundFile) {
    const auto path = std::filesystem::path("../shared/corpus/pages/page-labels-11.pdf");
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus not present";
    auto opened = cos::Document::open(testing::read_file(path), cos::Credentials{});
    ASSERT_TRUE(opened);
    auto source = std::make_shared<const cos::Document>(std::move(*opened));

    // Output page 1 is source page 3 and output page 2 is source page 1; the reversed order shows
    // that positions are taken as given and not sorted.
    auto extracted = extract_pages_to_document(source, {2, 0});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    EXPECT_EQ(page_count(*extracted).value_or(0), 2u);
    // Page labels and the rest of the catalog stay behind.
    const auto catalog = extracted->resolve_dict(*extracted->trailer.get("Root"));
    EXPECT_FALSE(catalog->contains_key("PageLabels"));

    auto bytes = extracted->write_full(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const testing::TempFile file(*bytes);
    if (!testing::have_tool("qpdf --version") || !testing::have_tool("mutool -v")) {
        GTEST_SKIP() << "qpdf or mutool missing";
    }
    EXPECT_TRUE(testing::qpdf_accepts(file));
    EXPECT_EQ(testing::page_text(file.path(), 1), testing::page_text(path.string(), 3));
    EXPECT_EQ(testing::page_text(file.path(), 2), testing::page_text(path.string(), 1));
    // Guards the two comparisons above: if mutool gave nothing for any page, they would pass on
    // equal empty strings, but this would fail.
    EXPECT_NE(testing::page_text(file.path(), 1), testing::page_text(file.path(), 2));
}

// Pages of an encrypted file arrive decrypted in a new file without encryption.
TEST(ExtractPages, EncryptedSourceGivesReadablePages) {
    const auto path = std::filesystem::path("../shared/corpus/encrypted/R6-AES256-user4.pdf");
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus not present";
    if (!testing::have_tool("mutool -v"))
        GTEST_SKIP() << "mutool missing";
    auto opened = cos::Document::open(testing::read_file(path),
                                      cos::PasswordCredentials{std::string("user4")});
    ASSERT_TRUE(opened);
    auto extracted =
        extract_pages_to_document(std::make_shared<const cos::Document>(std::move(*opened)), {1});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    auto bytes = extracted->write_full(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const testing::TempFile file(*bytes);
    // No password is passed for the new file, while the source below is read with one. The check
    // for empty text matters because two failed reads would compare equal.
    const std::string text = testing::page_text(file.path(), 1);
    EXPECT_FALSE(text.empty());
    const std::string expected = testing::page_text(path.string(), 2, "user4");
    EXPECT_EQ(text, expected);
}

// Two pages under an inner node that gives them their box, rotation and resources; they share a
// font object, and the first page links to both pages.
struct TwoPages {
    Builder b;
    cos::ObjectId first, second;

    TwoPages() {
        const cos::ObjectId font = b.add(cos::Dictionary{
            {"Type", name("Font")}, {"Subtype", name("Type1")}, {"BaseFont", name("Helvetica")}});
        // The pages, their parent and the links refer to one another, so no order of creation has
        // every id ready. Null objects reserve the numbers, and replace_object fills them in once
        // the links exist.
        const cos::ObjectId middle = b.add(cos::Null{});
        first = b.add(cos::Null{});
        second = b.add(cos::Null{});
        const cos::ObjectId link_here =
            b.add(cos::Dictionary{{"Type", name("Annot")},
                                  {"Subtype", name("Link")},
                                  {"Rect", cos::Array{0, 0, 9, 9}},
                                  {"Dest", cos::Array{first, name("Fit")}}});
        // One link goes through /Dest and the other through a GoTo action, so both places a
        // destination can stand in are covered.
        const cos::ObjectId link_there = b.add(cos::Dictionary{
            {"Type", name("Annot")},
            {"Subtype", name("Link")},
            {"Rect", cos::Array{0, 0, 9, 9}},
            {"A", cos::Dictionary{{"S", name("GoTo")}, {"D", cos::Array{second, name("Fit")}}}}});
        b.doc.replace_object(
            first.number, 0,
            cos::Dictionary{{"Type", name("Page")},
                            {"Parent", middle},
                            {"Contents", b.add(content_stream("BT /F1 9 Tf (one) Tj ET"))},
                            {"Annots", cos::Array{link_here, link_there}},
                            {"Thumb", b.add(content_stream(""))}});
        b.doc.replace_object(
            second.number, 0,
            cos::Dictionary{{"Type", name("Page")},
                            {"Parent", middle},
                            {"Contents", b.add(content_stream("BT /F1 9 Tf (two) Tj ET"))}});
        // /Rotate and /Resources come from this node and /MediaBox from the root above it, so a
        // page has to collect its attributes over two levels.
        b.doc.replace_object(
            middle.number, 0,
            cos::Dictionary{
                {"Type", name("Pages")},
                {"Parent", b.tree},
                {"Kids", cos::Array{first, second}},
                {"Count", 2},
                {"Rotate", 90},
                {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", font}}}}}});
        b.set_root({middle}, cos::Dictionary{{"MediaBox", cos::Array{0, 0, 200, 300}}});
        b.doc.trailer.set("Info",
                          b.add(cos::Dictionary{{"Title", cos::text_string("  Report ")},
                                                {"Keywords", cos::text_string("a, b")},
                                                {"Producer", cos::text_string("someone")}}));
    }
};

TEST(ExtractPages, InheritedAttributesSharedResourcesAndLinks) {
    TwoPages source;
    auto extracted = extract_pages_to_document(source.b.shared(), {0, 1});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    const auto pages = pages_of(*extracted);
    ASSERT_EQ(pages.size(), 2u);
    // The lookups see just the page's own dictionary, so they succeed when the inherited values
    // were written onto the page itself.
    for (const cos::Dictionary& page : pages) {
        EXPECT_EQ(*page.get("MediaBox"), cos::Object(cos::Array{0, 0, 200, 300}));
        EXPECT_EQ(page.get_integer("Rotate"), 90);
        ASSERT_TRUE(page.get("Resources"));
        EXPECT_FALSE(page.contains_key("Thumb"));
    }
    // The shared font became one object of the new document.
    EXPECT_EQ(count_objects(*extracted, "Font"), 1u);

    const cos::Array& annots = *pages[0].get("Annots")->as_array();
    ASSERT_EQ(annots.size(), 2u);
    const auto here = dict_of(*extracted, *annots[0].as_reference());
    const auto there = dict_of(*extracted, *annots[1].as_reference());
    const auto page_ids = *collect_page_ids(*extracted);
    EXPECT_EQ(here.get_reference("P"), page_ids[0].id);
    EXPECT_EQ(here.get("Dest")->as_array()->front(), cos::Object(page_ids[0].id));
    EXPECT_EQ(there.get("A")->as_dict()->get("D")->as_array()->front(),
              cos::Object(page_ids[1].id));

    // Of the four information entries only those present are carried, trimmed.
    EXPECT_EQ(info_string(*extracted, "Title"), "Report");
    EXPECT_EQ(info_string(*extracted, "Keywords"), "a, b");
    // /Author is missing in the source, and /Producer is present there but not one of the entries
    // carried; both must read as absent.
    EXPECT_EQ(info_string(*extracted, "Author"), std::nullopt);
    EXPECT_EQ(info_string(*extracted, "Producer"), std::nullopt);
}

TEST(ExtractPages, LinksToPagesLeftBehindAreDroppedAndRepeatsAreCopies) {
    TwoPages source;
    auto extracted = extract_pages_to_document(source.b.shared(), {0, 0});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    const auto page_ids = *collect_page_ids(*extracted);
    ASSERT_EQ(page_ids.size(), 2u);
    EXPECT_NE(page_ids[0].id, page_ids[1].id);
    const auto pages = pages_of(*extracted);
    // The two pages are separate objects but refer to the same content stream, so a repeated page
    // doesn't duplicate its content.
    EXPECT_EQ(*pages[0].get("Contents"), *pages[1].get("Contents"));
    // Each copy has its own annotations; the link to the page left behind lost its action.
    const auto first_annots = *pages[0].get("Annots")->as_array();
    const auto second_annots = *pages[1].get("Annots")->as_array();
    EXPECT_NE(first_annots[0], second_annots[0]);
    EXPECT_FALSE(dict_of(*extracted, *first_annots[1].as_reference()).contains_key("A"));
}

TEST(ExtractPages, PositionsOutsideTheDocumentFail) {
    TwoPages source;
    // Position 1 is valid and 2 is past the end of a two-page document, yet the whole call fails.
    // The message counts from one, hence "page 3".
    auto extracted = extract_pages_to_document(source.b.shared(), {1, 2});
    ASSERT_FALSE(extracted);
    EXPECT_EQ(extracted.error().to_string(), "page 3 does not exist");
    // No positions are asked for here, so the failure comes from the missing page tree and not
    // from a position.
    Builder no_tree;
    no_tree.doc.trailer.remove("Root");
    auto none = extract_pages_to_document(no_tree.shared(), {});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().to_string(), "the document has no page tree");
}

TEST(ExtractPages, UnusedImagesOfASharedResourceDictionaryAreDropped) {
    Builder b;
    cos::Dictionary xobjects;
    for (int i = 0; i < 10; ++i) {
        xobjects.set(
            "Im" + std::to_string(i),
            b.add(cos::Stream::make(cos::Dictionary{{"Subtype", name("Image")}}, cos::Bytes{0})));
    }
    // Both pages point at one resource object that names all ten images, so copying it as it
    // stands would bring every image into a one-page extract.
    const cos::ObjectId resources = b.add(cos::Dictionary{{"XObject", xobjects}});
    cos::Array kids;
    for (const char* content : {"/Im2 Do /Im5 Do", "/Im0 Do /Im9 Do"}) {
        kids.emplace_back(b.add(cos::Dictionary{{"Type", name("Page")},
                                                {"Parent", b.tree},
                                                {"Resources", resources},
                                                {"Contents", b.add(content_stream(content))}}));
    }
    b.set_root(kids);
    // The first page draws Im2 and Im5. Im0 and Im9 are drawn too, but by a page that isn't
    // extracted, so they must go along with the six that nothing draws.
    auto extracted = extract_pages_to_document(b.shared(), {0});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    const auto page = pages_of(*extracted).at(0);
    const auto new_resources = extracted->resolve_dict(*page.get("Resources"));
    std::vector<std::string> names;
    for (const auto& entry : *new_resources->get("XObject")->as_dict())
        names.push_back(entry.key);
    EXPECT_EQ(names, (std::vector<std::string>{"Im2", "Im5"}));
}

}  // namespace
}  // namespace folionix::organize
