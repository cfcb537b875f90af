// Value accessors of the document inspection.
#include <gtest/gtest.h>

#include "render/inspect_values.hpp"

namespace folionix::render::inspect {
namespace {

TEST(InspectValues, NumbersFollowReferencesAndRefuseOtherKinds) {
    const cos::Object target{2.5};
    const Resolver resolve = [&](const cos::Object&) {
        return std::make_shared<const cos::Object>(target);
    };
    cos::Dictionary dict;
    dict.set("R", cos::Object(cos::ObjectId{7, 0}));
    dict.set("I", cos::Object(std::int64_t{3}));
    dict.set("N", cos::Object(cos::Name{"Box"}));
    EXPECT_EQ(number_entry(dict, resolve, "R"), 2.5f);
    EXPECT_EQ(number_entry(dict, resolve, "I"), 3.0f);
    EXPECT_EQ(number_entry(dict, resolve, "N"), std::nullopt);
    EXPECT_EQ(number_entry(dict, resolve, "Missing"), std::nullopt);
    dict.set("Huge", cos::Object(1e300));
    EXPECT_EQ(number_entry(dict, resolve, "Huge"), std::nullopt) << "infinite once narrowed";
}

TEST(InspectValues, TransitionStylesKindNamesAndRemoteGoTo) {
    EXPECT_EQ(transition_style("Box"), 2);
    EXPECT_EQ(transition_style("box"), 6);
    EXPECT_EQ(transition_style("R"), 6);
    EXPECT_EQ(transition_style(""), 6);
    EXPECT_EQ(transition_style("Fade"), 11);
    EXPECT_EQ(kind_name(cos::Kind::Reference), "Reference");
    EXPECT_EQ(remote_go_to_summary().action, "GoToR");
}

}  // namespace
}  // namespace folionix::render::inspect
