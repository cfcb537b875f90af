/*
 * Checks how template XML becomes the model of subforms, fields and page areas, and how odd values
 * are cut, defaulted or refused. Most tests wrap a snippet in a root subform through read(), which
 * goes through parse_template, and then pick items by their position under the root. The value
 * parsers, the content areas and the widget borders are tested directly. Refusals are compared by
 * their full text, while recoverable losses are looked for in the template's notes.
 */
#include "xfa/template_reader.hpp"

#include <gtest/gtest.h>

#include "xfa/read_template.hpp"
#include "xfa/rich_text.hpp"
#include "xfa/template_queries.hpp"
#include "xfa/template_readers.hpp"
#include "xfa/template_values.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {
namespace {

// A template of one root subform `form1` holding `body`.
Template read(const std::string& body, const std::string& around = "") {
    // `around` goes after the template inside the same xdp element, which is where a form packet
    // with saved state belongs.
    const std::string text = "<xdp><template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\">"
                             "<subform name=\"form1\">" + body + "</subform></template>" + around +
                             "</xdp>";
    // The message after EXPECT_TRUE is built only on failure, so error() isn't called on a good
    // model. A failed parse yields an empty Template, and the item lookups below then throw
    // instead of reading past the end.
    auto model = parse_template(text);
    EXPECT_TRUE(model) << model.error().to_string();
    return model ? std::move(*model) : Template{};
}

// The index counts every kept child of the root, whatever its kind. A wrong position or a wrong
// kind throws, which fails the test.
const Field& field_at(const Template& t, std::size_t i) { return std::get<Field>(t.root.items.at(i)); }
const Subform& subform_at(const Template& t, std::size_t i) {
    return *std::get<base::Boxed<Subform>>(t.root.items.at(i));
}

TEST(XfaValues, MeasurementsColoursAndIntegers) {
    // A bare number is in points, units are case-sensitive and exponents aren't accepted. Sizes
    // are capped at 100,000 points, and 2.5 mm works out as 2.5 * 72 / 25.4, about 7.09 points.
    const std::pair<const char*, std::optional<double>> measurements[] = {
        {"10", 10}, {"1in", 72}, {" 2.5 mm ", 2.5 * 72 / 25.4}, {"10IN", std::nullopt},
        {"50%", std::nullopt}, {"1e3pt", std::nullopt}, {"in", std::nullopt}, {"-3pt", -3},
        {"1000000pt", 100000}, {".5pt", 0.5}, {"5.", 5}, {"+2", 2},
    };
    for (const auto& [text, points] : measurements) {
        const auto value = parse_measurement(text);
        ASSERT_EQ(value.has_value(), points.has_value()) << text;
        if (value) { EXPECT_DOUBLE_EQ(*value, *points) << text; }
    }
    // Beyond the range of a double: a number too large is no measurement, one too small is 0.
    EXPECT_EQ(parse_measurement("1" + std::string(400, '0') + "pt"), std::nullopt);
    EXPECT_EQ(parse_measurement("-0." + std::string(400, '0') + "1in"), -0.0);
    // A colour part too large for a double reads as 0, not as full intensity, whereas 300 in the
    // case after next is cut to 1.
    EXPECT_EQ(parse_color("255,1e999,1e-999"), (Rgb{1, 0, 0}));
    EXPECT_EQ(parse_color("255,0,0"), (Rgb{1, 0, 0}));
    // Parts are cut to 0 to 255 and then divided by 255, so 127.5 gives 0.5.
    EXPECT_EQ(parse_color("300, -5, 127.5"), (Rgb{1, 0, 0.5}));
    EXPECT_EQ(parse_color("255,0"), std::nullopt);
    // Parts after the third are ignored, but fewer than three give no colour.
    EXPECT_EQ(parse_color("0,0,0,9"), (Rgb{0, 0, 0}));
    // "nan" reads as 0. Exponents are accepted here, unlike in measurements: 2.55e2 is 255 and
    // gives 1.
    EXPECT_EQ(parse_color("nan,2.55e2,0"), (Rgb{0, 1, 0}));

    // Surrounding spaces and one leading sign are allowed. The value of h is one more than the
    // largest 64-bit integer and is refused rather than cut, while that of i is exactly the
    // smallest and is accepted.
    const auto doc = xml::parse(
        "<e a=' 12 ' b='+7' c='-0' d='1e3' f='' g='+' h='9223372036854775808' "
        "i='-9223372036854775808' j='+-5' k='-+5' l='- 5'/>");
    const Element e(*doc, doc->root());
    EXPECT_EQ(parse_int_attr(e, "a"), 12);
    EXPECT_EQ(parse_int_attr(e, "b"), 7);
    EXPECT_EQ(parse_int_attr(e, "c"), 0);
    for (const char* none : {"d", "f", "g", "h", "j", "k", "l", "absent"}) EXPECT_EQ(parse_int_attr(e, none), std::nullopt) << none;
    EXPECT_EQ(parse_int_attr(e, "i"), std::numeric_limits<std::int64_t>::min());
    // The pair is horizontal, then vertical. Whatever the name doesn't mention stays at 0, the
    // left or top: "middle" sets just the vertical 0.5, and "Right" just the horizontal 1.
    const std::string bottom_right = "bottomRight", middle = "middle", right = "Right";
    EXPECT_EQ(parse_anchor(&bottom_right), std::pair(1.0, 1.0));
    EXPECT_EQ(parse_anchor(&middle), std::pair(0.0, 0.5));
    EXPECT_EQ(parse_anchor(&right), std::pair(1.0, 0.0));
}

TEST(XfaTemplate, PropertiesAndOccurrences) {
    const Template t = read(
        "<field name='f' colSpan='200' x='1in' anchorType='middleCenter'>"
        "<border><edge presence='hidden'/><edge thickness='2pt'/></border>"
        "<font weight='Bold' posture='italic' size='0'/></field>"
        "<field name='g' colSpan='-1'><edge/></field>"
        "<subform name='s'><occur min='3'/></subform>"
        "<subform name='t'><occur min='0'/></subform>"
        "<subform name='u'><occur max='-1' initial='5'/></subform>"
        "<subform name='v'><occur min='2000' initial='5' max='2'/></subform>"
        "<subformSet name='w' layout='position'><breakBefore targetType='auto'/></subformSet>"
        "<subform name='x'><breakBefore/><pageSet><pageArea name='one'/></pageSet>"
        "<pageSet><pageArea><medium short='8.5in' long='11in' orientation='landscape'/>"
        "<contentArea w='1000in' x='-10'/></pageArea></pageSet></subform>");
    const Field& f = field_at(t, 0);
    // Column spans are kept from 1 to 64: 200 is cut to 64, and the -1 of the second field becomes
    // 1.
    EXPECT_EQ(f.common.col_span, 64u);
    EXPECT_EQ(f.common.x, 72);
    EXPECT_EQ(f.common.anchor_h, 0.5);
    EXPECT_EQ(f.common.anchor_v, 0.5);
    ASSERT_TRUE(f.common.border);
    // With two edges given for four sides they alternate: the first serves sides 0 and 2, the
    // second sides 1 and 3.
    EXPECT_EQ(f.common.border->edges[0].presence, Presence::Hidden);
    EXPECT_EQ(f.common.border->edges[2].presence, Presence::Hidden);
    EXPECT_EQ(f.common.border->edges[1].thickness, 2);
    EXPECT_EQ(f.common.border->edges[3].thickness, 2);
    // Names of values are case-sensitive, so "Bold" isn't bold and reads as Off. That differs from
    // an absent font, which leaves the weight at Inherit, as the second field shows.
    EXPECT_EQ(f.common.font.weight, TriState::Off);
    EXPECT_EQ(f.common.font.posture, TriState::On);
    // A size of 0 counts as not given.
    EXPECT_EQ(f.common.font.size, std::nullopt);
    EXPECT_EQ(field_at(t, 1).common.col_span, 1u);
    EXPECT_EQ(field_at(t, 1).ui, UiKind::TextEdit);
    EXPECT_EQ(field_at(t, 1).common.font.weight, TriState::Inherit);

    // The minimum is settled first and the others are raised to it: min 3 alone gives 3, 3, 3, and
    // min 0 alone gives max 1 and initial 0. A max of -1 means no limit. For the last row min 2000
    // is cut to 1000, which then lifts max 2 and initial 5.
    const struct {
        std::size_t at;
        unsigned min;
        std::optional<unsigned> max;
        unsigned initial;
    } occurs[] = {{2, 3, 3, 3}, {3, 0, 1, 0}, {4, 1, std::nullopt, 5}, {5, 1000, 1000, 1000}};
    for (const auto& o : occurs) {
        const Subform& s = subform_at(t, o.at);
        EXPECT_EQ(s.occur_min, o.min) << o.at;
        EXPECT_EQ(s.occur_max, o.max) << o.at;
        EXPECT_EQ(s.occur_initial, o.initial) << o.at;
    }
    // A subform set has no layout of its own choosing: "position" is overridden by Tb. A
    // breakBefore with target "auto" makes no break, whereas the bare breakBefore of the next
    // subform does.
    const Subform& set = subform_at(t, 6);
    EXPECT_EQ(set.layout, LayoutKind::Tb);
    EXPECT_FALSE(set.break_before);
    const Subform& x = subform_at(t, 7);
    EXPECT_TRUE(x.break_before);
    ASSERT_TRUE(x.page_set);
    ASSERT_EQ(x.page_set->size(), 1u);  // the second page set replaces the first
    const PageArea& page = x.page_set->front();
    // Landscape takes the long side as the width: 11 * 72 = 792, and 8.5 * 72 = 612 as the height.
    EXPECT_EQ(page.width, 792);
    EXPECT_EQ(page.height, 612);
    // The width of 1000in is cut to the page's 792 and the missing height becomes the page's 612,
    // but a negative x is kept as it is.
    EXPECT_EQ(page.content_areas.front(), (ContentArea{-10, 0, 792, 612}));
    // A page area without an occur element may appear from zero times to any number of times.
    EXPECT_EQ(page.occur_min, 0u);
    EXPECT_EQ(page.occur_max, std::nullopt);
}

// Only the children of the asked name are areas; sizes beyond the page are cut to it.
TEST(XfaTemplate, ContentAreasAreTheChildrenOfTheAskedName) {
    const auto doc = xml::parse(
        "<pageArea><contentArea x='10' y='20' w='100' h='900'/><medium/>"
        "<t:contentArea xmlns:t='urn:x' w='0'/><other w='50'/></pageArea>");
    const Element page(*doc, doc->root());
    // The second area matches although it is in another namespace, since names are compared by
    // local name. Its width of 0 is raised to 1, so an area is never empty, and its missing height
    // becomes that of the page.
    EXPECT_EQ(content_areas(page, "contentArea", 612, 792),
              (std::vector<ContentArea>{{10, 20, 100, 792}, {0, 0, 1, 792}}));
    EXPECT_EQ(content_areas(page, "other", 612, 792), (std::vector<ContentArea>{{0, 0, 50, 792}}));
    // The whole name must match; "area" doesn't find "contentArea".
    EXPECT_TRUE(content_areas(page, "area", 612, 792).empty());
}

TEST(XfaTemplate, FieldsItemsAndValues) {
    // 500 more items than a choice list may keep, which brings up the first note checked at the
    // end.
    std::string many;
    for (int i = 0; i < 1500; ++i) many += "<text>t</text>";
    const Template t = read(
        "<field name='a'><ui><picture>  date{YYYY} </picture></ui><value><integer>5</integer></value>"
        "<items><text>One</text><text>Two</text><text>Three</text></items>"
        "<items save='1'><text>1</text></items>"
        "<validate><message><text name='nullTest'>n</text><text name='scriptTest'> s </text>"
        "</message></validate></field>"
        "<field name='X' access='readonly'><ui><choiceList open='multiSelect'/></ui>"
        "<items>" + many + "</items><value><text maxChars='+12'/></value></field>"
        "<field name='c'><ui><textedit/></ui><value><arc/><text>  kept  </text></value></field>"
        "<draw name='d'><value><exData contentType='text/html'><body><p>one</p><br/><br/>"
        "<p style='text-align:center'><span style='font-weight:700'>two</span></p><br/><br/>"
        "</body></exData></value></draw>"
        "<field name='e'><value><image contentType='image/png'>\n  AAEC\n  Aw==\n</image></value></field>"
        "<field name='f'><value><image>A*==</image></value></field>"
        "<exclGroup name='g'><draw/><field name='r1'/><subform/><field name='r2'/></exclGroup>");
    const Field& a = field_at(t, 0);
    // The field counts as numeric because its value is an integer element; its ui names no widget.
    EXPECT_TRUE(a.numeric);
    EXPECT_EQ(a.picture, "date{YYYY}");
    EXPECT_EQ(a.items, (std::vector<std::string>{"One", "Two", "Three"}));
    // The save list has one entry for three display items, so the missing ones are filled from the
    // display texts. Both lists then have the same length and can be indexed together.
    EXPECT_EQ(a.save_items, (std::vector<std::string>{"1", "Two", "Three"}));
    // The message of the script test is chosen over that of the null test, and its spaces are
    // trimmed.
    EXPECT_EQ(a.validate_message, "s");
    const Field& x = field_at(t, 1);
    // "readonly" isn't the exact spelling "readOnly", so the field stays open.
    EXPECT_EQ(x.access, Access::Open);
    EXPECT_TRUE(x.list_open && x.multi_select);
    EXPECT_EQ(x.items.size(), 1000u);
    EXPECT_EQ(x.max_chars, 12u);
    // An unknown widget name such as "textedit" gives Other, whereas a field with no ui at all
    // gets TextEdit.
    EXPECT_EQ(field_at(t, 2).ui, UiKind::Other);
    // The arc is passed over in favour of the text that follows, whose spaces are kept, unlike
    // those of pictures and messages.
    EXPECT_EQ(std::get<std::string>(field_at(t, 2).value), "  kept  ");

    const RichText& rich = std::get<RichText>(std::get<Draw>(t.root.items.at(3)).value);
    // "one", an empty paragraph for each of the two breaks between the texts, then "two". The
    // breaks after the last text add nothing.
    ASSERT_EQ(rich.paragraphs.size(), 4u);
    EXPECT_EQ(rich.paragraphs[0].spans.at(0).text, "one");
    EXPECT_TRUE(rich.paragraphs[1].spans.empty());
    EXPECT_TRUE(rich.paragraphs[2].spans.empty());
    EXPECT_EQ(rich.paragraphs[3].align, HAlign::Center);
    EXPECT_EQ(rich.paragraphs[3].spans.at(0).bold, TriState::On);

    const auto& image = std::get<ImageContent>(field_at(t, 4).value);
    // Line breaks and spaces inside the base64 are skipped: "AAEC" gives 0, 1, 2 and "Aw==" gives
    // 3.
    EXPECT_EQ(image.data, (std::vector<std::uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(image.content_type, "image/png");
    // A picture that can't be decoded leaves the field without a value, and a note records the
    // loss.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(field_at(t, 5).value));
    // The draw and the subform inside the group are dropped, so r2 is the second field and not the
    // fourth child.
    const ExclGroup& g = std::get<ExclGroup>(t.root.items.at(6));
    ASSERT_EQ(g.fields.size(), 2u);
    EXPECT_EQ(g.fields[1].common.name, "r2");
    EXPECT_EQ(t.notes, (std::vector<std::string>{
                           "the choice list X has more than 1000 items; the rest are left out",
                           "an image's base64 data could not be decoded; it is left out"}));
}

// Attributes are read by local name whatever namespace qualifies them, on containers, fields
// and their property elements alike.
TEST(XfaTemplate, QualifiedAttributesReadLikePlainOnes) {
    const Template t = read(
        "<field xmlns:t='http://www.xfa.org/schema/xfa-template/3.3/' t:name='Total' "
        "t:access='readOnly' t:w='2in'><font t:weight='bold'/><ui><choiceList t:open='always'/></ui>"
        "</field>");
    const Field& total = field_at(t, 0);
    EXPECT_EQ(total.common.name, "Total");
    EXPECT_EQ(total.access, Access::ReadOnly);
    EXPECT_EQ(total.common.w, 144);
    EXPECT_EQ(total.common.font.weight, TriState::On);
    EXPECT_TRUE(total.list_open);
}

// A clone is a subtree of its own: changing it leaves the template it was made from as read.
TEST(XfaTemplate, ClonesShareNothing) {
    const Template t = read(
        "<subform name='s'><field name='f'><value><text>old</text></value></field>"
        "<pageSet><pageArea name='p'><draw name='d'/></pageArea></pageSet></subform>");
    // The copy is changed at three depths (a field's value, its items and the page area's content)
    // so that anything still shared with the original would show there.
    Subform copy = subform_at(t, 0).clone();
    Field& field = std::get<Field>(copy.items.at(0));
    field.value = std::string("new");
    field.items.push_back("x");
    copy.page_set->at(0).items.clear();
    // Cloning a field that is itself part of a clone must separate it too: `field` still reads
    // "new" at the end.
    Field again = field.clone();
    again.value = std::string("third");

    const Subform& original = subform_at(t, 0);
    EXPECT_EQ(std::get<std::string>(std::get<Field>(original.items.at(0)).value), "old");
    EXPECT_TRUE(std::get<Field>(original.items.at(0)).items.empty());
    EXPECT_EQ(original.page_set->at(0).items.size(), 1u);
    EXPECT_EQ(std::get<std::string>(field.value), "new");
}

TEST(XfaTemplate, FormStateAndPageNumberFields) {
    // The second argument is a form packet, whose saved state is laid over the template: subforms
    // and fields are paired by name, and the outermost form subform with the root, though it has
    // no name.
    const Template t = read(
        "<subform name='A'><field name='f'><caption><value><text>Old</text></value></caption>"
        "</field></subform>"
        "<field name='p'><event activity='ready'><script>this.rawValue = xfa.layout.page(this)"
        " + \" of \" + xfa.layout.pageCount()</script></event></field>"
        "<field name='q'><event activity='ready'><script>x</script></event>"
        "<event activity='ready'><script>pageCount</script></event></field>",
        "<form xmlns='http://www.xfa.org/schema/xfa-form/2.8/'><subform presence='hidden'>"
        "<subform name='A' presence='invisible'><field name='f' access='readOnly'>"
        "<caption><value><text>New</text></value></caption></field></subform>"
        "<subform name='A' presence='hidden'/><field name='p' access='readonly'/></subform></form>");
    EXPECT_EQ(t.root.common.presence, Presence::Hidden);
    const Subform& a = subform_at(t, 0);
    // The form has two subforms A and the template one. The first pairs with it, so "invisible"
    // holds and the "hidden" of the second has nothing to act on.
    EXPECT_EQ(a.common.presence, Presence::Invisible);
    const Field& f = std::get<Field>(a.items.at(0));
    EXPECT_EQ(f.access, Access::ReadOnly);
    EXPECT_EQ(std::get<std::string>(f.caption->value), "New");
    // The form's "readonly" is misspelt and is ignored, so the template's access stays.
    EXPECT_EQ(field_at(t, 1).access, Access::Open);
    // Field p is listed because its ready script calls both page() and pageCount(); q, whose
    // second ready script merely names pageCount, isn't listed.
    EXPECT_EQ(t.page_number_fields, (std::vector<PageNumberField>{{"p", true}}));
}

TEST(XfaTemplate, RefusalsCarryTheirTexts) {
    // The template, the subform and 1,023 more elements make 1,025 levels. None of them is closed,
    // so the depth has to be refused before the parser could complain about the missing end tags.
    std::string deep = "<template><subform>";
    for (int i = 0; i < 1023; ++i) deep += "<a>";
    // In the third case the subform sits inside an area, and the root must be a direct child of
    // the template. The last case is refused by the XML reader before any template element is
    // looked for.
    const std::pair<std::string, std::string> cases[] = {
        {deep, "the XFA template could not be read: the template nests XML elements 1025 deep, "
               "past the 1024 the reader accepts"},
        {"<xdp><config/></xdp>", "the XFA template could not be read: no <template> element"},
        {"<template xmlns='http://www.xfa.org/schema/xfa-template/3.3/'><area><subform/></area>"
         "</template>",
         "the XFA template could not be read: the template has no root subform"},
        {"<!DOCTYPE t><template/>", "the XFA template could not be read: template XML: it "
                                    "carries a document type declaration"},
    };
    for (const auto& [text, message] : cases) {
        const auto model = parse_template(text);
        ASSERT_FALSE(model) << message;
        EXPECT_EQ(model.error().to_string(), message);
    }
    // Without a namespace, a template element is known by its subform child.
    EXPECT_TRUE(parse_template("<template><subform name='r'/></template>"));
}

TEST(XfaTemplate, DepthLimitDropsDeepContainersSilently) {
    // With 70 nested subforms the body goes past the container limit, so the innermost ones and
    // the field in them must vanish.
    std::string body;
    for (int i = 0; i < 70; ++i) body += "<subform>";
    body += "<field name='deep'/>";
    for (int i = 0; i < 70; ++i) body += "</subform>";
    const Template t = read(body);
    const Subform* s = &t.root;
    unsigned levels = 0;
    // The root itself isn't counted: each step down adds one, and the walk ends at the first
    // subform whose content was cut off.
    while (!s->items.empty() && kind_of(s->items[0]) == ItemKind::Subform) {
        s = &*std::get<base::Boxed<Subform>>(s->items[0]);
        ++levels;
    }
    EXPECT_EQ(levels, kMaxContainerDepth);
    // No note is written for this, so a caller can't tell from the notes that the form was cut.
    EXPECT_TRUE(t.notes.empty());
}

TEST(XfaTemplate, WidgetBorders) {
    Border hidden;
    for (Edge& e : hidden.edges) e.presence = Presence::Hidden;
    hidden.fill = Rgb{1, 0, 0};
    // With all edges hidden the border has no colour and the style None, but the fill is still
    // kept.
    EXPECT_EQ(widget_border(hidden, true),
              (WidgetBorder{std::nullopt, Rgb{1, 0, 0}, 0.5, WidgetBorder::Style::None}));
    Border underline = hidden;
    underline.fill.reset();
    // With side 2 as the sole visible edge the widget gets the Underline style, and the width and
    // colour come from that edge.
    underline.edges[2] = Edge{2, Rgb{1, 0, 0}, Presence::Visible, Stroke::Solid};
    EXPECT_EQ(widget_border(underline, false),
              (WidgetBorder{Rgb{1, 0, 0}, std::nullopt, 2, WidgetBorder::Style::Underline}));
    Border thick;
    thick.edges[0].thickness = 20;
    // The width is cut to 12 points, and the thickest side is enough to reach it here.
    EXPECT_EQ(widget_border(thick, false).width, 12);
    // Without a border the flag decides: false gives the default WidgetBorder, true a solid one.
    EXPECT_EQ(widget_border(std::nullopt, false), WidgetBorder{});
    EXPECT_EQ(widget_border(std::nullopt, true).style, WidgetBorder::Style::Solid);
}

}  // namespace
}  // namespace folionix::xfa

namespace folionix::xfa {
namespace {

// Puts a field with a click script inside the given number of subforms. As read() adds the root
// around it, the field ends up one level deeper than that number: 63 subforms put it 64 levels
// below the root.
std::string nested_field(int subforms, const std::string& script) {
    std::string body;
    for (int i = 0; i < subforms; ++i) body += "<subform>";
    body += "<field name='f'><event activity='click'><script>" + script + "</script></event></field>";
    for (int i = 0; i < subforms; ++i) body += "</subform>";
    return body;
}

TEST(XfaTemplate, ScriptsAreFoundWithinSixtyFourLevels) {
    // The script here is a calculate and not an event, and it is reached through the page set, so
    // the case covers both other routes.
    const std::string page_area =
        "<pageSet><pageArea><contentArea w='1in' h='1in'/>"
        "<field name='p'><calculate><script>1</script></calculate></field></pageArea></pageSet>";
    // The first two rows stand on either side of the limit. A script of white space alone doesn't
    // count as one, and a draw with just text has none to find.
    const struct {
        const char* what;
        std::string body;
        bool found;
    } cases[] = {
        {"a field 64 levels below the root", nested_field(63, "x"), true},
        {"a field 65 levels below the root", nested_field(64, "x"), false},
        {"a script of spaces and line breaks", nested_field(1, " \n\t "), false},
        {"the root subform's own event", "<event activity='initialize'><script>x</script></event>", true},
        {"a field of a page area", page_area, true},
        {"a draw", "<draw name='d'><value><text>t</text></value></draw>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(form_has_scripts(read(c.body)), c.found) << c.what;
}

}  // namespace
}  // namespace folionix::xfa
