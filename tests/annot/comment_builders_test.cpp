// The common entries of new annotations, real arrays and standard stamp names.
#include <gtest/gtest.h>

#include "annot/comment_builders.hpp"
#include "appearance_support.hpp"

namespace folionix::annot {
namespace {

using testing::pdf_text;

TEST(CommentBuilders, NewAnnotationDictionary) {
    const cos::ObjectId page{7, 0};
    const cos::Dictionary bare =
        new_annot_dict("Square", {1, 2, 3.5, 4}, page, "", "", EditContext{});
    // An empty author, date and name leave out T, M, CreationDate and NM, while Contents is
    // written even when empty.
    EXPECT_EQ(pdf_text(bare),
              "<</Type /Annot/Subtype /Square/Rect [1 2 3.5 4]/Contents ()/P 7 0 R/F 4>>");

    const cos::Dictionary full = new_annot_dict("Text", {0, 0, 1, 1}, page, "caf\xc3\xa9", "Ann",
                                                EditContext{"id-1", "D:20260101120000Z"});
    std::vector<std::string> keys;
    for (const auto& entry : full)
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "T", "M",
                                              "CreationDate", "NM", "P", "F"}));
    // The accented text is stored as UTF-16BE after the mark FE FF: 2 + 4 * 2 = 10 bytes, with c3
    // a9 becoming 00 e9. The count is explicit because the string holds zero bytes.
    EXPECT_EQ(full.get("Contents")->as_string()->bytes, std::string("\xfe\xff\0c\0a\0f\0\xe9", 10));
    EXPECT_EQ(full.get("M")->as_string()->bytes, "D:20260101120000Z");
    EXPECT_EQ(*full.get("M"), *full.get("CreationDate"));
    EXPECT_FALSE(full.get("M")->as_string()->hex);
}

TEST(CommentBuilders, RealArraysAndStampNames) {
    const cos::Object empty = real_array({});
    ASSERT_TRUE(empty.as_array());
    EXPECT_TRUE(empty.as_array()->empty());
    const cos::Object pair = real_array({1, 2.5});
    ASSERT_EQ(pair.as_array()->size(), 2u);
    // The whole number 1 stays a Real, so the kind of an entry does not change with its value.
    EXPECT_EQ(pair.as_array()->at(0).kind(), cos::Kind::Real);
    EXPECT_EQ(pair.as_array()->at(1).as_real(), 2.5);
    // Names are found by table index; 21 is the last, as creating a stamp with 22 is refused.
    EXPECT_EQ(stamp_name(1), "FXCompleted");
    EXPECT_EQ(stamp_name(21), "FXDynRevised");
    EXPECT_EQ(stamp_name(0), "Approved");
}

}  // namespace
}  // namespace folionix::annot
