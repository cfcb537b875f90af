/*
 * Checks how a Document records edits on top of a file whose bytes stay as they are. Edits land in
 * `changes`, a map from object number to slot, where a slot without an object marks a freed
 * number, and `next_number` is a hint for where the search for an unused number starts. Rebasing
 * and the unchanged walk then have to tell these slots apart from what the file's index lists.
 */
#include <gtest/gtest.h>

#include "cos/document.hpp"
#include "document_fixture.hpp"

namespace folionix::cos {
namespace {

using testing::FileBuilder;

TEST(DocumentChanges, NewDocumentHoldsPageTreeAndCatalog) {
    Document doc = Document::new_document();
    ASSERT_EQ(doc.changes.size(), 2u);
    EXPECT_EQ(*doc.changes.at(1).object,
              Object(Dictionary{{"Type", Object::name("Pages")}, {"Kids", Array{}}, {"Count", 0}}));
    EXPECT_EQ(doc.changes.at(2).object->as_dict()->get_reference("Pages"), (ObjectId{1, 0}));
    EXPECT_EQ(doc.trailer, (Dictionary{{"Root", ObjectId{2, 0}}}));
    EXPECT_EQ(doc.add_object(Object(1)), (ObjectId{3, 0}));
}

TEST(DocumentChanges, NumberingSkipsTakenNumbers) {
    FileBuilder f;
    f.entry(5, XrefEntry::free(0));
    Document doc = f.document();
    // The index lists 5, and even a free entry counts as taken, so the search moves on to 6 and
    // leaves the hint one past it.
    doc.next_number = 5;
    EXPECT_EQ(doc.add_object(Object(1)).number, 6u);
    EXPECT_EQ(doc.next_number, 7u);

    doc.next_number = 4294967294u;
    // With the hint on a taken 4294967294 the search goes round to 1; 4294967295 is not handed out
    // although nothing holds it.
    doc.changes[4294967294u] = ChangedSlot{0, nullptr};
    EXPECT_EQ(doc.next_free_number(), 1u);
}

TEST(DocumentChanges, ReplaceRaisesHintAndFreeBumpsGeneration) {
    Document doc;
    doc.next_number = 4;
    doc.replace_object(10, 0, Object(1));
    EXPECT_EQ(doc.next_number, 11u);
    doc.replace_object(2, 0, Object(1));
    EXPECT_EQ(doc.next_number, 11u);

    // Freeing stores the generation raised by one, 3 to 4, but 65535 is the largest 16-bit value
    // and stays instead of wrapping to 0.
    doc.free_object(ObjectId{7, 3});
    EXPECT_TRUE(doc.changes.at(7).freed());
    EXPECT_EQ(doc.changes.at(7).generation, 4);
    doc.free_object(ObjectId{8, 65535});
    EXPECT_EQ(doc.changes.at(8).generation, 65535);
}

TEST(DocumentChanges, CompactingCopiesOnlyPinnedWindows) {
    Document doc;
    SharedBuffer big = make_buffer(Bytes(1 << 20, 'x'));
    Stream window{Dictionary{}, big, 100, 110};
    // The window is 10 bytes of a 1 MiB buffer. Sharing that buffer would keep all of it alive, so
    // the bytes are copied out.
    const ObjectId small_id = doc.add_object(window);
    const Stream* stored = doc.changes.at(small_id.number).object->as_stream();
    EXPECT_NE(stored->buffer, big);
    EXPECT_EQ(stored->buffer->size(), 10u);

    Stream whole = Stream::make(Dictionary{}, Bytes(10, 'y'));
    const SharedBuffer own = whole.buffer;
    const ObjectId whole_id = doc.add_object(whole);
    EXPECT_EQ(doc.changes.at(whole_id.number).object->as_stream()->buffer, own);
}

TEST(DocumentChanges, WarningsAreCopiedOnWrite) {
    Document doc;
    doc.add_warning("first");
    Document clone = doc.clone();
    doc.add_warning("second");
    EXPECT_EQ(clone.warnings->size(), 1u);
    EXPECT_EQ(doc.warnings->size(), 2u);
}

TEST(DocumentChanges, RebaseKeepsOnlyRealDifferences) {
    FileBuilder f;
    f.in_use(1, f.add(1, "(same)"));
    f.in_use(2, f.add(2, "(old)"));
    f.in_use(3, f.add(3, "(gone)", 2), 2);
    Document edited = f.document();
    Document base = f.document();

    edited.replace_object(1, 0, Object::string("same"));  // equal copy: not stored
    edited.replace_object(2, 0, Object::string("new"));
    edited.free_object(ObjectId{3, 2});
    const ObjectId added = edited.add_object(Object(9));
    edited.trailer.set("Size", 5);

    // Object 3 had generation 2 in the file, so its freed slot arrives with 3.
    ASSERT_TRUE(base.rebase_changes(edited));
    EXPECT_FALSE(base.changes.contains(1));
    EXPECT_EQ(*base.changes.at(2).object, Object::string("new"));
    EXPECT_TRUE(base.changes.at(3).freed());
    EXPECT_EQ(base.changes.at(3).generation, 3);
    EXPECT_EQ(*base.changes.at(added.number).object, Object(9));
    EXPECT_EQ(base.trailer.get_integer("Size"), 5);

    Document untouched = f.document();
    Document fresh = f.document();
    ASSERT_TRUE(fresh.rebase_changes(untouched));
    EXPECT_TRUE(fresh.changes.empty());
}

TEST(DocumentChanges, EntryMatchesAndUnchangedWalk) {
    FileBuilder f;
    const auto one = f.add(1, "1");
    f.in_use(1, one);
    f.in_use(2, one);  // points at object 1's header
    Document doc = f.document();
    EXPECT_TRUE(doc.entry_matches(1));
    EXPECT_FALSE(doc.entry_matches(2));
    // A number that the index does not list has no entry to contradict, so it counts as matching.
    EXPECT_TRUE(doc.entry_matches(3));

    doc.replace_object(1, 0, Object(5));
    UnchangedWalk walk = unchanged_walk(doc, {1});
    EXPECT_EQ(**walk.fork.document.load_object(1), Object(1));
}

}  // namespace
}  // namespace folionix::cos
