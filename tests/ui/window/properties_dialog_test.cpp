// Document Properties and Protect Using Password in headless frames of the prompt pump: what
// their confirmations do to the document, checked against qpdf's reading of the saved file.
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/document/document_facts.hpp"
#include "organize/info_entries.hpp"
#include "render/mupdf/inspect_structure.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/dialogs/properties.hpp"
#include "ui/dialogs/protection.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/document/properties_dialogs.hpp"

namespace folionix::ui {
namespace {

using Json = nlohmann::json;

class PropertiesDialog : public folionix::testing::DialogFrames {
  protected:
    ~PropertiesDialog() override { std::filesystem::remove_all(folder_); }

    // A modal shows its contents from its second frame on, and the body takes its measured
    // height one frame later.
    WidgetTree show() {
        frame();
        frame();
        return frame();
    }

    bool shows(std::string_view label, std::string_view role = "Label") {
        return find(show(), label, role).has_value();
    }

    void press(std::string_view label, std::string_view role = "Button") {
        const WidgetTree tree = show();
        const auto id = find(tree, label, role);
        ASSERT_TRUE(id) << "no " << role << " " << label;
        frame({{WidgetAction::Click, *id}});
    }

    std::uint64_t open_corpus(const std::string& file, std::optional<std::string> password = {}) {
        auto doc = engine::Engine::open(app_.engine.open_options(),
                                        std::filesystem::path(file).filename().string(),
                                        std::nullopt,
                                        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / file)), password);
        EXPECT_TRUE(doc) << file;
        return app_.install_document(std::move(*doc));
    }

    const engine::OpenDocument& document(std::uint64_t id) { return *app_.engine.find(id); }

    // The catalog and information dictionary of the saved document as qpdf reads them, each
    // value with its references followed one step.
    struct Reading {
        Json catalog;
        Json info;
    };
    Reading qpdf_reading(std::uint64_t id) {
        auto bytes = app_.engine.write_document(id);
        EXPECT_TRUE(bytes);
        std::filesystem::create_directories(folder_);
        const auto path = folder_ / "saved.pdf";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>((*bytes)->bytes().data()),
                   static_cast<std::streamsize>((*bytes)->size()));
        const Json all = Json::parse(folionix::testing::command_output(
            "qpdf --json --json-key=qpdf '" + path.string() + "' 2>/dev/null"));
        const Json& objects = all.at("qpdf").at(1);
        // A stream (the catalog's /Metadata, say) shows its dictionary; a missing object null.
        // Reading a missing key of a const value is undefined, so every look-up is checked.
        const auto follow = [&](const Json& value) -> Json {
            if (!value.is_string() || !value.get<std::string>().ends_with(" R"))
                return value;
            const auto object = objects.find("obj:" + value.get<std::string>());
            if (object == objects.end())
                return Json();
            if (object->contains("value"))
                return object->at("value");
            return object->contains("stream") ? object->at("stream").value("dict", Json()) : Json();
        };
        Reading reading;
        const Json& trailer = objects.at("trailer").at("value");
        reading.catalog = follow(trailer["/Root"]);
        for (auto& [key, value] : reading.catalog.items()) {
            if (key != "/Pages")
                value = follow(value);
        }
        if (trailer.contains("/Info"))
            reading.info = follow(trailer["/Info"]);
        // Every save dates the file.
        if (reading.info.is_object())
            reading.info.erase("/ModDate");
        return reading;
    }

    std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                    ("props-test-" + std::to_string(::getpid()));
};

// Spaces around the stored title are no change; a real change gives OK, and OK commits the
// description and the binding as one undoable step.
TEST_F(PropertiesDialog, OkCommitsOnlyRealChangesAsOneStep) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open_corpus("structure/minimal.pdf");
    app_.dialog.open(PropertiesTab::Description);
    EXPECT_TRUE(shows("Close", "Button"));
    auto& drafts = app_.property_dialogs;
    ASSERT_TRUE(drafts.doc_info);
    drafts.doc_info->title = "  " + drafts.doc_info->title + " ";
    EXPECT_TRUE(shows("Close", "Button")) << "padding the stored title changes nothing";
    EXPECT_FALSE(shows("OK", "Button"));

    drafts.doc_info->title = "Report 2";
    drafts.view_settings->settings.right_to_left = true;
    press("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.property_dialogs.doc_info) << "the working copies end with the dialog";
    const engine::OpenDocument& doc = document(id);
    EXPECT_EQ(folionix::organize::info_string(*doc.document, "Title"), "Report 2");
    EXPECT_TRUE(folionix::organize::read_view_settings(*doc.document).right_to_left);
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo.back().label, "Change document properties");
}

// From the Description tab, the tab row's "Advanced" and its "Right Edge" binding, as the user
// clicks them: OK writes the binding, which qpdf reads in the saved file's viewer preferences.
TEST_F(PropertiesDialog, BindingChosenOnTheAdvancedTabIsSaved) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open_corpus("structure/minimal.pdf");
    app_.dialog.open(PropertiesTab::Description);
    press("Advanced");
    EXPECT_EQ(app_.dialog.data, static_cast<std::uint8_t>(PropertiesTab::Advanced));
    EXPECT_FALSE(shows("OK", "Button"));
    press("Right Edge", "RadioButton");
    ASSERT_TRUE(app_.property_dialogs.view_settings);
    EXPECT_TRUE(app_.property_dialogs.view_settings->settings.right_to_left);
    press("OK");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_EQ(qpdf_reading(id).catalog["/ViewerPreferences"]["/Direction"], "/R2L");
}

TEST_F(PropertiesDialog, TabsShowTheDocumentsFacts) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("structure/minimal.pdf");
    app_.settings.units = folionix::settings::Units::Inches;
    app_.dialog.open(PropertiesTab::Advanced);
    WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "763 bytes (763 bytes)", "Label"));
    EXPECT_FALSE(find(tree, "Revisions", "Label")) << "a file saved once has no earlier revision";
    for (const auto& [id, node] : tree.nodes)
        EXPECT_FALSE(node.label && node.label->starts_with("View revision")) << *node.label;
    press("Fonts");
    EXPECT_EQ(app_.dialog.data, static_cast<std::uint8_t>(PropertiesTab::Fonts));
    EXPECT_TRUE(shows("Type1 \u00b7 WinAnsiEncoding \u00b7 Not embedded (substituted)"));

    app_.dialog.open(PropertiesTab::Security);
    EXPECT_TRUE(shows("No security"));
    press("Protect using password\u2026");
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::Protect))
        << "the command closed Properties and opened protection";
}

// Row labels are drawn in the darker grey, the dash of an empty value in the lighter one.
TEST_F(PropertiesDialog, RowLabelsAreMutedAndTheEmptyValueDashFaint) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("structure/minimal.pdf");
    app_.dialog.open(PropertiesTab::Description);
    const WidgetTree tree = show();
    const auto label = find(tree, "Author", "Label");
    const auto dash = find(tree, "\u2014", "Label");
    ASSERT_TRUE(label);
    ASSERT_TRUE(dash) << "the minimal file has empty rows";
    EXPECT_EQ(glyph_colours(tree.nodes.at(*label)),
              std::set<ImU32>{theme::packed(theme::palette().text_secondary)});
    EXPECT_EQ(glyph_colours(tree.nodes.at(*dash)),
              std::set<ImU32>{theme::packed(theme::palette().text_muted)});
}

// The Initial View tab's rows are choices of how the file opens, labelled in the text colour;
// the Description tab's labels above stand for values and are muted.
TEST_F(PropertiesDialog, InitialViewRowLabelsAreInTheTextColour) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("structure/minimal.pdf");
    app_.dialog.open(PropertiesTab::InitialView);
    const WidgetTree tree = show();
    for (const char* row : {"Navigation tab", "Page layout", "Magnification", "Open to page"}) {
        SCOPED_TRACE(row);
        const auto label = find(tree, row, "Label");
        ASSERT_TRUE(label);
        EXPECT_EQ(glyph_colours(tree.nodes.at(*label)),
                  std::set<ImU32>{ImGui::GetColorU32(ImGuiCol_Text)});
    }
}

TEST_F(PropertiesDialog, FontsAndRevisionsOfRealFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("fonts/truetype-inkscape.pdf");
    app_.dialog.open(PropertiesTab::Fonts);
    EXPECT_TRUE(shows("TrueType \u00b7 WinAnsiEncoding \u00b7 Embedded subset"));

    const std::uint64_t id = open_corpus("structure/incremental-1.pdf");
    app_.dialog.open(PropertiesTab::Advanced);
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Revisions", "Label"));
    EXPECT_TRUE(find(tree, "View revision 2"));
    EXPECT_TRUE(find(tree, "View revision 1"));
    EXPECT_FALSE(find(tree, "View revision 3"));
    press("View revision 1");
    EXPECT_FALSE(app_.dialog.is_open());
    ASSERT_EQ(app_.tabs.size(), 3u) << app_.status_text.value_or("");
    EXPECT_NE(app_.tabs.back().document_id, id);
}

// A report the open read without its fonts (its font walk failed) gets them when the Fonts tab
// shows: the document is inspected once more, once, and the facts read before are read again.
TEST_F(PropertiesDialog, TheFontsTabGathersTheFontsTheOpenCouldNotList) {
    FOLIONIX_REQUIRE_CORPUS();
    int calls = 0;
    app_.engine.structure_inspection = [&calls](const cos::SharedBuffer& bytes,
                                                const std::optional<std::string>& password,
                                                const render::inspect::InspectionSteps& steps) {
        auto report = render::inspect::inspect_structure(bytes, password, steps);
        if (calls++ == 0 && report) {
            report->fonts.clear();
            report->fonts_not_gathered = true;
        }
        return report;
    };
    open_corpus("structure/minimal.pdf");
    app_.dialog.open(PropertiesTab::Description);
    show();
    EXPECT_EQ(calls, 1) << "only the Fonts tab asks for the fonts";
    press("Fonts");
    EXPECT_TRUE(shows("Type1 \u00b7 WinAnsiEncoding \u00b7 Not embedded (substituted)"));
    EXPECT_FALSE(shows("No fonts are referenced by the pages."));
    EXPECT_EQ(calls, 2) << "inspected again once, over many frames";
}

// The Security tab's rows against qpdf's reading of the same files and passwords.
TEST_F(PropertiesDialog, SecurityRowsAgreeWithQpdf) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        std::string file;
        std::string password;
    };
    const std::vector<Case> cases = {
        {"encrypted/R2-owner-master-empty-user.pdf", ""},
        {"encrypted/R3-user-view-owner-master.pdf", "view"},
        {"encrypted/R6-user-view-owner-master.pdf", "view"},
        {"encrypted/R6-owner-master-empty-user.pdf", ""},
        {"encrypted/R3-user-view-owner-master.pdf", "master"},
    };
    const std::array<std::string, 6> qpdf_names = {
        "modify other", "modify document assembly", "extract for any purpose",
        "extract for accessibility", "modify annotations", "modify forms"};
    for (const Case& c : cases) {
        const std::uint64_t id = open_corpus(
            c.file, c.password.empty() ? std::nullopt : std::optional(c.password));
        const auto info = engine::encryption_label(document(id));
        ASSERT_TRUE(info) << c.file;
        const dialogs::SecurityRows rows = dialogs::security_rows(*info);
        const std::string oracle = folionix::testing::command_output(
            "qpdf --show-encryption --password='" + c.password + "' '" +
            (folionix::testing::kCorpus / c.file).string() + "'");
        ASSERT_FALSE(oracle.empty()) << "qpdf is missing";
        const auto allowed = [&](const std::string& what) {
            return oracle.find(what + ": allowed") != std::string::npos;
        };
        const bool owner = oracle.find("Supplied password is owner password") != std::string::npos;
        for (std::size_t i = 0; i < qpdf_names.size(); ++i) {
            // The right to change the document covers assembling its pages.
            const bool oracle_allows =
                owner || allowed(qpdf_names[i]) || (i == 1 && allowed("modify other"));
            EXPECT_EQ(rows.allowed[i], oracle_allows) << c.file << " " << qpdf_names[i];
        }
        const std::string_view printing = owner || allowed("print high resolution") ? "High resolution"
                                          : allowed("print low resolution")         ? "Low resolution"
                                                                                    : "Not allowed";
        EXPECT_EQ(rows.printing, printing) << c.file;
    }
}

// Changing only the binding keeps the open action, language and preferences the file had;
// a zoom of 0 is no reason to write 1 %.
TEST_F(PropertiesDialog, RoundTripChangesOnlyWhatTheUserTouched) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t tagged = open_corpus("tagged/pdfua-and-pdfa.pdf");
    const Reading before = qpdf_reading(tagged);
    app_.dialog.open(PropertiesTab::InitialView);
    show();
    EXPECT_EQ(app_.property_dialogs.view_settings->settings.magnification.kind,
              folionix::organize::Magnification::Kind::Default);
    app_.property_dialogs.view_settings->settings.right_to_left = true;
    press("OK");
    const Reading after = qpdf_reading(tagged);
    EXPECT_EQ(after.catalog["/OpenAction"], before.catalog["/OpenAction"]);
    EXPECT_EQ(after.catalog["/Lang"], before.catalog["/Lang"]);
    Json preferences = before.catalog["/ViewerPreferences"];
    preferences["/Direction"] = "/R2L";
    EXPECT_EQ(after.catalog["/ViewerPreferences"], preferences);
    EXPECT_EQ(after.info, before.info);

    const std::uint64_t simple = open_corpus("annots/annotated-simple.pdf");
    const Reading plain = qpdf_reading(simple);
    app_.dialog.open(PropertiesTab::Description);
    show();
    app_.property_dialogs.doc_info->title = "Round trip";
    press("OK");
    const Reading titled = qpdf_reading(simple);
    for (const char* key : {"/OpenAction", "/PageLayout", "/PageMode", "/ViewerPreferences"})
        EXPECT_EQ(titled.catalog.value(key, Json()), plain.catalog.value(key, Json()))
            << key << ": " << titled.catalog.dump() << " / " << plain.catalog.dump();
    EXPECT_EQ(titled.info["/Title"], "u:Round trip");
}

// The two purposes are the large options of the program's own: a 220 x 26 area each, listed as
// radio buttons with their state; a click on the other one moves the choice.
TEST_F(PropertiesDialog, ProtectPurposeOptions) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("structure/minimal.pdf");
    app_.dialog.open(Dialog::Protect);
    WidgetTree tree = show();
    const auto viewing = find(tree, "Viewing", "RadioButton");
    const auto editing = find(tree, "Editing", "RadioButton");
    ASSERT_TRUE(viewing && editing);
    const WidgetNode& option = tree.nodes.at(*viewing);
    ASSERT_TRUE(option.bounds);
    EXPECT_NEAR(option.bounds->x1 - option.bounds->x0, 220, 0.5);
    EXPECT_NEAR(option.bounds->y1 - option.bounds->y0, 26, 0.5);
    EXPECT_EQ(option.toggled, Toggled::True);
    EXPECT_EQ(tree.nodes.at(*editing).toggled, Toggled::False);
    press("Editing", "RadioButton");
    EXPECT_FALSE(app_.property_dialogs.protect.for_viewing);
    tree = show();
    EXPECT_EQ(tree.nodes.at(*find(tree, "Editing", "RadioButton")).toggled, Toggled::True);
}

TEST_F(PropertiesDialog, ProtectApplyRecordsTheProtectionAndResetsTheForm) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open_corpus("structure/minimal.pdf");
    app_.dialog.open(Dialog::Protect);
    show();
    auto& form = app_.property_dialogs.protect;
    form.password = "pw";
    EXPECT_TRUE(shows("The passwords don't match."));
    form.confirmation = "pw";
    form.for_viewing = false;
    form.level = dialogs::EncryptionLevel::Aes128;
    press("Apply");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_TRUE(form.password.empty());
    EXPECT_EQ(app_.status_text.value_or(""), "Password protection will be applied when you save");
    const auto info = engine::encryption_label(document(id));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->security_changed);
    EXPECT_EQ(info->label, "AES, 128-bit");

    // The Security tab shows the pending protection with its new permissions.
    app_.dialog.open(PropertiesTab::Security);
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "\u2014 (protection is applied when you save)", "Label"));
    EXPECT_FALSE(find(tree, "Unlock\u2026"));

    // The saved file lifts its restrictions with the typed password and opens without one.
    auto bytes = app_.engine.write_document(id);
    ASSERT_TRUE(bytes);
    std::filesystem::create_directories(folder_);
    const auto path = folder_ / "protected.pdf";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>((*bytes)->bytes().data()),
               static_cast<std::streamsize>((*bytes)->size()));
    const std::string owner = folionix::testing::command_output(
        "qpdf --show-encryption --password=pw '" + path.string() + "'");
    EXPECT_NE(owner.find("Supplied password is owner password"), std::string::npos) << owner;
    const std::string none =
        folionix::testing::command_output("qpdf --show-encryption '" + path.string() + "'");
    EXPECT_NE(none.find("Supplied password is user password"), std::string::npos) << none;
    EXPECT_NE(none.find("modify other: not allowed"), std::string::npos) << none;
}

TEST_F(PropertiesDialog, ProtectCancelAndAsciiRule) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("structure/minimal.pdf");
    app_.dialog.open(Dialog::Protect);
    show();
    auto& form = app_.property_dialogs.protect;
    form.password = form.confirmation = "caf\u00e9";
    form.advanced_open = true;
    form.level = dialogs::EncryptionLevel::Rc4_128;
    form.encrypt_metadata = false;
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "This compatibility level supports only plain ASCII passwords.", "Label"));
    EXPECT_TRUE(form.encrypt_metadata) << "an RC4 level encrypts the metadata too";
    const auto except = find(tree, "All document contents except metadata", "");
    ASSERT_TRUE(except);
    EXPECT_TRUE(tree.nodes.at(*except).disabled);
    press("Apply");
    EXPECT_TRUE(app_.dialog.is_open()) << "Apply is disabled";
    press("Cancel");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(engine::encryption_label(*app_.current_document()));
}

// The three choice rows of the advanced options are 300 wide (the permission rows show for a
// password that guards editing).
TEST_F(PropertiesDialog, ProtectChoiceRowsShareTheirWidth) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("structure/minimal.pdf");
    app_.dialog.open(Dialog::Protect);
    show();
    app_.property_dialogs.protect.advanced_open = true;
    app_.property_dialogs.protect.for_viewing = false;
    const WidgetTree tree = show();
    for (const std::string_view row : {"Compatibility", "Printing allowed", "Changes allowed"}) {
        const auto id = find(tree, row, "ComboBox");
        ASSERT_TRUE(id) << row;
        const auto& bounds = tree.nodes.at(*id).bounds;
        ASSERT_TRUE(bounds) << row;
        EXPECT_DOUBLE_EQ(bounds->x1 - bounds->x0, 300) << row;
    }
}

// A choice row's list shows its choices in list order with the field's value selected; a click
// on another choice stores its value and reports a change, a click on the current one neither.
TEST_F(PropertiesDialog, ProtectChoiceListsStoreOnlyAnotherValue) {
    using Choices = std::span<const dialogs::ProtectChoice>;
    const auto list = [](Choices choices, std::uint8_t& field, bool& changed,
                         std::vector<std::pair<WidgetAction, std::uint64_t>> actions) {
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        ImGui::Begin("list");
        changed = sign_ui::choice_list(choices, field);
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    };
    struct Case {
        const char* what;
        Choices choices;
        std::uint8_t value;
        std::string_view click;
        bool changed;
        std::uint8_t after;
    };
    for (const Case& c :
         {Case{"an RC4 level", dialogs::compatibility_choices, 3,
               "Acrobat 5.0 and later (128-bit RC4)", true, 1},
          Case{"the current level", dialogs::compatibility_choices, 1,
               "Acrobat 5.0 and later (128-bit RC4)", false, 1},
          Case{"low-resolution printing", dialogs::printing_choices, 2, "Low Resolution (150 dpi)",
               true, 1},
          Case{"the current printing choice", dialogs::printing_choices, 2, "High Resolution",
               false, 2},
          Case{"any change but extracting", dialogs::changes_choices, 0,
               "Any except extracting pages", true, 4}}) {
        SCOPED_TRACE(c.what);
        std::uint8_t field = c.value;
        bool changed = false;
        const WidgetTree tree = list(c.choices, field, changed, {});
        std::vector<std::pair<float, std::string>> shown;
        std::optional<std::uint64_t> target;
        for (const auto& [id, node] : tree.nodes) {
            if (!node.selected || !node.label || !node.bounds)
                continue;
            shown.emplace_back(static_cast<float>(node.bounds->y0), *node.label);
            EXPECT_EQ(*node.selected, *node.label == dialogs::choice_label(c.choices, c.value))
                << *node.label;
            if (*node.label == c.click)
                target = id;
        }
        std::ranges::sort(shown);
        ASSERT_EQ(shown.size(), c.choices.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].second, c.choices[i].label);
        ASSERT_TRUE(target);
        list(c.choices, field, changed, {{WidgetAction::Click, *target}});
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(field, c.after);
    }
}

// A label longer than the first column's least width widens the column instead of being cut by
// the value beside it.
TEST_F(PropertiesDialog, ALongRowLabelWidensItsColumn) {
    FOLIONIX_REQUIRE_CORPUS();
    open_corpus("encrypted/R3-user-view-owner-master.pdf", "view");
    app_.dialog.open(PropertiesTab::Security);
    const WidgetTree tree = show();
    const auto label = find(tree, "Content copying for accessibility", "Label");
    const auto method = find(tree, "Security method", "Label");
    const auto value = find(tree, "Password security", "Label");
    ASSERT_TRUE(label && method && value);
    const WidgetRect& long_label = *tree.nodes.at(*label).bounds;
    const WidgetRect& short_label = *tree.nodes.at(*method).bounds;
    EXPECT_GE(tree.nodes.at(*value).bounds->x0, long_label.x1 + 17)
        << "the values start past the longest label and the gap between the columns";
    EXPECT_EQ(long_label.x0, short_label.x0);
}

// A file name that begins in a right-to-left script is drawn in display order: the number that
// follows the Hebrew letters in the stored name stands left of them on screen.
TEST_F(PropertiesDialog, AFileNameInARightToLeftScriptIsDrawnInDisplayOrder) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::string name = "\u05d0\u05d112.pdf";
    auto doc = engine::Engine::open(app_.engine.open_options(), name, std::nullopt,
                                    cos::make_buffer(folionix::testing::read_file_bytes(
                                        folionix::testing::kCorpus / "structure/minimal.pdf")),
                                    std::nullopt);
    ASSERT_TRUE(doc);
    app_.install_document(std::move(*doc));
    app_.dialog.open(PropertiesTab::Description);
    const WidgetTree tree = show();
    const auto shown = find(tree, name, "Label");
    ASSERT_TRUE(shown) << "the row is named by the stored text";
    const WidgetRect& box = *tree.nodes.at(*shown).bounds;
    const ImFontGlyph* one = ImGui::GetFont()->FindGlyphNoFallback(U'1');
    ASSERT_NE(one, nullptr);
    float one_left = FLT_MAX;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x == one->U0 && v.uv.y == one->V0 && v.pos.y >= box.y0 && v.pos.y <= box.y1)
                one_left = std::min(one_left, v.pos.x);
        }
    }
    ASSERT_LT(one_left, FLT_MAX) << "the digit is drawn";
    EXPECT_LT(one_left - static_cast<float>(box.x0), one->AdvanceX)
        << "the digit comes first on screen";
}

// The advanced grid ends after "Encrypt" for a password that opens the document; one that guards
// editing adds what the document allows.
TEST_F(PropertiesDialog, ProtectAdvancedRowsShowThePermissionsOnlyForEditing) {
    const auto rows = [](bool for_viewing) {
        dialogs::ProtectForm form;
        form.for_viewing = for_viewing;
        widgets::registry().begin_frame({});
        ImGui::NewFrame();
        ImGui::Begin("grid");
        if (ImGui::BeginTable("protect-advanced", 2)) {
            dialogs::protect_advanced_rows(form);
            ImGui::EndTable();
        }
        ImGui::End();
        ImGui::Render();
        return widgets::registry().end_frame();
    };
    const std::vector<std::pair<std::string_view, std::string_view>> permission_rows = {
        {"Printing allowed", "ComboBox"},
        {"Changes allowed", "ComboBox"},
        {"Enable copying of text, images, and other content", "CheckBox"},
        {"Enable text access for screen reader devices for the visually impaired", "CheckBox"}};
    const WidgetTree viewing = rows(true);
    const WidgetTree editing = rows(false);
    EXPECT_TRUE(find(viewing, "Compatibility", "ComboBox"));
    EXPECT_TRUE(find(viewing, "All document contents except metadata", ""));
    for (const auto& [label, role] : permission_rows) {
        EXPECT_FALSE(find(viewing, label, role)) << label;
        EXPECT_TRUE(find(editing, label, role)) << label;
    }
}

// The tab's area takes its rows' height up to 460 points, or less in a small window, and the
// footer follows it: a one-row tab does not leave the dialog a tall empty box.
TEST_F(PropertiesDialog, TheTabAreaFitsItsRowsUpToItsGreatestHeight) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        PropertiesTab tab;
        float display_height;
        std::optional<float> height;  // none: as high as its rows
    };
    const Case cases[] = {
        {"structure/minimal.pdf", PropertiesTab::Fonts, 900, std::nullopt},
        {"structure/minimal.pdf", PropertiesTab::Description, 900, std::nullopt},
        {"from-users/tracemonkey.pdf", PropertiesTab::Fonts, 900, 460.0f},
        // The window's room less the frame around the area: 420 - 120 - 150.
        {"structure/minimal.pdf", PropertiesTab::Advanced, 420, 150.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" tab ") + std::to_string(static_cast<int>(c.tab)));
        app_.tabs.clear();
        app_.active_tab.reset();
        app_.dialog.close();
        frame();
        ImGui::GetIO().DisplaySize = ImVec2(1200, c.display_height);
        open_corpus(c.file);
        app_.dialog.open(c.tab);
        const WidgetTree tree = show();
        const WidgetRect* area = nullptr;
        float rows_bottom = 0;
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == "Group" && node.bounds) area = &*node.bounds;
        }
        ASSERT_NE(area, nullptr);
        for (const auto& [id, node] : tree.nodes) {
            if (node.role == "Label" && node.bounds && node.bounds->y0 >= area->y0 &&
                node.bounds->y1 <= area->y1)
                rows_bottom = std::max(rows_bottom, static_cast<float>(node.bounds->y1));
        }
        const auto close = find(tree, "Close");
        ASSERT_TRUE(close);
        const float height = static_cast<float>(area->y1 - area->y0);
        if (c.height) {
            EXPECT_FLOAT_EQ(height, *c.height);
        } else {
            EXPECT_LE(area->y1 - rows_bottom, 20) << "the area ends under its last row";
        }
        EXPECT_LT(tree.nodes.at(*close).bounds->y0 - area->y1, 40)
            << "the footer follows the area";
    }
}

}  // namespace
}  // namespace folionix::ui
