// The lookups applying redactions makes on every page: replies, names of removed objects, and
// the areas of a page's marks.
#include <gtest/gtest.h>

#include "cos/reference_list.hpp"
#include "redact/references.hpp"

namespace folionix::redact {
namespace {

using cos::Object;

// Checks the lookups on hand-made objects: which annotations reply to which, which names lead to
// removed objects, the areas of several marks, and the resource dictionaries of mixed holders.
// Each fixture mixes entries that count with near misses, such as a number where a reference is
// expected. The results are compared as ordered lists, so the order is part of what is checked: it
// follows the input and not the object ids.
TEST(RedactReferences, OnlyAnnotationsThatAreNoWidgetsReplyByReference) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId comment = doc.add_object(cos::Dictionary{{"Subtype", Object::name("Text")}});
    const auto annotation = [&](std::string_view subtype, Object irt) {
        cos::Dictionary dict{{"IRT", std::move(irt)}};
        // An empty subtype leaves the key out altogether, which makes the untyped annotation; it
        // still counts as a reply, since only widgets are ruled out.
        if (!subtype.empty())
            dict.set("Subtype", Object::name(std::string(subtype)));
        return doc.add_object(std::move(dict));
    };
    const cos::ObjectId reply = annotation("Text", Object(comment));
    const cos::ObjectId untyped = annotation("", Object(comment));
    const cos::ObjectId widget = annotation("Widget", Object(comment));
    // IRT holds a dictionary in place here, so there is no id that a pair could name.
    const cos::ObjectId inline_irt = annotation("Text", cos::Dictionary{});
    const cos::ObjectId stream = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Subtype", Object::name("Square")}, {"IRT", reply}}, cos::Bytes{}));
    // The comment has no IRT, and the last element is a direct dictionary without an id of its
    // own, so neither can give a pair.
    const std::vector<Object> annots{Object(comment), Object(reply),     Object(widget),
                                     Object(untyped), Object(inline_irt), Object(stream),
                                     cos::Dictionary{{"IRT", comment}}};
    using Pair = std::pair<cos::ObjectId, cos::ObjectId>;
    EXPECT_EQ(annotation_replies(doc, annots),
              (std::vector<Pair>{{reply, comment}, {untyped, comment}, {stream, reply}}));
}

TEST(RedactReferences, NamesAndAreasKeepTheirOrder) {
    const cos::ObjectIdSet gone{{4, 0}, {6, 0}};
    // Im3 has the number of a removed object but generation 1, and Fm0 is the plain integer 4;
    // neither refers to an object in the set. Im2 stands before Im0 and must come out first.
    const cos::Dictionary xobjects{{"Im2", cos::ObjectId{6, 0}},
                                   {"Im1", cos::ObjectId{5, 0}},
                                   {"Im0", cos::ObjectId{4, 0}},
                                   {"Im3", cos::ObjectId{6, 1}},
                                   {"Fm0", std::int64_t{4}}};
    EXPECT_EQ(names_referencing(xobjects, gone), (std::vector<std::string>{"Im2", "Im0"}));

    RedactionMark first;
    first.areas = {{0, 0, 1, 1}, {2, 2, 3, 3}};
    RedactionMark second;
    second.areas = {{5, 5, 6, 6}};
    // The second mark is listed first, so its area leads; within a mark the areas keep their own
    // order.
    const std::vector<const RedactionMark*> marks{&second, &first};
    EXPECT_EQ(collect_mark_areas(marks),
              (std::vector<Area>{{5, 5, 6, 6}, {0, 0, 1, 1}, {2, 2, 3, 3}}));
}

// A resource dictionary is found whether written in place, referred to or held by a stream;
// anything else under the key reads as no entries, and objects without usable resources are
// passed over. A list of elements yields only its own references, never nested ones.
TEST(RedactReferences, EntryDictionariesAndReferenceLists) {
    cos::Document doc = cos::Document::new_document();
    const cos::Dictionary fonts{{"F1", Object::name("Helvetica")}};
    const cos::ObjectId stored = doc.add_object(fonts);
    const cos::ObjectId stream = doc.add_object(cos::Stream::make(fonts, cos::Bytes{}));
    const cos::ObjectId number = doc.add_object(Object(std::int64_t{3}));
    // Direct, Stored and Stream must all lead to the same fonts. The others end in a number, a
    // name or an object that does not exist, and have to read as empty without an error.
    const cos::Dictionary resources{{"Direct", fonts},       {"Stored", stored},
                                    {"Stream", stream},      {"Number", number},
                                    {"Name", Object::name("F1")}, {"Dangling", cos::ObjectId{99, 0}}};
    const std::pair<std::string_view, cos::Dictionary> cases[] = {
        {"Direct", fonts}, {"Stored", fonts}, {"Stream", fonts}, {"Number", {}},
        {"Name", {}},      {"Dangling", {}},  {"Absent", {}},
    };
    for (const auto& [key, entries] : cases)
        EXPECT_EQ(entry_dictionary(doc, resources, key), entries) << key;

    const cos::Dictionary images{{"Im0", stream}};
    const cos::ObjectId page = doc.add_object(cos::Dictionary{{"Resources", fonts}});
    const cos::ObjectId form = doc.add_object(
        cos::Stream::make(cos::Dictionary{{"Resources", doc.add_object(images)}}, cos::Bytes{}));
    const cos::ObjectId bare = doc.add_object(cos::Dictionary{{"Type", Object::name("Page")}});
    const cos::ObjectId odd = doc.add_object(cos::Dictionary{{"Resources", number}});
    // Only form and page have usable resources: bare has none, number is no dictionary, the
    // Resources of odd is a number, and 99 0 does not exist. Form stands before page, so the
    // images come first.
    const std::vector<cos::ObjectId> holders{bare, form, number, page, odd, {99, 0}};
    EXPECT_EQ(resources_of(doc, holders), (std::vector<cos::Dictionary>{images, fonts}));

    // The stream is referred to only from inside an array and a dictionary and is left out, while
    // stored appears twice and is kept twice.
    const std::vector<Object> elements{Object(stored), Object(std::int64_t{4}),
                                       cos::Array{Object(stream)}, Object(stored),
                                       cos::Dictionary{{"P", stream}}, Object(number)};
    EXPECT_EQ(cos::collect_references(elements),
              (std::vector<cos::ObjectId>{stored, stored, number}));
}

}  // namespace
}  // namespace folionix::redact
