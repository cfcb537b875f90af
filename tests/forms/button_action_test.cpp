/*
 * Checks how a push button's action is found and reduced to one of a few known kinds. The action
 * comes from the field or, failing that, from its widgets, and is then sorted by its type name;
 * script actions pass on to the script classifier. That classifier recognises a handful of single
 * calls and hands everything else back as script text, so no step of a longer script gets lost.
 * Unsupported types give an empty optional instead of an error.
 */
#include <gtest/gtest.h>

#include "form_fixture.hpp"
#include "forms/button_action.hpp"
#include "forms/field_list.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// A script is replaced by a known action only if one call makes up all of it, apart from blanks
// and extra semicolons. With two statements, picking one would drop the other, so the script is
// kept whole with the blanks around it trimmed.
TEST(ButtonScripts, OnlyAWholeSingleCallIsClassified) {
    struct Case {
        const char* script;
        ButtonAction expected;
    };
    // Arguments matter too. The 3 in a list of names becomes "3", but resetForm(5) names no field
    // and leaves the list empty. app.alert(true) has no text to show and stays a script.
    // "pageNum--" works without "this.", whereas "pageNum = 0;" does not.
    const Case cases[] = {
        {"this.print();", NamedAction{"Print"}},
        {"  print({bUI: true, bSilent: false});  ", NamedAction{"Print"}},
        {"this.resetForm();", ResetFormAction{{}, false}},
        {"this.resetForm(['a', 'b', 3]);", ResetFormAction{{"a", "b", "3"}, false}},
        {"resetForm('name');;", ResetFormAction{{"name"}, false}},
        {"this.resetForm(5)", ResetFormAction{{}, false}},
        {"app.alert('Saved');", AlertAction{"Saved"}},
        {"app.launchURL(\"https://example.org\", true);", UriAction{"https://example.org"}},
        {"event.target.buttonImportIcon();", ImportIconAction{}},
        {"this.pageNum++;", NamedAction{"NextPage"}},
        {" this . pageNum ++ ; ; ", NamedAction{"NextPage"}},
        {"pageNum--", NamedAction{"PrevPage"}},
        {"this.pageNum = 0;", NamedAction{"FirstPage"}},
        {"pageNum = 0;", JavaScriptAction{"pageNum = 0;"}},
        {"app.alert(true);", JavaScriptAction{"app.alert(true);"}},
        // A reset behind a question must keep its question: the script host decides.
        {"if (app.alert('Clear?', 2, 2) == 4) this.resetForm();",
         JavaScriptAction{"if (app.alert('Clear?', 2, 2) == 4) this.resetForm();"}},
        {"this.calculateNow(); this.print();",
         JavaScriptAction{"this.calculateNow(); this.print();"}},
        {"this.print(); app.launchURL('x');",
         JavaScriptAction{"this.print(); app.launchURL('x');"}},
        {"this.resetForm(); this.submitForm('https://x');",
         JavaScriptAction{"this.resetForm(); this.submitForm('https://x');"}},
        {"\n  custom();  \n", JavaScriptAction{"custom();"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_button_script(c.script), c.expected) << c.script;
    }
}

struct ButtonFixture : FormFixture {
    // The action of a push button whose field dictionary carries these entries.
    std::optional<ButtonAction> action_of(cos::Dictionary entries,
                                          std::vector<cos::ObjectId> widgets = {}) {
        // The entries are passed directly and need no object in the document. The widget ids, in
        // contrast, are looked up there, so they must have been added first.
        return read_button_action(doc, entries, widgets);
    }
};

TEST(ButtonActions, WhereTheActionComesFrom) {
    ButtonFixture f;
    const cos::Dictionary uri{{"S", name("URI")}, {"URI", str("https://a")}};
    // The image mark beats an ordinary action, but only as the boolean true. The integer 1 does
    // not count, and A is used.
    EXPECT_EQ(f.action_of({{"FXXfaImage", true}, {"A", uri}}), ButtonAction(ImportIconAction{}));
    EXPECT_EQ(f.action_of({{"FXXfaImage", false}, {"A", uri}}),
              ButtonAction(UriAction{"https://a"}));
    EXPECT_EQ(f.action_of({{"FXXfaImage", 1}, {"A", uri}}), ButtonAction(UriAction{"https://a"}));

    const cos::ObjectId first = f.add(cos::Dictionary{{"Rect", rect(0, 0, 1, 1)}});
    const cos::ObjectId second = f.add(cos::Dictionary{
        {"AA",
         cos::Dictionary{{"U", cos::Dictionary{{"S", name("Named")}, {"N", name("NextPage")}}}}}});
    // Widgets are tried in order and the first has no action, so the second one's mouse-up trigger
    // is used. An action on the field itself comes before any widget.
    EXPECT_EQ(f.action_of({}, {first, second}), ButtonAction(NamedAction{"NextPage"}));
    EXPECT_EQ(f.action_of({{"A", uri}}, {first, second}), ButtonAction(UriAction{"https://a"}));
    EXPECT_EQ(f.action_of({}, {first}), std::nullopt);
}

TEST(ButtonActions, ActionTypes) {
    ButtonFixture f;
    // Two pages come first so that the target has index 2 and can't be confused with a default of
    // 0.
    f.add_page();
    f.add_page();
    const cos::ObjectId third = f.add_page();
    const auto with_action = [&](cos::Dictionary action) {
        return f.action_of(cos::Dictionary{{"A", std::move(action)}});
    };
    EXPECT_EQ(
        with_action({{"S", name("GoTo")}, {"D", cos::Array{ref(third), name("XYZ"), 0, 0, 0}}}),
        ButtonAction(GoToPageAction{2}));
    EXPECT_EQ(with_action({{"S", name("GoTo")}, {"D", name("Chapter")}}), std::nullopt);
    // The number matches the third page but the generation does not, so the reference points to no
    // page.
    EXPECT_EQ(with_action({{"S", name("GoTo")}, {"D", cos::Array{ref({third.number, 1})}}}),
              std::nullopt);

    const cos::ObjectId order = f.add(cos::Dictionary{{"T", str("order")}});
    const cos::ObjectId qty = f.add(cos::Dictionary{{"T", str("qty")}, {"Parent", ref(order)}});
    EXPECT_EQ(with_action({{"S", name("Hide")}, {"T", str("one")}}),
              ButtonAction(ShowHideAction{{"one"}, true}));
    // Targets may be strings, names or references, and a reference yields the full name through
    // its parents. H false means show; without H the action hides.
    EXPECT_EQ(
        with_action(
            {{"S", name("Hide")}, {"T", cos::Array{str("s"), name("n"), ref(qty)}}, {"H", false}}),
        ButtonAction(ShowHideAction{{"s", "n", "order.qty"}, false}));

    // Only the lowest bit of Flags counts here, and it reverses the meaning of the field list. It
    // is set in 1 and in 5, which is 4 + 1, but not in 2.
    EXPECT_EQ(with_action({{"S", name("ResetForm")}, {"Flags", 1}}),
              ButtonAction(ResetFormAction{{}, true}));
    EXPECT_EQ(
        with_action({{"S", name("ResetForm")}, {"Flags", 5}, {"Fields", cos::Array{ref(qty)}}}),
        ButtonAction(ResetFormAction{{"qty"}, true}));
    EXPECT_EQ(with_action({{"S", name("ResetForm")}, {"Flags", 2.0}}),
              ButtonAction(ResetFormAction{{}, false}));
    // A fraction is not cut down to an integer: 3.5 would become 3, which has the lowest bit set,
    // yet the result is false.
    EXPECT_EQ(with_action({{"S", name("ResetForm")}, {"Flags", 3.5}}),
              ButtonAction(ResetFormAction{{}, false}));

    const cos::ObjectId r1{31, 0}, r2{32, 0}, r3{33, 0}, r4{34, 0}, r5{35, 0};
    // The array is read from left to right, and each operator applies to the groups after it. r1
    // comes before any operator and is skipped. ON covers r2 and r3, the unknown name Foo ends ON
    // so that r4 is skipped too, and Toggle covers r5.
    EXPECT_EQ(with_action({{"S", name("SetOCGState")},
                           {"State", cos::Array{ref(r1), name("ON"), ref(r2), ref(r3), name("Foo"),
                                                ref(r4), name("Toggle"), ref(r5)}}}),
              ButtonAction(SetOcgStateAction{
                  {{OcgOp::On, r2}, {OcgOp::On, r3}, {OcgOp::Toggle, r5}}, true}));
    // One operator and 1999 groups make 2000 entries. Reading stops after 1024 of them, and since
    // the first is the operator, 1023 changes remain.
    cos::Array long_state{name("OFF")};
    for (int i = 0; i < 1999; ++i)
        long_state.push_back(ref({40, 0}));
    const auto ocg = with_action({{"S", name("SetOCGState")}, {"State", long_state}});
    EXPECT_EQ(std::get<SetOcgStateAction>(*ocg).changes.size(), 1023u);

    EXPECT_EQ(with_action({{"S", name("SubmitForm")},
                           {"F", cos::Dictionary{{"FS", name("URL")}, {"F", str("https://s")}}}}),
              ButtonAction(SubmitFormAction{"https://s"}));
    // A submit action without a usable address is still a submit action, with an empty one.
    EXPECT_EQ(with_action({{"S", name("SubmitForm")}, {"F", cos::Dictionary{}}}),
              ButtonAction(SubmitFormAction{""}));
    EXPECT_EQ(with_action({{"S", name("SubmitForm")}}), ButtonAction(SubmitFormAction{""}));

    // 13 is the length of the script without its closing zero byte. Script text in a stream is
    // decoded and then classified like a string.
    const cos::ObjectId js_stream = f.add(cos::Stream::new_flate(
        cos::Dictionary{},
        cos::ByteView(reinterpret_cast<const std::uint8_t*>("this.print();"), 13)));
    EXPECT_EQ(with_action({{"S", name("JavaScript")}, {"JS", ref(js_stream)}}),
              ButtonAction(NamedAction{"Print"}));
    // The chained action under Next is not followed; just the first one is returned.
    EXPECT_EQ(with_action({{"S", name("JavaScript")},
                           {"JS", str("  go();  ")},
                           {"Next", cos::Dictionary{{"S", name("URI")}, {"URI", str("x")}}}}),
              ButtonAction(JavaScriptAction{"go();"}));
    EXPECT_EQ(with_action({{"S", name("Launch")}}), std::nullopt);
    EXPECT_EQ(with_action({{"S", name("GoToR")}}), std::nullopt);
    // The type must be a name; a string with the same letters is not accepted.
    EXPECT_EQ(with_action({{"S", str("URI")}, {"URI", str("x")}}), std::nullopt);
}

TEST(ButtonActions, HideTargetsAlongParentChains) {
    FormFixture f;
    // A cycle stops at the repeated id and keeps the names collected.
    const cos::ObjectId a = f.add(cos::Dictionary{});
    const cos::ObjectId b = f.add(cos::Dictionary{{"T", str("b")}, {"Parent", ref(a)}});
    // The objects refer to each other, so the first is added empty to obtain its id and filled in
    // once the second exists.
    f.set(a, cos::Dictionary{{"T", str("a")}, {"Parent", ref(b)}});
    EXPECT_EQ(target_field_name(f.doc, ref(b)), "a.b");

    // A chain of 70 keeps the 65 nearest names.
    cos::ObjectId top = f.add(cos::Dictionary{{"T", str("n0")}});
    // Each new object has the previous one as its parent, so the variable ends at the innermost
    // object, n69. Walking up from there, 65 names reach back to n5.
    for (int i = 1; i < 70; ++i) {
        top = f.add(cos::Dictionary{{"T", str(fmt::format("n{}", i))}, {"Parent", ref(top)}});
    }
    const std::string long_name = *target_field_name(f.doc, ref(top));
    EXPECT_TRUE(long_name.starts_with("n5.n6.")) << long_name;
    EXPECT_TRUE(long_name.ends_with(".n69"));

    const cos::ObjectId orphan = f.add(cos::Dictionary{{"T", str("x")}, {"Parent", ref({999, 0})}});
    // A parent that can't be found voids the name, while a cycle keeps what was collected: "x"
    // alone could match a different field.
    EXPECT_EQ(target_field_name(f.doc, ref(orphan)), std::nullopt);
    const cos::ObjectId text = f.add(str("by name"));
    EXPECT_EQ(target_field_name(f.doc, ref(text)), "by name");
    EXPECT_EQ(target_field_name(f.doc, cos::Object(3)), std::nullopt);
}

TEST(ButtonActions, PushButtonsInTheFieldList) {
    FormFixture f;
    // 0x10000 is the push button flag. The second field lacks it and is a check box, so its print
    // script is not reported as a button action.
    const cos::ObjectId button = f.add_text_field(
        "b", {{"FT", name("Btn")},
              {"Ff", 0x10000},
              {"A", js_action("if (app.alert('Clear?', 2) == 4) this.resetForm();")}});
    const cos::ObjectId check =
        f.add_text_field("c", {{"FT", name("Btn")}, {"A", js_action("this.print();")}});
    f.set_fields(cos::Array{ref(button), ref(check)});
    const FieldList list = fields(f.doc);
    ASSERT_TRUE(list.fields[0].button_action);
    EXPECT_TRUE(std::holds_alternative<JavaScriptAction>(*list.fields[0].button_action));
    EXPECT_EQ(list.fields[1].button_action, std::nullopt);
}

}  // namespace
}  // namespace folionix::forms
