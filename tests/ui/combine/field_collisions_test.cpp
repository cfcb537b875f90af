#include "ui/combine/field_collisions.hpp"

#include <gtest/gtest.h>

namespace folionix::ui::combine {
namespace {

CombineEntry entry(std::uint64_t id, std::uint64_t source, std::string name) {
    CombineEntry e;
    e.id = id;
    e.file_key = source;
    e.name = std::move(name);
    return e;
}

TEST(FieldCollisions, EachFileIsCheckedOnceAndAgainOnlyWhenTheListOrPasswordsChange) {
    std::vector<std::vector<std::string>> calls;
    const CollisionCheck check = [&](std::span<const engine::FieldCheckInput> inputs) {
        // One list is added per call, so the size of calls counts the checks and each list shows
        // which files went in.
        std::vector<std::string>& names = calls.emplace_back();
        std::vector<FieldCollisions> found;
        for (const auto& input : inputs) {
            names.push_back(input.name);
            found.push_back({{input.name + ".field", input.name + ".field-1"}});
        }
        return found;
    };
    // The third entry is a part split from the first file.
    std::vector<CombineEntry> files = {entry(1, 10, "a"), entry(2, 20, "b"), entry(3, 10, "a")};
    FieldCollisionCache cache;
    const auto first = field_collisions(cache, files, check);
    ASSERT_EQ(calls, (std::vector<std::vector<std::string>>{{"a", "b"}}));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], first[2]);
    EXPECT_EQ(first[1], (FieldCollisions{{"b.field", "b.field-1"}}));

    field_collisions(cache, files, check);
    EXPECT_EQ(calls.size(), 1u);
    files[1].password = "secret";
    field_collisions(cache, files, check);
    EXPECT_EQ(calls.size(), 2u);
    // The list is now b, a, a. Order alone forces a new check, which still gets the shared file
    // once, at its first place.
    std::swap(files[0], files[1]);
    field_collisions(cache, files, check);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back(), (std::vector<std::string>{"b", "a"}));
}

TEST(FieldCollisions, TheWarningNamesTheFirstThree) {
    EXPECT_EQ(collision_warning({}), "");
    EXPECT_EQ(collision_warning({{"Name", "Name-1"}}),
              "1 field name collides with earlier files and will be renamed: Name \u2192 Name-1");
    // The count covers all four names although the text lists three.
    EXPECT_EQ(collision_warning({{"a", "a-1"}, {"b", "b-1"}, {"c", "c-1"}, {"d", "d-1"}}),
              "4 field names collide with earlier files and will be renamed: a \u2192 a-1, "
              "b \u2192 b-1, c \u2192 c-1");
}

}  // namespace
}  // namespace folionix::ui::combine
