// Value accessors of the document inspection.
#include <gtest/gtest.h>

#include "cos/document.hpp"
#include "render/inspect_values.hpp"

namespace folionix::render::inspect {
namespace {

// The resolver ignores its argument and gives 2.5 for everything. Getting 3 for the direct
// integer, and nothing for the name, therefore shows that direct values are not replaced by what
// the resolver returns.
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
    // 1e300 is a finite double but far above the largest float, about 3.4e38. number_entry drops
    // the resulting infinity, whereas number_of hands it on.
    dict.set("Huge", cos::Object(1e300));
    EXPECT_EQ(number_entry(dict, resolve, "Huge"), std::nullopt) << "infinite once narrowed";
}

TEST(InspectValues, IntegersAndStringsFollowReferencesAndRefuseOtherKinds) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId seven = document.add_object(cos::Object(std::int64_t{7}));
    const cos::ObjectId text = document.add_object(cos::Object(cos::String{"Report", false}));
    // Whole-valued on purpose: integer_value goes by the object's kind, so 7.0 is refused although
    // it equals 7.
    const cos::ObjectId real = document.add_object(cos::Object(7.0));
    const Resolver resolve = resolver_of(document);
    const auto ref = [](cos::ObjectId id) { return cos::Object(id); };
    EXPECT_EQ(integer_value(resolve, ref(seven)), 7);
    EXPECT_EQ(integer_value(resolve, cos::Object(std::int64_t{-2})), -2);
    EXPECT_EQ(integer_value(resolve, ref(real)), std::nullopt) << "a real is no integer";
    EXPECT_EQ(integer_value(resolve, ref(text)), std::nullopt);
    EXPECT_EQ(integer_value(resolve, ref(cos::ObjectId{999, 0})), std::nullopt) << "a reference to nothing";
    EXPECT_EQ(string_value(resolve, ref(text)), "Report");
    // The second field is true here and false in the stored string, and the text is returned
    // either way.
    EXPECT_EQ(string_value(resolve, cos::Object(cos::String{"x", true})), "x");
    // Same characters as the stored string, but a name is refused.
    EXPECT_EQ(string_value(resolve, cos::Object(cos::Name{"Report"})), std::nullopt);
    EXPECT_EQ(string_value(resolve, ref(seven)), std::nullopt);
}

TEST(InspectValues, TransitionStylesKindNamesAndRemoteGoTo) {
    EXPECT_EQ(transition_style("Box"), 2);
    // Matching is case-sensitive: "box" misses the 2 that "Box" gets and ends at 6, the same
    // number "R" gives.
    EXPECT_EQ(transition_style("box"), 6);
    EXPECT_EQ(transition_style("R"), 6);
    EXPECT_EQ(transition_style(""), 6);
    EXPECT_EQ(transition_style("Fade"), 11);
    EXPECT_EQ(kind_name(cos::Kind::Reference), "Reference");
    // The summary takes no arguments, so its action name is the same for every remote jump.
    EXPECT_EQ(remote_go_to_summary().action, "GoToR");
}

}  // namespace
}  // namespace folionix::render::inspect
