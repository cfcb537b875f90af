#include <gtest/gtest.h>

#include "sign/appearance_labels.hpp"

namespace folionix::sign {
namespace {

// Every default but the first ends in ": ", as the value follows it with nothing between.
TEST(AppearanceLabels, DefaultsAreTheFiveEnglishLabels) {
    const AppearanceLabels labels;
    EXPECT_EQ(labels.signed_by, "Digitally signed by");
    EXPECT_EQ(labels.distinguished_name, "DN: ");
    EXPECT_EQ(labels.reason, "Reason: ");
    EXPECT_EQ(labels.location, "Location: ");
    EXPECT_EQ(labels.date, "Date: ");
    EXPECT_FALSE(labels.first_unencodable());
}

TEST(AppearanceLabels, TheFirstLabelWinAnsiCannotDrawIsNamedByItsField) {
    AppearanceLabels labels{"Anna Müller\nLine two", "CN=Anna", "Approved \U0001F600", "Köln",
                            "2024.05.17 \u20AC"};
    const auto found = labels.first_unencodable();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, "reason");
    EXPECT_EQ(found->second, U'\U0001F600');
    labels.reason = "Approved";
    EXPECT_FALSE(labels.first_unencodable());  // the euro sign has a WinAnsi byte
    labels.date = "\u0416";
    EXPECT_EQ(labels.first_unencodable()->first, "date");
    labels.signed_by = "\u0416";
    EXPECT_EQ(labels.first_unencodable()->first, "signed_by");
}

}  // namespace
}  // namespace folionix::sign
