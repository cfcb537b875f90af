/*
 * Checks lookups of destinations, names, rectangles and identification strings. One test runs
 * destinations through a table of cases; the other fills one dictionary with entries and reads
 * them by key. The inputs mix direct values with references, and the expected results fix how far
 * a reference is followed and which malformed values yield nothing.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "fixtures.hpp"
#include "organize/object_lookups.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

TEST(ObjectLookups, DestinationsMatchByNameOrPage) {
    Builder b;
    const cos::ObjectId page{7, 0};
    const std::vector<std::string> names = {"Chapter1"};
    const cos::ObjectIdSet pages = {page};
    const cos::ObjectId stored = b.add(cos::Object::string("Chapter1"));
    struct Case {
        const char* what;
        std::optional<cos::Object> value;
        bool matches;
    };
    // A page matches by object number and generation together, so {7, 1} is not the listed {7, 0}.
    // A dictionary is judged by its D entry and does not match without one.
    const std::vector<Case> cases = {
        {"string", cos::Object::string("Chapter1"), true},
        {"name", name("Chapter1"), true},
        {"another name", name("Chapter2"), false},
        {"reference to the string", stored, true},
        {"array on a listed page", cos::Array{cos::Object(page), name("XYZ")}, true},
        {"array on another generation", cos::Array{cos::Object(cos::ObjectId{7, 1}), name("Fit")},
         false},
        {"dictionary with D", cos::Dictionary{{"D", cos::Array{cos::Object(page), name("Fit")}}},
         true},
        {"action without D", cos::Dictionary{{"S", name("URI")}}, false},
        {"absent", std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(destination_matches(b.doc, names, pages, c.value ? &*c.value : nullptr),
                  c.matches)
            << c.what;
    }
}

TEST(ObjectLookups, NamesRectanglesAndIdentification) {
    Builder b;
    const cos::ObjectId mode = b.add(name("UseOutlines"));
    const cos::ObjectId indirect = b.add(cos::Object(mode));
    const cos::ObjectId width = b.add(cos::Object(612));
    const cos::Dictionary d{{"PageMode", mode},
                            {"Twice", indirect},
                            {"A", cos::Array{612, 0, 0, 792}},
                            {"B", cos::Array{0, 0, 612}},
                            {"C", cos::Array{0, 0, 612, 792, 5}},
                            {"E", cos::Array{0, name("a"), 0, 612, 792}},
                            {"R", b.add(cos::Array{0, 0, width, 792.5})},
                            {"N", cos::Array{10, 20, std::nan(""), 5}},
                            {"S", name("MediaBox")}};
    EXPECT_EQ(dict_name_resolved(b.doc, d, "PageMode"), "UseOutlines");
    // One reference is followed: mode leads to the name, but indirect leads to another reference
    // and gives nothing.
    EXPECT_EQ(dict_name_resolved(b.doc, d, "Twice"), std::nullopt);
    // Corners may come in either order and are sorted: [612 0 0 792] gives 0, 0, 612, 792.
    EXPECT_EQ(dict_rect(b.doc, d, "A"), (std::array<double, 4>{0, 0, 612, 792}));
    EXPECT_EQ(dict_rect(b.doc, d, "B"), std::nullopt);
    EXPECT_EQ(dict_rect(b.doc, d, "C"), std::nullopt);
    // Entries that are not numbers are skipped before counting, so the five entries of E leave
    // four numbers, while B has three and C five.
    EXPECT_EQ(dict_rect(b.doc, d, "E"), (std::array<double, 4>{0, 0, 612, 792}));
    EXPECT_EQ(dict_rect(b.doc, d, "R"), (std::array<double, 4>{0, 0, 612, 792.5}));
    // NaN gives way to the number it is paired with, so both x values become 10; y is sorted from
    // 20 and 5.
    EXPECT_EQ(dict_rect(b.doc, d, "N"), (std::array<double, 4>{10, 5, 10, 20}));
    EXPECT_EQ(dict_rect(b.doc, d, "S"), std::nullopt);
    EXPECT_EQ(dict_rect(b.doc, d, "Missing"), std::nullopt);

    b.doc.trailer.set(
        "Info", b.add(cos::Dictionary{{"GTS_PDFXVersion", cos::text_string("  ")},
                                      {"GTS_PDFXConformance", cos::text_string(" PDF/X-4 ")}}));
    const std::string packet = "<pdfxid:GTS_PDFXVersion>PDF/X-1a</pdfxid:GTS_PDFXVersion>";
    // The Info value is blank after trimming, so the packet's value is used.
    EXPECT_EQ(info_or_xmp_value(b.doc, packet, "GTS_PDFXVersion", "pdfxid:GTS_PDFXVersion"),
              "PDF/X-1a");
    EXPECT_EQ(info_or_xmp_value(b.doc, std::nullopt, "GTS_PDFXVersion", "pdfxid:GTS_PDFXVersion"),
              std::nullopt);
    // Info has a value here, so it is returned trimmed and the packet is not needed.
    EXPECT_EQ(info_or_xmp_value(b.doc, packet, "GTS_PDFXConformance", "x"), "PDF/X-4");
}

}  // namespace
}  // namespace folionix::organize
