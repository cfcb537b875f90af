/*
 * Compares our reading of real forms with what qpdf reports for the same files. Both sides are
 * reduced to a map from widget object number to WidgetFacts: qpdf_facts parses qpdf's JSON,
 * our_facts walks the field list, and the helpers bring values, types and choices to one notation
 * so that the maps can be compared directly. Two further tests open single corpus forms and check
 * button actions and document scripts. The corpus has to be present, and the comparison also needs
 * qpdf.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "cos/document.hpp"
#include "forms/document_scripts.hpp"
#include "forms/field_list.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::forms {
namespace {

// The field type and flags as qpdf names them.
std::string type_name(FieldKind kind) {
    // Several kinds share one PDF type, so the type alone cannot reveal a check box read as a
    // radio button; the flags compared beside it carry that difference. The switch has no default,
    // which lets a compiler warn when a new kind lacks a case.
    switch (kind) {
        case FieldKind::Text:
            return "/Tx";
        case FieldKind::CheckBox:
        case FieldKind::Radio:
        case FieldKind::PushButton:
            return "/Btn";
        case FieldKind::Combo:
        case FieldKind::List:
            return "/Ch";
        case FieldKind::Signature:
            return "/Sig";
    }
    return "";
}

// qpdf writes text strings as "u:text" and names as "/Name"; a name Off and an empty text are
// no value in our list.
std::vector<std::string> qpdf_values(const nlohmann::json& value) {
    std::vector<std::string> texts;
    // Items that are not strings, such as null, and strings with neither prefix add nothing, so
    // they end up as no value.
    const auto add = [&](const nlohmann::json& item) {
        if (!item.is_string())
            return;
        const std::string s = item.get<std::string>();
        if (s.starts_with("u:"))
            texts.push_back(s.substr(2));
        else if (s.starts_with("/"))
            texts.push_back(s.substr(1));
    };
    // An array returns before the clean-up below, so an empty text inside a multiple selection is
    // kept.
    if (value.is_array()) {
        for (const auto& item : value)
            add(item);
        return texts;
    }
    add(value);
    // The prefix is already cut off in texts, so the raw value is consulted again: the name "/Off"
    // means no value, while the text "u:Off" stays a real value. A single entry in texts
    // guarantees that value is a string here, so the get cannot throw.
    if (texts.size() == 1 &&
        (texts[0].empty() || (texts[0] == "Off" && value.get<std::string>() == "/Off"))) {
        texts.clear();
    }
    return texts;
}

// Brackets keep the cases apart: no entries give an empty string, one empty entry gives "[]", and
// a and b give "[a][b]", which differs from a single "ab".
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts)
        out += "[" + t + "]";
    return out;
}

// What is compared for one widget. Facts of the field, such as its name and value, repeat on each
// of its widgets, and page counts from 1 as in qpdf's output.
struct WidgetFacts {
    std::string name;
    std::string type;
    std::uint32_t flags = 0;
    std::string values;
    std::int64_t quadding = 0;
    std::int64_t page = 0;
    std::string appearance_state;
    std::string choices;

    // Comparing two maps with EXPECT_EQ relies on this operator.
    bool operator==(const WidgetFacts&) const = default;
};

// Lets GoogleTest print readable facts when the maps differ. It has to stay in the namespace of
// WidgetFacts, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const WidgetFacts& f) {
    return out << f.name << " " << f.type << " ff=" << f.flags << " v=" << f.values
               << " q=" << f.quadding << " page=" << f.page << " as=" << f.appearance_state
               << " opt=" << f.choices;
}

// Every widget that qpdf lists, by object number, with what qpdf says of its field.
std::map<std::uint32_t, WidgetFacts> qpdf_facts(const std::filesystem::path& path,
                                                const std::string& password) {
    const std::string json =
        folionix::testing::command_output("qpdf --json=2 --json-key=acroform --password='" +
                                          password + "' '" + path.string() + "' 2>/dev/null");
    std::map<std::uint32_t, WidgetFacts> facts;
    // Exceptions are turned off for parsing, so output that is no JSON gives a discarded value and
    // the function returns an empty map.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded())
        return facts;
    for (const auto& field : parsed["acroform"]["fields"]) {
        const std::string object = field["annotation"]["object"].get<std::string>();
        // A kid without T is a widget of its parent here, so a widget below such a kid belongs
        // to no field; qpdf reads the kid as a field of its own and lists that widget under it.
        if (field["object"].get<std::string>() != object &&
            field["partialname"].get<std::string>().empty() && !field["parent"].is_null()) {
            continue;
        }
        // The state is a name with a leading slash, which is cut off below. The check for empty
        // comes first because substr(1) on an empty string throws.
        const std::string state = field["annotation"]["appearancestate"].get<std::string>();
        // The object is written like "12 0 R", and stoul stops at the space, so the key is the
        // object number 12 without the generation.
        facts[static_cast<std::uint32_t>(std::stoul(object))] =
            WidgetFacts{field["fullname"].get<std::string>(),
                        field["fieldtype"].get<std::string>(),
                        field["fieldflags"].get<std::uint32_t>(),
                        joined(qpdf_values(field["value"])),
                        field["quadding"].get<std::int64_t>(),
                        field["pageposfrom1"].get<std::int64_t>(),
                        state.empty() ? "" : state.substr(1),
                        joined(field["choices"].get<std::vector<std::string>>())};
    }
    return facts;
}

// qpdf lists the options of a choice field only when every option is a plain text (no
// [export display] pairs).
std::string choices(const Field& field) {
    // A single option whose export value differs from its display text empties the whole result,
    // to match the rule above.
    std::vector<std::string> texts;
    for (const ChoiceOption& option : field.options) {
        if (option.export_value != option.display)
            return "";
        texts.push_back(option.display);
    }
    return joined(texts);
}

std::map<std::uint32_t, WidgetFacts> our_facts(const cos::Document& document) {
    std::map<std::uint32_t, WidgetFacts> facts;
    for (const Field& field : fields(document).fields) {
        for (const Widget& widget : field.widgets) {
            // This check also protects the dereference of page further down.
            if (!widget.page)
                continue;  // qpdf lists the widgets of pages
            // Our page index counts from 0, so 1 is added to match: the first page, index 0,
            // becomes 1.
            facts[widget.id.number] = WidgetFacts{field.name,
                                                  type_name(field.kind),
                                                  field.flags,
                                                  joined(field.value),
                                                  field.quadding,
                                                  static_cast<std::int64_t>(*widget.page) + 1,
                                                  widget.appearance_state.value_or(""),
                                                  choices(field)};
        }
    }
    return facts;
}

TEST(CorpusForms, FieldListsAgreeWithQpdf) {
    FOLIONIX_REQUIRE_CORPUS();
    if (folionix::testing::command_output("qpdf --version 2>/dev/null").empty()) {
        GTEST_SKIP() << "qpdf is not installed";
    }
    // The form folder, and field trees of signature and encrypted files.
    std::vector<std::pair<std::filesystem::path, std::string>> files{
        {folionix::testing::kCorpus / "signatures/pyhanko-unsigned-field.pdf", ""},
        {folionix::testing::kCorpus / "signatures/pyhanko-textfield-group.pdf", ""},
        {folionix::testing::kCorpus / "encrypted/R3-rc4-field-pyhanko.pdf", "usersecret"}};
    for (const auto& entry :
         std::filesystem::directory_iterator(folionix::testing::kCorpus / "forms")) {
        if (entry.path().extension() == ".pdf")
            files.emplace_back(entry.path(), "");
    }
    // Counts the files for which qpdf listed at least one widget. If qpdf failed, its map would be
    // empty and could agree with an empty list of ours, so the check after the loop demands more
    // than ten real comparisons.
    std::size_t compared = 0;
    for (const auto& [path, password] : files) {
        SCOPED_TRACE(path.string());
        auto document =
            cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(path)),
                                cos::PasswordCredentials{password});
        ASSERT_TRUE(document);
        const auto expected = qpdf_facts(path, password);
        // EXPECT lets the remaining files be compared after a mismatch, whereas a document that
        // does not open ends the test, since it is dereferenced here.
        EXPECT_EQ(our_facts(*document), expected);
        compared += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, 10u);
}

}  // namespace
}  // namespace folionix::forms

namespace folionix::forms {
namespace {

// A file that cannot be opened fails the test but still yields an empty document, because ASSERT
// cannot be used in a function that returns a value. The caller then runs on without touching the
// failed result.
cos::Document open_corpus_form(const char* name) {
    auto document = cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(
                                            folionix::testing::kCorpus / "forms" / name)),
                                        cos::PasswordCredentials{});
    EXPECT_TRUE(document) << name;
    return document ? std::move(*document) : cos::Document::new_document();
}

TEST(CorpusForms, SubmitButtonsAreReadNotSent) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document document = open_corpus_form("pdflatex-forms.pdf");
    std::vector<ButtonAction> actions;
    for (const Field& field : fields(document).fields) {
        if (field.button_action)
            actions.push_back(*field.button_action);
    }
    // Comparing the whole vector also proves that no other field of the form carries a button
    // action.
    EXPECT_EQ(actions, std::vector<ButtonAction>{SubmitFormAction{"http://exampe.com"}});
}

TEST(CorpusForms, DocumentScriptsOfAnXfaForm) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document document = open_corpus_form("xfa-static-with-acroform.pdf");
    const std::vector<DocumentScript> scripts = document_scripts(document);
    // ASSERT stops the test on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0].name, "!ADBE::0100_VersChkStrings");
    EXPECT_EQ(scripts[2].name, "!ADBE::0200_VersChkCode_XFACheck");
    EXPECT_NE(scripts[2].script.find("app.alert("), std::string::npos);
}

}  // namespace
}  // namespace folionix::forms
