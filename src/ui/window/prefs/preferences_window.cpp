/*
 * Draws the Preferences dialog for one frame, while the app's current dialog is Preferences.
 * draw_preferences copies the saved settings into the session, lets preferences_window lay out the
 * rows from preferences_rows, and copies the session back into the settings. Edits therefore take
 * effect as they are made, and there is no cancel path. The half-typed date pattern belongs to the
 * caller and is cleared while the dialog is not the current one.
 */
#include "ui/window/prefs/preferences_window.hpp"

#include <string>

#include <imgui.h>

#include "engine/text/date_format.hpp"
#include "engine/text/date_today.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/dialogs/dialog.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/prefs/pref_choices.hpp"
#include "ui/prefs/session_settings.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/dialog_buttons.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/prefs/preferences_rows.hpp"

namespace folionix::ui::prefs {

namespace {

// The body's width; the card adds its padding on either side.
constexpr float content_width = 520;

ImVec4 colour(theme::Color c) {
    return ImGui::ColorConvertU32ToFloat4(theme::packed(c));
}

void strong_text(std::string_view text, float points) {
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, points));
    widgets::label(text);
    ImGui::PopFont();
}

// Takes text that is already translated, as note does; check_box takes the English text and looks
// it up itself.
void heading(std::string_view shown) {
    ImGui::Dummy(ImVec2(0, 8));
    strong_text(shown, 13);
    ImGui::Separator();
}

void note(std::string_view text, const theme::Palette& p) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour(p.text_secondary));
    ImGui::PushTextWrapPos(0);
    widgets::label(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void check_box(std::string_view english, bool& flag) {
    // The English text does two jobs: it is the key for the translation and the hidden suffix of
    // the id.
    const std::string id = std::string(i18n::tr(english)) + "##" + std::string(english);
    widgets::checkbox(id.c_str(), &flag);
}

// Dates are written into the form with WinAnsi text, which holds Western European letters only.
void unwritable_warning(AppCore& app) {
    // The same choice of language as in date_pattern_row, so the warning is about the date shown
    // there.
    const std::string language =
        app.engine.date_language.value_or(std::string(i18n::current_language().tag));
    const auto today = engine::format_today(app.engine, std::nullopt, language);
    // A date that cannot be formatted has no letters to check, and date_pattern_row already shows
    // an error for a bad pattern.
    if (!today)
        return;
    // The check is made on today's formatted text, so the result depends on the words in that
    // date, such as the month's name. An empty warning means there is nothing to show.
    const std::string warning = unwritable_date_warning(engine::winansi_missing_chars(*today));
    if (warning.empty())
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0xd1 / 255.0f, 0x3b / 255.0f, 0x3b / 255.0f, 1));
    ImGui::PushTextWrapPos(0);
    widgets::label(warning);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// The custom reading colours, shown while reading colours are on.
void reading_colour_controls(AppCore& app) {
    // Empty means reading colours are off; returning here is also what makes the dereference below
    // valid.
    if (!app.settings.reading_colors)
        return;
    settings::ReadingParams& colours = *app.settings.reading_colors;
    bool changed = reading_colour_pickers_row(app, colours);
    const std::string only_black =
        std::string(i18n::tr("Only change the colour of black text or line art")) + "##only_black";
    // The check box comes before || so that it is drawn even when an earlier control has already
    // reported a change.
    changed = widgets::checkbox(only_black.c_str(), &colours.only_black) || changed;
    const std::string line_art =
        std::string(i18n::tr("Change the colour of line art as well as text")) + "##line_art";
    changed = widgets::checkbox(line_art.c_str(), &colours.line_art) || changed;
    // Applied once after the last control and only on a change, because applying can throw away
    // the renders of open tabs.
    if (changed)
        apply_reading_colours(app);
}

// A box in the hover colour around `content`, drawn behind it once its height is known.
template <typename Content>
void filled_box(const theme::Palette& p, Content&& content) {
    constexpr float padding = 10;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // Channel 1 takes the content and channel 0 the background; merging puts 0 underneath although
    // it is filled last. ImGui does not support nested splits of one draw list, so content must
    // not split this one.
    list.ChannelsSplit(2);
    list.ChannelsSetCurrent(1);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + padding, top_left.y + padding));
    ImGui::BeginGroup();
    // The cursor already stands one padding in, so with a width of 520 text wraps 500 further on
    // and leaves 10 free at the right.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 2 * padding);
    content();
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    // After EndGroup the last item is the whole group, so this is the bottom of everything content
    // drew.
    const float bottom = ImGui::GetItemRectMax().y + padding;
    list.ChannelsSetCurrent(0);
    list.AddRectFilled(top_left, ImVec2(top_left.x + width, bottom), theme::packed(p.hover_bg), 6);
    list.ChannelsMerge();
    // Moves the cursor below the padding, and the empty item then registers the box's full width
    // and bottom edge with ImGui's layout.
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, bottom));
    ImGui::Dummy(ImVec2(width, 0));
}

}  // namespace

bool preferences_window(AppCore& app, std::optional<std::string>& date_pattern_edit,
                        const FrameInput& input, const theme::Palette& p) {
    strong_text(i18n::tr("Preferences"), 18);
    ImGui::Dummy(ImVec2(0, 4));
    interface_language_row(app);
    interface_size_row(app, input);
    note(i18n::tr("Auto follows the system's text size. Pages always render at the display's full "
                  "resolution."),
         p);
    tools_panel_side_row(app);

    heading(i18n::tr_ctx("theme", "Appearance"));
    appearance_mode_row(app);
    ImGui::Dummy(ImVec2(0, 4));
    theme_cards(app);

    heading(i18n::tr("Documents and view"));
    default_mode_row(app);
    note(i18n::tr("Used when opening PDFs. An explicit launch or control mode takes precedence for "
                  "the session."),
         p);
    default_page_display_row(app);
    default_zoom_row(app);
    note(i18n::tr("Used when a PDF doesn't ask for a layout or zoom. Continuous scrolling never "
                  "snaps between pages."),
         p);
    units_row(app);
    note(i18n::tr("For page sizes and margins."), p);
    check_box("Reopen the files that were open when Quib Pro last closed",
              app.settings.reopen_last_session);
    check_box("Reload documents when their files change on disk",
              app.settings.reload_changed_files);
    scroll_speed_row(app);
    animation_effects_row(app);

    heading(i18n::tr("Reading colours"));
    // Runs before the custom controls, so switching reading colours on or off shows or hides them
    // in the same frame.
    reading_colours_row(app);
    reading_colour_controls(app);
    note(i18n::tr("Colours are remapped while rendering; the document itself never changes."), p);

    heading(i18n::tr("Identity"));
    author_row(app);
    check_box("Hide hover previews for highlights without comment text",
              app.settings.hide_empty_highlight_hover);

    heading(i18n::tr("Fill & Sign"));
    check_box("Flatten Fill & Sign when saving", app.settings.flatten_fill_sign);
    note(i18n::tr(
             "Text, marks and signatures become part of the page. Other comments stay editable."),
         p);

    heading(i18n::tr("Date format"));
    // Has to come before the pattern row: picking a format clears the typed text, and the field
    // drawn next then shows the new pattern at once.
    date_format_row(app, date_pattern_edit);
    date_pattern_row(app, date_pattern_edit, p);
    unwritable_warning(app);
    date_language_row(app);
    // The backslash is filled in through a placeholder, which keeps it out of the text that
    // translators handle.
    note(i18n::fill_placeholders(
             i18n::tr(
                 "yyyy or yy year · m or mm month · mmm or mmmm month name · d or dd day · ddd "
                 "or dddd weekday. H, h, M, s and t are time letters and can't be used on their "
                 "own: put {escape} before a letter to show it as is."),
             {{"escape", "\\"}}),
         p);

    heading(i18n::tr("JavaScript"));
    filled_box(p, [&] { javascript_box(app, p); });

    ImGui::Dummy(ImVec2(0, 10));
    const auto clicked = widgets::dialog_buttons("OK", {});
    return clicked == "OK";
}

void draw_preferences(AppCore& app, std::optional<std::string>& date_pattern_edit,
                      const FrameInput& input) {
    // Reached on frames when the dialog is closed too, so text left half typed is gone before the
    // dialog opens again.
    if (app.dialog.id != static_cast<std::uint8_t>(Dialog::Preferences)) {
        date_pattern_edit.reset();
        return;
    }
    // The stored record is what gets saved; the session follows it while the window edits it.
    session_from_settings(app.settings, app.engine);
    const theme::Palette p = theme::palette();
    bool ok = false;
    const float area = ImGui::GetIO().DisplaySize.y;
    if (dialogs::begin_modal("Preferences##preferences",
                             content_width + 2 * dialogs::modal_padding_x,
                             dialogs::body_max_height(area))) {
        // One of the host's dialogs, drawn beside its modal stack: the same style as the others.
        {
            // The style object lives until the inner block closes, so it ends before
            // end_modal_body is called.
            const dialogs::PromptStyle style = dialogs::apply_prompt_style(p);
            ok = preferences_window(app, date_pattern_edit, input, p);
        }
        dialogs::end_modal_body();
        // Its changes apply as they are made, so dismissing it is the same as OK.
        ok = dialogs::modal_dismissed() || ok;
        // Closes ImGui's popup while it is still the current one; the app's own dialog state is
        // closed further down.
        if (ok)
            ImGui::CloseCurrentPopup();
        dialogs::end_modal();
    }
    // Carries what the rows changed in app.engine, such as the date format, back to the record
    // that is saved. Without it, the copy at the top of the next frame would overwrite those
    // edits.
    settings_from_session(app.engine, app.settings);
    if (ok)
        app.dialog.close();
}

}  // namespace folionix::ui::prefs
