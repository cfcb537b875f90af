/*
 * Reads the XFA templates of real forms and checks the resulting model against xmllint, which
 * queries the same packet text independently. collect_fields flattens the model into a list of
 * fields, and xpath runs an expression on the text and returns what xmllint prints, so that both
 * sides can be compared as strings. The last test covers inputs from which no template can be read
 * and pins down their error texts.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "support/command_output.hpp"
#include "support/temp_path.hpp"
#include "xfa/packets.hpp"
#include "xfa/read_template.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

using namespace testing;

// Every field of the model, exclusion groups and page areas included, depth first.
void collect_fields(const std::vector<TemplateItem>& items, std::vector<const Field*>& out) {
    // The pointers stored in the output point into the items, so the model must outlive the list
    // and must not be changed while the list is in use.
    for (const TemplateItem& item : items) {
        switch (kind_of(item)) {
            case ItemKind::Subform: {
                const Subform& s = *std::get<base::Boxed<Subform>>(item);
                collect_fields(s.items, out);
                // Page areas hang off the subform and not off its items, so they need a walk of
                // their own; without it, fields placed on page backgrounds would be missing from
                // the counts.
                if (s.page_set)
                    for (const PageArea& page : *s.page_set) collect_fields(page.items, out);
                break;
            }
            case ItemKind::Area: collect_fields(std::get<base::Boxed<Area>>(item)->items, out); break;
            case ItemKind::Field: out.push_back(&std::get<Field>(item)); break;
            case ItemKind::ExclGroup:
                for (const Field& f : std::get<ExclGroup>(item).fields) out.push_back(&f);
                break;
            case ItemKind::Draw: break;
        }
    }
}

// What xmllint finds in the packet text by an XPath expression.
std::string xpath(const std::string& text, const std::string& expression) {
    const auto path = folionix::testing::unique_temp_path("xfa-template.xml");
    // The stream is a temporary that closes at the end of this statement, so the text is fully
    // written before xmllint opens the file.
    std::ofstream(path, std::ios::binary) << text;
    // The expression sits in double quotes in the shell command, so it must use single quotes for
    // its own strings. Errors are discarded, and a query that fails shows up as empty output.
    std::string out = folionix::testing::command_output(
        fmt::format("xmllint --xpath \"{}\" {} 2>/dev/null", expression, path.string()));
    std::filesystem::remove(path);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST(XfaTemplateCorpus, FieldsAgreeWithXmllint) {
    FOLIONIX_REQUIRE_CORPUS();
    {
        const cos::Document doc = open_corpus("forms/xfa-dynamic-designer.pdf");
        const auto model = read_template(doc);
        ASSERT_TRUE(model) << model.error().to_string();
        std::vector<const Field*> fields;
        collect_fields(model->root.items, fields);
        const std::string text = (*read_packets(doc))->text;
        const int named = std::count_if(fields.begin(), fields.end(), [](const Field* f) {
            return f->common.name == "TextField1";
        });
        EXPECT_EQ(named, 9);
        // The query matches by local-name() because the template's elements are in a namespace,
        // where a plain "field" would find nothing.
        EXPECT_EQ(std::to_string(named),
                  xpath(text, "count(//*[local-name()='field'][@name='TextField1'])"));
        const auto button = std::find_if(fields.begin(), fields.end(),
                                         [](const Field* f) { return f->ui == UiKind::Button; });
        // Stops the test here, as the lines below dereference the iterator.
        ASSERT_NE(button, fields.end());
        ASSERT_TRUE((*button)->caption);
        EXPECT_EQ(std::get<std::string>((*button)->caption->value), "E-Mail");
        EXPECT_EQ(xpath(text, "string(//*[local-name()='field'][*[local-name()='ui']/*[local-name()="
                              "'button']]/*[local-name()='caption']//*[local-name()='text'])"),
                  "E-Mail");
        ASSERT_TRUE((*button)->common.border && (*button)->common.border->fill);
        // Colour parts run from 0 to 1, so a byte value of 153 becomes 0.6.
        EXPECT_EQ(*(*button)->common.border->fill, (Rgb{1, 1, 153 / 255.0}));
    }
    {
        const cos::Document doc = open_corpus("forms/xfa-combobox.pdf");
        const auto model = read_template(doc);
        ASSERT_TRUE(model) << model.error().to_string();
        std::vector<const Field*> fields;
        collect_fields(model->root.items, fields);
        const auto choice = std::find_if(fields.begin(), fields.end(), [](const Field* f) {
            return f->ui == UiKind::ChoiceList;
        });
        ASSERT_NE(choice, fields.end());
        const std::string text = (*read_packets(doc))->text;
        EXPECT_EQ(xpath(text, "string(//*[local-name()='choiceList']/@open)"), "userControl");
        // "userControl" leaves the list closed until the user opens it, unlike "always" and
        // "multiSelect", which set list_open.
        EXPECT_FALSE((*choice)->list_open);  // a drop-down list
        EXPECT_EQ(xpath(text, "string(//*[local-name()='items']/@save)"), "1");
        // Its only list saves values, so it is the display list and there are no save values.
        EXPECT_EQ(std::to_string((*choice)->items.size()),
                  xpath(text, "count(//*[local-name()='items']/*)"));
        EXPECT_TRUE((*choice)->save_items.empty());
    }
}

// Three failures must stay distinguishable: packets whose joined text isn't one XML document, a
// document with no XFA, and XFA whose packets hold no template.
TEST(XfaTemplateCorpus, JoinedPacketsThatDoNotParseNameTheReason) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto model = read_template(open_corpus("forms/xfa-multi-page.pdf"));
    ASSERT_FALSE(model);
    EXPECT_EQ(model.error().to_string(),
              "the XFA template could not be read: template XML: junk after document element");
    cos::Document plain = cos::Document::new_document();
    EXPECT_EQ(read_template(plain).error().to_string(), "the document is not an XFA form");
    cos::Document config_only = cos::Document::new_document();
    // The array holds a stream with no packet name before it; the packet is read, and the error is
    // about the absent template.
    set_acroform(config_only, {{"XFA", cos::Array{add_stream(config_only, "<config/>")}}});
    EXPECT_EQ(read_template(config_only).error().to_string(),
              "the XFA template could not be read: the XFA packets hold no template");
}

}  // namespace
}  // namespace folionix::xfa
