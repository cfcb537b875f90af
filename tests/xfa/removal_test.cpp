// Classifying XFA documents, the SOM-to-field map, and removing the XFA so that only the static
// form is left.
#include "xfa/removal.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "support/command_output.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"
#include "xfa/som_field_map.hpp"
#include "xfa/xfa_kind.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

using namespace testing;

cos::String text(std::string_view value) {
    return cos::text_string(value);
}

// Only the third form, with fields and no need for rendering, has a static form. The last one
// needs no rendering but has no fields either, so the absence of the flag alone isn't enough. A
// form without XFA classifies as nothing at all.
TEST(XfaKind, CorpusFormsAreClassifiedByTheirCatalog) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        bool needs_rendering;
        bool has_fields;
        bool static_form;
    };
    for (const Case& c : {Case{"forms/xfa-simple.pdf", true, false, false},
                          Case{"forms/xfa-dynamic-designer.pdf", true, false, false},
                          Case{"forms/xfa-static-with-acroform.pdf", false, true, true},
                          Case{"forms/xfa-multi-page.pdf", false, false, false}}) {
        const auto kind = classify(open_corpus(c.file));
        ASSERT_TRUE(kind) << c.file;
        EXPECT_EQ(kind->needs_rendering, c.needs_rendering) << c.file;
        EXPECT_EQ(kind->has_fields, c.has_fields) << c.file;
        EXPECT_FALSE(kind->laid_out) << c.file;
        EXPECT_EQ(kind->has_static_form(), c.static_form) << c.file;
    }
    EXPECT_FALSE(classify(open_corpus("forms/form-fields-and-annotations.pdf")));
}

TEST(XfaKind, FlagsAndTheLayoutMarker) {
    cos::Document doc = cos::Document::new_document();
    // The Fields array is an object of its own and holds just the number 1, which is no field. It
    // still counts as having fields, so the entries themselves don't decide has_fields.
    const auto fields = doc.add_object(cos::Array{cos::Object(1)});
    cos::Array warnings;
    // Each note is followed by a number. Were the numbers counted towards the limit of 100, the
    // last note kept would be "note 49" and not "note 99".
    for (int i = 0; i < 150; ++i) {
        warnings.push_back(text(fmt::format("note {}", i)));
        warnings.push_back(cos::Object(i));  // numbers neither count nor show
    }
    // The AcroForm says NeedsRendering is true and the catalog says false; the flag expected below
    // is true, so the catalog's false doesn't override the AcroForm.
    set_acroform(doc,
                 {{"XFA", cos::Object()},
                  {"NeedsRendering", true},
                  {"Fields", fields},
                  {"FXXfaLayout",
                   cos::Dictionary{{"Pages", 250000}, {"Fields", 12.0}, {"Warnings", warnings}}}},
                 {{"NeedsRendering", false}});
    const auto kind = classify(doc);
    ASSERT_TRUE(kind);  // a null XFA entry still is XFA
    EXPECT_TRUE(kind->needs_rendering);
    EXPECT_TRUE(kind->has_fields);
    EXPECT_TRUE(kind->laid_out);
    const auto marker = read_layout_marker(doc);
    ASSERT_TRUE(marker);
    ASSERT_EQ(marker->notes.size(), 100u);
    EXPECT_EQ(marker->notes.back(), "note 99");
    // Counts in the marker are cut to a ceiling: 250,000 pages read as 100,000. A real number
    // without a fraction, such as 12.0, is accepted as 12.
    EXPECT_EQ(marker->pages, 100'000u);
    EXPECT_EQ(marker->fields, 12u);

    // A negative count and one with a fraction both read as 0 and are not rounded; 2,000,000
    // fields are cut to 1,000,000.
    for (const auto& [value, expected] : std::vector<std::pair<cos::Object, std::uint64_t>>{
             {cos::Object(-3), 0}, {cos::Object(12.5), 0}, {cos::Object(2000000), 1'000'000}}) {
        set_acroform(doc,
                     {{"XFA", cos::Object()}, {"FXXfaLayout", cos::Dictionary{{"Fields", value}}}});
        EXPECT_EQ(read_layout_marker(doc)->fields, expected);
    }
    // A marker that is no dictionary still marks the form, but reads as none.
    set_acroform(doc, {{"XFA", cos::Object()}, {"FXXfaLayout", cos::Array{}}});
    EXPECT_TRUE(classify(doc)->laid_out);
    EXPECT_FALSE(read_layout_marker(doc));
    EXPECT_FALSE(read_acroform(doc)->reference);
}

// The map goes from the SOM path in FXSom to the full field name, the T values joined by dots from
// the top down. A node needs both entries to appear in it.
TEST(SomFieldMap, NamesFromTheFieldTreeEachObjectOnce) {
    cos::Document doc = cos::Document::new_document();
    const auto widget = doc.add_object(cos::Dictionary{{"FXSom", text("form1.widget")}});
    const auto name = doc.add_object(cos::Dictionary{
        {"T", text("name")}, {"FXSom", text("form1.page1.name")}, {"Kids", cos::Array{widget}}});
    // Added empty first and filled in later, because it must refer to the top field, which itself
    // lists this object among its kids.
    const auto unnamed = doc.add_object(cos::Dictionary{});
    const auto top =
        doc.add_object(cos::Dictionary{{"T", text("form1")}, {"Kids", cos::Array{name, unnamed}}});
    // The unnamed node's kids loop back to the top: the walk still ends.
    doc.replace_object(unnamed.number, unnamed.generation,
                       cos::Dictionary{{"FXSom", text("lost")}, {"Kids", cos::Array{top, name}}});
    // The top field is listed twice, and the direct dictionary has a T but no FXSom, so neither
    // adds an entry.
    set_acroform(doc, {{"XFA", cos::Object()},
                       {"Fields", cos::Array{top, top, cos::Dictionary{{"T", text("direct")}}}}});
    const auto map = som_field_map(doc);
    // Of the candidates only "name" qualifies. The widget and the unnamed node have an FXSom but
    // no T of their own, and the top field has a T but no FXSom.
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at("form1.page1.name"), "form1.name");
}

// The static corpus form keeps its five list boxes and loses its eight packet streams.
TEST(XfaRemoval, StaticCorpusFormKeepsItsFields) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document doc = open_corpus("forms/xfa-static-with-acroform.pdf");
    const auto report = remove_xfa(doc);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->removed_packets,
              (std::vector<std::string>{"preamble", "config", "template", "localeSet", "xmpmeta",
                                        "form", "datasets", "postamble"}));
    // A present 0 means the data was compared with the fields and nothing was lost. An empty
    // optional would mean that the comparison couldn't be made.
    EXPECT_EQ(report->dropped_values, std::optional<std::uint64_t>(0));
    EXPECT_FALSE(classify(doc));
    const auto saved = doc.save(cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(*saved));
    // qpdf reads from a path, so the saved bytes go to a temporary file. The inner block closes
    // the stream before qpdf runs; otherwise it might see a file not fully written.
    const auto path = folionix::testing::unique_temp_path("xfa-removed.pdf");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(saved->data()),
                  static_cast<std::streamsize>(saved->size()));
    }
    const std::string json = folionix::testing::command_output(
        fmt::format("qpdf --json=2 --json-key=qpdf '{}'", path.string()));
    // The packet streams were objects 1 to 8. Their keys must be missing from qpdf's object list,
    // which shows that they were freed and not merely unlinked from the form.
    for (int packet = 1; packet <= 8; ++packet)
        EXPECT_EQ(json.find(fmt::format("\"obj:{} 0 R\"", packet)), std::string::npos) << packet;
    EXPECT_NE(json.find("\"obj:16 0 R\""), std::string::npos);  // the top field stays
    EXPECT_EQ(json.find("/XFA"), std::string::npos);
    const std::string fields = folionix::testing::command_output(
        fmt::format("qpdf --json=2 --json-key=acroform '{}'", path.string()));
    // The closing quote in the searched text makes the name end at "[0]", so a longer name can't
    // match.
    for (int box = 1; box <= 5; ++box)
        EXPECT_NE(fields.find(fmt::format("ListBox{}[0]\"", box)), std::string::npos) << box;
    std::filesystem::remove(path);
}

TEST(XfaRemoval, FreesOnlyPacketStreamsAndCleansEveryFieldOnce) {
    cos::Document doc = cos::Document::new_document();
    // Taken now because the XFA array below names the catalog as if it were a packet.
    const auto root = *doc.trailer.get_reference("Root");
    const auto preamble = add_stream(doc, "<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/'>");
    const auto tmpl = add_stream(doc, "<template/>");
    const auto page = doc.add_object(cos::Dictionary{{"Type", cos::Name{"Page"}}});
    // The widget is both a kid of the field and an entry of Fields, so a walk that didn't remember
    // visited objects would clean and count it twice.
    const auto widget = doc.add_object(cos::Dictionary{{"FXSom", text("w")}, {"FXItems", 1}});
    const auto field = doc.add_object(cos::Dictionary{{"T", text("f")},
                                                      {"FXSom", text("form1.f")},
                                                      {"FXXfaClick", true},
                                                      {"FXItems", cos::Array{}},
                                                      {"Kids", cos::Array{widget}}});
    // The array is irregular on purpose: "catalog" is followed by a dictionary and not a stream,
    // the page stands where a name would, and "postamble" has nothing after it. The report still
    // lists the four names.
    const auto form = doc.add_object(cos::Dictionary{
        {"XFA", cos::Array{packet_name("preamble"), preamble, packet_name("template"), tmpl,
                           packet_name("catalog"), root, page, packet_name("postamble")}},
        {"Fields", cos::Array{field, widget}},
        {"NeedsRendering", true},
        {"FXXfaLayout", cos::Dictionary{{"Warnings", cos::Array{text("a picture was left out")}}}},
        {"FXXfaOverrides", cos::Dictionary{}}});
    set_acroform(doc, {},
                 {{"AcroForm", form},
                  {"NeedsRendering", true},
                  {"Perms", cos::Dictionary{{"UR3", cos::Dictionary{}}, {"DocMDP", 1}}}});
    const auto report = remove_xfa(doc);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->removed_packets,
              (std::vector<std::string>{"preamble", "template", "catalog", "postamble"}));
    EXPECT_EQ(report->script_buttons, 1u);
    // Counting the widget a second time would give 7.
    EXPECT_EQ(report->private_keys_removed, 5u);  // three on the field, two on its widget
    EXPECT_TRUE(report->usage_rights_removed);
    EXPECT_FALSE(report->dropped_values);  // the packets hold no data
    // Only the two streams go; the catalog and the page the array also names stay.
    EXPECT_TRUE(doc.get_object(preamble.number)->is_null());
    EXPECT_TRUE(doc.get_object(tmpl.number)->is_null());
    // Freeing an object raises its generation by one, so an old reference with the former
    // generation no longer matches.
    EXPECT_EQ(doc.generation_of(tmpl.number), tmpl.generation + 1);
    EXPECT_NE(doc.get_object(page.number)->as_dict(), nullptr);
    const cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    EXPECT_FALSE(catalog.contains_key("NeedsRendering"));
    // UR3 goes, as usage rights don't survive the change, but DocMDP beside it must stay.
    EXPECT_EQ(*catalog.get("Perms"), cos::Object(cos::Dictionary{{"DocMDP", 1}}));
    const cos::Dictionary acroform = *doc.get_object(form.number)->as_dict();
    EXPECT_EQ(acroform.size(), 1u);  // Fields alone is left
    for (const auto id : {field, widget}) {
        const cos::Dictionary& dict = *doc.get_object(id.number)->as_dict();
        for (const char* key : {"FXSom", "FXXfaClick", "FXItems"})
            EXPECT_FALSE(dict.contains_key(key)) << key;
    }
    // The notes come in a fixed order. The second appears because dropped_values is empty, and the
    // fourth repeats the warning stored in the layout marker, which must therefore be read before
    // FXXfaLayout is deleted.
    EXPECT_EQ(removal_notes(*report),
              (std::vector<std::string>{
                  "The XFA was taken out of the form: its preamble, template, catalog, "
                  "postamble packet(s) are gone from the saved file",
                  "The template could not be read, so data the fields didn't show may be gone "
                  "with the XFA",
                  "1 button(s) that ran XFA scripts and 0 image field(s) do nothing now",
                  "Kept as laid out: a picture was left out",
                  "Adobe Reader extended features were removed (changing the form voids them)"}));

    // A second removal succeeds with an empty report, so callers may run it on a form already
    // without XFA.
    const RemovalReport again = *remove_xfa(doc);  // nothing left to remove
    EXPECT_TRUE(again.removed_packets.empty());
    // With dropped_values at 0 there is no note about lost data; leaving it unset would bring up
    // the one about the unreadable template.
    EXPECT_TRUE(removal_notes(RemovalReport{.dropped_values = 0}).empty());
}

// A single XDP stream: its packets by name; data leaves no field shows count as dropped, and
// a leaf of Unicode spaces only is blank like one of ASCII spaces.
TEST(XfaRemoval, DroppedValuesAreLeavesNoFieldShows) {
    // Four data leaves are candidates: "a", a lone space, "b" and the Unicode spaces. The two
    // blank ones are never counted, which leaves "a" and "b".
    const std::string xdp =
        "<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/'>"
        "<template xmlns='http://www.xfa.org/schema/xfa-template/3.3/'><subform name='form1'>"
        "<field name='item'/><field name='item'/><field name='other'/></subform></template>"
        "<xfa:datasets xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'><xfa:data><form1>"
        "<item>a</item><item> </item><other>b</other><blank>\u00a0\u3000</blank></form1>"
        "</xfa:data></xfa:datasets>"
        "<config/></xdp:xdp>";
    // With the field for item[0] present, "a" is shown and just "b" is dropped, giving 1. With no
    // fields both are dropped, giving 2.
    for (const bool shown : {true, false}) {
        cos::Document doc = cos::Document::new_document();
        const auto packet = add_stream(doc, xdp);
        cos::Array fields;
        if (shown)
            fields.push_back(doc.add_object(
                cos::Dictionary{{"T", text("item")}, {"FXSom", text("form1[0].item[0]")}}));
        set_acroform(doc, {{"XFA", packet}, {"Fields", fields}});
        const auto report = remove_xfa(doc);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->removed_packets,
                  (std::vector<std::string>{"template", "datasets", "config"}));
        EXPECT_EQ(report->dropped_values, std::optional<std::uint64_t>(shown ? 1 : 2));
        // The packets share one stream, so freeing that one object takes them all away.
        EXPECT_TRUE(doc.get_object(packet.number)->is_null());
    }
}

}  // namespace
}  // namespace folionix::xfa
