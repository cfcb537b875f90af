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

TEST(ObjectLookups, NamesAndIdentification) {
    Builder b;
    const cos::ObjectId mode = b.add(name("UseOutlines"));
    const cos::ObjectId indirect = b.add(cos::Object(mode));
    const cos::Dictionary d{{"PageMode", mode},
                            {"Twice", indirect}};
    EXPECT_EQ(dict_name_resolved(b.doc, d, "PageMode"), "UseOutlines");
    EXPECT_EQ(dict_name_resolved(b.doc, d, "Twice"), std::nullopt);

    b.doc.trailer.set(
        "Info", b.add(cos::Dictionary{{"GTS_PDFXVersion", cos::text_string("  ")},
                                      {"GTS_PDFXConformance", cos::text_string(" PDF/X-4 ")}}));
    const std::string packet = "<pdfxid:GTS_PDFXVersion>PDF/X-1a</pdfxid:GTS_PDFXVersion>";
    EXPECT_EQ(info_or_xmp_value(b.doc, packet, "GTS_PDFXVersion", "pdfxid:GTS_PDFXVersion"),
              "PDF/X-1a");
    EXPECT_EQ(info_or_xmp_value(b.doc, std::nullopt, "GTS_PDFXVersion", "pdfxid:GTS_PDFXVersion"),
              std::nullopt);
    EXPECT_EQ(info_or_xmp_value(b.doc, packet, "GTS_PDFXConformance", "x"), "PDF/X-4");
}

}  // namespace
}  // namespace folionix::organize
