// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include "settings/redact_prefs.hpp"
#include "settings/json.hpp"

#include <gtest/gtest.h>

using namespace folionix::settings;

namespace {

// Both results are dereferenced unchecked, so pass only text that parses to an object. The parsed
// JSON dies before the record is used, so the string views in codes must not point into it.
RedactPrefs read(std::string_view text) { return *RedactPrefs::from_value(*parse_json(text)); }

}  // namespace

TEST(RedactPrefs, DefaultRecordHasItsFixedText) {
    EXPECT_EQ(to_compact_text(RedactPrefs{}.to_value()),
              R"({"align":1,"code_set":"foia","codes":[],"color":[1.0,0.0,0.0],"fill":[0.0,0.0,0.0],)"
              R"("font":"Helv","hover_fill":[0.89,0.13,0.13],"opacity":1.0,"outline":[0.89,0.13,0.13],)"
              R"("overlay":"","repeat":false,"size":0.0,"use_code":false,"use_overlay":false})");
}

TEST(RedactPrefs, ReadingKeepsDefaultsForUnusableMembers) {
    EXPECT_FALSE(RedactPrefs::from_value(*parse_json(R"("x")")));
    EXPECT_FALSE(RedactPrefs::from_value(*parse_json("[]")));
    EXPECT_EQ(read("{}").to_value(), RedactPrefs{}.to_value());
    // An explicit null clears the fill, while a missing member keeps the default black.
    EXPECT_EQ(read(R"({"fill": null})").fill, std::nullopt);
    EXPECT_EQ(read(R"({"fill": [1, 1, 1]})").fill, (RealColor{1, 1, 1}));
    // One component outside 0 to 1 rejects the whole colour. Clamping would have given {1, 0, 0}
    // here.
    EXPECT_EQ(read(R"({"fill": [1.5, 0, 0]})").fill, (RealColor{0, 0, 0}));
    // Codes outside the chosen set, repeats and non-strings are dropped. The result also leaves
    // input order: (k)(2) came first but ends up after (d)(5).
    auto privacy = read(R"x({"code_set": "privacy-act", "codes": ["(k)(2)", "(b)(6)", "(d)(5)", "(k)(2)", 7]})x");
    EXPECT_EQ(privacy.code_set, &privacy_act_codes());
    EXPECT_EQ(privacy.codes, (std::vector<std::string_view>{"(d)(5)", "(k)(2)"}));
    auto capitals = read(R"x({"code_set": "FOIA", "codes": ["(b)(6)", "(d)(5)"]})x");
    EXPECT_EQ(capitals.code_set, &foia_codes());
    EXPECT_EQ(capitals.codes, (std::vector<std::string_view>{"(b)(6)"}));
    EXPECT_EQ(read(R"({"font": "Times-Roman"})").font, RedactFont::Times);
    EXPECT_EQ(read(R"({"font": "Arial"})").font, RedactFont::Helvetica);
    EXPECT_EQ(read(R"({"font": 2})").font, RedactFont::Helvetica);
    EXPECT_EQ(read(R"({"size": 400})").size, 400);
    EXPECT_EQ(read(R"({"size": 400.5})").size, 0);
    EXPECT_EQ(read(R"({"size": -1})").size, 0);
    EXPECT_EQ(read(R"({"align": 2})").align, 2);
    // 2.0 parses as a floating-point number, and align takes integers only, so the default 1
    // stays.
    EXPECT_EQ(read(R"({"align": 2.0})").align, 1);
    EXPECT_EQ(read(R"({"align": 3})").align, 1);
    EXPECT_EQ(read(R"({"opacity": 0.5, "repeat": true})").opacity, 0.5);
    std::string long_text = "\"" ;
    // Each é is two bytes, so 1001 of them make 2002 bytes. The expected 2000 bytes are 1000 whole
    // characters, with none cut in half.
    for (int i = 0; i < 1001; ++i) long_text += "\xc3\xa9";  // é
    long_text += "\"";
    EXPECT_EQ(read(R"({"overlay": )" + long_text + "}").overlay.size(), 2000u);
}

TEST(RedactPrefs, MarkCommandOverlayAndOpacity) {
    RedactPrefs p;
    p.use_overlay = true;
    p.use_code = true;
    // Stored in reverse on purpose: the overlay must list (b)(1)(A) first.
    p.codes = {"(b)(6)", "(b)(1)(A)"};
    p.overlay = "typed";
    p.opacity = 1.7;
    auto op = p.mark_command(4, {Quad{}}, "Ann");
    EXPECT_EQ(op.overlay_text, "(b)(1)(A), (b)(6)");
    EXPECT_EQ(op.opacity, 1);
    EXPECT_EQ(op.author, "Ann");
    EXPECT_EQ(op.page, 4u);
    EXPECT_EQ(op.redaction_kind, 13);
    EXPECT_EQ(op.color, p.outline);
    p.use_code = false;
    EXPECT_EQ(p.mark_command(0, {}, "").overlay_text, "typed");
    p.use_overlay = false;
    EXPECT_EQ(p.mark_command(0, {}, "").overlay_text, "");
    p.use_overlay = p.use_code = true;
    // With use_code on, the typed overlay is no fallback: "typed" is still stored, yet the result
    // is empty.
    p.codes = {"(k)(2)"};  // not a FOIA code
    EXPECT_EQ(p.mark_command(0, {}, "").overlay_text, "");
}
