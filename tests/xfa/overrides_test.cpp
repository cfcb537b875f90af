// Script overrides of presence and access kept in the AcroForm, written and read back.
#include "xfa/overrides.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cos/text_string.hpp"
#include "xfa/xfa_kind.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

using namespace testing;

// Gives the keys in stored order, so comparing the result checks where an entry stands as well as
// that it exists.
std::vector<std::string> keys_of(const cos::Dictionary& dict) {
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : dict.entries())
        keys.push_back(entry.key);
    return keys;
}

TEST(XfaOverrides, RoundTripInPlaceAndBounded) {
    // The form dictionary can be an object of its own that the catalog refers to, or sit directly
    // inside the catalog. Both homes go through the same steps.
    for (const bool indirect : {true, false}) {
        cos::Document doc = cos::Document::new_document();
        const cos::Dictionary form{{"XFA", cos::Object()}, {"Fields", cos::Array{}}};
        if (indirect) {
            set_acroform(doc, {}, {{"AcroForm", doc.add_object(form)}});
        } else {
            set_acroform(doc, form);
        }
        Overrides overrides;
        overrides.presence = {{"form1.b", "hidden"}, {"form1.a", "visible"}};
        // The key and the value both hold characters outside ASCII, which must come back
        // unchanged.
        overrides.access = {{"form1.é", "readOnly – locked"}};
        ASSERT_TRUE(write_overrides(doc, overrides));
        EXPECT_EQ(read_overrides(doc), overrides) << indirect;
        // Writing may not move the form dictionary: one reached by reference stays so, and a
        // direct one gets no object of its own.
        EXPECT_EQ(read_acroform(doc)->reference.has_value(), indirect);

        // Written again, the entry keeps its place; only an access map leaves no Presence.
        ASSERT_TRUE(write_overrides(doc, Overrides{{}, {{"x", "open"}}}));
        const cos::Dictionary entries = read_acroform(doc)->entries;
        EXPECT_EQ(keys_of(entries), (std::vector<std::string>{"XFA", "Fields", "FXXfaOverrides"}));
        EXPECT_EQ(keys_of(*entries.get("FXXfaOverrides")->as_dict()),
                  std::vector<std::string>{"Access"});

        // Empty overrides take the whole entry out instead of leaving an empty dictionary behind.
        ASSERT_TRUE(write_overrides(doc, Overrides{}));
        EXPECT_FALSE(read_acroform(doc)->entries.contains_key("FXXfaOverrides"));
    }

    cos::Document doc = cos::Document::new_document();
    set_acroform(doc, {{"XFA", cos::Object()}});
    Overrides many;
    // Five padded digits make the map's text order the same as the number order, so the last key
    // left tells where the cut fell: f00000 to f09999 are kept, the other 2,000 dropped. The check
    // holds whether the cut is made on writing or on reading.
    for (int i = 0; i < 12'000; ++i)
        many.presence[fmt::format("f{:05}", i)] = "hidden";
    ASSERT_TRUE(write_overrides(doc, many));
    const Overrides back = read_overrides(doc);
    ASSERT_EQ(back.presence.size(), kMaxOverrides);
    EXPECT_EQ(back.presence.rbegin()->first, "f09999");
}

TEST(XfaOverrides, ReadingSkipsWhatIsNoDirectString) {
    cos::Document doc = cos::Document::new_document();
    // The target is a valid string, yet entry b is skipped because it is reached through a
    // reference.
    const auto elsewhere = doc.add_object(cos::text_string("hidden"));
    set_acroform(doc, {{"XFA", cos::Object()},
                       {"FXXfaOverrides",
                        cos::Dictionary{{"Presence", cos::Dictionary(std::vector<cos::DictEntry>{
                                                         {"a", cos::Object(1)},
                                                         {"b", elsewhere},
                                                         {"c", cos::text_string("visible")},
                                                         {"c", cos::text_string("hidden")}})},
                                        {"Access", cos::Array{}}}}});
    const Overrides read = read_overrides(doc);
    // The number under a is skipped too. The key c stands twice in the entry list, and the later
    // value, hidden, wins.
    EXPECT_EQ(read.presence, (std::map<std::string, std::string>{{"c", "hidden"}}));
    // An array where a dictionary belongs reads as no access overrides and doesn't spoil the
    // presence map beside it.
    EXPECT_TRUE(read.access.empty());
}

}  // namespace
}  // namespace folionix::xfa
