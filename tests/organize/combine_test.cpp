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

// Gives null both when the file is absent and when it can't be opened with empty credentials, so
// callers handle the two cases with a single check. The result is shared and const, which lets one
// loaded document serve as several inputs of the same combination.
std::shared_ptr<const cos::Document> corpus_document(const std::string& file) {
    const auto path = folionix::testing::kCorpus / file;
    if (!std::filesystem::exists(path))
        return nullptr;
    auto opened = cos::Document::open(testing::read_file(path), cos::Credentials{});
    return opened ? std::make_shared<const cos::Document>(std::move(*opened)) : nullptr;
}

// Walks from the catalog through /Names to /EmbeddedFiles and returns the decoded keys in the
// order the tree yields them. Nothing is sorted here, so a test that compares the result with a
// list also checks the order in which the keys were written. A missing level gives an empty list.
std::vector<std::string> attachment_keys(const cos::Document& doc) {
    const cos::Dictionary catalog = testing::dict_of(doc, *doc.root_id());
    std::vector<NameTreeEntry> entries;
    if (const cos::Object* names = catalog.get("Names")) {
        // A /Names entry that does not resolve to a dictionary counts as an empty one, so the
        // lookup below finds nothing instead of failing.
        const cos::Dictionary names_dict = doc.resolve_dict(*names).value_or(cos::Dictionary{});
        if (const cos::Object* tree = names_dict.get("EmbeddedFiles"))
            read_name_tree(doc, *tree, 0, entries);
    }
    std::vector<std::string> keys;
    for (const NameTreeEntry& e : entries)
        keys.push_back(cos::decode_text_string(e.key));
    return keys;
}

// The terminal fields of a document's form: full name (partial names joined by dots) and value
// (inherited from the parent when the field has none), read as text; and the widgets of each.
struct FormField {
    std::string full_name;
    std::string value;
    // For a field merged with its only widget this holds the id of the field itself.
    std::vector<cos::ObjectId> widgets;
};

// Makes values comparable as plain text. A name gets a leading slash, so the name Yes and the
// string Yes stay different; a missing value becomes "-", and every kind other than name or string
// becomes "?".
std::string field_value_text(const cos::Object* value) {
    if (!value)
        return "-";
    if (auto n = value->as_name())
        return "/" + std::string(*n);
    if (const cos::String* s = value->as_string())
        return cos::decode_text_string(s->bytes);
    return "?";
}

// Walks the field tree depth first with an explicit stack and returns the terminal fields in
// document order. Without an /AcroForm, or with /Fields that is not an array, the list is empty.
std::vector<FormField> form_fields(const cos::Document& doc) {
    const cos::Dictionary catalog = testing::dict_of(doc, *doc.root_id());
    const cos::Object* acroform = catalog.get("AcroForm");
    if (!acroform)
        return {};
    const cos::Dictionary form = doc.resolve_dict(*acroform).value_or(cos::Dictionary{});
    const cos::Object* fields = form.get("Fields");
    if (!fields || !doc.resolve(*fields)->as_array())
        return {};
    // One field still to visit, with what it takes over from its ancestors: the dotted name so far
    // and the nearest value above it.
    struct Pending {
        cos::ObjectId id;
        std::string prefix;
        const cos::Object* inherited_value;
        cos::SharedObject keep;  // holds the parent alive for inherited_value
    };
    std::vector<Pending> stack;
    const cos::SharedObject roots = doc.resolve(*fields);
    // Pushed back to front, because the stack pops the last one first; the fields are then visited
    // in the order of the array. Entries that are not references are passed over.
    for (auto it = roots->as_array()->rbegin(); it != roots->as_array()->rend(); ++it)
        if (auto id = it->as_reference())
            stack.push_back({*id, "", nullptr, nullptr});
    std::vector<FormField> out;
    cos::ObjectIdSet visited;
    while (!stack.empty()) {
        Pending item = std::move(stack.back());
        stack.pop_back();
        // Ends the walk when /Kids lead back to an ancestor, and takes a field that is listed
        // twice only once.
        if (!visited.insert(item.id).second)
            continue;
        const cos::SharedObject object = doc.get_object(item.id.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (!dict)
            continue;
        // The prefix is the parent's full name: with prefix "a" and /T "b" the name becomes "a.b",
        // while an empty prefix gives just "b". A field without /T keeps the parent's name
        // unchanged.
        std::string name = item.prefix;
        if (const cos::String* t = dict->get("T") ? dict->get("T")->as_string() : nullptr)
            name += (name.empty() ? "" : ".") + cos::decode_text_string(t->bytes);
        // The nearest value wins: a field's own /V hides the one inherited from above.
        const cos::Object* value = dict->get("V") ? dict->get("V") : item.inherited_value;
        std::vector<cos::ObjectId> field_kids, widgets;
        if (const cos::Object* kids = dict->get("Kids")) {
            const cos::SharedObject kid_array = doc.resolve(*kids);
            for (const cos::Object& kid : *kid_array->as_array()) {
                const auto kid_id = kid.as_reference();
                if (!kid_id)
                    continue;
                // The presence of /T decides what a kid is: one with a partial name is a field of
                // its own, one without is a widget of the current field.
                const cos::Dictionary kid_dict = testing::dict_of(doc, *kid_id);
                (kid_dict.contains_key("T") ? field_kids : widgets).push_back(*kid_id);
            }
        } else {
            widgets.push_back(item.id);  // a field merged with its only widget
        }
        // Only a field without named kids is terminal and reported. As soon as one kid has a /T,
        // the current node merely passes its name and value on to its field kids.
        if (field_kids.empty()) {
            out.push_back({name, field_value_text(value), widgets});
            continue;
        }
        // The value pointer points into an object that must outlive this round of the loop. If the
        // value is this field's own, the kids hold this object; if it was inherited, they go on
        // holding the ancestor it came from. Dropping this would leave the pointer dangling.
        for (auto it = field_kids.rbegin(); it != field_kids.rend(); ++it)
            stack.push_back({*it, name, value, dict->get("V") ? object : item.keep});
    }
    return out;
}

TEST(EmbeddedFiles, KeysAreMadeUniqueThenSortedByBytes) {
    // In the second case the repeated "a" becomes "a (2)", which collides with the third key, so
    // that one becomes "a (2) (2)". The third case shows byte order: "B" (0x42) comes before "a"
    // (0x61), and "file (2)" before "file.pdf" because a space (0x20) is less than a dot (0x2E).
    // The UTF-16 keys are built with an explicit length since they contain a zero byte.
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
    // With no entries the write succeeds but leaves the catalog, object 2, without a /Names entry.
    Builder none;
    ASSERT_TRUE(write_embedded_files(none.doc, {}));
    EXPECT_FALSE(testing::dict_of(none.doc, {2, 0}).contains_key("Names"));
}

// One leaf holds three oddities at once: a key that is a name, a last key without a value, and a
// /Kids array that names the leaf itself. Only the pair "x" may come out, and the reading has to
// end.
TEST(EmbeddedFiles, OddArraysAndNonStringKeysAreLeftOut) {
    Builder b;
    // Added as null first to obtain an id, because the dictionary put in its place must refer to
    // itself.
    const cos::ObjectId leaf = b.add(cos::Null{});
    b.doc.replace_object(
        leaf.number, 0,
        cos::Dictionary{{"Names", cos::Array{cos::Object::string("x"), 1, name("y"), 2,
                                             cos::Object::string("z")}},
                        {"Kids", cos::Array{leaf}}});
    std::vector<NameTreeEntry> entries;
    read_name_tree(b.doc, cos::Object(leaf), 0, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "x");
}

// The first and third inputs pass the same document under the same key, 1. The result has the
// pages of all three inputs in order, but only two bookmarks: the third input adds none.
TEST(Combine, InputsSharingAKeyAreImportedOnceAndOrderedByInput) {
    Builder a, other;
    std::vector<cos::ObjectId> a_pages;
    // Each page carries its own mark, so the order of the result can be read off as a string.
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
    // Page A1 is asked for twice and must become two page objects; one id listed twice in the page
    // tree would make the two places share a single page.
    EXPECT_NE(pages[0].id, pages[3].id);
    const auto top = outline::read_outline(doc).items;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].title, "A");
    EXPECT_EQ(top[0].page, 0u);
    // The bookmark for B points at index 2, because the first input put two pages before it.
    EXPECT_EQ(top[1].page, 2u);
    EXPECT_EQ(testing::dict_of(doc, *doc.root_id()).get_name("PageMode"), "UseOutlines");

    // Page indexes count from 0 while the message counts from 1: index 2 in a document of two
    // pages is reported as page 3.
    auto refused = combine_documents({{"A", a_doc, 1, std::vector<std::uint64_t>{2}}}, false);
    EXPECT_EQ(refused.error().to_string(), "page 3 does not exist");
    // Combining nothing is not an error; it gives a document with zero pages.
    auto empty = combine_documents({}, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(page_count(empty->document).value(), 0u);
}

// A document of `pages` pages whose catalog names an output intent for `condition` (none for
// the empty text).
std::shared_ptr<const cos::Document> source_with_intent(int pages, const std::string& condition) {
    Builder b;
    cos::Array ids;
    for (int i = 0; i < pages; ++i)
        ids.emplace_back(b.add(cos::Dictionary{{"Type", name("Page")}, {"Parent", b.tree}}));
    b.set_root(ids);
    // The catalog can be extended only after set_root has run, since it is read back through
    // root_id. It is edited as a copy and then stored again under the same number.
    if (!condition.empty()) {
        // These three bytes are the same in every source, so two sources made here differ in their
        // intents only by the condition text. The test of copied intents looks for exactly these
        // bytes.
        const cos::ObjectId profile =
            b.add(cos::Stream::make(cos::Dictionary{{"N", 4}}, cos::Bytes{1, 2, 3}));
        cos::Dictionary catalog = testing::dict_of(b.doc, *b.doc.root_id());
        catalog.set("OutputIntents",
                    cos::Array{cos::Dictionary{
                        {"Type", name("OutputIntent")},
                        {"S", name("GTS_PDFX")},
                        {"OutputConditionIdentifier", cos::Object::string(condition)},
                        {"DestOutputProfile", profile}}});
        b.doc.replace_object(b.doc.root_id()->number, 0, catalog);
    }
    return b.shared();
}

bool has_output_intents(const cos::Document& doc) {
    return testing::dict_of(doc, *doc.root_id()).contains_key("OutputIntents");
}

// The page counts add up to 3 + 0 + 2 = 5, so the bookmark for "two" points at page index 3.
TEST(Combiner, AppendsSourcesOneAfterAnotherUnderABookmarkEach) {
    Combiner combiner;
    ASSERT_TRUE(combiner.append_document("three", source_with_intent(3, "FOGRA39")));
    // An empty page list selects no pages, whereas leaving the argument out, as in the call
    // before, takes all of them.
    ASSERT_TRUE(combiner.append_document("none", source_with_intent(2, "FOGRA39"),
                                         std::vector<std::uint64_t>{}));
    ASSERT_TRUE(combiner.append_document("two", source_with_intent(2, "FOGRA39"),
                                         std::vector<std::uint64_t>{1, 0}));
    // A refused append must leave no trace: the counts below include no page or bookmark of "x",
    // and its lack of an output intent does not count against the sources that agree.
    const auto beyond = combiner.append_document("x", source_with_intent(5, ""),
                                                 std::vector<std::uint64_t>{7});
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().to_string(), "page 8 does not exist");
    // Finishing needs an rvalue, hence the move; the combiner is not used again afterwards.
    const auto done = std::move(combiner).finish();
    ASSERT_TRUE(done) << done.error().to_string();
    EXPECT_EQ(page_count(*done).value(), 5u);
    const auto top = outline::read_outline(*done).items;
    ASSERT_EQ(top.size(), 2u);  // a source without pages has no bookmark
    EXPECT_EQ(top[0].title, "three");
    EXPECT_EQ(top[0].page, 0u);
    EXPECT_EQ(top[1].title, "two");
    EXPECT_EQ(top[1].page, 3u);
    EXPECT_TRUE(has_output_intents(*done));  // every source agreed

    // Two sources agree and the third has no intent at all. That is enough for the result to carry
    // none, so a missing intent counts as a difference.
    Combiner differing;
    ASSERT_TRUE(differing.append_document("a", source_with_intent(1, "FOGRA39")));
    ASSERT_TRUE(differing.append_document("b", source_with_intent(1, "FOGRA39")));
    ASSERT_TRUE(differing.append_document("c", source_with_intent(1, "")));
    const auto mixed = std::move(differing).finish_with_renames();
    ASSERT_TRUE(mixed);
    EXPECT_FALSE(has_output_intents(mixed->document));

    // A combiner that was given nothing still finishes, with no pages and no outline root.
    const auto empty = Combiner().finish();
    ASSERT_TRUE(empty);
    EXPECT_EQ(page_count(*empty).value(), 0u);
    EXPECT_FALSE(outline::outline_root(*empty));
}

// The profile bytes of the first output intent of `doc`, empty when there is none.
std::vector<std::uint8_t> first_profile(const cos::Document& doc) {
    const cos::Dictionary catalog = testing::dict_of(doc, *doc.root_id());
    const cos::Object* intents = catalog.get("OutputIntents");
    // The array is expected directly in the catalog; a reference here gives an empty result. The
    // intent inside it is resolved, so it may be either direct or referenced.
    const cos::Array* list = intents ? intents->as_array() : nullptr;
    if (!list || list->empty()) return {};
    const cos::Dictionary intent = doc.resolve_dict((*list)[0]).value_or(cos::Dictionary{});
    const cos::Object* profile = intent.get("DestOutputProfile");
    if (!profile || !profile->as_reference()) return {};
    const auto object = doc.get_object(profile->as_reference()->number);
    const cos::Stream* stream = object ? object->as_stream() : nullptr;
    if (!stream) return {};
    const cos::ByteView bytes = stream->raw_data();
    // The bytes are copied out because the view refers to the stream held by the local object.
    return {bytes.begin(), bytes.end()};
}

TEST(Combiner, TheFirstSourcesIntentsAreCopiedAsTheyWereWhenAppended) {
    // The caller may go on changing its document after appending it; the combined file must
    // carry the profile the source had then.
    auto source = std::make_shared<cos::Document>(*source_with_intent(1, "FOGRA39"));
    Combiner combiner;
    // The append happens while the profile is still 1, 2, 3; the order of this call and the
    // replacement below is the whole point of the test.
    ASSERT_TRUE(combiner.append_document("a", source));
    const cos::Dictionary catalog = testing::dict_of(*source, *source->root_id());
    const cos::Array& intents = *catalog.get("OutputIntents")->as_array();
    const cos::Dictionary intent = source->resolve_dict(intents[0]).value_or(cos::Dictionary{});
    const cos::ObjectId profile = *intent.get("DestOutputProfile")->as_reference();
    // Replaces the profile under its old number and generation, so the catalog of the source still
    // leads to it. A combiner that first read the profile in finish would pick up 9, 9 instead.
    source->replace_object(profile.number, profile.generation,
                           cos::Stream::make(cos::Dictionary{{"N", 4}}, cos::Bytes{9, 9}));
    const auto done = std::move(combiner).finish();
    ASSERT_TRUE(done) << done.error().to_string();
    EXPECT_EQ(first_profile(*done), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(Combine, ThreeFormsWithClashingNamesKeepEveryFieldApart) {
    const auto forms = corpus_document("forms/field-types.pdf");
    const auto attached = corpus_document("structure/attachments.pdf");
    if (!forms || !attached)
        GTEST_SKIP() << "corpus not present";
    // All three forms are the same object in memory but have different keys, so they are combined
    // as separate sources and their field names clash. The attachments file is passed twice in the
    // same way.
    auto combined = combine_documents({{"one", forms, 1, std::nullopt},
                                       {"two", forms, 2, std::nullopt},
                                       {"three", forms, 3, std::nullopt},
                                       {"files", attached, 4, std::nullopt},
                                       {"again", attached, 5, std::nullopt}},
                                      false);
    ASSERT_TRUE(combined) << combined.error().to_string();
    // The planned renames (what the workspace shows) are the ones the combination made.
    const auto plans = plan_field_renames({forms, forms, forms});
    // Each source has its own plan, so the sizes are summed before they are compared with the
    // single list of the combination. The check for more than zero keeps two empty results from
    // passing as agreement.
    std::size_t planned = 0;
    for (const auto& plan : plans)
        planned += plan.size();
    EXPECT_EQ(combined->field_renames.size(), planned);
    EXPECT_GT(planned, 0u);
    const auto keys = attachment_keys(combined->document);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "1.txt (2)"), keys.end());

    const auto bytes = combined->document.write_full(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const testing::TempFile file(*bytes);
    // Without qpdf the test ends here, having checked only what can be read in process.
    if (!testing::have_tool("qpdf --version"))
        return;
    EXPECT_TRUE(testing::qpdf_accepts(file));
    // Both copies of each attachment are there for an outside reader, the second renamed.
    const std::string attachments =
        folionix::testing::command_output("qpdf --list-attachments '" + file.path() + "'");
    // The arrow belongs to the search text: "1.txt ->" does not match the line of "1.txt (2)", so
    // each copy has to be listed by itself.
    for (const char* key : {"1.txt ->", "1.txt (2) ->", "attached.pdf ->", "attached.pdf (2) ->"})
        EXPECT_NE(attachments.find(key), std::string::npos) << key << "\n" << attachments;
    const std::string names =
        folionix::testing::command_output("qpdf --json=2 --json-key=acroform '" + file.path() +
                                          "' | jq -r '.acroform.fields[].fullname'");
    const std::string original = folionix::testing::command_output(
        "qpdf --json=2 --json-key=acroform '" +
        (folionix::testing::kCorpus / "forms/field-types.pdf").string() +
        "' | jq -r '.acroform.fields[].fullname'");
    // Splits the output into lines and keeps repeats. For "a\nb\n" the starts are 0 and 2, giving
    // "a" and "b", and the loop stops at 4, the size of the text. The min turns a search that
    // finds nothing into the end of the text, so a last line without a newline is kept too.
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
    // The first count shows that no field was lost. The second counts distinct names, which come
    // to three times as many only if no copy shares a name with another.
    EXPECT_EQ(after.size(), 3 * before.size());
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()).size(),
              3 * std::set<std::string>(before.begin(), before.end()).size());
}

// Three different forms whose fields share names (text, r1, checkbox1, checkbox2) but hold
// different values: every field of the result has a name of its own, keeps its value, and each
// of its widgets sits on a page of the result.
TEST(Combine, DifferentFormsWithClashingNamesKeepTheirValues) {
    const std::vector<std::string> files = {"forms/field-types.pdf", "forms/more-choices.pdf",
                                            "forms/need-appearances.pdf"};
    std::vector<CombineInput> inputs;
    std::multiset<std::string> values_before;
    std::size_t fields_before = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto document = corpus_document(files[i]);
        if (!document)
            GTEST_SKIP() << "corpus not present";
        for (const FormField& field : form_fields(*document))
            values_before.insert(field.value);
        fields_before += form_fields(*document).size();
        // Each file gets a key of its own, from 1 to 3, so none of them is taken for a repeat of
        // another.
        inputs.push_back({files[i], document, i + 1, std::nullopt});
    }
    ASSERT_GT(fields_before, 0u);

    auto combined = combine_documents(inputs, false);
    ASSERT_TRUE(combined) << combined.error().to_string();
    const std::vector<FormField> fields = form_fields(combined->document);
    ASSERT_EQ(fields.size(), fields_before);
    std::set<std::string> names;
    std::multiset<std::string> values_after;
    for (const FormField& field : fields) {
        EXPECT_TRUE(names.insert(field.full_name).second) << "repeated " << field.full_name;
        values_after.insert(field.value);
    }
    // Values are compared as a multiset without their names, since the combination is expected to
    // change names. Repeated values such as "-" must occur just as often as before.
    EXPECT_EQ(values_after, values_before);
    EXPECT_FALSE(combined->field_renames.empty());

    cos::ObjectIdSet on_pages;
    const auto pages = collect_page_ids(combined->document);
    ASSERT_TRUE(pages);
    for (const PageEntry& page : *pages) {
        const cos::Dictionary dict = testing::dict_of(combined->document, page.id);
        const cos::Object* annots = dict.get("Annots");
        if (!annots)
            continue;
        const cos::SharedObject annot_array = combined->document.resolve(*annots);
        // Only annotations stored as references are collected, because the widgets of a field are
        // compared by object id.
        for (const cos::Object& a : *annot_array->as_array())
            if (auto id = a.as_reference())
                on_pages.insert(*id);
    }
    for (const FormField& field : fields) {
        EXPECT_FALSE(field.widgets.empty()) << field.full_name;
        for (const cos::ObjectId widget : field.widgets)
            EXPECT_TRUE(on_pages.contains(widget)) << field.full_name;
    }
}

}  // namespace
}  // namespace folionix::organize::import
