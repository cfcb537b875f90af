/*
 * Converts between stored preferences and what the Preferences window shows: zoom, interface size,
 * reading colours, languages and date patterns. Numbers pass through a finite check and a clamp
 * before they are stored or shown. Reading colours go both ways, with reading_choice_of naming a
 * stored value and reading_value_for producing one, and both compare or build through from_render
 * so that a picked preset is recognised again. The text functions fall back to an automatic or
 * default text when a stored value is absent or unknown.
 */
#include "ui/prefs/pref_choices.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/text/date_words.hpp"
#include "i18n/locale.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::prefs {

namespace {

// Rounds before clamping: 1.254 gives 125, 12 gives 1000 and a negative value 0. Callers must rule
// out NaN first, because clamp lets it through and converting it to int is undefined.
int clamped_percent(double value) {
    return static_cast<int>(std::clamp(std::round(value * 100), 0.0, 1000.0));
}

settings::ReadingParams from_render(const render::ReadingColors& c) {
    return {c.text, c.background, c.only_black, c.line_art};
}

}  // namespace

settings::ZoomSetting zoom_from_field(float percent) {
    // NaN and infinity become 100 per cent, since clamp can't repair a NaN. A typed 7000 is held
    // to 6400 and stored as the factor 64.
    const float kept =
        std::isfinite(percent) ? std::clamp(percent, min_zoom_percent, max_zoom_percent) : 100.0f;
    return {settings::ZoomSetting::Kind::Fixed, kept / 100};
}

int automatic_percent(std::optional<float> native_pixels_per_point, float auto_factor) {
    const float n = native_pixels_per_point && std::isfinite(*native_pixels_per_point) &&
                            *native_pixels_per_point > 0
                        ? *native_pixels_per_point
                        : 1.0f;
    const float f = std::isfinite(auto_factor) && auto_factor >= 0.5f && auto_factor <= 3.0f
                        ? auto_factor
                        : 1.0f;
    // A display of 2 pixels per point with a factor of 1.25 gives 250. A factor of 4 is replaced
    // by 1 rather than held to 3, so the same display then gives 200.
    return clamped_percent(static_cast<double>(n) * f);
}

// Positive infinity reads as 1000 and negative infinity as 0, matching the limits for finite
// values.
int explicit_percent(float scale) {
    // A NaN from a damaged settings file reads as 0 rather than poisoning the comparison.
    return std::isfinite(scale) ? clamped_percent(scale) : (scale > 0 ? 1000 : 0);
}

std::string automatic_size_text(int percent) {
    const std::string number = fmt::to_string(percent);
    return i18n::fill_placeholders(i18n::tr("Auto ({percent}%)"), {{"percent", number}});
}

std::string size_text(std::optional<float> scale, int automatic) {
    if (!scale)
        return automatic_size_text(automatic);
    return fmt::format("{}%", explicit_percent(*scale));
}

bool size_selected(std::optional<float> scale, int percent) {
    // Compares whole percentages, not floats, so a stored 1.2501 still selects the 125 entry.
    return scale && explicit_percent(*scale) == percent;
}

std::string_view reading_label(ReadingChoice choice) {
    // The enum value is the index, so reading_choices must stay in the order of ReadingChoice.
    return reading_choices[static_cast<std::size_t>(choice)].label;
}

ReadingChoice reading_choice_of(const std::optional<settings::ReadingParams>& value) {
    if (!value)
        return ReadingChoice::Off;
    for (const ReadingChoiceEntry& entry : reading_choices) {
        const auto preset = render::parse_reading_colors(entry.name);
        // Both layers of the parse result must hold a value before the colours are read; an entry
        // whose name yields no colours is passed over.
        if (preset && *preset && from_render(**preset) == *value)
            return entry.choice;
    }
    return ReadingChoice::Custom;
}

std::optional<settings::ReadingParams> reading_value_for(
    ReadingChoice choice, const std::optional<settings::ReadingParams>& current) {
    switch (choice) {
        case ReadingChoice::Off:
            return std::nullopt;
        case ReadingChoice::Custom:
            if (current)
                return current;
            return from_render(**render::parse_reading_colors("black-on-white"));
        default:
            break;
    }
    const auto preset =
        render::parse_reading_colors(reading_choices[static_cast<std::size_t>(choice)].name);
    // A preset name that yields no colours leaves the current value in force instead of turning
    // reading colours off.
    return preset && *preset ? std::optional(from_render(**preset)) : current;
}

std::optional<render::ReadingColors> render_colors(
    const std::optional<settings::ReadingParams>& value) {
    if (!value)
        return std::nullopt;
    return render::ReadingColors{value->text, value->background, value->only_black,
                                 value->line_art};
}

std::string interface_language_text(std::string_view setting) {
    if (const i18n::Language* language = i18n::find_language(setting))
        return std::string(language->name);
    return std::string(i18n::tr("Auto"));
}

std::string automatic_date_language_text(std::string_view interface_language_name) {
    return i18n::fill_placeholders(i18n::tr("Same as interface ({language})"),
                                   {{"language", interface_language_name}});
}

std::string date_language_text(const std::optional<std::string>& stored,
                               std::string_view interface_language_name) {
    if (stored) {
        for (const engine::DateWords& words : engine::DATE_WORDS) {
            if (words.code == *stored)
                return std::string(words.name);
        }
    }
    return automatic_date_language_text(interface_language_name);
}

bool is_offered_pattern(std::string_view pattern) {
    return std::find(date_patterns.begin(), date_patterns.end(), pattern) != date_patterns.end();
}

std::string shown_pattern(const std::optional<std::string>& typing,
                          const std::optional<std::string>& session) {
    // An empty string being typed still counts, so clearing the field doesn't bring the session's
    // pattern back.
    if (typing)
        return *typing;
    if (session)
        return *session;
    return std::string(settings::kDefaultDatePattern);
}

std::string unwritable_date_warning(std::string_view chars) {
    if (chars.empty())
        return {};
    return i18n::fill_placeholders(
        i18n::tr("{chars} can't be written into the PDF yet: Fill & Sign text is Western European "
                 "only. Pick a numeric format such as dd.mm.yyyy."),
        {{"chars", chars}});
}

}  // namespace folionix::ui::prefs
