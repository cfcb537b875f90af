#include <gtest/gtest.h>

#include "edit/text/indic_order.hpp"
#include "edit/text/rtl_order.hpp"

namespace folionix::edit {
namespace {

// Hebrew letters spelled out so that the tables read in one direction.
const std::string kShin = "\u05E9", kLamed = "\u05DC", kVav = "\u05D5", kFinalMem = "\u05DD";
const std::string kShalom = kShin + kLamed + kVav + kFinalMem;        // logical
const std::string kShalomStored = kFinalMem + kVav + kLamed + kShin;  // as a page draws it

TEST(RightToLeftOrder, StoredHebrewComesBackInLogicalOrder) {
    EXPECT_EQ(visual_to_logical(kShalomStored), kShalom);
    EXPECT_EQ(logical_to_visual(kShalom), kShalomStored);
    // Brackets drawn with their mirrored shapes balance again.
    EXPECT_EQ(visual_to_logical("(" + kShalomStored + ")"), "(" + kShalom + ")");
}

TEST(RightToLeftOrder, TextWithoutRightToLeftLettersIsUnchanged) {
    for (const std::string text : {"plain Latin (text)", "12345", "\u0661\u0662\u0663", ""}) {
        EXPECT_EQ(visual_to_logical(text), text);
        EXPECT_EQ(logical_to_visual(text), text);
    }
    EXPECT_EQ(logical_to_visual("a\u200Eb"), "ab");
}

TEST(RightToLeftOrder, LogicalTextSurvivesTheRoundTripThroughDisplayOrder) {
    const std::string logical[] = {
        kShalom,
        kShalom + " " + kShalom,
        kShalom + " abc 123 " + kShalom,            // Latin word and number kept in order
        kShalom + " (" + kShalom + ") " + kShalom,  // parenthesised word
        "abc " + kShalom + " def",                  // more Latin: left-to-right paragraph
        "ab " + kShalom,                            // equal counts: left-to-right too
        kShalom + ": 42",
    };
    for (const std::string& text : logical) {
        const std::string visual = logical_to_visual(text);
        EXPECT_EQ(visual_to_logical(visual), text) << visual;
    }
    // A left-to-right paragraph reverses only the Hebrew stretch.
    EXPECT_EQ(logical_to_visual("abc " + kShalom + " def"), "abc " + kShalomStored + " def");
}

TEST(RightToLeftOrder, SmallPieces) {
    EXPECT_TRUE(rtl_majority(kShalom + " ab"));
    EXPECT_FALSE(rtl_majority(kShin + kLamed + " ab"));
    EXPECT_TRUE(brackets_balanced("([{}])<"));
    EXPECT_FALSE(brackets_balanced("(]"));
    EXPECT_FALSE(brackets_balanced(")("));
    // Only the first character of a cluster is mirrored; marks travel with it.
    EXPECT_EQ(mirror_rtl_piece({"(\u05B0", CharClass::Neutral}).text, ")\u05B0");
    EXPECT_EQ(mirror_rtl_piece({"a)", CharClass::LtrLetter}).text, "a)");
    const auto clusters = split_clusters(kShin + "\u05B8" + kLamed);
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0].text, kShin + "\u05B8");
    EXPECT_EQ(clusters[0].kind, CharClass::RtlLetter);
}

TEST(IndicOrder, PreBaseVowelSignsMoveAcrossTheirCluster) {
    struct Case {
        std::u32string logical;
        std::u32string visual;
    };
    const Case cases[] = {
        {U"\u0915\u093F", U"\u093F\u0915"},                          // KA + I
        {U"\u0915\u094D\u0937\u093F", U"\u093F\u0915\u094D\u0937"},  // conjunct
        {U"\u0915\u093F\u0901", U"\u093F\u0901\u0915"},              // candrabindu travels
        {U"\u0B15\u0B3F", U"\u0B3F\u0B15"},                          // Oriya pre-base
        {U"\u0B15\u0B47", U"\u0B15\u0B47"},                          // Oriya U+0B47 stays
        {U"abc", U"abc"},
        {U"", U""},
    };
    const auto utf8 = [](const std::u32string& s) {
        std::string out;
        for (const char32_t c : s) {
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back(static_cast<char>(0xE0 | (c >> 12)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reorder_indic_matras(utf8(c.logical)), utf8(c.visual));
        EXPECT_EQ(indic_visual_to_logical(utf8(c.visual)), utf8(c.logical));
    }
    // A vowel sign with no cluster after it stays where it is.
    EXPECT_EQ(indic_visual_to_logical(utf8(U"a\u093F")), utf8(U"a\u093F"));
    EXPECT_EQ(indic_visual_to_logical(utf8(U"\u093F x")), utf8(U"\u093F x"));
    // A virama and joiner before a non-consonant end the cluster after the joiner.
    EXPECT_EQ(indic_cluster_end(U"\u0915\u094D\u200D a", 0), 3u);
}

}  // namespace
}  // namespace folionix::edit
