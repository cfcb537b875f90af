/*
 * Checks three edits of a tagged document: changing a property of a tag, giving a figure alternate
 * text and moving a tag among its siblings. Edits change the document in place, so the table tests
 * build a new tree with tagged() for each row. An edit that can't be done returns an error whose
 * text is compared; after an accepted one the stored dictionaries are read back through dict().
 */
#include <gtest/gtest.h>

#include <string>

#include "a11y/structure.hpp"
#include "a11y/tags/tag_edit.hpp"
#include "fixture.hpp"

namespace folionix::a11y::tags {
namespace {

using a11y::testing::Fixture;

// Root 10 with kids A 11, B 12, C 13 under the Document element 14; 15 is stored but unreachable;
// 16 is a custom type mapped to Figure.
Fixture tagged() {
    Fixture f("", "<< >>", "/StructTreeRoot 10 0 R");
    f.put(10, "<< /Type /StructTreeRoot /RoleMap << /Pic /Figure >> /K [14 0 R] >>");
    // The bare 5 is marked content between two tags, which lets the move test tell a place in K
    // from a place among tags.
    f.put(14, "<< /S /Document /P 10 0 R /K [11 0 R 5 12 0 R 13 0 R 16 0 R] >>");
    f.put(11, "<< /S /P /P 14 0 R /T (a) >>");
    f.put(12, "<< /S /Figure /P 14 0 R /Alt (old) >>");
    f.put(13, "<< /S /P /P 14 0 R >>");
    f.put(15, "<< /S /P >>");
    f.put(16, "<< /S /Pic /P 14 0 R >>");
    return f;
}

// The object must exist and be a dictionary, as nothing is checked before the dereference.
const cos::Dictionary& dict(const Fixture& f, std::uint32_t n) { return *f.doc.get_object(n)->as_dict(); }

TEST(TagEditing, ChangesOnePropertyOfAReachableTag) {
    struct Case {
        cos::ObjectId id;
        TagProperty property;
        std::optional<std::string> text;
        std::string error;  // empty: accepted
    };
    // A type has 1 to 127 bytes. The 65536 byte limit is checked first, so a type of 65537 bytes
    // gets the length error and not the name error. Passing no text for a Lang that isn't there is
    // accepted. The generation must match too, hence the refusal of 11 1 R.
    const std::vector<Case> cases{
        {{11, 0}, TagProperty::Type, "H1", ""},
        {{11, 0}, TagProperty::Type, "Sect:Part_2.a-b", ""},
        {{11, 0}, TagProperty::Type, std::string(127, 'a'), ""},
        {{11, 0}, TagProperty::Type, std::string(128, 'a'), "a tag type must be a nonempty PDF name using letters, digits, colon, period, underscore or hyphen"},
        {{11, 0}, TagProperty::Type, "Heading 1", "a tag type must be a nonempty PDF name using letters, digits, colon, period, underscore or hyphen"},
        {{11, 0}, TagProperty::Type, "", "a tag type must be a nonempty PDF name using letters, digits, colon, period, underscore or hyphen"},
        {{11, 0}, TagProperty::Type, std::string(65537, 'a'), "tag property text is too long (maximum 65536 bytes)"},
        {{11, 0}, TagProperty::Title, std::string(65536, 'a'), ""},
        {{11, 0}, TagProperty::Title, std::string(65537, 'a'), "tag property text is too long (maximum 65536 bytes)"},
        {{11, 0}, TagProperty::Lang, std::nullopt, ""},
        {{15, 0}, TagProperty::Title, "x", "object 15 0 R is not a reachable indirect structure tag"},
        {{11, 1}, TagProperty::Title, "x", "object 11 1 R is not a reachable indirect structure tag"},
    };
    for (const Case& c : cases) {
        Fixture f = tagged();
        const auto result = set_tag_properties(f.doc, c.id, c.property,
                                               c.text ? std::optional<std::string_view>(*c.text) : std::nullopt);
        // The text is cut to 20 bytes to keep failure output readable.
        EXPECT_EQ(result ? std::string() : result.error().to_string(), c.error) << c.text.value_or("(none)").substr(0, 20);
    }
    Fixture f = tagged();
    ASSERT_TRUE(set_tag_properties(f.doc, {11, 0}, TagProperty::Title, "Café"));
    ASSERT_TRUE(set_tag_properties(f.doc, {11, 0}, TagProperty::Type, "H1"));
    ASSERT_TRUE(set_tag_properties(f.doc, {11, 0}, TagProperty::ActualText, "plain"));
    const cos::Dictionary& a = dict(f, 11);
    EXPECT_EQ(a.get_name("S"), "H1");
    // The é is outside ASCII, so the title is stored as UTF-16 big-endian after a byte order mark:
    // 2 + 4 * 2 = 10 bytes. The length is given because of the zero bytes, and the literal is
    // split so that C, a and f aren't read as hex digits.
    EXPECT_EQ(a.get("T")->as_string()->bytes, std::string("\xFE\xFF\x00" "C\x00" "a\x00" "f\x00\xE9", 10));
    EXPECT_EQ(a.get("ActualText")->as_string()->bytes, "plain");
    // Keys keep their places; a new one goes last.
    EXPECT_EQ(a.entries()[1].key, "P");
    EXPECT_EQ(a.entries().back().key, "ActualText");
    // An empty title removes the key, whereas an empty type is refused.
    ASSERT_TRUE(set_tag_properties(f.doc, {11, 0}, TagProperty::Title, ""));
    EXPECT_FALSE(dict(f, 11).contains_key("T"));
}

TEST(TagEditing, AlternateTextOfFigures) {
    Fixture f = tagged();
    // White space at the ends is trimmed, and a text of nothing else removes Alt.
    ASSERT_TRUE(set_alt_text(f.doc, 12, 0, "  A picture \n"));
    EXPECT_EQ(dict(f, 12).get("Alt")->as_string()->bytes, "A picture");
    ASSERT_TRUE(set_alt_text(f.doc, 12, 0, " \n "));
    EXPECT_FALSE(dict(f, 12).contains_key("Alt"));
    // Pic counts as a figure through the RoleMap.
    EXPECT_TRUE(set_alt_text(f.doc, 16, 0, "mapped"));
    EXPECT_EQ(set_alt_text(f.doc, 11, 0, "x").error().to_string(), "object 11 is not a figure");
    Fixture untagged("");
    untagged.put(12, "<< /S /Figure >>");
    EXPECT_EQ(set_alt_text(untagged.doc, 12, 0, "x").error().to_string(), "the document has no tags");
}

TEST(TagEditing, MovesTagsAmongTheirSiblings) {
    struct Case {
        std::uint32_t tag;
        std::uint32_t target;
        bool after;
        std::string kids;  // the parent's K afterwards, or the refusal
    };
    // K starts as 11 5 12 13 16. Moving 11 after 12 takes it out, leaving 5 12 13 16, and puts it
    // back behind 12. Moving 11 before 12 is a real change because the 5 lies between them, while
    // 12 already stands right before 13. A tag can't be moved next to itself, an unreachable tag
    // or its own parent.
    const std::vector<Case> cases{
        {11, 12, true, "5 12 11 13 16"},
        {13, 12, false, "11 5 13 12 16"},
        {11, 12, false, "5 11 12 13 16"},
        {12, 13, false, "the tag is already at the requested position"},
        {13, 12, true, "the tag is already at the requested position"},
        {11, 11, true, "both tags must be distinct, reachable, direct children of the same structure parent"},
        {11, 15, true, "both tags must be distinct, reachable, direct children of the same structure parent"},
        {11, 14, true, "both tags must be distinct, reachable, direct children of the same structure parent"},
    };
    for (const Case& c : cases) {
        Fixture f = tagged();
        const auto moved = move_tag(f.doc, {c.tag, 0}, {c.target, 0}, c.after);
        std::string got;
        if (!moved) {
            got = moved.error().to_string();
        } else {
            for (const cos::Object& kid : *dict(f, 14).get("K")->as_array()) {
                if (!got.empty()) got += ' ';
                got += kid.as_reference() ? std::to_string(kid.as_reference()->number)
                                          : std::to_string(*kid.as_integer());
            }
        }
        EXPECT_EQ(got, c.kids) << c.tag << (c.after ? " after " : " before ") << c.target;
    }
    Fixture twice = tagged();
    // With 11 listed twice, "after 11" would name two places, so the move is refused.
    twice.put(14, "<< /S /Document /P 10 0 R /K [11 0 R 12 0 R 11 0 R] >>");
    EXPECT_EQ(move_tag(twice.doc, {12, 0}, {11, 0}, true).error().to_string(),
              "the parent must list each tag exactly once in its /K array");
}

}  // namespace
}  // namespace folionix::a11y::tags
