// Telling XFA data from other form data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/commands/placement_rules.hpp"

namespace folionix::engine {
namespace {

// Runs is_xfa_data over a table of texts and compares its answer with the one expected. A root
// element counts as XFA data unless it is xfdf, fields or html, with any prefix on it set aside.
// Text with no element at all gets false.
TEST(PlacementRules, XfaDataIsAnyRootButTheFormDataOnes) {
    struct Row {
        std::string text;
        bool xfa;
    };
    std::string many_comments;
    for (int i = 0; i < 101; ++i) many_comments += "<!-- c -->";
    // The 101 comments and the 70 KiB of spaces both stand before a root that would otherwise
    // count, so false there means the search for the root gave up.
    const std::vector<Row> rows = {
        {"<form1><name>Ann</name></form1>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- exported -->\n<xfa:data xmlns:xfa=\"x\"/>", true},
        {"<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields/></xfdf>", false},
        {"<x:xfdf xmlns:x=\"y\"/>", false},
        {"<fields><field name=\"a\"/></fields>", false},
        {"<!DOCTYPE html><html><body/></html>", false},
        {"<!DOCTYPE d [ <!ENTITY e \"v\"> ]>\n<data/>", true},
        {"name=Ann", false},
        {many_comments + "<data/>", false},
        {std::string(70 * 1024, ' ') + "<data/>", false},
        {"<?xml version=\"1.0\"", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(is_xfa_data(r.text), r.xfa) << r.text.substr(0, 60);
    }
}

}  // namespace
}  // namespace folionix::engine
