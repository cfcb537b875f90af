// The rules the inspection reads values by: 32-bit numbers, a stream's Length as its byte count
// and the nesting-depth limit, through the readers every stage uses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "render/inspect_context.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_value_rules.hpp"
#include "inspect_fixture.hpp"

namespace folionix::render::inspect {
namespace {

std::string nested_dictionaries(int levels, const std::string& inside) {
    std::string text = inside;
    for (int i = 0; i < levels; ++i) text = "<< /A " + text + " >>";
    return text;
}

cos::Object nested_arrays(int levels) {
    cos::Object value(std::int64_t{7});
    for (int i = 0; i < levels; ++i) value = cos::Object(cos::Array{std::move(value)});
    return value;
}

TEST(InspectValueRules, RealsAreCarriedAsThirtyTwoBitNumbers) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(number_of(cos::Object(1e300)), infinity);
    EXPECT_EQ(number_of(cos::Object(-1e300)), -infinity);
    EXPECT_EQ(number_of(cos::Object(0.1)), 0.1f);
    EXPECT_EQ(number_of(cos::Object(std::int64_t{3})), 3.0f);
    // The largest float stays; halfway to the next power of two rounds up to infinity.
    EXPECT_EQ(narrow_real(std::numeric_limits<float>::max()), std::numeric_limits<float>::max());
    EXPECT_EQ(narrow_real(0x1.fffffefp127), std::numeric_limits<float>::max());
    EXPECT_EQ(narrow_real(0x1.ffffffp127), infinity);
    EXPECT_TRUE(std::isnan(narrow_real(std::nan(""))));
}

TEST(InspectValueRules, AStreamsLengthIsTheByteCountOfItsData) {
    const cos::Document document = fixture::open_objects({
        {1, "<< /Type /Catalog >>"},
        {4, "<< /First 1 /Length 5 0 R /Last 2 >>\nstream\nabcdef\nendstream"},
        {5, "6"},
        {6, "<< /Length 99 /Filter /FlateDecode >>\nstream\nxyz\nendstream"},
    });
    const auto counted = resolve_dict(document, cos::Object(cos::ObjectId{4, 0}));
    ASSERT_TRUE(counted);
    ASSERT_EQ(counted->entries().size(), 3u);
    EXPECT_EQ(counted->entries()[1].key, "Length") << "the reference's place is kept";
    EXPECT_EQ(counted->get("Length")->as_integer(), 6);
    // A Length the data does not bear out is replaced; a missing one comes last.
    const cos::SharedObject wrong = document.resolve(cos::Object(cos::ObjectId{6, 0}));
    ASSERT_TRUE(wrong && wrong->as_stream());
    const std::int64_t held = static_cast<std::int64_t>(wrong->as_stream()->raw_data().size());
    EXPECT_EQ(stream_dictionary(*wrong->as_stream()).get("Length")->as_integer(), held);
    cos::Stream bare = *wrong->as_stream();
    bare.dict.remove("Length");
    const cos::Dictionary added = stream_dictionary(bare);
    EXPECT_EQ(added.entries().back().key, "Length");
    EXPECT_EQ(added.get("Length")->as_integer(), held);
}

TEST(InspectValueRules, ObjectsNestedBeyondTheLimitAreUnreadable) {
    // Arrays cost a level each: a value reached at level 100 is read, at 101 it is not.
    EXPECT_TRUE(check_nesting(nested_arrays(100)));
    const auto too_deep = check_nesting(nested_arrays(101));
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error(),
              "object graph traversal reached the nesting-depth limit, may indicate a reference "
              "cycle");
    EXPECT_FALSE(check_nesting(cos::Object(std::int64_t{1}), 101));
    EXPECT_TRUE(check_nesting(cos::Object(std::int64_t{1}), 100));

    // Dictionaries cost two: a number inside 50 of them is at level 100, inside 51 at 102, and
    // an empty 51st dictionary itself already lies beyond the limit.
    const cos::Document document = fixture::open_objects({
        {1, "<< /Type /Catalog >>"},
        {4, nested_dictionaries(50, "7")},
        {5, nested_dictionaries(51, "7")},
        {6, nested_dictionaries(50, "<< >>")},
        {7, nested_dictionaries(49, "<< >>")},
    });
    const auto read = [&](std::uint32_t number) {
        return resolve_dict(document, cos::Object(cos::ObjectId{number, 0})).has_value();
    };
    ASSERT_TRUE(document.resolve(cos::Object(cos::ObjectId{5, 0}))->as_dict()) << "parsed whole";
    EXPECT_TRUE(read(4));
    EXPECT_FALSE(read(5));
    EXPECT_FALSE(read(6));
    EXPECT_TRUE(read(7));
    // A dictionary written inline was read with the object that holds it.
    EXPECT_TRUE(resolve_dict(document, *document.resolve(cos::Object(cos::ObjectId{5, 0}))));
}

TEST(InspectValueRules, ReferenceChainsAreFollowedUpToTheLimit) {
    // Chains of 127 and 128 references ending in a String, a chain into a cycle, one to a
    // missing object and one with another generation than the file's: the first resolves, the
    // others give the reference itself.
    std::map<int, std::string> objects{{1, "<< /Type /Catalog >>"}, {2, "3 0 R"}, {3, "(Hello)"},
                                       {4, "4 0 R"}};
    for (int n = 10; n < 136; ++n) objects[n] = fmt::format("{} 0 R", n + 1);
    objects[136] = "(End)";
    for (int n = 200; n < 327; ++n) objects[n] = fmt::format("{} 0 R", n + 1);
    objects[327] = "(Far)";
    const cos::Document document = fixture::open_objects(objects);
    const cos::Dictionary dict{{"Two", cos::ObjectId{2, 0}},    {"Limit", cos::ObjectId{10, 0}},
                               {"Past", cos::ObjectId{200, 0}}, {"Cycle", cos::ObjectId{4, 0}},
                               {"Gone", cos::ObjectId{900, 0}}, {"Stale", cos::ObjectId{3, 1}}};
    EXPECT_EQ(dict_text(document, dict, "Two"), "Hello");
    EXPECT_EQ(dict_text(document, dict, "Limit"), "End");
    EXPECT_EQ(dict_text(document, dict, "Past"), std::nullopt);
    EXPECT_EQ(dict_text(document, dict, "Cycle"), std::nullopt);
    EXPECT_EQ(dict_text(document, dict, "Stale"), std::nullopt);
    for (const char* key : {"Past", "Cycle", "Gone", "Stale"})
        EXPECT_EQ(resolve_or_self(document, *dict.get(key))->as_reference(), dict.get(key)->as_reference())
            << key;
}

}  // namespace
}  // namespace folionix::render::inspect
