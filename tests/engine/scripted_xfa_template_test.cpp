// An XFA form has scripts to run only when one of its scripts holds more than white space.
#include <gtest/gtest.h>

#include <string>

#include "cos/document.hpp"
#include "engine/document/scripted_xfa_template.hpp"

namespace folionix::engine {
namespace {

// Builds a document whose catalog leads through `AcroForm` and `XFA` to one stream holding the
// template. The body is pasted in as it stands, so it must be well-formed XML.
cos::Document form_with(const std::string& subform_body) {
    cos::Document doc = cos::Document::new_document();
    const std::string xdp =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">" +
        subform_body + "</subform></template></xdp:xdp>";
    const cos::ObjectId xfa =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(xdp.begin(), xdp.end())));
    const auto root = *doc.trailer.get_reference("Root");
    // The catalog is copied, changed and put back under its old number and generation, so the
    // trailer's `Root` reference still finds it.
    cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    catalog.set("AcroForm", cos::Dictionary{{"XFA", xfa}});
    doc.replace_object(root.number, root.generation, std::move(catalog));
    return doc;
}

std::string script(const char* activity, const char* text) {
    return std::string("<event activity=\"") + activity + "\"><script>" + text + "</script></event>";
}

// Wraps from the inside out: depth 2 gives `s1` around `s0` around `inner`. The `form1` subform
// added by `form_with` comes on top of that depth.
std::string nested(int depth, const std::string& inner) {
    std::string out = inner;
    for (int i = 0; i < depth; ++i) out = "<subform name=\"s" + std::to_string(i) + "\">" + out + "</subform>";
    return out;
}

TEST(ScriptedXfaTemplate, FoundOnlyForAScriptWithText) {
    const std::string field_click = "<field name=\"go\">" + script("click", "x = 1") + "</field>";
    // The last two rows hold the same script and differ only in depth, so the search must reach 60
    // nested subforms and give up before 70. The exact limit is left open.
    const struct {
        const char* what;
        std::string body;
        bool found;
    } cases[] = {
        {"a field's click", field_click, true},
        {"a field's calculate", "<field name=\"t\"><calculate><script>1 + 1</script></calculate></field>", true},
        {"the root's initialize", script("initialize", "x = 2"), true},
        {"a page area's field",
         "<pageSet><pageArea name=\"p\"><contentArea w=\"8in\" h=\"10in\"/>" + field_click +
             "</pageArea></pageSet>",
         true},
        {"white space only", "<field name=\"go\">" + script("click", " \n\t ") + "</field>", false},
        {"no script", "<field name=\"a\"/><draw name=\"d\"/>", false},
        {"60 subforms deep", nested(60, field_click), true},
        {"70 subforms deep", nested(70, field_click), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scripted_xfa_template(form_with(c.body)).has_value(), c.found) << c.what;
    // A new document has no form at all, unlike the rows above, whose template is present even
    // where no script is found.
    EXPECT_FALSE(scripted_xfa_template(cos::Document::new_document()));
}

}  // namespace
}  // namespace folionix::engine
