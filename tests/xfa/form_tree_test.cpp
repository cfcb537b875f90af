// The scripting form tree: SOM expressions and values of a template merged with its data, the
// refresh after a data change, and overrides written into a copy of the template.
#include "xfa/form_tree.hpp"

#include <gtest/gtest.h>

#include "support/corpus.hpp"
#include "xfa/apply_overrides.hpp"
#include "xfa/read_template.hpp"
#include "xfa/template_reader.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

// Wraps the body in a root subform named form1, which is why the paths below start with form1[0].
// A body that can't be parsed fails the test and yields an empty template, so the error is never
// dereferenced as a model.
Template read_form(const std::string& body) {
    auto model = parse_template(
        "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">" +
        body + "</subform></template>");
    EXPECT_TRUE(model) << model.error().to_string();
    return model ? std::move(*model) : Template{};
}

// Returns the data element itself, so children[0] of the result is the first element of inner,
// usually form1.
DataElement data_xml(const std::string& inner) {
    auto parsed = parse_xml("<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
                            "<xfa:data>" + inner + "</xfa:data></xfa:datasets>");
    EXPECT_TRUE(parsed);
    return parsed.value_or(DataElement{});
}

// Every node's SOM expression and value, depth first.
void flatten_node(const FormNode& node, std::vector<std::string>& out) {
    out.push_back(node.som + "=" + node.value);
    for (const FormNode& child : node.children) flatten_node(child, out);
}
std::vector<std::string> flat_soms(const FormTree& tree) {
    std::vector<std::string> out;
    flatten_node(tree.root, out);
    return out;
}

// The first subform is unnamed and mixes fields and a subform under the one name a, to show that
// indexes are counted by name and not by kind. The row has no upper limit, and single allows one
// instance.
const char* const kRows =
    "<subform><field name=\"a\"/><subform name=\"a\"/><field name=\"a\"/><field/></subform>"
    "<subform name=\"row\"><occur max=\"-1\" initial=\"2\"/><field name=\"qty\"><value><float/></value></field></subform>"
    "<subform name=\"single\"><occur max=\"1\"/><field name=\"f\"><value><text>dflt</text></value></field></subform>"
    "<exclGroup name=\"pick\"><field name=\"x\"><items><integer>1</integer></items></field>"
    "<field name=\"y\"><items><integer>2</integer></items></field></exclGroup>"
    "<field name=\"c\"><ui><choiceList/></ui><items><text>One</text><text>Two</text></items>"
    "<items save=\"1\"><text>1</text><text>2</text></items></field>";

TEST(XfaFormTree, NamesIndexesInstancesAndValues) {
    // The second form1[0] in the list is the unnamed subform: it adds no step and shares its
    // parent's path, and its children are numbered as if they stood in form1. A field without a
    // name does get a step, field[0].
    const Template form = read_form(kRows);
    // Without data: the initial count of rows, defaults, an empty group.
    EXPECT_EQ(flat_soms(field_som_paths(form, nullptr, {})),
              (std::vector<std::string>{"form1[0]=", "form1[0]=", "form1[0].a[0]=", "form1[0].a[1]=",
                                        "form1[0].a[2]=", "form1[0].field[0]=", "form1[0].row[0]=",
                                        "form1[0].row[0].qty[0]=", "form1[0].row[1]=",
                                        "form1[0].row[1].qty[0]=", "form1[0].single[0]=",
                                        "form1[0].single[0].f[0]=dflt", "form1[0].pick[0]=",
                                        "form1[0].pick[0].x[0]=", "form1[0].pick[0].y[0]=",
                                        "form1[0].c[0]="}));

    // With data: three rows, a blank value takes the default, the group's member, the save text.
    const DataElement d = data_xml(
        "<form1><row><qty>1</qty></row><row><qty> 2 </qty></row><row/>"
        "<single><f>  </f></single><single/><pick>2</pick><c>Two\nOne</c></form1>");
    // Three row elements outweigh the initial count of 2. The second single is ignored because its
    // maximum is 1. The group holds 2, which is the item of y, so y has the value too and x stays
    // empty. Of the two lines for c the first counts, and Two is saved as 2.
    const FormTree tree = field_som_paths(form, &d, {});
    EXPECT_EQ(flat_soms(tree), (std::vector<std::string>{
                              "form1[0]=", "form1[0]=", "form1[0].a[0]=", "form1[0].a[1]=",
                              "form1[0].a[2]=",
                              "form1[0].field[0]=", "form1[0].row[0]=", "form1[0].row[0].qty[0]=1",
                              "form1[0].row[1]=", "form1[0].row[1].qty[0]=2", "form1[0].row[2]=",
                              "form1[0].row[2].qty[0]=", "form1[0].single[0]=",
                              "form1[0].single[0].f[0]=dflt", "form1[0].pick[0]=2",
                              "form1[0].pick[0].x[0]=", "form1[0].pick[0].y[0]=2",
                              "form1[0].c[0]=2"}));
    const FormNode& row = tree.root.children.at(1);
    EXPECT_TRUE(row.repeatable);
    // A maximum of -1 in the template means no limit and is held as nullopt.
    EXPECT_EQ(row.occur_max, std::nullopt);
    EXPECT_TRUE(row.children.at(0).numeric);
    EXPECT_EQ(row.children.at(0).kind, FormNodeKind::Field);
    // The name is filled in even though the node's SOM expression has no step for it.
    EXPECT_EQ(tree.root.children.at(0).name, "#subform");
    EXPECT_FALSE(tree.truncated);

    // Eighty rows of data give fifty instances; a maximum of two gives two.
    std::string many;
    for (int i = 0; i < 80; ++i) many += "<row/>";
    const DataElement lots = data_xml("<form1>" + many + "</form1>");
    // The unnamed subform, fifty rows, single, pick and c.
    EXPECT_EQ(field_som_paths(form, &lots, {}).root.children.size(), 1u + 50u + 3u);
    // The template's own maximum applies when it is lower than the general limit of fifty.
    const Template capped = read_form("<subform name=\"row\"><occur max=\"2\"/></subform>");
    EXPECT_EQ(field_som_paths(capped, &lots, {}).root.children.size(), 2u);
}

TEST(XfaFormTree, EventsOverridesAndPageAreas) {
    const Template form = read_form(
        "<pageSet><pageArea name=\"P\"><contentArea/></pageArea><pageArea><contentArea/></pageArea>"
        "<pageArea><contentArea/><draw name=\"d\"><value><text>Hi</text></value></draw></pageArea>"
        "</pageSet>"
        "<event activity=\"initialize\"><script>x = 1</script></event>"
        "<field name=\"f\"><event activity=\"click\"><script contentType=\"application/x-javascript\">"
        "app.alert(1)</script></event><event activity=\"exit\"><script>  </script></event>"
        "<calculate><script>2</script></calculate>"
        "<validate><message><text>too big</text></message><script>$ lt 3</script></validate></field>");
    Overrides overrides;
    overrides.presence["form1[0].f[0]"] = "hidden";
    // No node has this path; such an entry must be passed over without effect.
    overrides.presence["form1[0].nothing[0]"] = "hidden";
    overrides.access["form1[0].f[0]"] = "readOnly";
    const FormTree tree = field_som_paths(form, nullptr, overrides);
    // The form gives initialize, and the field gives click, calculate and validate. Its exit event
    // has a blank script and is left out. The flag in each event is true for a script without a
    // content type and false for JavaScript, and the validate event also carries its message.
    ASSERT_EQ(tree.events.size(), 4u);
    EXPECT_EQ(tree.events[0], (ScriptedEvent{"form1[0]", "initialize", "x = 1", true, std::nullopt}));
    EXPECT_EQ(tree.events[1], (ScriptedEvent{"form1[0].f[0]", "click", "app.alert(1)", false, std::nullopt}));
    EXPECT_EQ(tree.events[2].activity, "calculate");
    EXPECT_EQ(tree.events[3], (ScriptedEvent{"form1[0].f[0]", "validate", "$ lt 3", true, "too big"}));
    const FormNode& f = tree.root.children.at(0);
    EXPECT_EQ(f.presence, "hidden");
    EXPECT_EQ(f.access, "readOnly");
    // Only the third page area has items; it is the second unnamed one.
    ASSERT_EQ(tree.root.children.size(), 2u);
    // The index counts every page area, named or not: P is 0, the empty one 1 and this one 2. The
    // path starts at the page area, without form1[0] in front.
    EXPECT_EQ(tree.root.children[1].som, "#pageArea[2]");
    EXPECT_EQ(tree.root.children[1].kind, FormNodeKind::Area);
    EXPECT_EQ(tree.root.children[1].children.at(0).value, "Hi");

    // The same overrides written into a copy of the template.
    Overrides spaced = overrides;
    // White space around a value is ignored when overrides are written into the template.
    spaced.presence["form1[0].f[0]"] = " hidden ";
    const Template changed = apply_overrides(form, spaced);
    const Field& field = std::get<Field>(changed.root.items.at(0));
    EXPECT_EQ(field.common.presence, Presence::Hidden);
    EXPECT_EQ(field.access, Access::ReadOnly);
    // The template passed in must stay as it was, since the next call starts from it again.
    EXPECT_EQ(std::get<Field>(form.root.items.at(0)).common.presence, Presence::Visible);
    // Values match by case, so this one is unknown and the field keeps its presence.
    spaced.presence["form1[0].f[0]"] = "Hidden";
    EXPECT_EQ(std::get<Field>(apply_overrides(form, spaced).root.items.at(0)).common.presence,
              Presence::Visible);
}

TEST(XfaFormTree, RefreshFollowsTheChangedData) {
    const Template form = read_form(
        "<subform name=\"order\"><subform><field name=\"qty\"><value><text>0</text></value></field>"
        "</subform></subform>"
        "<exclGroup name=\"g\"><field name=\"m\"/></exclGroup>");
    DataElement d = data_xml("<form1><order><qty>4</qty></order></form1>");
    FormTree tree = field_som_paths(form, &d, {});
    // Goes from order through the unnamed subform to qty. It looks the node up at each call, so it
    // sees what a refresh has written into the tree.
    const auto qty = [&] { return tree.root.children.at(0).children.at(0).children.at(0).value; };
    EXPECT_EQ(qty(), "4");
    EXPECT_EQ(refresh_form_tree(tree.root, form, &d, "form1[0].order[0].qty[0]"),
              RefreshOutcome::Unchanged);
    // The indexes lead through form1 and order to qty, one level fewer than in the tree, because
    // the unnamed subform has no data element. Blank text counts as no value, so the template's
    // default 0 comes back.
    d.children[0].children[0].children[0].text = " ";
    EXPECT_EQ(refresh_form_tree(tree.root, form, &d, "form1[0].order[0].qty[0]"),
              RefreshOutcome::Changed);
    EXPECT_EQ(qty(), "0");
    // A field inside an exclusive group isn't refreshed in place, and neither is a path whose
    // first step isn't the root; both ask for a new tree.
    EXPECT_EQ(refresh_form_tree(tree.root, form, &d, "form1[0].g[0].m[0]"), RefreshOutcome::Rebuild);
    EXPECT_EQ(refresh_form_tree(tree.root, form, &d, "other[0].order[0].qty[0]"),
              RefreshOutcome::Rebuild);
}

TEST(XfaFormTree, OneRefreshLevelWalksThePathFromItsStep) {
    const Template form = read_form(
        "<subform name=\"order\"><subform><field name=\"qty\"><value><text>0</text></value></field>"
        "</subform></subform>");
    DataElement d = data_xml("<form1><order><qty>4</qty></order></form1>");
    const std::vector<SomSegment> to_qty = {{"form1", 0}, {"order", 0}, {"qty", 0}};
    const std::vector<SomSegment> to_order = {{"form1", 0}, {"order", 0}};
    const std::vector<SomSegment> to_other = {{"form1", 0}, {"order", 1}, {"qty", 0}};
    struct Case {
        const char* label;
        // Refers to one of the vectors above, which must outlive the table.
        const std::vector<SomSegment>& path;
        std::string data_text;
        unsigned depth;
        // The expected return value, which is separate from changed: a missing node or too great a
        // depth still gives true with nothing changed, while a path that ends at a subform gives
        // false.
        bool goes_on;
        bool changed;
        std::string value;  // the qty node's value afterwards
    };
    const Case cases[] = {
        {"same value", to_qty, "4", 0, true, false, "4"},
        {"new value, through the unnamed subform", to_qty, "7", 0, true, true, "7"},
        {"no data text: the default", to_qty, " ", 0, true, true, "0"},
        {"path ends at a subform", to_order, "7", 0, false, false, "4"},
        {"no node on the path", to_other, "7", 0, true, false, "4"},
        {"too deep", to_qty, "7", 65, true, false, "4"},
    };
    for (const Case& c : cases) {
        // The tree has to be built before the data text is replaced; built afterwards, it would
        // already hold the new value and no case could report a change.
        FormTree tree = field_som_paths(form, &d, {});
        d.children[0].children[0].children[0].text = c.data_text;
        bool changed = false;
        // The 1 is the step to look for among the root's children, as step 0, form1, is the root
        // itself.
        EXPECT_EQ(FormTree::refresh_nodes(tree.root, form, &d, c.path, 1, changed, c.depth),
                  c.goes_on)
            << c.label;
        EXPECT_EQ(changed, c.changed) << c.label;
        EXPECT_EQ(tree.root.children.at(0).children.at(0).children.at(0).value, c.value) << c.label;
        // The data is shared by all cases, so the 4 is put back for the next tree to start from.
        d.children[0].children[0].children[0].text = "4";
    }
}

// The designer form of the corpus: nine siblings named TextField1 inside an unnamed subform.
TEST(XfaFormTree, TheCorpusDesignerForm) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document doc = testing::open_corpus("forms/xfa-dynamic-designer.pdf");
    const auto form = read_template(doc);
    ASSERT_TRUE(form) << form.error().to_string();
    const std::vector<std::string> nodes = flat_soms(field_som_paths(*form, nullptr, {}));
    std::vector<std::string> text_fields;
    // Cuts off the value after the equals sign, leaving the bare path.
    for (const std::string& node : nodes)
        if (node.starts_with("form1[0].TextField1[")) text_fields.push_back(node.substr(0, node.find('=')));
    // Stops here on a wrong count, since front and back need a filled vector.
    ASSERT_EQ(text_fields.size(), 9u);
    EXPECT_EQ(text_fields.front(), "form1[0].TextField1[0]");
    // The nine siblings run from 0 to 8 directly under form1[0], with no step for the unnamed
    // subform around them.
    EXPECT_EQ(text_fields.back(), "form1[0].TextField1[8]");
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), "form1[0].EmailSubmitButton1[0]="), nodes.end());
}

}  // namespace
}  // namespace folionix::xfa
