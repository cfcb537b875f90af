/*
 * Draws the preference rows in immediate mode: a call shows a setting's present value and, when
 * its control is used, applies the change in that same call. Plain choices are written into
 * app.settings, date and JavaScript choices into app.engine, and theme choices are made by running
 * the menu's commands. Rows begin with row_label, which leaves the cursor beside the label; rows
 * that may be too wide note that x position and let same_line_if_fits wrap further controls back
 * to it. The date rows also share the half-typed pattern their caller keeps between frames.
 */
#include "ui/window/prefs/preferences_rows.hpp"

#include <span>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "engine/text/date_format.hpp"
#include "engine/text/date_today.hpp"
#include "engine/text/date_words.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "tolvo/ui/docking/layout_rules.hpp"
#include "ui/prefs/pref_choices.hpp"
#include "ui/theme/theme_preview.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/frame/frame_steps.hpp"
#include "ui/window/widgets/theme_tile.hpp"
#include "ui_services/date_preview.hpp"

namespace folionix::ui::prefs {

namespace {

constexpr std::uint32_t validation_red = 0xd13b3bff;

// "Shown##id": the translated text, with an id that does not change with the language.
std::string keyed(std::string_view shown, std::string_view key) {
    // ImGui stops drawing a label at "##", so keyed("Auto", "lang_auto") shows just "Auto".
    return fmt::format("{}##{}", shown, key);
}

// The width of a radio button or check box showing `shown`.
float toggle_width(std::string_view shown) {
    // Adds the square box, as wide as a frame is high, the inner gap and the text: 20 + 4 + 60
    // gives 84. The last argument to CalcTextSize leaves out anything after "##".
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImGui::GetFrameHeight() + style.ItemInnerSpacing.x +
           ImGui::CalcTextSize(shown.data(), shown.data() + shown.size(), true).x;
}

// Radio choices over an enumeration, on the current line; `ctx` looks labels up under a context.
template <typename E, std::size_t N>
void radio_choices(const std::array<Option<E>, N>& options, E& field, std::string_view key,
                   std::string_view ctx = {}, bool translated = true) {
    // Taken right after the row label, so options that wrap line up under the first option and not
    // under the label.
    const float indent = ImGui::GetCursorPosX();
    bool first = true;
    for (const Option<E>& option : options) {
        // Three ways to get the shown text: the label as it stands when translated is false, a
        // plain lookup when ctx is empty, and otherwise a lookup under ctx, for words whose
        // translation depends on where they appear.
        const std::string_view shown = !translated   ? option.label
                                       : ctx.empty() ? i18n::tr(option.label)
                                                     : i18n::tr_ctx(ctx, option.label);
        // The width has to be that of the text in the current language, since it decides whether
        // this option still fits. The first option skips the test and stays beside the row label.
        if (!first)
            same_line_if_fits(toggle_width(shown), indent);
        first = false;
        // The id's suffix joins the row's key to the untranslated label, so equal labels in two
        // rows of the same window do not collide.
        const std::string id = keyed(shown, fmt::format("{}_{}", key, option.label));
        widgets::choice_enum(id.c_str(), field, option.value);
    }
}

// The fallback language for dates while app.engine.date_language is empty.
std::string_view interface_tag() {
    return i18n::current_language().tag;
}

// The colour and wrap position are pushed and popped around this one label, so what is drawn next
// keeps its own style. A wrap position of 0 wraps at the right edge of the window's content.
void red_wrapped(std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(validation_red)));
    ImGui::PushTextWrapPos(0);
    widgets::label(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

}  // namespace

void row_label(std::string_view english) {
    // Lowers the text to the baseline of the framed controls that follow. It has to come before
    // the label, because ImGui applies it to the line being started.
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::SameLine();
}

void same_line_if_fits(float width, float indent) {
    // Measures from the item drawn last, so call this straight after the previous control. Both
    // end and edge are screen positions: an item ending at 300 with spacing 8 and a width of 100
    // gives 408, which fits when the edge is at 408 or beyond.
    const float end = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width;
    const float edge = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (end <= edge) {
        ImGui::SameLine();
        return;
    }
    // ImGui has already moved to the next line after the last item, so just the x needs setting.
    // Unlike end and edge, this x is relative to the window.
    ImGui::SetCursorPosX(indent);
}

void interface_language_row(AppCore& app) {
    row_label("Interface language");
    std::string& setting = app.settings.language;
    // A copy, because setting is a reference into app.settings that the combo below may overwrite.
    // Comparing the two at the end means that picking the language already in use installs
    // nothing.
    const std::string before = setting;
    if (widgets::begin_combo("##interface_language", "Interface language",
                             interface_language_text(setting), 240)) {
        const std::string automatic = keyed(i18n::tr("Auto"), "lang_auto");
        // "auto" is stored as the word itself and not as the language it currently leads to.
        if (widgets::selectable(automatic.c_str(), setting == "auto")) {
            setting = "auto";
            ImGui::CloseCurrentPopup();
        }
        // A language is listed under its own name, untranslated, so its readers can find it
        // whatever the interface language is.
        for (const i18n::Language& language : i18n::LANGUAGES) {
            const std::string id = keyed(language.name, language.tag);
            if (widgets::selectable(id.c_str(), setting == language.tag)) {
                setting = std::string(language.tag);
                ImGui::CloseCurrentPopup();
            }
        }
        widgets::end_combo();
    }
    // The rest of this frame is already drawn in the new language.
    if (setting != before)
        install_language(setting);
}

void interface_size_row(AppCore& app, const FrameInput& input) {
    row_label("Interface size");
    // An empty value means automatic; a set value is a factor, not a percentage.
    std::optional<float>& scale = app.settings.ui_scale;
    // Worked out even while a fixed size is set, because the automatic entry in the list shows
    // this percentage too.
    const int automatic = automatic_percent(input.native_pixels_per_point, app.theme.auto_scale);
    if (widgets::begin_combo("##interface_size", "Interface size", size_text(scale, automatic),
                             240)) {
        const std::string auto_id = keyed(automatic_size_text(automatic), "size_auto");
        if (widgets::selectable(auto_id.c_str(), !scale)) {
            scale.reset();
            ImGui::CloseCurrentPopup();
        }
        for (const int percent : size_percents) {
            const std::string id = fmt::format("{}%##size_{}", percent, percent);
            if (widgets::selectable(id.c_str(), size_selected(scale, percent))) {
                // Percent to factor: 125 is stored as 1.25.
                scale = static_cast<float>(percent) / 100;
                ImGui::CloseCurrentPopup();
            }
        }
        widgets::end_combo();
    }
}

void tools_panel_side_row(AppCore& app) {
    row_label("Tools panel side");
    // False is left and true is right, the same meaning as side in the loop. It is read once
    // before the loop, so after a click the highlight follows on the next frame.
    const bool right = tolvo_ui::docking::tools_panel_side(app.settings.docking);
    const float width = 90;
    const float height = ImGui::GetFrameHeight();
    for (const bool side : {false, true}) {
        if (side)
            ImGui::SameLine();
        const std::string id =
            keyed(i18n::tr(side ? "Right" : "Left"), side ? "side_right" : "side_left");
        // Asked again even for the side already in use: the rules may still have work to do
        // (a hidden panel records its new place).
        ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
        // The centred alignment is popped right after this call, before the click is handled, so
        // it reaches no other selectable.
        const bool clicked =
            widgets::selectable(id.c_str(), right == side, 0, ImVec2(width, height));
        ImGui::PopStyleVar();
        if (clicked) {
            // The docking rules can refuse the move; their error then goes to the status line.
            if (auto moved = tolvo_ui::docking::set_tools_panel_side(app.settings.docking, side);
                !moved) {
                app.set_status(std::string(moved.error().to_string()));
            }
        }
    }
}

// Nothing is assigned to the theme setting here: the entry's command makes the change, so whatever
// else that command does also happens from this row.
void appearance_mode_row(AppCore& app) {
    row_label("Appearance mode");
    const std::string closed(i18n::tr(theme::mode_label(app.settings.theme)));
    if (widgets::begin_combo("##appearance_mode", "Appearance mode", closed, 240)) {
        for (const theme::ModeEntry& entry : theme::mode_entries) {
            const std::string id = keyed(i18n::tr(entry.label), entry.command);
            // Run as the menu's entries run, also for the mode already chosen.
            if (widgets::selectable(id.c_str(), app.settings.theme == entry.mode)) {
                commands::run_guarded(app.whole(), entry.command);
                ImGui::CloseCurrentPopup();
            }
        }
        widgets::end_combo();
    }
}

namespace {

// The card's variants under its preview: each label on the selection colour when it is the
// preview's own variant. The whole card is the control, so the labels are painted.
void paint_variant_labels(ImDrawList& list, ImVec2 at, float width,
                          std::span<const theme::ThemeVariant> variants,
                          const theme::Palette& palette, const theme::Palette& shown) {
    // theme_cards reserves the same text height plus 4 for a variant when it sizes the card.
    // Change the two together, or labels will spill out of the card or leave a gap.
    const float line = ImGui::GetTextLineHeight() + 4;
    for (const theme::ThemeVariant& variant : variants) {
        // Tag 1 stands for dark and 0 for light, matched against the dark flag of the previewed
        // palette, not of the palette the window itself is drawn with.
        if (variant.tag == (shown.dark ? 1 : 0))
            list.AddRectFilled(at, ImVec2(at.x + width, at.y + line),
                               theme::packed(palette.selection_bg), palette.radius);
        const std::string text(i18n::tr(variant.label));
        list.AddText(ImVec2(at.x + 4, at.y + 2), theme::packed(palette.text), text.c_str());
        // The position was passed by value, so stepping it down a line does not move the caller's
        // point or ImGui's cursor.
        at.y += line;
    }
}

}  // namespace

void theme_cards(AppCore& app) {
    // Each card half the width less one spacing: with the gap between them and the half
    // spacing a selectable's hit area reaches past its edge, both stay inside the row.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // With 500 available and a spacing of 8, a card is 242 wide; two cards and the gap between
    // them take 492, leaving 8 over.
    const float column = ImGui::GetContentRegionAvail().x / 2 - spacing;
    const theme::Palette p = theme::palette();
    struct Card {
        theme::ThemeMode mode;
        std::string_view key;
        std::string_view title;  // translated
        std::span<const theme::ThemeVariant> variants;
    };
    const Card cards[] = {
        {theme::ThemeMode::Light, "light", i18n::tr("Light theme"), theme::light_variants},
        {theme::ThemeMode::Dark, "dark", i18n::tr("Dark theme"), theme::dark_variants}};
    constexpr float kGap = 4;  // between the preview and its variants
    bool first = true;
    for (const Card& card : cards) {
        if (!first)
            ImGui::SameLine();
        first = false;
        const std::string id = keyed(card.title, fmt::format("card_{}", card.key));
        // The tile adds its margin on both sides, so the content is made narrower by two margins
        // to bring the whole card back to the column width.
        const float inner = column - 2 * widgets::kThemeTileMargin;
        // Two palettes are in play: preview colours the miniature and decides which variant label
        // is highlighted, while p is the palette in use and colours the card and its label text.
        const theme::Palette preview = theme::preview_palette(card.variants);
        // The tile needs its full size before anything is painted in it, so the height of the
        // labels is added up beforehand. Two variants with a text height of 14 take 4 + 2 × 18 =
        // 40.
        const float variants_height =
            kGap + static_cast<float>(card.variants.size()) * (ImGui::GetTextLineHeight() + 4);
        // The card of the theme in effect is the chosen one, also while the system decides.
        const bool shown = app.theme.dark == (card.mode == theme::ThemeMode::Dark);
        if (widgets::theme_tile(id.c_str(), p, shown,
                                ImVec2(inner, widgets::theme_tile_title_height() +
                                                  theme::preview_height + variants_height),
                                [&](ImVec2 content_min) {
                                    // The content is painted straight into the draw list at screen
                                    // positions and adds no ImGui items, so the card stays a
                                    // single control.
                                    ImDrawList& list = *ImGui::GetWindowDrawList();
                                    theme::paint_preview_shapes(
                                        list, content_min.x, content_min.y,
                                        theme::preview_shapes(inner, preview));
                                    // The labels start below the preview plus the gap, matching
                                    // the order in which the heights were summed for the tile.
                                    paint_variant_labels(
                                        list,
                                        ImVec2(content_min.x,
                                               content_min.y + theme::preview_height + kGap),
                                        inner, card.variants, p, preview);
                                    return false;
                                })) {
            // As the menu's theme entries run, so the card and the menu do one thing.
            for (const theme::ModeEntry& entry : theme::mode_entries)
                if (entry.mode == card.mode) commands::run_guarded(app.whole(), entry.command);
        }
    }
}

void default_mode_row(AppCore& app) {
    row_label("Default workspace mode");
    // The "mode" key is just the id prefix; with no context given, the labels go through the plain
    // lookup.
    radio_choices(workspace_modes, app.settings.default_mode, "mode");
}

void default_page_display_row(AppCore& app) {
    row_label("Default page display");
    // This row builds its own controls instead of using radio_choices because it mixes two
    // settings: a pair of radio buttons over one flag and a check box over another.
    const float indent = ImGui::GetCursorPosX();
    const std::string_view single_shown = i18n::tr("Single page");
    const std::string_view two_shown = i18n::tr("Two-page view");
    const std::string_view continuous_shown = i18n::tr("Continuous scrolling");
    const std::string single = keyed(single_shown, "single_page");
    const std::string two = keyed(two_shown, "two_page");
    // The two buttons show opposite readings of default_two_page, so one of them is selected
    // whatever its value.
    if (widgets::radio_button(single.c_str(), !app.settings.default_two_page)) {
        app.settings.default_two_page = false;
    }
    // Measured on the text alone, before the button exists; the indent brings a wrapped button
    // back under the first one.
    same_line_if_fits(toggle_width(two_shown), indent);
    if (widgets::radio_button(two.c_str(), app.settings.default_two_page)) {
        app.settings.default_two_page = true;
    }
    same_line_if_fits(toggle_width(continuous_shown), indent);
    const std::string continuous = keyed(continuous_shown, "continuous");
    widgets::checkbox(continuous.c_str(), &app.settings.default_continuous);
}

void default_zoom_row(AppCore& app) {
    row_label("Default zoom");
    settings::ZoomSetting& zoom = app.settings.default_zoom;
    const float indent = ImGui::GetCursorPosX();
    // Writes zoom.kind and leaves zoom.factor alone, which is how the size in the field below
    // survives a change of kind.
    radio_choices(zoom_kinds, zoom.kind, "zoom");
    // Wide enough for "6400%", narrow enough to stay on the choices' line.
    constexpr float field_width = 72;
    same_line_if_fits(field_width, indent);
    // The stored size stays visible while another kind is chosen; touching it means that size.
    float percent = zoom.factor * 100;
    ImGui::SetNextItemWidth(field_width);
    // The field works in percent and the setting in a factor: 1.25 is shown as 125%. An edit
    // replaces the whole setting through zoom_from_field, not just its factor.
    if (widgets::drag_float("##default_zoom_percent", "Default zoom percent", percent, 1,
                            min_zoom_percent, max_zoom_percent, "%.0f%%")) {
        zoom = zoom_from_field(percent);
    }
}

void units_row(AppCore& app) {
    row_label("Units");
    // The last argument turns translation off, so the unit labels appear as they are written in
    // the table.
    radio_choices(units, app.settings.units, "units", {}, false);
}

void scroll_speed_row(AppCore& app) {
    row_label("Scroll speed (mouse wheel and arrow keys)");
    // The labels are looked up under a context, so short words here can be translated apart from
    // the same words elsewhere.
    radio_choices(scroll_speeds, app.settings.scroll_speed, "scroll", scroll_speed_context);
}

void animation_effects_row(AppCore& app) {
    row_label("Animation effects");
    radio_choices(animation_effects, app.settings.animation_effects, "animation",
                  animation_context);
}

void apply_reading_colours(AppCore& app) {
    // Read from app.settings, so callers store the new value first and call this afterwards. It is
    // converted once and handed to the document of every open tab.
    const auto colours = render_colors(app.settings.reading_colors);
    for (settings::DocumentTab& tab : app.tabs) {
        // Old renders are dropped just for tabs where the engine reports a change; the others keep
        // theirs and need no new drawing.
        if (app.engine.set_reading_colors(tab.document_id, colours))
            tab.invalidate_renders();
    }
}

void reading_colours_row(AppCore& app) {
    row_label("Replace document colours");
    const ReadingChoice current = reading_choice_of(app.settings.reading_colors);
    if (widgets::begin_combo("##reading_colours", "Replace document colours",
                             i18n::tr(reading_label(current)), 240)) {
        for (const ReadingChoiceEntry& entry : reading_choices) {
            const std::string id = keyed(i18n::tr(entry.label), entry.name);
            if (widgets::selectable(id.c_str(), entry.choice == current)) {
                // The present value is passed along with the choice, so the new value is built
                // before the old one is overwritten.
                app.settings.reading_colors =
                    reading_value_for(entry.choice, app.settings.reading_colors);
                apply_reading_colours(app);
                ImGui::CloseCurrentPopup();
            }
        }
        widgets::end_combo();
    }
}

// Edits the caller's colours in place and applies nothing itself: on true, the caller has to call
// apply_reading_colours to make open documents follow.
bool reading_colour_pickers_row(AppCore&, settings::ReadingParams& colours) {
    row_label("Text");
    bool changed = widgets::colour_button("##reading_text", "Text colour", colours.text);
    ImGui::SameLine(0, 24);
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Page background"));
    ImGui::SameLine();
    // The button stands to the left of || so that it is drawn even when the text colour has just
    // changed. The other way round, it would be skipped for that frame.
    changed =
        widgets::colour_button("##reading_background", "Page background", colours.background) ||
        changed;
    return changed;
}

void author_row(AppCore& app) {
    row_label("Name on new comments");
    // 200 is the character limit, in the same argument place where date_pattern_row passes
    // MAX_DATE_FORMAT_CHARS.
    widgets::limited_text_field("##author", "Name on new comments", app.settings.author, 200, 220);
}

void date_format_row(AppCore& app, std::optional<std::string>& date_pattern_edit) {
    row_label("Fill & Sign dates");
    // With no pattern set in the session, the engine's default counts as the current one and is
    // marked in the list.
    const std::string current =
        app.engine.date_format.value_or(std::string(engine::DEFAULT_DATE_FORMAT));
    // Formats a sample in the session's date language, with the interface language as the
    // fallback, so the list reads as the dates will.
    const auto preview = [&](std::string_view pattern) {
        return date_preview(app.engine, app.engine.date_language, interface_tag(), pattern);
    };
    // A pattern typed by hand that is not in the offered list has no entry to mark, so the closed
    // box says "Custom".
    const std::string closed =
        is_offered_pattern(current) ? preview(current) : std::string(i18n::tr("Custom"));
    if (widgets::begin_combo("##date_format", "Fill & Sign dates", closed, 240)) {
        for (const std::string_view pattern : date_patterns) {
            const std::string id = keyed(preview(pattern), pattern);
            // The engine is asked just when the entry is clicked, and what follows runs only if it
            // accepts the pattern.
            if (widgets::selectable(id.c_str(), pattern == current) &&
                engine::set_date_format(app.engine, pattern)) {
                // Drops any half-typed text; otherwise the pattern row would go on showing that
                // instead of the pattern just picked.
                date_pattern_edit.reset();
                ImGui::CloseCurrentPopup();
            }
        }
        widgets::end_combo();
    }
}

void date_pattern_row(AppCore& app, std::optional<std::string>& date_pattern_edit,
                      const theme::Palette& palette) {
    row_label("Pattern");
    // Shows the text being typed if there is one, otherwise the session's pattern. The copy is
    // local, so typing reaches the session through set_date_format alone.
    std::string text = shown_pattern(date_pattern_edit, app.engine.date_format);
    if (widgets::limited_text_field("##date_pattern", "Pattern", text,
                                    engine::MAX_DATE_FORMAT_CHARS, 160)) {
        // A pattern the session refuses leaves its own in force; the message below says why.
        (void)engine::set_date_format(app.engine, text);
        // Kept even when the session refused the text, or the field would jump back to the old
        // pattern in the middle of typing. A lone "h", for instance, stays in the field with its
        // error while the session's pattern is unchanged.
        date_pattern_edit = text;
    }
    // Once the field is left holding a good pattern, it shows the session's from then on.
    if (!ImGui::IsItemActive() && date_pattern_edit && engine::check_date_format(text)) {
        date_pattern_edit.reset();
    }
    const std::string language = app.engine.date_language.value_or(std::string(interface_tag()));
    // Formats the typed text, not the session's pattern, so the line below gives either today's
    // date in that pattern or the reason it fails.
    const auto today = engine::format_today(app.engine, text, language);
    if (today) {
        ImGui::PushStyleColor(
            ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(palette.text_secondary)));
        widgets::label(i18n::fill_placeholders(i18n::tr("Today: {date}"), {{"date", *today}}));
        ImGui::PopStyleColor();
    } else {
        red_wrapped(today.error());
    }
}

void date_language_row(AppCore& app) {
    row_label("Language");
    const std::string_view interface_name = i18n::current_language().name;
    if (widgets::begin_combo("##date_language", "Date language",
                             date_language_text(app.engine.date_language, interface_name), 240)) {
        const std::string automatic =
            keyed(automatic_date_language_text(interface_name), "date_lang_auto");
        // An empty date language means that dates follow the interface language, and choosing this
        // entry clears the setting instead of storing the language of the moment.
        if (widgets::selectable(automatic.c_str(), !app.engine.date_language) &&
            engine::set_date_language(app.engine, std::nullopt)) {
            ImGui::CloseCurrentPopup();
        }
        for (const engine::DateWords& words : engine::DATE_WORDS) {
            const std::string id = keyed(words.name, fmt::format("date_lang_{}", words.code));
            // An empty date language equals none of the codes, so while it is automatic no named
            // language is marked. The && keeps the engine call to the frame of the click.
            if (widgets::selectable(id.c_str(), app.engine.date_language == words.code) &&
                engine::set_date_language(app.engine, words.code)) {
                ImGui::CloseCurrentPopup();
            }
        }
        widgets::end_combo();
    }
}

void javascript_box(AppCore& app, const theme::Palette& palette) {
    // The engine stores the opposite, an off flag, so the box works on an inverted copy that is
    // turned back when clicked.
    bool enabled = !app.engine.javascript_off;
    const std::string id = keyed(i18n::tr("Enable document JavaScript"), "javascript");
    if (widgets::checkbox(id.c_str(), &enabled))
        app.engine.javascript_off = !enabled;
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(palette.text_secondary)));
    ImGui::PushTextWrapPos(0);
    widgets::label(i18n::tr(
        "Scripts run in a sandbox without file or network access. A script that asks to open a web "
        "page needs your permission first. With JavaScript off, the standard form format, validate "
        "and calculate functions still work."));
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

}  // namespace folionix::ui::prefs
