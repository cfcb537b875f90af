/*
 * Checks how widget appearances are rebuilt after a value changes, and what the document records
 * about it. A refresh draws the new text, merges the stream into the widget's AP, sets
 * NeedAppearances and notes characters that no font could draw. Format scripts reach the refresh
 * through a runner passed in by the caller, so the tests swap in one with a fixed answer or one
 * that runs nothing. Each test builds its own document, but the steps inside a test build on each
 * other.
 */
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// Runs a format script by answering with a fixed text.
class FixedFormat final : public FieldScriptRunner {
  public:
    // Gives the shown text and the value different contents, so a refresh that drew the value
    // would put "ignored" into the stream and fail the test.
    EventOutcome run_event(FieldEventKind kind, std::string_view, const Field&, std::string_view,
                           const std::vector<Field>&) override {
        ++calls;
        EXPECT_EQ(kind, FieldEventKind::Format);
        return EventOutcome{"shown by script", {}, std::string("ignored"), false};
    }
    int calls = 0;
};

// Expects AP to be a direct dictionary in the widget and N a reference to a stream, which is the
// shape a refresh leaves behind. Call it only after a successful refresh, because the pointers are
// followed without checks.
std::string normal_content(const cos::Document& doc, cos::ObjectId widget) {
    const cos::SharedObject object = doc.get_object(widget.number);
    const cos::Object* ap = object->as_dict()->get("AP");
    const cos::SharedObject normal =
        doc.get_object(ap->as_dict()->get("N")->as_reference()->number);
    const auto bytes = normal->as_stream()->decode(1 << 20);
    return std::string(bytes->begin(), bytes->end());
}

TEST(MergeAppearance, KeepsOnlyStatesTheNewNormalHas) {
    FormFixture f;
    // The old appearance has one state the new normal lacks ("Maybe") and an R dictionary with no
    // matching state at all. D loses just that state, while R would end up empty and is left out.
    // Keys other than N, D and R, here MK, are carried over.
    const cos::ObjectId old_ap = f.add(cos::Dictionary{
        {"N", ref({90, 0})},
        {"D",
         cos::Dictionary{{"Yes", ref({91, 0})}, {"Off", ref({92, 0})}, {"Maybe", ref({93, 0})}}},
        {"R", cos::Dictionary{{"Other", ref({94, 0})}}},
        {"MK", 1}});
    const cos::ObjectId widget = f.add(cos::Dictionary{{"AP", ref(old_ap)}});
    const cos::Dictionary states{
        {"N", cos::Dictionary{{"Yes", ref({95, 0})}, {"Off", ref({96, 0})}}}};
    const cos::Dictionary merged = merge_appearance_dict(f.doc, widget.number, states);
    EXPECT_EQ(merged,
              (cos::Dictionary{{"N", cos::Dictionary{{"Yes", ref({95, 0})}, {"Off", ref({96, 0})}}},
                               {"D", cos::Dictionary{{"Yes", ref({91, 0})}, {"Off", ref({92, 0})}}},
                               {"MK", 1}}));
    // A single normal stream drops D and R.
    const cos::Dictionary single =
        merge_appearance_dict(f.doc, widget.number, {{"N", ref({97, 0})}});
    EXPECT_EQ(single, (cos::Dictionary{{"N", ref({97, 0})}, {"MK", 1}}));
    // The merge returns a new dictionary and leaves the old AP object alone, since other widgets
    // may refer to it.
    EXPECT_TRUE(f.dict(old_ap).contains_key("R"));
}

TEST(NeedAppearances, SetOnDirectAndIndirectFormsUnlessPdfA) {
    // Marking succeeds in all four documents but sets the flag in only two. A document that claims
    // PDF/A keeps it unset, and one without a form does not gain an AcroForm.
    FormFixture direct;
    direct.set_fields(cos::Array{});
    ASSERT_TRUE(mark_need_appearances(direct.doc));
    EXPECT_TRUE(need_appearances(direct.doc));

    FormFixture indirect;
    const cos::ObjectId form = indirect.add(cos::Dictionary{{"Fields", cos::Array{}}});
    indirect.edit(indirect.catalog, [&](cos::Dictionary& c) { c.set("AcroForm", ref(form)); });
    ASSERT_TRUE(mark_need_appearances(indirect.doc));
    // The flag must land in the form's own object, as the catalog holds just a reference to it.
    EXPECT_EQ(*indirect.dict(form).get("NeedAppearances"), cos::Object(true));

    FormFixture pdfa;
    pdfa.set_fields(cos::Array{});
    // The pdfaid:part attribute in the XMP metadata is enough for the document to count as PDF/A.
    const std::string xmp = "<x:xmpmeta><rdf:Description pdfaid:part=\"2\"/></x:xmpmeta>";
    const cos::ObjectId metadata = pdfa.add(cos::Stream::make(
        cos::Dictionary{{"Type", name("Metadata")}}, cos::Bytes(xmp.begin(), xmp.end())));
    pdfa.edit(pdfa.catalog, [&](cos::Dictionary& c) { c.set("Metadata", ref(metadata)); });
    EXPECT_TRUE(claims_pdfa(pdfa.doc));
    ASSERT_TRUE(mark_need_appearances(pdfa.doc));
    EXPECT_FALSE(need_appearances(pdfa.doc));

    FormFixture formless;
    ASSERT_TRUE(mark_need_appearances(formless.doc));
    EXPECT_FALSE(acro_form(formless.doc));
    EXPECT_FALSE(claims_pdfa(formless.doc));
}

TEST(RefreshAppearances, RebuildsMarksAndUnmarks) {
    FormFixture f;
    const cos::ObjectId old_ap = f.add(cos::Dictionary{{"N", ref({80, 0})}, {"D", ref({81, 0})}});
    const cos::ObjectId one = f.add_text_field("t", {{"AP", ref(old_ap)}, {"AS", name("On")}});
    f.set_fields(cos::Array{ref(one)});
    NoScripts no_scripts;
    // This snapshot is reused for both refreshes below; the new text comes from the argument, not
    // from the field.
    const Field field = fields(f.doc).fields.at(0);

    // Private-use characters no installed face draws.
    ASSERT_TRUE(refresh_appearances(f.doc, field, {"\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD"}, no_scripts));
    const cos::Dictionary widget = f.dict(one);
    // AS selects among named states, so it has to go once N is a single stream. D goes for the
    // same reason.
    EXPECT_FALSE(widget.contains_key("AS"));
    EXPECT_FALSE(widget.get("AP")->as_dict()->contains_key("D"));
    EXPECT_EQ(f.dict(old_ap).size(), 2u);
    // Each character that can't be drawn becomes one question mark. The backslashes keep the
    // compiler from reading the two marks and the bracket as a trigraph.
    EXPECT_NE(normal_content(f.doc, one).find("(\?\?) Tj"), std::string::npos);
    EXPECT_TRUE(need_appearances(f.doc));
    // The text holds U+10FFFD twice, but the field is reported once with that character.
    EXPECT_EQ(undrawn_fields(f.doc),
              (std::vector<std::pair<std::string, char32_t>>{{"t", U'\U0010FFFD'}}));

    ASSERT_TRUE(refresh_appearances(f.doc, field, {"plain"}, no_scripts));
    // A text that can be drawn clears the widget's undrawn mark, yet NeedAppearances stays set.
    EXPECT_FALSE(f.dict(one).contains_key("FXUndrawn"));
    EXPECT_TRUE(need_appearances(f.doc));
    EXPECT_TRUE(undrawn_fields(f.doc).empty());
}

TEST(RefreshAppearances, FormatScriptsGoThroughTheRunner) {
    FormFixture f;
    // 0x20000 is the combo flag; without it a Ch field is a list box.
    const cos::ObjectId combo = f.add_text_field(
        "c", {{"FT", name("Ch")},
              {"Ff", 0x20000},
              {"AA", cos::Dictionary{{"F", js_action("event.value = 'x' + event.value;")}}}});
    f.set_fields(cos::Array{ref(combo)});
    const Field field = fields(f.doc).fields.at(0);
    FixedFormat runner;
    ASSERT_TRUE(refresh_appearances(f.doc, field, {"raw"}, runner));
    EXPECT_EQ(runner.calls, 1);
    EXPECT_NE(normal_content(f.doc, combo).find("(shown by script) Tj"), std::string::npos);
    NoScripts no_scripts;
    // With no script support the raw value is drawn, and the refresh still succeeds.
    ASSERT_TRUE(refresh_appearances(f.doc, field, {"raw"}, no_scripts));
    EXPECT_NE(normal_content(f.doc, combo).find("(raw) Tj"), std::string::npos);

    // A widget that is no dictionary stops the refresh with the object's id.
    f.set(combo, cos::Object(3));
    // The field snapshot still names the widget by id, so the refresh finds the integer that took
    // its place and has to report it.
    const auto failed = refresh_appearances(f.doc, field, {"raw"}, no_scripts);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().to_string(), fmt::format("object {} is not a dictionary", combo));
}

}  // namespace
}  // namespace folionix::forms
