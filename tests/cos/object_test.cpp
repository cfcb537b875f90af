/*
 * Builds objects, dictionaries, streams, errors and document stamps in memory and checks the rules
 * that other code relies on when it compares or looks them up. Dictionaries keep their insertion
 * order, and that order counts in equality. Streams are compared through the window that start and
 * end cut from a shared buffer, not by the buffer itself. A document stamp is stricter than object
 * equality: it tells apart two changed objects of equal value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cos/changed_objects.hpp"
#include "cos/error.hpp"
#include "cos/object.hpp"

namespace folionix::cos {
namespace {

// Setting a key that exists overwrites the value where it stands, so Type stays at index 0 and the
// three calls leave two entries.
TEST(Dictionary, SetKeepsFirstPositionAndReplacesValue) {
    Dictionary d;
    d.set("Type", Object::name("Page"));
    d.set("Pages", ObjectId{3, 0});
    d.set("Type", Object::name("Catalog"));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.entries()[0].key, "Type");
    EXPECT_EQ(d.get_name("Type"), "Catalog");
    EXPECT_EQ(d.entries()[1].key, "Pages");
}

// remove hands back the value it took out, or an empty result for an unknown key, so callers can
// tell the two apart without a lookup first.
TEST(Dictionary, RemoveKeepsOrderAndMissingKeyChangesNothing) {
    Dictionary d{{"A", 1}, {"B", 2}, {"C", 3}};
    auto removed = d.remove("B");
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, Object(2));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.entries()[0].key, "A");
    EXPECT_EQ(d.entries()[1].key, "C");
    EXPECT_FALSE(d.remove("Z"));
    EXPECT_EQ(d.size(), 2u);
}

// Whole reals convert and out-of-range ones clamp: 3.0 gives 3, 3.5 gives nothing, and 1e300 gives
// the largest int64 instead of overflowing. NaN and infinity give nothing, so infinity is not
// clamped the way 1e300 is.
TEST(Dictionary, GetIntegerConvertsOnlyWholeFiniteReals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Object value;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {Object(3), 3},
        {Object(3.0), 3},
        {Object(3.5), std::nullopt},
        {Object(nan), std::nullopt},
        {Object(inf), std::nullopt},
        {Object::string("3"), std::nullopt},
        {Object(ObjectId{3, 0}), std::nullopt},
        {Object(1e300), std::numeric_limits<std::int64_t>::max()},
        {Object(-1e300), std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        Dictionary d{{"N", c.value}};
        EXPECT_EQ(d.get_integer("N"), c.expected);
    }
    EXPECT_EQ(Dictionary{}.get_integer("N"), std::nullopt);
}

// Building from a vector keeps both K entries, unlike set. The integer lookup stops at the first
// K, finds a name there and gives nothing; it does not go on to the 5 behind it.
TEST(Dictionary, DuplicateKeysLookupSeesFirstEntry) {
    Dictionary d(std::vector<DictEntry>{{"K", Object::name("X")}, {"K", 5}});
    EXPECT_EQ(d.get_integer("K"), std::nullopt);
    EXPECT_EQ(d.get_name("K"), "X");
}

// A typed getter sees the reference itself, so a caller that wants the target's value has to
// resolve it first. Keys are compared with case, so r does not find R.
TEST(Dictionary, TypedGettersDoNotFollowReferences) {
    Dictionary d{{"R", ObjectId{5, 0}}};
    EXPECT_EQ(d.get_name("R"), std::nullopt);
    EXPECT_EQ(d.get_integer("R"), std::nullopt);
    EXPECT_EQ(d.get_reference("R"), (ObjectId{5, 0}));
    EXPECT_TRUE(d.contains_key("R"));
    EXPECT_FALSE(d.contains_key("r"));
}

// Kind counts before value: integer 1 differs from real 1.0 and from true. Reals follow
// floating-point comparison, so NaN differs from itself while 0.0 equals -0.0.
TEST(ObjectEquality, IsStrictAboutKindsHexFlagsAndOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Object(1), Object(1.0));
    EXPECT_NE(Object(nan), Object(nan));
    EXPECT_EQ(Object(0.0), Object(-0.0));
    EXPECT_NE(Object::string("AB", true), Object::string("AB", false));
    EXPECT_EQ(Object::string("AB", true), Object::string("AB", true));
    EXPECT_NE(Object(Dictionary{{"A", 1}, {"B", 2}}), Object(Dictionary{{"B", 2}, {"A", 1}}));
    EXPECT_EQ(Object(Array{1, Object::name("N"), Null{}}), Object(Array{1, Object::name("N"), Null{}}));
    EXPECT_NE(Object(Array{1}), Object(Array{1, 2}));
    EXPECT_EQ(Object(ObjectId{1, 2}), Object(ObjectId{1, 2}));
    EXPECT_NE(Object(ObjectId{1, 2}), Object(ObjectId{1, 0}));
    EXPECT_NE(Object(true), Object(1));
}

TEST(Stream, EqualityComparesRawDataAcrossBuffers) {
    Stream a = Stream::make(Dictionary{{"Length", 3}}, Bytes{'a', 'b', 'c'});
    Stream b = Stream::make(Dictionary{{"Length", 3}}, Bytes{'x', 'a', 'b', 'c'});
    // The window moves from bytes 0 to 4 to bytes 1 to 4, which leaves abc, the same data that a
    // holds from offset 0.
    b.start = 1;
    EXPECT_EQ(Object(a), Object(b));

    Stream beyond = a;
    beyond.end = 99;  // window outside the buffer: reads as no data
    EXPECT_TRUE(beyond.raw_data().empty());
    EXPECT_EQ(Object(beyond), Object(Stream::make(Dictionary{{"Length", 3}}, Bytes{})));
}

// Cloning a stream adds one owner to the buffer and copies no data, which the equal data pointers
// confirm. make adds no Length entry of its own, so a caller that needs one has to set it.
TEST(Stream, CloneSharesBufferAndMakeLeavesDictionaryAlone) {
    Object original = Stream::make(Dictionary{}, Bytes{1, 2, 3});
    const auto count_before = original.as_stream()->buffer.use_count();
    Object copy = original.clone();
    EXPECT_EQ(original.as_stream()->buffer.use_count(), count_before + 1);
    EXPECT_EQ(copy.as_stream()->raw_data().data(), original.as_stream()->raw_data().data());

    Stream empty = Stream::make(Dictionary{}, Bytes{});
    EXPECT_EQ(empty.start, 0u);
    EXPECT_EQ(empty.end, 0u);
    EXPECT_TRUE(empty.raw_data().empty());
    EXPECT_TRUE(empty.dict.empty());
}

TEST(Error, DisplayTexts) {
    EXPECT_EQ(Error::not_dictionary(ObjectId{12, 0}).to_string(),
              "object 12 0 R is not a dictionary");
    EXPECT_EQ(Error::syntax("unterminated array", 57).to_string(),
              "syntax error at byte 57: unterminated array");
    EXPECT_EQ(Error::missing(7).to_string(), "object 7 is missing");
    EXPECT_EQ(Error::decode("x").to_string(), "stream data could not be decoded: x");
    EXPECT_EQ(Error::unsupported_security("/Adobe.PubSec").to_string(),
              "unsupported security: /Adobe.PubSec");
    EXPECT_EQ(Error::not_pdf().to_string(), "not a PDF file (no %PDF- header)");
}

// A stamp matches while the identity, the trailer and the changed slots are all as they were when
// it was taken.
TEST(DocumentStamp, MatchesOnlyTheUnchangedState) {
    Identity identity = new_identity();
    Dictionary trailer{{"Size", 4}};
    ChangedObjects changes;
    changes[3] = ChangedSlot{0, share(Object(1))};

    DocumentStamp stamp{identity, trailer, changes};
    EXPECT_TRUE(stamp.matches(identity, trailer, changes));

    ChangedObjects replaced_by_equal = changes;
    // The new object equals the old one in value but is a separate allocation, so the stamp has to
    // compare which object a slot holds, not what it says.
    replaced_by_equal[3] = ChangedSlot{0, share(Object(1))};
    EXPECT_FALSE(stamp.matches(identity, trailer, replaced_by_equal));

    ChangedObjects freed = changes;
    // A null object in a slot marks the number as freed, which is a change like any other.
    freed[3] = ChangedSlot{0, nullptr};
    EXPECT_FALSE(stamp.matches(identity, trailer, freed));

    Dictionary other_trailer{{"Size", 5}};
    EXPECT_FALSE(stamp.matches(identity, other_trailer, changes));
    EXPECT_FALSE(stamp.matches(new_identity(), trailer, changes));

    DocumentStamp orphan{new_identity(), trailer, changes};  // its token is already gone
    // A null identity must not count as equal to a token that no longer exists, though both could
    // look like null.
    EXPECT_FALSE(orphan.matches(nullptr, trailer, changes));
}

}  // namespace
}  // namespace folionix::cos
