// Dynamic XFA forms laid out and stored as static forms, checked by outside readers: qpdf accepts
// the saved file and lists the fields, pdftotext finds the captions where the layout put them.
#include "xfa/layout_entry.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "cos/save_options.hpp"
#include "cos/text_string.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"
#include "xfa/read_template.hpp"
#include "xfa/widget_writer.hpp"
#include "xfa_fixtures.hpp"

namespace folionix::xfa {
namespace {

// Accepts whatever URI it is given, so the layout tests do not depend on link filtering; the
// widget writer test sets a stricter filter of its own.
bool any_uri(std::string_view) {
    return true;
}

// Saves the document to a temporary file and returns its path.
std::filesystem::path saved(const cos::Document& doc, std::string_view name) {
    const auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    const auto path = folionix::testing::unique_temp_path(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to qpdf or pdftotext. Binary mode keeps PDF bytes from being
    // altered as line ends.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
    return path;
}

std::string run(const std::string& command) {
    return folionix::testing::command_output(command);
}

// The field dictionary qpdf lists under that full name, as mutool shows it.
std::string field_object(const std::filesystem::path& path, const std::string& json,
                         const std::string& name) {
    // The part that excludes a closing brace keeps the match inside one JSON object, so a name
    // cannot pair with the object number of a later field. The name goes into the pattern
    // unescaped and must therefore hold no regex metacharacters.
    const std::regex object("\"fullname\": \"" + name + "\"[^}]*?\"object\": \"([0-9]+) 0 R\"");
    std::smatch match;
    // A name that qpdf does not list gives an empty string, so the caller's search in it fails and
    // prints the context, with no mutool run.
    if (!std::regex_search(json, match, object))
        return {};
    return run("mutool show '" + path.string() + "' " + match[1].str());
}

TEST(XfaLayoutEntry, CorpusFormsBecomeStaticFormsOutsideReadersAccept) {
    struct Case {
        const char* file;
        std::vector<std::string> names;  // some of the fields qpdf must list
        std::string expected;            // a piece of the acroform JSON
    };
    const Case cases[] = {
        {"forms/xfa-simple.pdf", {"TextField1", "TextField11"}, "(/Cour 10 Tf 0 0 0 rg)"},
        {"forms/xfa-dynamic-designer.pdf",
         {"TextField1", "TextField1_2", "TextField1_9", "EmailSubmitButton1"},
         ""},
        // A drop-down list: its only items are its display texts.
        {"forms/xfa-combobox.pdf", {"ImageField1"}, "/Ff 131072"},
    };
    for (const Case& c : cases) {
        cos::Document doc = testing::open_corpus(c.file);
        ASSERT_TRUE(needs_layout(doc)) << c.file;
        const auto outcome = layout_form(doc, any_uri);
        ASSERT_TRUE(outcome) << c.file << ": " << outcome.error().to_string();
        EXPECT_GE(outcome->pages, 1u);
        // The layout changes the document in memory, so this check already holds before saving.
        EXPECT_FALSE(needs_layout(doc)) << "the marker makes a second layout unnecessary";
        const auto path = saved(doc, "folionix-xfa-layout.pdf");
        // The exit code must be 0. qpdf also exits with a nonzero code when it only has warnings,
        // so a file it merely tolerates fails here.
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0)
            << c.file;
        const std::string json = run("qpdf --json=2 --json-key=acroform '" + path.string() + "'");
        for (const std::string& name : c.names)
            EXPECT_NE(json.find("\"fullname\": \"" + name + "\""), std::string::npos)
                << c.file << " " << name;
        if (!c.expected.empty()) {
            // The expected piece is searched in mutool's dump of the first named field, so that
            // field has to come first in the case's names. For the drop-down list, 131072 is 2 to
            // the 17th, the combo flag of a PDF choice field.
            const std::string field = field_object(path, json, c.names.front());
            EXPECT_NE(field.find(c.expected), std::string::npos) << c.file << field;
        }
        std::filesystem::remove(path);
    }
}

TEST(XfaLayoutEntry, TheDesignerFormShowsItsCaptionsAndButton) {
    cos::Document doc = testing::open_corpus("forms/xfa-dynamic-designer.pdf");
    ASSERT_TRUE(layout_form(doc, any_uri));
    const auto path = saved(doc, "folionix-xfa-designer.pdf");
    const std::string text = run("pdftotext '" + path.string() + "' -");
    // The page the form came with must be replaced, not kept beside the laid-out ones, so its
    // waiting message may no longer be found.
    EXPECT_EQ(text.find("Please wait"), std::string::npos);
    // The first caption sits left of the first field, 18 + 18 points from the page's corner.
    const std::string boxes = run("pdftotext -bbox-layout '" + path.string() + "' -");
    // The raw string needs its own delimiter because the pattern contains a parenthesis followed
    // by a quote, which would end a plain raw string early.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Text</word>)re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(boxes, match, word)) << boxes.substr(0, 2000);
    // pdftotext measures from the top left corner, so no flip of the y axis is needed. The
    // vertical tolerance is wider because the top of a word's box depends on font metrics.
    EXPECT_NEAR(std::stod(match[1]), 38.8, 1.5);
    EXPECT_NEAR(std::stod(match[2]), 50, 6);
    const std::string json = run("qpdf --json=2 --json-key=acroform '" + path.string() + "'");
    EXPECT_NE(json.find("\"fieldtype\": \"/Btn\""), std::string::npos);
    const std::string button = field_object(path, json, "EmailSubmitButton1");
    // The leading zero is optional because PDF writers may print 0.6 as .6.
    EXPECT_TRUE(std::regex_search(button, std::regex(R"(/BG \[ 1 1 0?\.6 \])"))) << button;
    std::filesystem::remove(path);
}

TEST(XfaLayoutEntry, OnlyFormsThatAskToBeRenderedAreLaidOut) {
    for (const char* file : {"forms/xfa-static-with-acroform.pdf", "forms/xfa-multi-page.pdf"}) {
        cos::Document doc = testing::open_corpus(file);
        EXPECT_FALSE(needs_layout(doc)) << file;
        // The entry point refuses such a form by itself, so a caller that skips needs_layout gets
        // the NotXfa error and no second set of fields.
        const auto outcome = layout_form(doc, any_uri);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().kind(), XfaError::Kind::NotXfa) << file;
    }
}

TEST(XfaLayoutEntry, RelayoutReplacesTheEarlierFieldsAndPages) {
    cos::Document doc = testing::open_corpus("forms/xfa-simple.pdf");
    ASSERT_TRUE(layout_form(doc, any_uri));
    // The template must still be readable after the first layout, because the second run starts
    // from it.
    const auto form = read_template(doc);
    ASSERT_TRUE(form);
    const auto again = relayout_form(doc, *form, any_uri);
    ASSERT_TRUE(again) << again.error().to_string();
    const auto path = saved(doc, "folionix-xfa-relayout.pdf");
    const std::string json = run("qpdf --json=2 --json-key=acroform '" + path.string() + "'");
    std::size_t count = 0;
    for (std::size_t at = json.find("\"fullname\""); at != std::string::npos;
         at = json.find("\"fullname\"", at + 1))
        ++count;
    // The form has two fields. If the second run added to the first, four names would be listed
    // and the page count below would be 2.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(run("qpdf --show-npages '" + path.string() + "'"), "1\n");
    std::filesystem::remove(path);
}

TEST(XfaWidgetWriter, FieldEntriesByKind) {
    cos::Document doc = cos::Document::new_document();
    // One context serves all writes in this test, so the radio groups and the field list build up
    // across them; the totals at the end depend on every write before.
    WriteContext context{doc};
    context.accept_uri = [](std::string_view uri) { return uri.starts_with("https:"); };
    const auto write = [&](PlacedField field) {
        // The dictionary is returned by value, so it stays usable while later writes add objects
        // to the document.
        const cos::ObjectId id = write_widget(context, field, 792, 1);
        return *doc.get_object(id.number)->as_dict();
    };
    PlacedField text;
    text.x = 72, text.y = 100, text.w = 200, text.h = 20;
    // Above the writer's ceiling: 250,000 is stored as a MaxLen of 100,000.
    text.max_chars = 250'000;
    text.read_only = true;
    text.multi_line = true;
    text.appearance.style = WidgetBorder::Style::None;
    text.appearance.color = Rgb{1.5, -0.2, 0};
    cos::Dictionary dict = write(text);
    // The y axis flips on a 792-point page: the bottom is 792 - (100 + 20) = 672 and the top 792 -
    // 100 = 692.
    EXPECT_EQ(*dict.get("Rect"), (cos::Object{cos::Array{72.0, 672.0, 272.0, 692.0}}));
    EXPECT_EQ(dict.get_integer("MaxLen"), 100000);
    // 4097 is 4096 for multi-line plus 1 for read-only.
    EXPECT_EQ(dict.get_integer("Ff"), 4097);
    EXPECT_FALSE(dict.contains_key("MK"));
    // The zero width has to be written out, because a PDF border without a stated width is 1 point
    // wide.
    EXPECT_EQ(dict.get("BS")->as_dict()->get("W")->as_real(), 0);

    PlacedField choice;
    choice.widget = ChoiceWidget{{{"a", "A"}, {"b", "b"}}, true, true, false};
    choice.value = "b\na\nzz";
    choice.align = HAlign::Right;
    dict = write(choice);
    // The choice's own entries in order: type, options, alignment, then its value.
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : dict)
        keys.push_back(entry.key);
    const auto at = [&](std::string_view key) {
        return std::find(keys.begin(), keys.end(), key) - keys.begin();
    };
    EXPECT_LT(at("FT"), at("Opt"));
    EXPECT_LT(at("Opt"), at("Q"));
    EXPECT_LT(at("Q"), at("V"));
    // An item whose saved and shown texts differ becomes a pair; one where they are equal becomes
    // a single string.
    EXPECT_EQ(*dict.get("Opt"),
              (cos::Object{cos::Array{cos::Array{cos::text_string("a"), cos::text_string("A")},
                                      cos::text_string("b")}}));
    EXPECT_EQ(*dict.get("I"), (cos::Object{cos::Array{0, 1}}));
    EXPECT_EQ(dict.get_integer("Ff"), 2097152);

    PlacedField check;
    // Off is the PDF name of the unchecked state, so a box with that on value needs another name
    // for its checked appearance, and Yes is used.
    check.widget = CheckBoxWidget{"Off", false};
    dict = write(check);
    EXPECT_EQ(dict.get_name("V"), "Off");
    EXPECT_TRUE(dict.get("AP")->as_dict()->get("N")->as_dict()->contains_key("Yes"));

    for (int i = 0; i < 3; ++i) {
        PlacedField radio;
        // The members differ in the last path segment only. The parent stores the path without it,
        // form1[0].g[0].
        radio.som = "form1[0].g[0].field[" + std::to_string(i) + "]";
        radio.widget = RadioWidget{"g", std::to_string(i + 1), false};
        if (i == 1)
            radio.value = "2";
        dict = write(radio);
        // The name and the default appearance stay off the single buttons; the three widgets hang
        // under one parent for the group.
        EXPECT_FALSE(dict.contains_key("T"));
        EXPECT_FALSE(dict.contains_key("DA"));
    }
    ASSERT_EQ(context.radio_groups.size(), 1u);
    EXPECT_EQ(context.radio_groups.at("g").widgets.size(), 3u);
    EXPECT_EQ(context.radio_choices.at("g"), "2");
    const cos::Dictionary parent =
        *doc.get_object(context.radio_groups.at("g").parent.number)->as_dict();
    EXPECT_EQ(*parent.get("FXSom"), cos::Object{cos::text_string("form1[0].g[0]")});

    // The URL filter set above decides the middle two: the https address gets an action, while the
    // javascript one leaves the button with neither key.
    const std::pair<ClickAction, const char*> buttons[] = {
        {{ClickAction::Kind::Script, "x()"}, "FXXfaClick"},
        {{ClickAction::Kind::OpenUrl, "https://example.test"}, "A"},
        {{ClickAction::Kind::OpenUrl, "javascript:alert(1)"}, nullptr},
        {{ClickAction::Kind::None, ""}, nullptr},
    };
    for (const auto& [action, key] : buttons) {
        PlacedField button;
        button.widget = PushButtonWidget{"Go"};
        button.action = action;
        dict = write(button);
        EXPECT_EQ(dict.get_integer("Ff"), 65536);
        EXPECT_EQ(dict.contains_key("A") || dict.contains_key("FXXfaClick"), key != nullptr)
            << action.text;
        if (key) {
            EXPECT_TRUE(dict.contains_key(key)) << action.text;
        }
    }
    EXPECT_EQ(context.fields.size(), 3u + 1u + 4u);  // three fields, one radio parent, four buttons
}

}  // namespace
}  // namespace folionix::xfa
