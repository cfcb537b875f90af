/*
 * Small templates, and a few corpus forms, are laid out in memory and the resulting pages are
 * checked item by item. Most tests parse a template string, pass it to lay_out_template with or
 * without a data tree, and pick fields or texts out of each page in drawing order. Positions are
 * in points from the top left of the page, y growing downward; only pdf_rect turns them into PDF
 * coordinates. A few tests skip the page run and call the measuring, click script and date picture
 * functions directly.
 */
#include "xfa/layout/layout.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "xfa/data_tree.hpp"
#include "xfa/layout/field_widget.hpp"
#include "xfa/read_template.hpp"
#include "xfa/template_reader.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

// Wraps the body in a root subform named form1, which is why field paths and data trees in these
// tests begin with that name. The default layout stacks children from top to bottom. A parse error
// is recorded as a failure and an empty template is returned, so the test goes on instead of
// crashing on a missing model.
Template read(const std::string& body, const std::string& root_attributes = "layout=\"tb\"") {
    const std::string text =
        "<xdp><template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform "
        "name=\"form1\" " +
        root_attributes + ">" + body + "</subform></template></xdp>";
    auto model = parse_template(text);
    EXPECT_TRUE(model) << model.error().to_string();
    return model ? std::move(*model) : Template{};
}

// Without data the fields keep their template values. A failed run is recorded and gives a result
// with no pages, so callers check the page count or use at() before they read a page.
LayoutResult lay_out(const Template& form, const DataElement* data = nullptr) {
    auto result = lay_out_template(form, data);
    EXPECT_TRUE(result) << result.error().to_string();
    return result ? std::move(*result) : LayoutResult{};
}

// The pointers refer into the page's own items and are valid only while the result is alive and
// unchanged. Their order is that of the items on the page.
std::vector<const PlacedField*> fields_of(const LaidOutPage& page) {
    std::vector<const PlacedField*> out;
    for (const PageItem& item : page.items)
        if (const auto* field = std::get_if<PlacedField>(&item))
            out.push_back(field);
    return out;
}

std::vector<const TextItem*> texts_of(const LaidOutPage& page) {
    std::vector<const TextItem*> out;
    for (const PageItem& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item))
            out.push_back(text);
    return out;
}

// The PDF rectangle of a field, rounded to the thousandth.
std::array<double, 4> pdf_rect(const PlacedField& field, double page_height) {
    // Lengths given in inches or millimetres leave tiny binary differences after conversion;
    // rounding lets whole rectangles be compared with ==.
    const auto round = [](double v) { return std::round(v * 1000) / 1000; };
    // The lower edge comes first in PDF coordinates. A field at y 18 with height 36 on a 792-point
    // page runs from 792 - 54 = 738 to 792 - 18 = 774.
    return {round(field.x), round(page_height - (field.y + field.h)), round(field.x + field.w),
            round(page_height - field.y)};
}

// The content area covers the whole 200 by 100 point page with no margin, so layout positions
// equal page positions and the number of blocks that fit can be worked out by hand.
const std::string kPage =
    "<pageSet><pageArea name=\"P\"><contentArea x=\"0\" y=\"0\" w=\"200pt\" h=\"100pt\"/>"
    "<medium short=\"200pt\" long=\"100pt\"/></pageArea></pageSet>";

TEST(XfaLayout, CorpusFormsGetTheirKnownFieldRectangles) {
    {
        cos::Document doc = testing::open_corpus("forms/xfa-simple.pdf");
        const auto form = read_template(doc);
        ASSERT_TRUE(form) << form.error().to_string();
        const LayoutResult result = lay_out(*form);
        ASSERT_EQ(result.pages.size(), 1u);
        const auto fields = fields_of(result.pages[0]);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(pdf_rect(*fields[0], 792), (std::array<double, 4>{18, 738, 341.974, 774}));
        // Its top, 738, is the first field's bottom: stacked fields follow each other without a
        // gap.
        EXPECT_EQ(pdf_rect(*fields[1], 792), (std::array<double, 4>{18, 702, 252, 738}));
        EXPECT_EQ(fields[0]->font.typeface, Typeface::Courier);
        EXPECT_EQ(fields[0]->font.size, 10);
        EXPECT_EQ(fields[0]->som, "form1[0].TextField1[0]");
        EXPECT_EQ(result.field_count, 2u);
    }
    {
        cos::Document doc = testing::open_corpus("forms/xfa-dynamic-designer.pdf");
        const auto form = read_template(doc);
        ASSERT_TRUE(form) << form.error().to_string();
        const LayoutResult result = lay_out(*form);
        ASSERT_FALSE(result.pages.empty());
        const auto fields = fields_of(result.pages[0]);
        std::vector<std::string> names;
        const PlacedField* first_text = nullptr;
        const PlacedField* button = nullptr;
        for (const PlacedField* field : fields) {
            names.push_back(field->name);
            if (!first_text && field->name == "TextField1")
                first_text = field;
            if (std::holds_alternative<PushButtonWidget>(field->widget))
                button = field;
        }
        ASSERT_NE(first_text, nullptr);
        EXPECT_EQ(pdf_rect(*first_text, 792),
                  (std::array<double, 4>{109.701, 724.323, 208.913, 744.165}));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::get<PushButtonWidget>(button->widget).label, "E-Mail");
        // The background travels with the field's appearance, from which the widget's own colour
        // entry is written.
        EXPECT_EQ(button->appearance.background, (Rgb{1, 1, 0.6}));
        // A submit-only click has no PDF action.
        EXPECT_EQ(button->action.kind, ClickAction::Kind::None);
        for (const std::string name : {"TextField1_2", "TextField1_9"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        // Captions are drawn as page text.
        bool caption = false;
        for (const TextItem* text : texts_of(result.pages[0]))
            caption |= text->text == "Text Field";
        EXPECT_TRUE(caption);
    }
}

TEST(XfaLayout, RepeatedSubformsRunOnToNewPagesAndStopAtFifty) {
    // A maximum of -1 sets no limit in the template, so the stop at fifty comes from the layout
    // itself.
    const Template form = read(kPage +
                               "<subform name=\"row\" layout=\"tb\"><occur max=\"-1\"/>"
                               "<field name=\"v\" w=\"100pt\" h=\"30pt\"/></subform>");
    // An element holds a name, a text and its children. The tree has to mirror the template, with
    // form1 below the data root, for rows to be matched by name.
    DataElement data{"data", "", {{"form1", "", {}}}};
    for (int i = 0; i < 80; ++i)
        data.children[0].children.push_back({"row", "", {{"v", std::to_string(i), {}}}});
    const LayoutResult result = lay_out(form, &data);
    // Three 30-point rows fit a 100-point content area.
    ASSERT_EQ(result.pages.size(), 17u);
    const auto first = fields_of(result.pages[0]);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[2]->y, 60);
    EXPECT_EQ(first[0]->value, "0");
    // Row indexes start at 0 and run on across pages, so the first row of the second page is row
    // 3, with the fourth data value.
    EXPECT_EQ(fields_of(result.pages[1])[0]->som, "form1[0].row[3].v[0]");
    EXPECT_EQ(fields_of(result.pages[1])[0]->value, "3");
    EXPECT_EQ(result.field_count, 50u);
    // Dropping the other 30 rows is not an error: the run succeeds and says so in a note.
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0],
              "row: the data holds 80 rows; only the first 50 are laid out (calculations see "
              "those)");
}

TEST(XfaLayout, TableRowsRepeatTheirLeaderOnEachNewPage) {
    // The leader is given by name and points at the table's own first row. The fields state no
    // width and take theirs from the columns.
    const Template form =
        read(kPage +
             "<subform name=\"t\" layout=\"table\" columnWidths=\"50pt 80pt\"><overflow "
             "leader=\"head\"/><subform name=\"head\" layout=\"row\" h=\"20pt\"><draw><value>"
             "<text>Name</text></value></draw><draw/></subform><subform name=\"r\" layout=\"row\" "
             "h=\"30pt\"><occur max=\"-1\"/><field name=\"n\"/><field name=\"v\"/></subform>"
             "</subform>");
    // The rows sit one level deeper than in the test before, because the table is itself a named
    // subform.
    DataElement data{"data", "", {{"form1", "", {{"t", "", {}}}}}};
    for (int i = 0; i < 5; ++i)
        data.children[0].children[0].children.push_back({"r", "", {{"n", std::to_string(i), {}}}});
    const LayoutResult result = lay_out(form, &data);
    // Page 1: the header and two rows (20 + 60); later pages: a header copy and two rows.
    ASSERT_EQ(result.pages.size(), 3u);
    for (const LaidOutPage& page : result.pages) {
        const auto texts = texts_of(page);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front()->text, "Name");
        const auto fields = fields_of(page);
        ASSERT_FALSE(fields.empty());
        // The first field starts right below the 20-point header on each page, whether that header
        // is the original or a repeated copy.
        EXPECT_EQ(fields.front()->y, 20);
        EXPECT_EQ(fields.front()->w, 50);
    }
    EXPECT_EQ(fields_of(result.pages[2]).front()->value, "4");
}

TEST(XfaLayout, TableRowHeightKeepsItsLimitsWhetherFixedOrMeasured) {
    // The second row's field starts where the first row ends.
    struct Case {
        const char* row;
        double height;
    };
    // A minimum raises 20 to 30 and a maximum cuts 50 to 40, while a maximum of 0 counts as no
    // limit and leaves 20. Without a fixed height the row is measured from its 10-point field, and
    // the same limits then apply: 30, 5, or 10 when none is given.
    const Case cases[] = {
        {"h=\"20pt\" minH=\"30pt\"", 30},
        {"h=\"50pt\" maxH=\"40pt\"", 40},
        {"h=\"20pt\" maxH=\"0pt\"", 20},
        {"minH=\"30pt\"", 30},
        {"maxH=\"5pt\"", 5},
        {"h=\"20pt\"", 20},
        {"", 10},
    };
    for (const Case& c : cases) {
        const Template form = read(
            kPage + "<subform name=\"t\" layout=\"table\" columnWidths=\"50pt 80pt\">"
                    "<subform name=\"a\" layout=\"row\" " + std::string(c.row) +
            "><field name=\"x\" h=\"10pt\"/></subform><subform name=\"b\" layout=\"row\">"
            "<field name=\"y\" h=\"10pt\"/></subform></subform>");
        const LayoutResult result = lay_out(form);
        ASSERT_FALSE(result.pages.empty()) << c.row;
        const auto fields = fields_of(result.pages[0]);
        ASSERT_EQ(fields.size(), 2u) << c.row;
        // Rows leave no item of their own on the page, so the height of the first is read from
        // where the second one's field begins.
        EXPECT_EQ(fields[1]->y, c.height) << c.row;
    }
}

TEST(XfaLayout, BreaksAndPageAreaLimits) {
    // A break before on the first subform makes no empty page; a break after on the last one
    // leaves an empty last page. A then B (at most one page of A).
    const Template form = read(
        "<pageSet><pageArea name=\"A\"><occur max=\"1\"/><contentArea w=\"200pt\" "
        "h=\"100pt\"/><medium short=\"200pt\" long=\"100pt\"/></pageArea><pageArea "
        "name=\"B\"><contentArea w=\"300pt\" h=\"100pt\"/><medium short=\"300pt\" "
        "long=\"100pt\"/></pageArea></pageSet>"
        "<subform layout=\"tb\"><breakBefore targetType=\"pageArea\"/><field name=\"a\" "
        "w=\"50pt\" h=\"20pt\"/></subform>"
        "<subform layout=\"tb\"><breakBefore targetType=\"pageArea\"/><field name=\"b\" "
        "w=\"50pt\" h=\"20pt\"/></subform>"
        "<subform layout=\"tb\"><breakAfter targetType=\"pageArea\"/><field name=\"c\" "
        "w=\"50pt\" h=\"20pt\"/></subform>");
    // Field a takes the one allowed page of A. The break before b moves on to B, and c, which has
    // no break before it, joins b there. The break after c then opens another page of B with
    // nothing on it.
    const LayoutResult result = lay_out(form);
    ASSERT_EQ(result.pages.size(), 3u);
    EXPECT_EQ(result.pages[0].width, 200);
    EXPECT_EQ(result.pages[1].width, 300);
    EXPECT_EQ(result.pages[2].width, 300);
    EXPECT_EQ(fields_of(result.pages[0]).size(), 1u);
    EXPECT_EQ(fields_of(result.pages[1]).size(), 2u);
    EXPECT_TRUE(result.pages[2].items.empty());
}

TEST(XfaLayout, TallBlocksSplitBetweenLinesAndCutTheirFill) {
    // A positioned subform 150 points high on 100-point pages: its background is cut at the
    // page boundary, the line crossing it moves on whole.
    std::string lines;
    // Twelve lines of 10-point text need at least 120 points, so some of them must reach the
    // second page.
    for (int i = 0; i < 12; ++i)
        lines += "line " + std::to_string(i) + "\n";
    const Template form =
        read(kPage +
             "<subform w=\"200pt\" h=\"150pt\"><border><edge presence=\"hidden\"/><fill><color "
             "value=\"0,0,255\"/></fill></border><draw x=\"0\" y=\"0\" w=\"200pt\" "
             "h=\"150pt\"><font typeface=\"Helvetica\" size=\"10pt\"/><value><text>" +
             lines + "</text></value></draw></subform>");
    const LayoutResult result = lay_out(form);
    ASSERT_EQ(result.pages.size(), 2u);
    double filled = 0;
    for (const LaidOutPage& page : result.pages) {
        for (const PageItem& item : page.items) {
            // The pieces of the background are summed over both pages: 100 + 50 = 150 shows that
            // the cut neither loses nor repeats a strip.
            if (const auto* fill = std::get_if<FillItem>(&item))
                filled += fill->h;
            if (const auto* text = std::get_if<TextItem>(&item)) {
                // A text's y is its baseline. Taking 0.8 of the size above it and 0.2 below as the
                // height of the line, each line must lie entirely on one page.
                EXPECT_GT(text->y - 0.8 * text->size, -0.01) << text->text;
                EXPECT_LT(text->y + 0.2 * text->size, 100.01) << text->text;
            }
        }
    }
    EXPECT_NEAR(filled, 150, 0.01);
    // Twelve in total means that the line at the boundary is neither dropped nor drawn on both
    // pages.
    EXPECT_EQ(texts_of(result.pages[0]).size() + texts_of(result.pages[1]).size(), 12u);
    EXPECT_EQ(texts_of(result.pages[1]).front()->text.rfind("line ", 0), 0u);
}

TEST(XfaLayout, ExclusionGroupsSelectTheMemberMatchingTheData) {
    const Template form =
        read(kPage +
             "<exclGroup name=\"g\" layout=\"tb\"><assist><toolTip>pick</toolTip></assist>"
             "<field w=\"100pt\" h=\"20pt\"><ui><checkButton/></ui></field>"
             "<field w=\"100pt\" h=\"20pt\"><ui><checkButton/></ui></field>"
             "<field w=\"100pt\" h=\"20pt\"><ui><checkButton/></ui><assist><toolTip>own"
             "</toolTip></assist></field></exclGroup>"
             "<exclGroup w=\"100pt\" h=\"20pt\"><field w=\"10pt\" h=\"10pt\"><ui><checkButton/>"
             "</ui></field></exclGroup>");
    // The members list no values of their own, so they are numbered from 1. The group's text is
    // compared without its surrounding blanks, and " 2 " selects the second member.
    DataElement data{"data", "", {{"form1", "", {{"g", " 2 ", {}}}}}};
    const LayoutResult result = lay_out(form, &data);
    const auto fields = fields_of(result.pages.at(0));
    ASSERT_EQ(fields.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        const auto& radio = std::get<RadioWidget>(fields[i]->widget);
        EXPECT_EQ(radio.group, "g");
        EXPECT_EQ(radio.on_value, std::to_string(i + 1));
        // Only the chosen member carries a value; the others have none at all, rather than an
        // empty one.
        EXPECT_EQ(fields[i]->value.has_value(), i == 1);
        EXPECT_EQ(fields[i]->y, 20.0 * i);
    }
    // A member without a tooltip takes the group's, and its own one wins when it has one.
    EXPECT_EQ(fields[0]->tooltip, "pick");
    EXPECT_EQ(fields[2]->tooltip, "own");
    // A group without a name falls back to the fixed name group, as the writer files its buttons
    // by group name.
    EXPECT_EQ(std::get<RadioWidget>(fields[3]->widget).group, "group");
}

TEST(XfaLayout, WidgetKindsFromTheTemplate) {
    const Template form = read(
        kPage +
            "<field name=\"d\" w=\"100pt\" h=\"20pt\"><ui><dateTimeEdit/><picture>date{MM/DD/YYYY}"
            "</picture></ui></field>"
            "<field name=\"c\" w=\"100pt\" h=\"20pt\"><ui><choiceList open=\"multiSelect\"/></ui>"
            "<items><text>A</text><text>B</text><text>C</text></items><items save=\"1\"><text>1"
            "</text><text>2</text></items></field>"
            "<field name=\"k\" w=\"40pt\" h=\"12pt\"><ui><checkButton/></ui><items><text>Yes</text>"
            "<text>No</text></items><value><text>Yes</text></value></field>"
            "<field name=\"r\" w=\"40pt\" h=\"12pt\" access=\"readOnly\"/>"
            "<field name=\"n\" w=\"100pt\" h=\"20pt\" access=\"nonInteractive\"><value><text>shown"
            "</text></value></field>",
        "layout=\"tb\"");
    const LayoutResult result = lay_out(form);
    const auto fields = fields_of(result.pages.at(0));
    // Five fields in the template make four widgets: the non-interactive one is drawn as text,
    // which the end of the test looks for.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(std::get<DateWidget>(fields[0]->widget).format, "mm/dd/yyyy");
    const auto& choice = std::get<ChoiceWidget>(fields[1]->widget);
    EXPECT_TRUE(choice.list_box && choice.multi_select);
    ASSERT_EQ(choice.items.size(), 3u);
    // The list marked save holds the stored values and the other the shown ones, paired by
    // position. It has two entries for three choices, so the third stores its shown text, C.
    EXPECT_EQ(choice.items[0], (std::pair<std::string, std::string>{"1", "A"}));
    EXPECT_EQ(choice.items[2], (std::pair<std::string, std::string>{"C", "C"}));
    // The widget covers just the mark, 10 points wide, and not the 40 points the template gives
    // the whole field.
    EXPECT_EQ(fields[2]->w, 10);
    // The first item is the checked value and the second the unchecked one; the template value Yes
    // therefore means checked.
    EXPECT_EQ(fields[2]->export_values, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(fields[2]->value, "Yes");
    EXPECT_TRUE(fields[3]->read_only);
    bool shown = false;
    for (const TextItem* text : texts_of(result.pages[0]))
        shown |= text->text == "shown";
    EXPECT_TRUE(shown);
}

// A non-interactive image field is page content only, like every non-interactive field; a
// button's template value is still its default value.
TEST(XfaLayout, NonInteractivePicturesTakeNoWidgetAndButtonsKeepTheirDefault) {
    const Template form = read(
        kPage +
        "<field name=\"i\" w=\"40pt\" h=\"20pt\" access=\"nonInteractive\"><ui><imageEdit/></ui>"
        "</field>"
        "<field name=\"b\" w=\"40pt\" h=\"20pt\"><ui><button/></ui><value><text>go</text>"
        "</value></field>");
    const LayoutResult result = lay_out(form);
    const auto fields = fields_of(result.pages.at(0));
    // The button is last in the template, so back() finds it even if the picture left a field too;
    // the count is checked separately below.
    ASSERT_FALSE(fields.empty());
    const PlacedField& button = *fields.back();
    EXPECT_TRUE(std::holds_alternative<PushButtonWidget>(button.widget));
    EXPECT_EQ(button.default_value, "go");
    EXPECT_EQ(fields.size(), 1u);
    EXPECT_EQ(result.field_count, 1u);
}

TEST(XfaLayout, ClickScriptsAndDatePictures) {
    // A script becomes a built-in action when it consists of one known call. Two calls in a row
    // are kept whole as a script, so that neither is lost. A URL that is a variable or an unclosed
    // string, or a blank script, gives the default action, whereas a closed empty string still
    // counts as a URL.
    const std::pair<const char*, ClickAction> scripts[] = {
        {"xfa.host.resetData();", {ClickAction::Kind::ResetForm, {}}},
        {"xfa.host.print(1, \"0\", \"1\");", {ClickAction::Kind::Print, {}}},
        {"app.execMenuItem(\"SaveAs\")", {ClickAction::Kind::Save, {}}},
        {"app.launchURL('http://x.test/a', true);",
         {ClickAction::Kind::OpenUrl, "http://x.test/a"}},
        {"app.launchURL(address);", {}},
        {"app.launchURL(\"open", {}},
        {"app.launchURL(\"\")", {ClickAction::Kind::OpenUrl, ""}},
        {"xfa.host.resetData()\nxfa.host.print()",
         {ClickAction::Kind::Script, "xfa.host.resetData()\nxfa.host.print()"}},
        {"  \n ", {}},
    };
    for (const auto& [text, expected] : scripts) {
        // The activity stays at its default, which click_action treats as a click.
        Script script;
        script.text = text;
        EXPECT_EQ(click_action({script}), expected) << text;
    }
    // The pair gives where the first call name starts and the position just after its parenthesis:
    // 7 and 7 + 10 = 17. The later, unfinished call is ignored.
    EXPECT_EQ(find_launch_url("x; app.launchURL(u) launchURL("),
              (std::pair<std::size_t, std::size_t>{7, 17}));
    // Names are matched with their exact case, as JavaScript does.
    EXPECT_EQ(find_launch_url("app.launchurl('a')"), std::nullopt);
    EXPECT_EQ(find_quote("é(\"a'"), 3u);  // a byte offset, after the two bytes of é
    EXPECT_EQ(find_quote("none"), std::nullopt);

    Script other;
    // A script for another event is ignored, although its text alone would give the print action.
    other.activity = "enter";
    other.text = "xfa.host.print()";
    EXPECT_EQ(click_action({other}).kind, ClickAction::Kind::None);

    // Letters are lowered and weekday E becomes d, with or without the date prefix and braces. A
    // picture with nothing in its braces, or with a time only, falls back to yyyy-mm-dd.
    const std::pair<const char*, const char*> pictures[] = {
        {"date{MM/DD/YYYY}", "mm/dd/yyyy"}, {"date.short{}", "yyyy-mm-dd"},
        {"{MMMM D, YYYY}", "mmmm d, yyyy"}, {"EEE, D MMM", "ddd, d mmm"},
        {"date{HH:MM}", "yyyy-mm-dd"},
    };
    for (const auto& [picture, format] : pictures)
        EXPECT_EQ(date_format_of(picture), format) << picture;
}

TEST(XfaLayout, MeasuresFieldsByTheirKindAndCaption) {
    const Template form = read(
        "<field name=\"a\"/><field name=\"b\" minW=\"400pt\"/><field name=\"m\"><ui><textEdit "
        "multiLine=\"1\"/></ui></field><field name=\"k\"><ui><checkButton size=\"8pt\"/></ui>"
        "</field>");
    // One default page area is enough here, because measure is called directly and no pages are
    // built.
    Layout layout(form, {PageArea{}}, nullptr);
    LayoutContext context;
    context.size = 10;
    const auto& items = form.root.items;
    EXPECT_DOUBLE_EQ(layout.measure(items[0], 300, context, 1).w, 300);
    // A minimum width wins over the 300 points on offer, so a field may be wider than its
    // surroundings.
    EXPECT_DOUBLE_EQ(layout.measure(items[1], 300, context, 1).w, 400);
    // The heights fit 1.15 times the font size for each line, plus 4 for a text field: 11.5 + 4 =
    // 15.5 for one line and 34.5 + 4 = 38.5 for the multi-line field, which counts as three. The
    // check box needs one bare line, 11.5, more than its 8-point mark.
    EXPECT_DOUBLE_EQ(layout.measure(items[0], 300, context, 1).h, 15.5);
    EXPECT_DOUBLE_EQ(layout.measure(items[2], 300, context, 1).h, 38.5);
    EXPECT_DOUBLE_EQ(layout.measure(items[3], 300, context, 1).h, 11.5);
    // The line height follows the font size as set, also beyond the sizes text is drawn at.
    for (const auto& [size, high] : {std::pair{400.0, 464.0}, {0.5, 4.575}}) {
        // The context is read anew at each call: 400 gives 460 + 4 = 464 and 0.5 gives 0.575 + 4 =
        // 4.575.
        context.size = size;
        EXPECT_DOUBLE_EQ(layout.measure(items[0], 300, context, 1).h, high) << size;
    }
}

TEST(XfaLayout, LimitsFailTheRun) {
    // 550 breaks: fifty instances of eleven subforms that each break after themselves.
    std::string inner;
    for (int i = 0; i < 11; ++i)
        inner +=
            "<subform layout=\"tb\"><breakAfter targetType=\"pageArea\"/><field "
            "w=\"10pt\" h=\"10pt\"/></subform>";
    // Called directly, because the lay_out helper would report the expected error as a test
    // failure.
    const auto result = lay_out_template(
        read(kPage + "<subform name=\"o\" layout=\"tb\"><occur initial=\"50\" max=\"50\"/>" +
             inner + "</subform>"),
        nullptr);
    ASSERT_FALSE(result);
    // Too many pages end the run with an error and no partial result, unlike too many data rows,
    // which are cut with a note.
    EXPECT_EQ(result.error().to_string(), "the form lays out to more than 500 pages");
}

}  // namespace
}  // namespace folionix::xfa

namespace folionix::xfa {
namespace {

TEST(XfaLayout, LongTextKeepsItsLastCharacterWhole) {
    // "à" ends in the byte A0, which alone would read as a no-break space: only white space
    // characters, not bytes, leave the end of the text.
    std::string lines;
    // As in the split test, twelve lines at 10 points are taller than the page, which forces the
    // field's text to run on to another one.
    for (int i = 0; i < 12; ++i)
        lines += "line " + std::to_string(i) + "\n";
    const Template form =
        read(kPage +
             "<field name=\"notes\" w=\"200pt\"><ui><textEdit multiLine=\"1\"/></ui>"
             "<font typeface=\"Helvetica\" size=\"10pt\"/><value><text>" +
             lines + "voil\u00e0 \n</text></value></field>");
    const LayoutResult result = lay_out(form);
    ASSERT_FALSE(result.pages.empty());
    const std::vector<const TextItem*> last = texts_of(result.pages.back());
    ASSERT_FALSE(last.empty());
    // The blank and the newline after the word are removed, but both bytes of the accented letter
    // must stay; cutting A0 would leave a broken UTF-8 sequence.
    EXPECT_EQ(last.back()->text, "voil\u00e0");
    // The note is looked up by part of its text, so its place among other notes and the words
    // around it do not matter.
    EXPECT_TRUE(std::any_of(result.notes.begin(), result.notes.end(), [](const std::string& n) {
        return n.find("its text is longer than a page") != std::string::npos;
    }));
}

}  // namespace
}  // namespace folionix::xfa
