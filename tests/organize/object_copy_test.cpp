/*
 * Copies object graphs from a source document into a new one through an ImportContext, then
 * inspects the copies and the context's records. Source ids that are followed go into object_map,
 * so a repeated or circular reference leads back to the copy already made. Pages are the
 * exception: an annotation's links to its page are dropped or left for a later step. The context
 * also counts nesting depth, which has to be back at 0 after a call.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/import_context.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// Wraps the integer 1 in that many arrays: 0 gives 1 itself, 2 gives [[1]].
cos::Object nested_arrays(int levels) {
    cos::Object value = cos::Object(std::int64_t{1});
    for (int i = 0; i < levels; ++i)
        value = cos::Array{std::move(value)};
    return value;
}

TEST(ObjectCopy, CyclesAndSharedObjectsAreCopiedOnce) {
    Builder source;
    // 3 and 4 refer to each other; 5 refers to 3 twice and to a number no object holds.
    const cos::ObjectId a = source.add(cos::Null{});
    const cos::ObjectId b = source.add(cos::Dictionary{{"Back", a}});
    // a starts as a null placeholder because b needs its id before a can point back to b.
    source.doc.replace_object(a.number, 0, cos::Dictionary{{"Next", b}, {"Type", name("OCG")}});
    const cos::ObjectId both =
        source.add(cos::Array{a, a, cos::ObjectId{999, 0}, cos::Object::string("s")});
    source.doc.replace_object(77, 5, cos::Dictionary{{"Old", true}});

    cos::Document target = cos::Document::new_document();
    import::ImportContext context(source.shared());
    auto copied = import::remap_object(context, target, cos::Object(both));
    ASSERT_TRUE(copied) << copied.error().to_string();
    ASSERT_TRUE(copied->as_reference());
    const cos::SharedObject holder = target.get_object(copied->as_reference()->number);
    ASSERT_TRUE(holder->as_array());
    const cos::Array& array = *holder->as_array();
    ASSERT_EQ(array.size(), 4u);
    EXPECT_EQ(array[0], array[1]);  // one target object for two references
    const cos::ObjectId new_a = *array[0].as_reference();
    const auto copy_a = testing::dict_of(target, new_a);
    // The cycle has to close on the copies: Back in the new b leads to the new a, not to the
    // source's number.
    const cos::ObjectId new_b = *copy_a.get_reference("Next");
    EXPECT_EQ(testing::dict_of(target, new_b).get_reference("Back"), new_a);
    // A reference to an object that does not exist becomes a reference to a null object, which is
    // how PDF reads it.
    EXPECT_TRUE(target.get_object(array[2].as_reference()->number)->is_null());
    // Three references lead to a, yet its group is recorded once.
    EXPECT_EQ(context.optional_content_groups.size(), 1u);
    EXPECT_EQ(context.object_map.size(), 4u);  // the array, a, b and the missing one

    auto old = import::map_reference(context, target, 77, 5);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->generation, 0);
    EXPECT_EQ(context.depth, 0u);
}

TEST(ObjectCopy, NestingLimit) {
    Builder source;
    cos::Document target = cos::Document::new_document();
    import::ImportContext context(source.shared());
    EXPECT_TRUE(import::remap_object(context, target, nested_arrays(256)));
    auto deep = import::remap_object(context, target, nested_arrays(257));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().to_string(),
              "the pages refer to objects nested more than 256 levels deep");
    // The count is unwound on failure too, so the depth of a refused object does not weigh on the
    // next copy.
    EXPECT_EQ(context.depth, 0u);
}

TEST(ObjectCopy, StreamsKeepTheirEncodedBytesAndAnnotationsAreRecorded) {
    Builder source;
    const cos::ObjectId page = source.add(cos::Dictionary{{"Type", name("Page")}});
    // 41 is hex for the letter A, so a copy that decoded the data would hold A instead of 41>.
    const cos::ObjectId stream = source.add(cos::Stream::make(
        cos::Dictionary{{"Filter", name("ASCIIHexDecode")}}, cos::Bytes{'4', '1', '>'}));
    const cos::ObjectId popup_parent =
        source.add(cos::Dictionary{{"Type", name("Annot")},
                                   {"Subtype", name("Text")},
                                   {"P", page},
                                   {"Dest", cos::Array{page, name("Fit")}},
                                   {"AP", stream}});
    // Only Subtype marks this as an annotation, since it has no Type.
    const cos::ObjectId popup = source.add(cos::Dictionary{
        {"Subtype", name("Popup")}, {"Rect", cos::Array{0, 0, 1, 1}}, {"Parent", popup_parent}});

    cos::Document target = cos::Document::new_document();
    import::ImportContext context(source.shared());
    auto copied = import::map_reference(context, target, popup.number, 0);
    ASSERT_TRUE(copied);
    // Both annotations are recorded, the parent although only the popup led to it.
    EXPECT_EQ(context.annotations.size(), 2u);
    const auto parent = testing::dict_of(target, context.object_map.at(popup_parent));
    // P is left out; following it would pull the whole page into the copy.
    EXPECT_FALSE(parent.contains_key("P"));
    // The destination still names the source page: the fix-up after the import maps it.
    EXPECT_EQ(*parent.get("Dest"), (cos::Object(cos::Array{page, name("Fit")})));
    const auto copied_stream = target.get_object(parent.get_reference("AP")->number);
    ASSERT_TRUE(copied_stream->as_stream());
    const auto raw = copied_stream->as_stream()->raw_data();
    EXPECT_EQ(std::string(raw.begin(), raw.end()), "41>");
    // The page itself was never copied.
    EXPECT_FALSE(context.object_map.contains(page));
}

}  // namespace
}  // namespace folionix::organize
