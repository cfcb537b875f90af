// The actions a document runs by being shown: its opening action read for the window, and the
// scripts of a page change run through the session in the order a reader runs them.
#include <gtest/gtest.h>

#include "cos/object.hpp"
#include "cos/text_string.hpp"
#include "engine/commands/page_actions.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine {
namespace {

std::string page_action_field(const Engine& engine, std::uint64_t id, std::string_view name) {
    for (const forms::Field& field : forms::fields(*engine.find(id)->document).fields)
        if (field.name == name) return field.value.empty() ? std::string() : field.value.front();
    return "<no field>";
}

TEST(PageActions, OpeningActionKinds) {
    using Kind = js::OpenAction::Kind;
    auto action = [](std::string_view s, cos::Dictionary more) {
        cos::Dictionary d{{"S", cos::Name{std::string(s)}}};
        for (const cos::DictEntry& e : more) d.set(e.key, e.value);
        return cos::Object(std::move(d));
    };
    const std::pair<cos::Object, js::OpenAction> cases[] = {
        {action("JavaScript", {{"JS", cos::text_string("app.alert(1)")}}), {Kind::Script, "app.alert(1)"}},
        {action("URI", {{"URI", cos::String{"https://e.org/a"}}}), {Kind::Address, "https://e.org/a"}},
        {action("Launch", {{"F", cos::String{"/bin/sh"}}}), {Kind::Launch, "/bin/sh"}},
        {action("Launch", {{"Win", cos::Dictionary{{"F", cos::String{"calc.exe"}}}}}), {Kind::Launch, "calc.exe"}},
        {action("Launch", {{"F", cos::Dictionary{{"Type", cos::Name{"Filespec"}}, {"UF", cos::text_string("r.pdf")}}}}),
         {Kind::Launch, "r.pdf"}},
        {action("Named", {{"N", cos::Name{"NextPage"}}}), {Kind::Other, "Named"}},
        {action("GoTo", {{"D", cos::Array{}}}), {}},
        {action("JavaScript", {}), {}},
        {cos::Object(cos::Dictionary{{"JS", cos::text_string("1")}}), {}},  // no type
        {cos::Object(cos::Array{cos::Object(0), cos::Name{"Fit"}}), {}},    // a destination
    };
    for (const auto& [entry, expected] : cases) {
        cos::Document doc = cos::Document::new_document();
        const auto root = *doc.trailer.get_reference("Root");
        cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
        catalog.set("OpenAction", entry);
        doc.replace_object(root.number, root.generation, std::move(catalog));
        EXPECT_EQ(js::document_open_action(doc), expected) << expected.text;
    }
    EXPECT_EQ(js::document_open_action(cos::Document::new_document()), js::OpenAction{});
}

// Page 1 counts its openings, a widget of page 2 marks its page shown and left; leaving runs
// before showing, every script is its own undoable step, and scripts turned off run nothing.
TEST(PageActions, PageChangesRunCloseThenOpenScripts) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("page-actions.pdf", std::nullopt,
                                      testing::read_file("tests/data/forms/page-actions.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto open = js::take_open_action(engine, *id);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->kind, js::OpenAction::Kind::Script);
    EXPECT_FALSE(js::take_open_action(engine, *id)) << "the opening action is handed out once";

    const auto& doc = *engine.find(*id);
    const auto fields = forms::fields(*doc.document).fields;
    const auto leaving = js::page_scripts(*doc.document, fields, doc.pages[1].id, 1, false);
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].field, "p2");
    EXPECT_EQ(leaving[0].event, "Page Close");

    for (const auto& run : js::run_page_change(engine, *id, std::nullopt, 0)) ASSERT_TRUE(run);
    EXPECT_EQ(page_action_field(engine, *id, "p1"), "1");
    const auto to_second = js::run_page_change(engine, *id, 0, 1);
    ASSERT_EQ(to_second.size(), 1u);
    EXPECT_EQ(page_action_field(engine, *id, "p2"), "shown");
    EXPECT_EQ(page_action_field(engine, *id, "p2_left"), "");
    const auto back = js::run_page_change(engine, *id, 1, 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(page_action_field(engine, *id, "p2_left"), "left");
    EXPECT_EQ(page_action_field(engine, *id, "p1"), "2");
    EXPECT_EQ(engine.find(*id)->undo.size(), 4u);
    EXPECT_TRUE(js::run_page_change(engine, *id, 0, 7).empty()) << "a page past the end has none";

    engine.javascript_off = true;
    EXPECT_TRUE(js::run_page_change(engine, *id, 0, 1).empty());
    EXPECT_EQ(page_action_field(engine, *id, "p2_left"), "left");
}

// A page's script may not open an address or print: only a click on a button may.
TEST(PageActions, APageScriptCannotOpenAnAddress) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("page-actions.pdf", std::nullopt,
                                      testing::read_file("tests/data/forms/page-actions.pdf"));
    ASSERT_TRUE(id);
    for (const auto& [field, type] : {std::pair<std::optional<std::string_view>, std::string_view>{"p2", "Field"},
                                      {std::nullopt, "Page"}}) {
        const auto run = js::run_action_script(engine, *id, "app.launchURL('https://e.org'); print()",
                                               field, field ? "Page Open" : "Open", type);
        ASSERT_TRUE(run) << run.error().to_string();
        EXPECT_TRUE(run->report.effects.empty());
    }
}

}  // namespace
}  // namespace folionix::engine
