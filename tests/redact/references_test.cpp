// The lookups applying redactions makes on every page: replies, names of removed objects, and
// the areas of a page's marks.
#include <gtest/gtest.h>

#include "redact/references.hpp"

namespace folionix::redact {
namespace {

using cos::Object;

TEST(RedactReferences, OnlyAnnotationsThatAreNoWidgetsReplyByReference) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId comment = doc.add_object(cos::Dictionary{{"Subtype", Object::name("Text")}});
    const auto annotation = [&](std::string_view subtype, Object irt) {
        cos::Dictionary dict{{"IRT", std::move(irt)}};
        if (!subtype.empty())
            dict.set("Subtype", Object::name(std::string(subtype)));
        return doc.add_object(std::move(dict));
    };
    const cos::ObjectId reply = annotation("Text", Object(comment));
    const cos::ObjectId untyped = annotation("", Object(comment));
    const cos::ObjectId widget = annotation("Widget", Object(comment));
    const cos::ObjectId inline_irt = annotation("Text", cos::Dictionary{});
    const cos::ObjectId stream = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Subtype", Object::name("Square")}, {"IRT", reply}}, cos::Bytes{}));
    const std::vector<Object> annots{Object(comment), Object(reply),     Object(widget),
                                     Object(untyped), Object(inline_irt), Object(stream),
                                     cos::Dictionary{{"IRT", comment}}};
    using Pair = std::pair<cos::ObjectId, cos::ObjectId>;
    EXPECT_EQ(annotation_replies(doc, annots),
              (std::vector<Pair>{{reply, comment}, {untyped, comment}, {stream, reply}}));
}

TEST(RedactReferences, NamesAndAreasKeepTheirOrder) {
    const cos::ObjectIdSet gone{{4, 0}, {6, 0}};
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
    const std::vector<const RedactionMark*> marks{&second, &first};
    EXPECT_EQ(collect_mark_areas(marks),
              (std::vector<Area>{{5, 5, 6, 6}, {0, 0, 1, 1}, {2, 2, 3, 3}}));
}

}  // namespace
}  // namespace folionix::redact
