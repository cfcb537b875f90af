/*
 * Checks how deeply XML elements nest in raw text and that the limit of 1024 is applied exactly.
 * max_depth returns the count and check_depth turns a count past the limit into an error. The
 * nested helper builds texts that sit right at that limit.
 */
#include "xml/depth.hpp"

#include <gtest/gtest.h>

#include <string>

namespace folionix::xml {
namespace {

// With levels elements open, an element in inside sits at levels + 1, so nested(1024, "<x/>") is
// 1025 deep.
std::string nested(std::size_t levels, std::string_view inside = {}) {
    std::string out;
    for (std::size_t i = 0; i < levels; ++i) out += "<e>";
    out += inside;
    for (std::size_t i = 0; i < levels; ++i) out += "</e>";
    return out;
}

// The count is a scan, not a parse: it must neither count tags that are not tags nor miss a
// self-closing element at the limit.
TEST(XmlDepth, ScanCountsOnlyRealTags) {
    // Several texts are not well formed, since the scan has to give a count for those too. In the
    // 1023 cases y is the probe: beside a closed x it is at 1024, inside an open one at 1025.
    const struct {
        const char* what;
        std::string text;
        std::size_t depth;
    } cases[] = {
        {"element, empty tag, element holding one", "<a><b/><c><d></d></c></a>", 3},
        {"a quoted slash does not close the tag", "<a x=\"/\">", 1},
        {"a lone empty-element tag", "<a/>", 1},
        {"tags in a comment", "<!-- <a><b><c> -->", 0},
        {"tags in CDATA", "<a><![CDATA[<b><c>]]></a>", 1},
        {"a declaration before the root", "<?xml version=\"1.0\"?><a>", 1},
        {"end tags never go below nothing", "</a></a><b>", 1},
        {"a comment left open ends the scan", "<a><b><!-- <c><d>", 2},
        {"a lone < at the end counts", "<a><", 2},
        {"self-closing with spaces before its end", nested(1023, "<x a=\"1\" / ><y/>"), 1024},
        {"quoted > and / neither end nor close a tag", nested(1023, "<x a=\"/>\" b='>'><y/></x>"),
         1025},
        {"tags in a processing instruction", nested(2, "<?p <a> ?>"), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(max_depth(c.text), c.depth) << c.what;
}

// Exactly 1024 passes, and one self-closing element inside is enough to be refused, so empty
// elements count as a level.
TEST(XmlDepth, RefusesPastTheLimitWithTheReadersText) {
    EXPECT_TRUE(check_depth(nested(1024)));
    const auto refused = check_depth(nested(1024, "<x/>"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), Error::Kind::TooDeep);
    EXPECT_EQ(refused.error().to_string(),
              "the file nests XML elements 1025 deep, past the 1024 the reader accepts");
}

}  // namespace
}  // namespace folionix::xml
