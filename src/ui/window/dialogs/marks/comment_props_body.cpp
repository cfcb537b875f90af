#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "annot/comment_list.hpp"
#include "engine/commands/annotation_label.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/comment_props.hpp"
#include "ui/dialogs/marks_records.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/tab_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "ui/window/widgets/comment_card_pieces.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"
#include "ui/window/widgets/fill_colour_row.hpp"

// Comment properties: the look, author and subject, the lock and the review history of one
// comment.
namespace folionix::ui::dialogs {

namespace {

using comment_props::CommentPropsForm;

std::string cprops_tr_id(std::string_view english, std::string_view id) {
    return std::string(i18n::tr(english)) + "##" + std::string(id);
}

void cprops_prop_label(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

// The border styles a comment can take, as BS S names, with the texts the list shows.
struct BorderStyleChoice {
    std::string_view name;
    std::string_view label;
};
constexpr std::array<BorderStyleChoice, 5> kBorderStyles{{
    {"S", "Solid"}, {"D", "Dashed"}, {"B", "Beveled"}, {"I", "Inset"}, {"U", "Underline"}}};

// "Line style": a name the list does not know shows as Solid, the way it is drawn, and stays
// in the form until another style is picked.
void cprops_border_style_row(std::string& style) {
    cprops_prop_label("Line style");
    std::string_view shown = kBorderStyles[0].label;
    for (const BorderStyleChoice& choice : kBorderStyles) {
        if (choice.name == style)
            shown = choice.label;
    }
    if (!widgets::begin_combo("##comment_border_style", "Line style", i18n::tr(shown), 160))
        return;
    for (const BorderStyleChoice& choice : kBorderStyles) {
        const bool current = choice.name == style;
        if (widgets::selectable(cprops_tr_id(choice.label, "comment_border_style").c_str(),
                                current) &&
            !current)
            style = std::string(choice.name);
    }
    widgets::end_combo();
}

// The appearance rows in their order, each a label and its control in a two-column grid the
// caller has opened; they edit the form's working copy in place.
void properties_rows(CommentPropsForm& form, std::vector<widgets::Rgb>& recent_colours) {
    comment_props::Appearance& look = form.appearance;
    if (form.note_icon != 255) {
        cprops_prop_label("Icon");
        static constexpr std::array<std::string_view, 7> icons{
            "Comment", "Note", "Help", "Insert", "Key", "NewParagraph", "Paragraph"};
        const std::string_view shown = icons[std::min<std::size_t>(form.note_icon, 6)];
        if (widgets::begin_combo("##comment_icon", "Icon", shown, 160)) {
            comments::note_icon_choices(form.note_icon);
            widgets::end_combo();
        }
    }
    cprops_prop_label("Colour");
    if (const std::optional<widgets::Rgb> picked =
            widgets::colour_picker("comment_colour", look.colour, recent_colours))
        look.colour = *picked;
    if (form.fillable) {
        cprops_prop_label("Fill colour");
        bool filled = look.fill.has_value();
        if (widgets::checkbox(cprops_tr_id("Fill", "comment_fill_on").c_str(), &filled))
            look.fill = filled ? std::optional(look.fill.value_or(std::array<double, 3>{1, 1, 1}))
                               : std::nullopt;
        // "No fill" in the row clears the tick too.
        if (look.fill) {
            if (const widgets::FillChange change = widgets::property_row(look.fill, recent_colours))
                look.fill = *change;
        }
    }
    if (look.font_size) {
        cprops_prop_label("Font size");
        ImGui::SetNextItemWidth(120);
        float size = static_cast<float>(*look.font_size);
        if (widgets::drag_float("##comment_font_size", "Font size", size, 0.5f, 1, 400, "%.1f pt"))
            look.font_size = size;
    }
    cprops_prop_label("Opacity");
    ImGui::SetNextItemWidth(200);
    float percent = static_cast<float>(look.opacity * 100);
    // Only a moved slider writes: an untouched one leaves 0.333 as it was, not 0.33.
    const bool opacity_moved = ImGui::SliderFloat("##comment_opacity", &percent, 0, 100,
                                                  "%.0f%%", ImGuiSliderFlags_AlwaysClamp);
    widgets::outline_drawn_frame("Slider");
    if (opacity_moved)
        look.opacity = percent / 100;
    if (look.width) {
        cprops_prop_label("Thickness");
        ImGui::SetNextItemWidth(200);
        // A text box may drop its border; other comments keep a visible line.
        const float least = look.font_size ? 0.0f : 0.5f;
        float width = static_cast<float>(*look.width);
        const bool width_moved = ImGui::SliderFloat("##comment_width", &width, least, 12,
                                                    "%.1f pt", ImGuiSliderFlags_AlwaysClamp);
        widgets::outline_drawn_frame("Slider");
        if (width_moved)
            look.width = std::max<double>(least, std::round(width * 2) / 2);
    }
    if (look.border_style)
        cprops_border_style_row(*look.border_style);
    if (form.line_endings) {
        cprops_prop_label("Line ending");
        comments::line_ending_row(*form.line_endings);
    }
}

void cprops_appearance_tab(CommentPropsForm& form, std::vector<widgets::Rgb>& recent_colours) {
    if (!form.appearance_editable)
        message(i18n::tr("This comment's appearance can't be changed yet."));
    ImGui::BeginDisabled(!form.appearance_editable);
    // The same grid as the General tab's: 12 points between the columns, 10 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 5));
    if (ImGui::BeginTable("comment-appearance", 2, ImGuiTableFlags_None)) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed, 110);
        ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
        properties_rows(form, recent_colours);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
}

constexpr float general_field_width = 280;

std::string as_typed(std::string_view text) {
    return std::string(text);
}

void cprops_general_tab(CommentPropsForm& form) {
    // Cell padding on both sides: 12 points between the columns, 10 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 5));
    if (ImGui::BeginTable("comment-general", 2, ImGuiTableFlags_None)) {
        ImGui::TableSetupColumn("labels", ImGuiTableColumnFlags_WidthFixed, 90);
        ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch);
        comments::properties_general(form);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

void comment_props_body(marks::MarkDialogs& dialogs, const engine::OpenDocument* doc,
                        const canvas::TabView* view, std::vector<widgets::Rgb>& recent_colours,
                        DialogOutcome& outcome) {
    if (!dialogs.comment_props) {
        outcome.close = true;
        return;
    }
    CommentPropsForm& form = *dialogs.comment_props;
    std::vector<std::string> history;
    bool found = false;
    if (doc != nullptr && doc->document) {
        // Drawn every frame: the list of the revision is read once, not every page each frame.
        const auto listed = comments_now(view, *doc);
        const std::vector<annot::Comment>& list = *listed;
        history = comment_props::review_lines(list, form.comment);
        found = std::any_of(list.begin(), list.end(), [&](const annot::Comment& c) {
            return c.page == form.comment.page && c.index == form.comment.index;
        });
    }
    const bool has_tool = found && comment_props::tool_for(form.subtype, form.line_endings);

    const std::string kind(i18n::tr(engine::annotation_subtype_label(form.subtype)));
    heading(i18n::fill_placeholders(i18n::tr("{kind} Properties"), {{"kind", kind}}), 18);
    gap(6);
    comments::properties_tabs(form.tab);
    ImGui::Separator();
    gap(6);
    switch (form.tab) {
    case 0: cprops_appearance_tab(form, recent_colours); break;
    case 1: cprops_general_tab(form); break;
    default:
        if (history.empty())
            message(i18n::tr("No status has been set."));
        for (const std::string& line : history)
            message(line);
        break;
    }
    gap(12);
    comments::properties_lock_row(form, form.appearance_editable && has_tool);
    bool cancelled = false;
    ok_cancel_buttons(outcome.apply_comment_properties, cancelled);
    if (outcome.apply_comment_properties || cancelled)
        outcome.close = true;
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::comments {

using comment_props::CommentPropsForm;
using dialogs::cprops_prop_label;
using dialogs::cprops_tr_id;

// "Author" and "Subject" to edit, "Modified" to read. The label column names the fields, so
// they draw no caption of their own; automation still finds them by those names.
void properties_general(CommentPropsForm& form) {
    cprops_prop_label("Author");
    ImGui::SetNextItemWidth(dialogs::general_field_width);
    widgets::input_text_mended("##comment_author", i18n::tr("Author"), form.author, dialogs::as_typed);
    cprops_prop_label("Subject");
    ImGui::SetNextItemWidth(dialogs::general_field_width);
    widgets::input_text_mended("##comment_subject", i18n::tr("Subject"), form.subject, dialogs::as_typed);
    cprops_prop_label("Modified");
    widgets::label(comment_props::date_text(form.modified));
}

// "Appearance", "General" and "Review History" side by side; the one `tab` names is drawn
// selected, a click selects another. Buttons, not the toolkit's tab bar, which keeps a choice of
// its own and would overwrite the form's.
void properties_tabs(std::uint8_t& tab) {
    constexpr std::array<std::string_view, 3> tabs{"Appearance", "General", "Review History"};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i > 0) ImGui::SameLine(0, 0);
        if (widgets::tab_button(cprops_tr_id(tabs[i], "comment_tab"), i18n::tr(tabs[i]), tab == i))
            tab = static_cast<std::uint8_t>(i);
    }
}

// "Locked", and "Make Properties Default" where this comment's style can become its tool's.
void properties_lock_row(CommentPropsForm& form, bool can_make_default) {
    widgets::checkbox(cprops_tr_id("Locked", "comment_locked").c_str(), &form.locked);
    ImGui::SameLine(0, 16);
    ImGui::BeginDisabled(!can_make_default);
    widgets::checkbox(cprops_tr_id("Make Properties Default", "comment_default").c_str(),
                      &form.make_default);
    ImGui::EndDisabled();
}

}  // namespace folionix::ui::comments
