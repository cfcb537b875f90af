// The actions a document runs by being shown: its opening action read for the window, and the
// scripts of a page change run through the session in the order a reader runs them.
#include <gtest/gtest.h>

#include <functional>

#include "cos/object.hpp"
#include "cos/object_cache.hpp"
#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "engine/commands/page_actions.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine {
namespace {

// Looks the field up in the session's document at the moment of the call, so a call made after a
// script sees what that script left. A field without a value gives "", an unknown name gives "<no
// field>", which keeps the two apart when an expectation fails.
std::string page_action_field(const Engine& engine, std::uint64_t id, std::string_view name) {
    for (const forms::Field& field : forms::fields(*engine.find(id)->document).fields)
        if (field.name == name) return field.value.empty() ? std::string() : field.value.front();
    return "<no field>";
}

// A file of `pages` pages with `links` link annotations each; `extra` may add to page `index`'s
// dictionary and to the catalog (a form).
cos::SharedBuffer many_page_file(std::uint32_t pages, std::uint32_t links,
                                 const std::function<void(cos::Document&, std::uint32_t,
                                                          cos::Dictionary&)>& extra = {}) {
    cos::Document doc = cos::Document::new_document();
    cos::Array kids;
    for (std::uint32_t i = 0; i < pages; ++i) {
        cos::Array annots;
        for (std::uint32_t k = 0; k < links; ++k) {
            // Link k has its lower edge at 700 − 12k and is 10 points high, so neighbours stand 2
            // points apart; with 30 links the last one starts at 700 − 348 = 352, still on the
            // page.
            const double y = 700.0 - 12 * k;
            annots.push_back(doc.add_object(cos::Dictionary{
                {"Type", cos::Name{"Annot"}}, {"Subtype", cos::Name{"Link"}},
                {"Rect", cos::Array{cos::Object(72), cos::Object(y), cos::Object(200), cos::Object(y + 10)}},
                {"Border", cos::Array{cos::Object(0), cos::Object(0), cos::Object(0)}},
                {"A", cos::Dictionary{{"S", cos::Name{"URI"}}, {"URI", cos::String{"https://e.org/"}}}}}));
        }
        // Parent names object 1, generation 0, before the finished page tree exists; the tree is
        // put back under that same number below, so these references hold.
        cos::Dictionary page{{"Type", cos::Name{"Page"}}, {"Parent", cos::ObjectId{1, 0}},
                             {"MediaBox", cos::Array{cos::Object(0), cos::Object(0), cos::Object(612), cos::Object(792)}},
                             {"Annots", std::move(annots)}};
        // The callback runs before the page is stored, so what it changes in `page` goes into the
        // object added on the next line. An empty std::function must be skipped, since calling one
        // throws.
        if (extra) extra(doc, i, page);
        kids.push_back(doc.add_object(std::move(page)));
    }
    // The page tree is copied, changed and put back, which keeps its other entries. Count has to
    // agree with the number of Kids, both being `pages` here.
    cos::Dictionary tree = *doc.get_object(1)->as_dict();
    tree.set("Kids", std::move(kids));
    tree.set("Count", static_cast<std::int64_t>(pages));
    doc.replace_object(1, 0, std::move(tree));
    auto bytes = doc.write_full(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    return cos::make_buffer(std::move(*bytes));
}

// Each row is set as the OpenAction of a fresh document and read back. A script, an address and a
// launch carry their text, another named type comes back as Other with its type name, and the rows
// expecting `{}` hold nothing to run: a GoTo, a script without JS, an action without a type and a
// plain destination.
TEST(PageActions, OpeningActionKinds) {
    using Kind = js::OpenAction::Kind;
    // Builds an action dictionary of type `s` and adds the entries in `more`, so that a row states
    // just what sets it apart.
    auto action = [](std::string_view s, cos::Dictionary more) {
        cos::Dictionary d{{"S", cos::Name{std::string(s)}}};
        for (const cos::DictEntry& e : more) d.set(e.key, e.value);
        return cos::Object(std::move(d));
    };
    // The three Launch rows differ in where the target is found: a string under F, the F inside
    // Win, or the UF of a file specification.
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
        // The catalog is changed as a copy and replaced under its own number and generation, so
        // the trailer's Root still leads to it.
        cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
        catalog.set("OpenAction", entry);
        doc.replace_object(root.number, root.generation, std::move(catalog));
        EXPECT_EQ(js::document_open_action(doc), expected) << expected.text;
    }
    // A document with no OpenAction at all reads the same as one whose entry is not understood.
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
    // The last argument picks the direction: false asks for the scripts of leaving the page. Index
    // 1 is the second page, whose widget p2 holds the Page Close script.
    const auto leaving = js::page_scripts(*doc.document, doc.pages[1].id, false);
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].field, "p2");
    EXPECT_EQ(leaving[0].event, "Page Close");

    // No page is being left at the first showing, hence nullopt. The loop would also accept an
    // empty result, so the check of p1 after it is what shows that a script ran.
    for (const auto& run : js::run_page_change(engine, *id, std::nullopt, 0)) ASSERT_TRUE(run);
    EXPECT_EQ(page_action_field(engine, *id, "p1"), "1");
    // The single run is p2's opening script: page 0 has nothing to run on leaving, and p2_left
    // stays empty because page 1 has not been left yet.
    const auto to_second = js::run_page_change(engine, *id, 0, 1);
    ASSERT_EQ(to_second.size(), 1u);
    EXPECT_EQ(page_action_field(engine, *id, "p2"), "shown");
    EXPECT_EQ(page_action_field(engine, *id, "p2_left"), "");
    // Two runs this time: page 1's leaving script marks p2_left, then page 0's opening script
    // raises its count from 1 to 2.
    const auto back = js::run_page_change(engine, *id, 1, 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(page_action_field(engine, *id, "p2_left"), "left");
    EXPECT_EQ(page_action_field(engine, *id, "p1"), "2");
    // One step from the first showing, one from the change to the second page and two from the way
    // back: 1 + 1 + 2 = 4.
    EXPECT_EQ(engine.find(*id)->undo.size(), 4u);
    EXPECT_TRUE(js::run_page_change(engine, *id, 0, 7).empty()) << "a page past the end has none";

    // The same change from page 0 to page 1 ran one script above, so an empty result here comes
    // from the switch alone.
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
    // The script is run twice, once as the page-open event of field p2 and once as the page's own
    // event, which has no field.
    for (const auto& [field, type] : {std::pair<std::optional<std::string_view>, std::string_view>{"p2", "Field"},
                                      {std::nullopt, "Page"}}) {
        const auto run = js::run_action_script(engine, *id, "app.launchURL('https://e.org'); print()",
                                               field, field ? "Page Open" : "Open", type);
        ASSERT_TRUE(run) << run.error().to_string();
        // The run itself succeeds; the address and the print request are missing from its effects
        // instead of failing the script.
        EXPECT_TRUE(run->report.effects.empty());
    }
}


// A page change on a long document of links and no scripts reads the pages it changes between,
// never the rest of the document: the objects it loads stay within those of two pages.
TEST(PageActions, APageChangeWithoutScriptsReadsOnlyItsPages) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("links.pdf", std::nullopt, many_page_file(400, 30));
    ASSERT_TRUE(id) << id.error().to_string();
    const cos::Document& doc = *engine.find(*id)->document;
    // Whatever opening the file loaded must not count, so the cache is emptied and its size
    // afterwards comes from the page changes.
    ASSERT_TRUE(doc.object_cache->clear());
    for (const auto& [left, shown] : {std::pair<std::optional<std::uint64_t>, std::uint64_t>{std::nullopt, 0},
                                      {0, 1}, {1, 399}})
        EXPECT_TRUE(js::run_page_change(engine, *id, left, shown).empty());
    // Taken once after three changes that touch pages 0, 1 and 399. One page alone has 30
    // annotations, so reading even a single page's links would pass the bound of 8.
    const auto loaded = doc.object_cache->size();
    ASSERT_TRUE(loaded);
    EXPECT_LE(*loaded, 8u) << "the page change read the document's annotations";
}

// On page 700 of a 1,000-page form, the widget's page-open script runs when that page is shown,
// and the page's own opening script before it; another page runs neither.
TEST(PageActions, APageOpenScriptOfALongFormRuns) {
    // Counted from 0, so this is page 700.
    constexpr std::uint32_t kPage = 699;
    std::optional<cos::ObjectId> field;
    const auto file = many_page_file(1000, 3, [&](cos::Document& doc, std::uint32_t index,
                                                  cos::Dictionary& page) {
        // The callback is called for all 1,000 pages; without this return each would get a field,
        // and the catalog's form would be replaced each time.
        if (index != kPage) return;
        auto script = [](std::string_view code) {
            return cos::Dictionary{{"S", cos::Name{"JavaScript"}}, {"JS", cos::text_string(code)}};
        };
        // The page's script sets the value and the widget's appends to it, so the outcome tells
        // the order: page first gives "page widget", widget first would end as "page".
        page.set("AA", cos::Dictionary{{"O", script("getField('opened').value = 'page';")}});
        // Field and widget share one dictionary, and the page's Annots and the form's Fields both
        // refer to this one object.
        field = doc.add_object(cos::Dictionary{
            {"FT", cos::Name{"Tx"}}, {"T", cos::text_string("opened")}, {"Subtype", cos::Name{"Widget"}},
            {"Rect", cos::Array{cos::Object(300), cos::Object(300), cos::Object(400), cos::Object(320)}},
            {"AA", cos::Dictionary{{"PO", script("var f = getField('opened'); f.value = f.value + ' widget';")}}}});
        // The widget is appended to a copy of the three links already there, and the longer array
        // is set back on the page.
        cos::Array annots = *page.get("Annots")->as_array();
        annots.push_back(*field);
        page.set("Annots", std::move(annots));
        const auto root = *doc.trailer.get_reference("Root");
        cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
        catalog.set("AcroForm", cos::Dictionary{{"Fields", cos::Array{cos::Object(*field)}}});
        doc.replace_object(root.number, root.generation, std::move(catalog));
    });
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("long-form.pdf", std::nullopt, file);
    ASSERT_TRUE(id) << id.error().to_string();
    EXPECT_TRUE(js::run_page_change(engine, *id, std::nullopt, 3).empty());
    // Leaving page 3 adds nothing, so the two runs are the page's O script and the widget's PO
    // script.
    const auto runs = js::run_page_change(engine, *id, 3, kPage);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) ASSERT_TRUE(run) << run.error().to_string();
    EXPECT_EQ(page_action_field(engine, *id, "opened"), "page widget");
}

}  // namespace
}  // namespace folionix::engine
