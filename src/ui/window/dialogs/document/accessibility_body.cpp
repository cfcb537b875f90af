/*
 * Draws the option dialogs for the accessibility checker and for text recognition, which share a
 * framed section, a page range row and a label helper. Each body first limits the stored page
 * range to the document, then draws its sections, and ends with a button row that writes the
 * decision into the outcome. The controls change the passed options directly as the user works, so
 * Cancel closes the dialog without restoring earlier values. Sections take their content as a
 * callback because the frame's height is known only after the content has been laid out.
 */
#include <fmt/format.h>
#include <imgui.h>

#include <functional>

#include "engine/session/open_document.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/recognize_choices.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The accessibility checker's options, and the titled group both the checker options and text
// recognition draw their settings in.
namespace folionix::ui::dialogs {

namespace {

// Dear ImGui shows the text before "##" and uses the whole string as the control's identity.
// Without an id the English text serves, while a given id keeps equal captions apart: "From" with
// "ocr-range" becomes "From##ocr-range" and shows as "From".
std::string a11y_label(std::string_view english, std::string_view id = {}) {
    return fmt::format("{}##{}", i18n::tr(english), id.empty() ? english : id);
}

// Never less than 1: no document and a document of 0 pages both give 1, so a range from 1 to this
// count is never empty.
std::uint64_t a11y_document_pages(const engine::OpenDocument* doc) {
    return doc != nullptr ? std::max<std::uint64_t>(doc->page_count(), 1) : 1;
}

}  // namespace

// A section's content inside its frame: its fields span the frame's inner width.
void section_content(float width, const std::function<void()>& body) {
    // The pushed width applies to fields that don't set their own, and the pop must match it, or
    // the width would leak into whatever is drawn next.
    ImGui::PushItemWidth(width);
    body();
    ImGui::PopItemWidth();
}

// Draws a heading and then the body over a rounded background. The body is called before this
// returns, so callers may pass lambdas that capture locals by reference. It must not open another
// section inside itself, because a draw list's channels can't be split twice at once.
void option_section(std::string_view heading_text, const std::function<void()>& body) {
    heading(heading_text, 13);
    constexpr float pad = 10;
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The frame is drawn under the body once the body's size is known.
    list->ChannelsSplit(2);
    // The body goes to channel 1 and the background later to channel 0. Merging puts channel 0
    // first, so the background lies beneath the text although it was drawn after it.
    list->ChannelsSetCurrent(1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The body is set in by pad on each side: in a section 400 wide it starts 10 to the right and
    // gets 380.
    ImGui::SetCursorScreenPos(ImVec2(top.x + pad, top.y + pad));
    ImGui::BeginGroup();
    section_content(width - 2 * pad, body);
    ImGui::EndGroup();
    // After EndGroup the last item is the whole group, so this must be read before anything else
    // is submitted. For a top of 50 and a body 100 high, the body runs from 60 to 160 and the
    // bottom is 170.
    const float bottom = ImGui::GetItemRectMax().y + pad;
    list->ChannelsSetCurrent(0);
    list->AddRectFilled(top, ImVec2(top.x + width, bottom), theme::packed(theme::palette().hover_bg),
                        6);
    list->ChannelsMerge();
    // The cursor moves to the frame's lower edge, and the empty item makes the layout count the
    // padding under the body. Moving the cursor alone would not extend the content.
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom));
    ImGui::Dummy(ImVec2(width, 0));
    gap(8);
}

// Continues the line of the control drawn just before it, so call it directly after the choice it
// belongs to. The key keeps the fields of different dialogs apart: "checker" gives
// "##checker-first" and "##checker-last". Both fields get the limits 1 to page_count, so
// page_count should be at least 1.
void page_range_fields(const char* key, bool enabled, std::uint64_t& first, std::uint64_t& last,
                       std::uint64_t page_count) {
    ImGui::SameLine();
    // Covers both fields and the word between them; a disabled range keeps its numbers and still
    // shows them.
    ImGui::BeginDisabled(!enabled);
    ImGui::SetNextItemWidth(70);
    widgets::drag_u64(fmt::format("##{}-first", key).c_str(), "First page", first, 1, page_count);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("to"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70);
    widgets::drag_u64(fmt::format("##{}-last", key).c_str(), "Last page", last, 1, page_count);
    ImGui::EndDisabled();
}

}  // namespace folionix::ui::dialogs

// The checker options' own rows: the page choice, the category chooser, its select/clear
// buttons and the dialog's buttons.
namespace folionix::ui::a11y_ui {

namespace {

using dialogs::a11y_label;
using dialogs::button_row;
using dialogs::DialogOutcome;
using dialogs::page_range_fields;
using dialogs::RowButton;

// The rule categories in their order, the shown one chosen; a click on another shows its rules.
void category_choices(std::uint8_t& stored, std::size_t shown) {
    // The stored value is written only on a click, so merely opening the list changes nothing.
    for (std::size_t i = 0; i < a11y_ui::kCategoryCount; ++i) {
        if (widgets::selectable(a11y_label(a11y_ui::CATEGORIES[i]).c_str(), i == shown))
            stored = static_cast<std::uint8_t>(i);
    }
}

// All pages, or the pages from one number to another.
void check_pages_row(a11y_ui::CheckerOptions& options, std::uint64_t pages) {
    // The choice controls work on a number, so the flag is turned into 1 for all pages or 0 for a
    // range, and back again afterwards.
    std::uint8_t all = options.all_pages ? 1 : 0;
    widgets::choice_value(a11y_label("All pages in document").c_str(), all, 1);
    ImGui::SameLine();
    widgets::choice_value(a11y_label("Pages from").c_str(), all, 0);
    // Written back before the fields are drawn, so a click on either choice enables or disables
    // them in the same frame.
    options.all_pages = all == 1;
    page_range_fields("checker", !options.all_pages, options.first_page, options.last_page, pages);
}

// "Category:" and the list of rule categories whose rules are shown below.
void category_row(a11y_ui::CheckerOptions& options) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Category:"));
    ImGui::SameLine();
    // A stored category past the end shows the last one, which keeps the lookup in CATEGORIES
    // within the table. The stored value itself is left alone.
    const std::size_t category = std::min<std::size_t>(options.category, a11y_ui::kCategoryCount - 1);
    if (widgets::begin_combo("##checker-category", "Category:",
                             i18n::tr(a11y_ui::CATEGORIES[category]), 260)) {
        category_choices(options.category, category);
        widgets::end_combo();
    }
}

// Turns every rule of the shown category on or off.
void category_select_buttons(a11y_ui::CheckerOptions& options) {
    // Both buttons pass only the stored category, the same value the rule list is filtered by.
    if (widgets::button(a11y_label("Select All").c_str()))
        a11y_ui::select_category(options, options.category, true);
    ImGui::SameLine();
    if (widgets::button(a11y_label("Clear All").c_str()))
        a11y_ui::select_category(options, options.category, false);
}

// Either button closes the dialog. Start Checking is index 0 and sets run_checker to true; Cancel
// is index 1 and leaves it false, so the order of the array matters.
void checker_options_buttons(DialogOutcome& outcome) {
    const RowButton buttons[] = {{"Start Checking"}, {"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.close = true;
        outcome.run_checker = *clicked == 0;
    }
}

}  // namespace

}  // namespace folionix::ui::a11y_ui

// The recognition dialog's rows of its own: the page range, the settings grid and the buttons.
namespace folionix::ui::ocr_ui {

namespace {

using dialogs::a11y_label;
using dialogs::button_row;
using dialogs::DialogOutcome;
using dialogs::page_range_fields;
using dialogs::RowButton;

// The third page choice: from one page to another.
void page_range_row(ocr::OcrOptions& options, std::uint64_t pages) {
    widgets::choice_enum(a11y_label("From", "ocr-range").c_str(), options.scope,
                         ocr::PageChoice::Range);
    // Reads the scope after the choice above may have changed it, so picking "From" enables the
    // two fields at once.
    page_range_fields("ocr", options.scope == ocr::PageChoice::Range, options.first_page,
                      options.last_page, pages);
}

// Language, output and downsampling, each a label and a list. A cell's padding lies on both
// of its sides, so half the spacing wanted between columns and rows.
void options_grid(ocr::OcrOptions& options) {
    const ImVec2 spacing(12, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(spacing.x / 2, spacing.y / 2));
    if (ImGui::BeginTable("ocr-settings", 2)) {
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("choice", ImGuiTableColumnFlags_WidthFixed, 220);
        // Starts a row, writes its label and leaves the cursor in the second column, so the list
        // drawn right after the call lands beside its label.
        const auto cell = [](std::string_view english) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            widgets::label(i18n::tr(english));
            ImGui::TableNextColumn();
        };
        cell("Document language");
        if (widgets::begin_combo("##ocr-language", "Document language", i18n::tr("English"), 220)) {
            ocr_ui::language_choices(options.language);
            widgets::end_combo();
        }
        cell("Output");
        if (widgets::begin_combo("##ocr-output", "Output", i18n::tr("Searchable Image (Exact)"),
                                 220)) {
            ocr_ui::output_choices();
            widgets::end_combo();
        }
        cell("Downsample to");
        // The text is made before the list is drawn and kept in a local while the list uses it. A
        // newly picked resolution therefore shows in the closed list from the next frame.
        const std::string resolution = ocr_ui::resolution_label(options.resolution);
        if (widgets::begin_combo("##ocr-resolution", "Downsample to", resolution, 220)) {
            ocr_ui::downsample_choices(options.resolution);
            widgets::end_combo();
        }
        ImGui::EndTable();
    }
    // Stands outside the table's test because the style was pushed before it; it must be popped
    // even when the table is not drawn.
    ImGui::PopStyleVar();
}

// Index 0 is "Recognize text", so Cancel at index 1 closes the dialog with recognize_text false.
// The installed flag is passed to the first button alone, which leaves Cancel usable without the
// models.
void dialog_buttons(bool installed, DialogOutcome& outcome) {
    const RowButton buttons[] = {
        {"Recognize text", std::nullopt, installed, 0, false, widgets::recognize_text_button},
        {"Cancel"}};
    if (const auto clicked = button_row(buttons)) {
        outcome.close = true;
        outcome.recognize_text = *clicked == 0;
    }
}

}  // namespace

}  // namespace folionix::ui::ocr_ui

namespace folionix::ui::dialogs {

namespace {

// The bodies of the checker options' three groups.
void checker_report_options(a11y_ui::CheckerOptions& options) {
    widgets::checkbox(a11y_label("Create accessibility report").c_str(), &options.create_report);
}

void checker_page_range(a11y_ui::CheckerOptions& options, std::uint64_t pages) {
    a11y_ui::check_pages_row(options, pages);
}

// The category list comes first, so a new choice already decides which rules are listed in the
// same frame.
void checker_rule_options(a11y_ui::CheckerOptions& options) {
    a11y_ui::category_row(options);
    gap(4);
    // The rules of all categories lie in one table. A rule's index there is also its number in
    // enabled_rules, stored as one byte, so reordering the table would change what a stored set
    // means, and an index above 255 would not fit.
    for (std::size_t rule = 0; rule < a11y_ui::kRuleCount; ++rule) {
        if (a11y_ui::RULES[rule].category != options.category) continue;
        const auto number = static_cast<std::uint8_t>(rule);
        // The checkbox needs a bool to change, so membership is copied out and the set is updated
        // only when the box is clicked. Rules of the other categories keep their state while they
        // are not listed.
        bool on = options.enabled_rules.contains(number);
        if (widgets::checkbox(a11y_label(a11y_ui::RULES[rule].label).c_str(), &on)) {
            if (on) {
                options.enabled_rules.insert(number);
            } else {
                options.enabled_rules.erase(number);
            }
        }
    }
    // Drawn after the rules, so the boxes show the effect of these buttons from the next frame.
    a11y_ui::category_select_buttons(options);
}

// The bodies of the recognition dialog's two groups.
void ocr_pages_options(ocr::OcrOptions& options, std::uint64_t pages) {
    // The three choices write to the same scope, so picking one clears the others. The ids given
    // here differ from the captions, which keeps these controls distinct.
    widgets::choice_enum(a11y_label("All pages", "ocr-all").c_str(), options.scope,
                         ocr::PageChoice::AllPages);
    widgets::choice_enum(a11y_label("Current page", "ocr-current").c_str(), options.scope,
                         ocr::PageChoice::CurrentPage);
    ocr_ui::page_range_row(options, pages);
}

void ocr_settings_options(ocr::OcrOptions& options) {
    ocr_ui::options_grid(options);
    widgets::checkbox(a11y_label("Also recognize pages that already have text").c_str(),
                      &options.include_pages_with_text);
    // Asks about the item drawn last, so nothing may be drawn between the checkbox and this test.
    if (ImGui::IsItemHovered())
        widgets::tooltip(std::string(i18n::tr("Pictures on those pages are recognized too; "
                                              "words already in the page's text are not "
                                              "added again"))
                             .c_str());
}

}  // namespace

void accessibility_options_body(a11y_ui::CheckerOptions& options, const engine::OpenDocument* doc,
                                DialogOutcome& outcome) {
    const std::uint64_t pages = a11y_document_pages(doc);
    // The options outlive the dialog and the document, so a range ending at page 40 may meet a
    // document of 12 pages. The limits are applied on each frame, before the fields show the
    // numbers.
    a11y_ui::clamp_range(options.first_page, options.last_page, pages);
    dialog_title("Accessibility Checker Options");

    option_section(i18n::tr("Report Options"), [&] { checker_report_options(options); });
    option_section(i18n::tr("Page Range"), [&] { checker_page_range(options, pages); });
    // The count spans every category, not just the listed one: with 30 rules on, the heading says
    // 30 of 32. The 32 is part of the translated text, so a change in the number of rules has to
    // be made there too. The heading is built before its section, so a click shows in it from the
    // next frame.
    const std::string checking = i18n::fill_placeholders(
        i18n::tr("Checking Options ({on} of 32 in all categories)"),
        {{"on", fmt::to_string(options.enabled_rules.size())}});
    option_section(checking, [&] { checker_rule_options(options); });
    // When this is off, the a11y.check command skips this dialog and runs the checker at once with
    // the options stored here.
    widgets::checkbox(a11y_label("Show this dialog when the Checker starts").c_str(),
                      &options.show_on_start);
    gap(10);
    a11y_ui::checker_options_buttons(outcome);
}

void recognize_text_body(ocr::OcrOptions& options, const engine::OpenDocument* doc,
                         DialogOutcome& outcome) {
    const std::uint64_t pages = a11y_document_pages(doc);
    // The range may have been set from outside: offer_recognition stores a page counted from 0 as
    // one counted from 1, so page 4 arrives here as 5 to 5 with the range choice selected.
    a11y_ui::clamp_range(options.first_page, options.last_page, pages);
    dialog_title("Recognize Text");
    option_section(i18n::tr("Pages"), [&] { ocr_pages_options(options, pages); });
    option_section(i18n::tr("Settings"), [&] { ocr_settings_options(options); });
    // One answer serves both uses below, so the message about missing models and the state passed
    // to the button agree within a frame.
    const bool installed = ocr::models_installed();
    if (!installed) {
        message(i18n::tr("Text recognition isn't installed: its model files are missing. Install "
                         "the Debian package tesseract-ocr with its language packs (such as "
                         "tesseract-ocr-eng), or set FOLIONIX_MODELS to the folder that holds "
                         "them."),
                theme::rgba(theme::palette().text_secondary));
        gap(6);
    }
    gap(6);
    ocr_ui::dialog_buttons(installed, outcome);
}

}  // namespace folionix::ui::dialogs
