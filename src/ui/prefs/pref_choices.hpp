#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/render_settings.hpp"
#include "settings/enums.hpp"
#include "settings/reading_params.hpp"
#include "settings/settings_record.hpp"

// The choices the Preferences window offers and the texts its closed drop-downs show, kept apart
// from the drawing so that every value-to-text rule can be checked without a window.
namespace folionix::ui::prefs {

// A value with its English label; labels are translated where they are drawn.
template <typename T>
struct Option {
    T value;
    std::string_view label;
};

inline constexpr std::array<Option<settings::WorkspaceMode>, 5> workspace_modes = {{
    {settings::WorkspaceMode::All, "All tools"},
    {settings::WorkspaceMode::Read, "Read"},
    {settings::WorkspaceMode::Edit, "Edit"},
    {settings::WorkspaceMode::Convert, "Convert"},
    {settings::WorkspaceMode::Sign, "E-Sign"},
}};

// Metric first: most people outside the United States measure in millimetres. The labels are
// unit symbols and read the same in every language.
inline constexpr std::array<Option<settings::Units>, 4> units = {{
    {settings::Units::Millimetres, "mm"},
    {settings::Units::Centimetres, "cm"},
    {settings::Units::Inches, "in"},
    {settings::Units::Points, "pt"},
}};

// Looked up under the context first: "Normal" and "Off" mean other things elsewhere.
inline constexpr std::string_view scroll_speed_context = "scroll speed";
inline constexpr std::array<Option<settings::ScrollSpeed>, 3> scroll_speeds = {{
    {settings::ScrollSpeed::Slow, "Slow"},
    {settings::ScrollSpeed::Normal, "Normal"},
    {settings::ScrollSpeed::Fast, "Fast"},
}};

inline constexpr std::string_view animation_context = "animation effects";
inline constexpr std::array<Option<settings::AnimationEffects>, 3> animation_effects = {{
    {settings::AnimationEffects::System, "Use system setting"},
    {settings::AnimationEffects::On, "On"},
    {settings::AnimationEffects::Off, "Off"},
}};

inline constexpr std::array<Option<settings::ZoomSetting::Kind>, 3> zoom_kinds = {{
    {settings::ZoomSetting::Kind::FitWidth, "Fit to width"},
    {settings::ZoomSetting::Kind::FitPage, "Zoom to page level"},
    {settings::ZoomSetting::Kind::Fixed, "Custom"},
}};

// The default-zoom number field, in per cent.
inline constexpr float min_zoom_percent = 8;
inline constexpr float max_zoom_percent = 6400;
// The stored default zoom after the field showed `percent`: a fixed zoom of that size, kept
// within the field's range (a typed number may leave it).
settings::ZoomSetting zoom_from_field(float percent);

// --- Interface size ---

inline constexpr std::array<int, 12> size_percents = {75,  80,  85,  90,  95,  100,
                                                      125, 150, 175, 200, 250, 300};

// The size automatic sizing gives, in whole per cent: the display's pixels per point (1 when
// unknown or not a positive number) times the automatic factor (1 outside 0.5 to 3).
int automatic_percent(std::optional<float> native_pixels_per_point, float auto_factor);
// An explicit size as a whole percentage, 0 to 1000 (a stored value may be anything).
int explicit_percent(float scale);
// "Auto (150%)", translated.
std::string automatic_size_text(int percent);
// The closed text: the explicit size with "%", or the automatic text.
std::string size_text(std::optional<float> scale, int automatic);
// Whether a list entry of `percent` is the explicit size; never for automatic sizing.
bool size_selected(std::optional<float> scale, int percent);

// --- Reading colours ---

enum class ReadingChoice : std::uint8_t {
    Off,
    BlackOnWhite,
    WhiteOnBlack,
    YellowOnBlack,
    GreenOnBlack,
    Custom
};

struct ReadingChoiceEntry {
    ReadingChoice choice;
    std::string_view name;   // the renderer's preset name
    std::string_view label;  // English
};

inline constexpr std::array<ReadingChoiceEntry, 6> reading_choices = {{
    {ReadingChoice::Off, "off", "Off"},
    {ReadingChoice::BlackOnWhite, "black-on-white", "Black on white"},
    {ReadingChoice::WhiteOnBlack, "white-on-black", "White on black"},
    {ReadingChoice::YellowOnBlack, "yellow-on-black", "Yellow on black"},
    {ReadingChoice::GreenOnBlack, "green-on-black", "Green on black"},
    {ReadingChoice::Custom, "custom", "Custom"},
}};

std::string_view reading_label(ReadingChoice choice);

// The choice a stored value shows: none is "off"; a preset's exact colours with line art and
// without the black-only restriction are that preset; anything else is "custom".
ReadingChoice reading_choice_of(const std::optional<settings::ReadingParams>& value);

// The value stored when `choice` is picked while `current` is in force. "Custom" keeps the
// current colours, starting from black on white when reading colours were off.
std::optional<settings::ReadingParams> reading_value_for(
    ReadingChoice choice, const std::optional<settings::ReadingParams>& current);

// The renderer's form of the stored value.
std::optional<render::ReadingColors> render_colors(
    const std::optional<settings::ReadingParams>& value);

// --- Languages ---

// The closed text of the interface language: the language's own name, "Auto" (translated)
// when the setting names no built-in language.
std::string interface_language_text(std::string_view setting);

// "Same as interface (Deutsch)", translated, naming the active interface language.
std::string automatic_date_language_text(std::string_view interface_language_name);
// The closed text of the date language: the own name of the language whose tag equals the
// stored one exactly, else the automatic text.
std::string date_language_text(const std::optional<std::string>& stored,
                               std::string_view interface_language_name);

// --- Date patterns ---

inline constexpr std::array<std::string_view, 12> date_patterns = {
    "m/d/yyyy",    "mm/dd/yyyy", "d/m/yyyy",    "dd/mm/yyyy",  "dd.mm.yyyy",   "yyyy-mm-dd",
    "yyyy.mm.dd.", "d mmm yyyy", "d mmmm yyyy", "mmm d, yyyy", "mmmm d, yyyy", "dddd, mmmm d, yyyy",
};

bool is_offered_pattern(std::string_view pattern);
// The pattern the "Pattern" field shows: the one being typed, else the session's, else the
// default.
std::string shown_pattern(const std::optional<std::string>& typing,
                          const std::optional<std::string>& session);

// The unwritable-date warning for the characters WinAnsi can't hold; empty when there are none.
std::string unwritable_date_warning(std::string_view chars);

}  // namespace folionix::ui::prefs
