#include <gtest/gtest.h>

#include <map>

#include "cos/document.hpp"
#include "sign/pdf/object_walk.hpp"

namespace folionix::sign::pdf {
namespace {

// Maps whose hashes use different keys cannot be compared with == (libstdc++ looks up each
// node by its cached hash), so what they hold is compared in order.
std::map<cos::ObjectId, bool> held(const ReachMap& reach) {
    return {reach.begin(), reach.end()};
}

TEST(ObjectWalk, EntersEachObjectOnceAndSkipsListed) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId font = document.add_object(cos::Dictionary{});
    const cos::ObjectId behind_skipped = document.add_object(cos::Dictionary{});
    const cos::ObjectId skipped =
        document.add_object(cos::Dictionary{{"Next", cos::Object(behind_skipped)}});
    // A resource that refers to itself.
    const cos::ObjectId cycle{document.next_free_number(), 0};
    document.replace_object(cycle.number, 0,
                            cos::Dictionary{{"Self", cos::Object(cycle)},
                                            {"Font", cos::Object(font)},
                                            {"Skip", cos::Object(skipped)}});
    ReachMap reach;
    const cos::SharedObject resolved = resolve_and_mark(document, cos::Object(cycle), reach);
    ASSERT_TRUE(resolved->as_dict());
    EXPECT_EQ(held(reach), (std::map<cos::ObjectId, bool>{{cycle, true}}));
    const cos::SharedObject direct = resolve_and_mark(document, cos::Object(5), reach);
    EXPECT_EQ(direct->as_integer(), 5);
    EXPECT_EQ(reach.size(), 1u);

    const SkipSet skip = {skipped};
    mark_reachable(document, cos::Object(cycle), 0, skip, reach);
    // The object marked first ends clear: its second arrival only clears the flag.
    EXPECT_EQ(held(reach), (std::map<cos::ObjectId, bool>{{cycle, false}}));
    reach.clear();
    mark_reachable(document, cos::Object(cycle), 0, skip, reach);
    EXPECT_EQ(held(reach), (std::map<cos::ObjectId, bool>{{cycle, false}, {font, false}}));
    // The flag of a reference that resolve_and_mark recorded later stays as it was.
    resolve_and_mark(document, cos::Object(font), reach);
    EXPECT_FALSE(reach.at(font));
}

TEST(ObjectWalk, StopsAtDepthAndSize) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId deep = document.add_object(cos::Dictionary{});
    // Forty arrays around the reference: it lies at depth 40.
    cos::Object nested(deep);
    for (int i = 0; i < 40; ++i) {
        nested = cos::Array{std::move(nested)};
    }
    ReachMap reach;
    mark_reachable(document, nested, 0, {}, reach);
    EXPECT_TRUE(reach.empty());
    cos::Object shallow(deep);
    for (unsigned i = 0; i < kMaxWalkDepth; ++i) {
        shallow = cos::Array{std::move(shallow)};
    }
    mark_reachable(document, shallow, 0, {}, reach);
    EXPECT_EQ(reach.size(), 1u);

    ReachMap full;
    for (std::uint32_t n = 0; n < kMaxReachedObjects; ++n) {
        full.emplace(cos::ObjectId{100'000 + n, 0}, true);
    }
    mark_reachable(document, cos::Object(deep), 0, {}, full);
    EXPECT_EQ(full.size(), kMaxReachedObjects);
}

// Each set draws its own keys: the buckets objects fall into cannot be known when the file is
// written, and a set still finds what it holds.
TEST(ObjectWalk, SetsHashUnderKeysDrawnForEach) {
    static_assert(std::is_same_v<ReachMap::hasher, RandomKeyedIdHash>);
    static_assert(std::is_same_v<SkipSet::hasher, RandomKeyedIdHash>);
    const RandomKeyedIdHash first;
    const RandomKeyedIdHash second;
    int differing = 0;
    for (std::uint32_t number = 1; number <= 8; ++number) {
        differing += first(cos::ObjectId{number, 0}) != second(cos::ObjectId{number, 0});
        differing += first(number) != second(number);
    }
    EXPECT_GE(differing, 15);  // two 128-bit keys agree on a value by chance only
    SkipSet set;
    for (std::uint32_t number = 1; number <= 1000; ++number)
        set.insert(cos::ObjectId{number * 65'537u, 0});
    EXPECT_EQ(set.size(), 1000u);
    EXPECT_TRUE(set.contains(cos::ObjectId{500u * 65'537u, 0}));
    EXPECT_FALSE(set.contains(cos::ObjectId{500u * 65'537u, 1}));
}

TEST(FormEntries, SigningKeysLeftOutAndSortedByBytes) {
    const cos::Dictionary before{{"Fields", cos::Array{}},
                                 {"DR", cos::Dictionary{}},
                                 {"SigFlags", cos::Object(1)},
                                 {"DA", cos::Object::string("/Helv 0 Tf")},
                                 {"D", cos::Object(1)}};
    const cos::Dictionary after{{"DA", cos::Object::string("/Helv 0 Tf")},
                                {"SigFlags", cos::Object(3)},
                                {"Fields", cos::Array{cos::Object(cos::ObjectId{9, 0})}},
                                {"D", cos::Object(1)},
                                {"DR", cos::Dictionary{}}};
    const auto listed = comparable_form_entries(before.entries());
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].key, "D");
    EXPECT_EQ(listed[1].key, "DA");
    EXPECT_EQ(listed[2].key, "DR");
    EXPECT_EQ(listed, comparable_form_entries(after.entries()));
    cos::Dictionary added = after;
    added.set("NeedAppearances", cos::Object(true));
    EXPECT_NE(listed, comparable_form_entries(added.entries()));

    std::span<const cos::DictEntry> rest(before.entries());
    const std::array<std::string_view, 1> excluded = {"DR"};
    std::vector<std::string> keys;
    while (const auto entry = entries_except(rest, excluded)) {
        keys.push_back(entry->key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Fields", "SigFlags", "DA", "D"}));
}

}  // namespace
}  // namespace folionix::sign::pdf
