// Property lists that rewritten content no longer names leave the resources, also when only a
// form drawing with the same resources still names them.
#include <gtest/gtest.h>

#include <string>

#include "redact/property_pruning.hpp"

namespace folionix::redact {
namespace {

// Prunes resource dictionaries against small pieces of page content and checks which entries stay,
// which are handed back and how the dictionary is stored afterwards. Content is written as text
// and turned into bytes by content_bytes, while list makes property lists that differ in their
// MCID, so a comparison tells which one was removed. The tests cover pruning property lists,
// pruning XObjects and pruning chosen names only. The first two also check that content which
// cannot be read to its end makes the call fail and leaves the entry in place.
cos::Bytes content_bytes(std::string_view text) {
    return cos::Bytes(text.begin(), text.end());
}

cos::Dictionary list(std::int64_t mcid) {
    return cos::Dictionary{{"MCID", mcid}};
}

TEST(RedactPropertyPruning, ListsNoLongerNamedGoAndAreReturned) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId properties =
        document.add_object(cos::Dictionary{{"MC0", list(0)}, {"MC1", list(1)}});
    cos::Dictionary resources{{"Properties", properties}};
    // Only MC0 is named by a BDC, so MC1 is the entry to go, and its list comes back to the
    // caller.
    const std::vector<cos::Bytes> content{content_bytes("/OC /MC0 BDC (a) Tj EMC")};
    const auto removed = prune_properties(document, resources, content);
    ASSERT_TRUE(removed) << removed.error().to_string();
    EXPECT_EQ(*removed, std::vector<cos::Object>{list(1)});
    EXPECT_EQ(*resources.get("Properties"), cos::Object(cos::Dictionary{{"MC0", list(0)}}))
        << "written as a direct dictionary";

    // Nothing names either list here. Both are returned, MC0 first, and the key itself goes rather
    // than staying with an empty dictionary.
    cos::Dictionary none{{"Properties", cos::Dictionary{{"MC0", list(0)}, {"MC1", list(1)}}}};
    const auto all =
        prune_properties(document, none, std::vector<cos::Bytes>{content_bytes("(a) Tj")});
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::vector<cos::Object>{list(0), list(1)}));
    EXPECT_FALSE(none.contains_key("Properties"));

    // The unclosed string would make the call fail if it were parsed, as it does for the
    // unreadable resources in the next test; without a Properties entry the call succeeds.
    cos::Dictionary without;
    EXPECT_TRUE(
        prune_properties(document, without, std::vector<cos::Bytes>{content_bytes("(unclosed")}))
        << "nothing to prune, nothing read";
}

TEST(RedactPropertyPruning, FormsWithoutResourcesOfTheirOwnCountAsUses) {
    cos::Document document = cos::Document::new_document();
    // Without Resources of its own this form draws with those of its caller, so the MC2 it names
    // has to stay there.
    const cos::ObjectId inherits = document.add_object(
        cos::Stream::make(cos::Dictionary{{"Subtype", cos::Object::name("Form")}},
                          content_bytes("/Span /MC2 BDC EMC /Fm0 Do")));
    // An empty Resources dictionary is enough to make the form look names up in its own set; its
    // MC3 says nothing about the caller's entry of that name.
    const cos::ObjectId own = document.add_object(cos::Stream::make(
        cos::Dictionary{{"Subtype", cos::Object::name("Form")}, {"Resources", cos::Dictionary{}}},
        content_bytes("/Span /MC3 BDC EMC")));
    cos::Dictionary resources{{"XObject", cos::Dictionary{{"Fm0", inherits}, {"Fm1", own}}},
                              {"Properties", cos::Dictionary{{"MC2", list(2)}, {"MC3", list(3)}}}};
    // Fm0 draws itself too: followed once.
    const auto removed = prune_properties(
        document, resources, std::vector<cos::Bytes>{content_bytes("/Fm0 Do /Fm1 Do")});
    ASSERT_TRUE(removed) << removed.error().to_string();
    // MC2 is kept through Fm0. MC3 is named only inside Fm1, which has its own resources, so the
    // caller's MC3 goes.
    EXPECT_EQ(*removed, std::vector<cos::Object>{list(3)});

    // MC0 is named before the string breaks off, but the rest of the content could name more, so
    // the call refuses instead of judging by the part it could read.
    cos::Dictionary unreadable{{"Properties", cos::Dictionary{{"MC0", list(0)}}}};
    const auto refused = prune_properties(document, unreadable,
                                          std::vector<cos::Bytes>{content_bytes("/P /MC0 BDC (a")});
    ASSERT_FALSE(refused);
    EXPECT_NE(
        refused.error().to_string().find("redaction could not fully inspect property resources"),
        std::string::npos)
        << refused.error().to_string();
    EXPECT_TRUE(unreadable.contains_key("Properties"));
}

TEST(RedactPropertyPruning, XObjectsNoLongerInvokedGo) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId image = document.add_object(cos::Stream::make(
        cos::Dictionary{{"Subtype", cos::Object::name("Image")}}, content_bytes("")));
    // A form that draws with these resources still invokes Im2 for them; Fm1 has its own.
    const cos::ObjectId inherits = document.add_object(cos::Stream::make(
        cos::Dictionary{{"Subtype", cos::Object::name("Form")}}, content_bytes("/Im2 Do")));
    const cos::ObjectId own = document.add_object(cos::Stream::make(
        cos::Dictionary{{"Subtype", cos::Object::name("Form")}, {"Resources", cos::Dictionary{}}},
        content_bytes("/Im3 Do")));
    // Im1, Im2 and Im3 all refer to one image, so the outcome must depend on the names invoked and
    // not on the object behind them.
    const cos::ObjectId xobjects = document.add_object(cos::Dictionary{
        {"Im1", image}, {"Im2", image}, {"Im3", image}, {"Fm0", inherits}, {"Fm1", own}});
    cos::Dictionary resources{{"XObject", xobjects}};
    // The page invokes Fm0 and Fm1, and Fm0 invokes Im2 with the same resources. Im1 is invoked
    // nowhere and Im3 only by Fm1, which has its own set, so these two go.
    ASSERT_TRUE(prune_xobjects(document, resources, content_bytes("q /Fm0 Do Q /Fm1 Do")));
    EXPECT_EQ(*resources.get("XObject"),
              cos::Object(cos::Dictionary{{"Im2", image}, {"Fm0", inherits}, {"Fm1", own}}))
        << "written as a direct dictionary";

    // With nothing to remove the dictionary is still written: added empty where there was none,
    // made direct where it was held by reference.
    cos::Dictionary without;
    // Unlike prune_properties, which drops an emptied Properties key, this call leaves an empty
    // XObject dictionary behind.
    ASSERT_TRUE(prune_xobjects(document, without, content_bytes("(a) Tj")));
    ASSERT_NE(without.get("XObject"), nullptr);
    EXPECT_EQ(*without.get("XObject"), cos::Object(cos::Dictionary{}));
    const cos::ObjectId all_used = document.add_object(cos::Dictionary{{"Im1", image}});
    cos::Dictionary by_reference{{"XObject", all_used}};
    ASSERT_TRUE(prune_xobjects(document, by_reference, content_bytes("/Im1 Do")));
    EXPECT_EQ(*by_reference.get("XObject"), cos::Object(cos::Dictionary{{"Im1", image}}));

    cos::Dictionary unreadable{{"XObject", cos::Dictionary{{"Im1", image}}}};
    const auto refused = prune_xobjects(document, unreadable, content_bytes("/Im1 Do (a"));
    ASSERT_FALSE(refused);
    EXPECT_NE(
        refused.error().to_string().find("redaction could not fully inspect property resources"),
        std::string::npos);
    // After a refusal the entry must be what it was, even though Im1 is invoked before the broken
    // string.
    EXPECT_EQ(*unreadable.get("XObject"), cos::Object(cos::Dictionary{{"Im1", image}}));
}

TEST(RedactPropertyPruning, NamedCandidatesGoOnlyWhenNoContentNamesThem) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId properties =
        document.add_object(cos::Dictionary{{"MC0", list(0)}, {"MC1", list(1)}});
    // Each inner list is one content of its own. A name counts as used when one of them names it,
    // here MC1 in the second.
    const std::vector<std::vector<cos::Bytes>> contents{{content_bytes("(a) Tj")},
                                                        {content_bytes("/P /MC1 BDC EMC")}};
    cos::Dictionary resources{{"Properties", properties}};
    const std::vector<std::string> used{"MC1"};
    // MC1 is the only candidate and is in use, so the result is false and the reference stays. MC0
    // is in use nowhere but was not asked about, so it stays as well.
    const auto kept = prune_named_properties(document, resources, used, contents);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(*kept);
    EXPECT_EQ(*resources.get("Properties"), cos::Object(properties)) << "left as it was";

    const std::vector<std::string> both{"MC0", "MC1"};
    // With both names as candidates MC0 goes and the result turns true; the rest is written in
    // place of the reference.
    const auto pruned = prune_named_properties(document, resources, both, contents);
    ASSERT_TRUE(pruned);
    EXPECT_TRUE(*pruned);
    EXPECT_EQ(*resources.get("Properties"), cos::Object(cos::Dictionary{{"MC1", list(1)}}));
    const std::vector<std::vector<cos::Bytes>> silent{{content_bytes("(a) Tj")}};
    // MC1 is now the last entry and no longer named, so the Properties key goes with it. An error
    // would read as false here and fail the test too.
    ASSERT_TRUE(prune_named_properties(document, resources, used, silent).value_or(false));
    EXPECT_FALSE(resources.contains_key("Properties"));
}

}  // namespace
}  // namespace folionix::redact
