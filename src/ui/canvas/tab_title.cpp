#include "ui/canvas/tab_title.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui {

std::string document_title(const std::optional<std::string>& own_title, std::string_view name) {
    if (own_title && !base::trim_white_space(*own_title).empty())
        return *own_title;
    return std::string(name);
}

std::string tab_title_of(const DocumentTab& tab, std::string_view title, std::string_view name) {
    if (!tab.snapshot || title == name)
        return std::string(title);
    if (tab.snapshot->plain_revision) {
        const std::string revision = std::to_string(tab.snapshot->revision);
        return fmt::format("{} {}", title,
                           i18n::fill_placeholders(i18n::tr("(revision {n})"), {{"n", revision}}));
    }
    return fmt::format("{} {}", title, i18n::tr("(signed version)"));
}

std::string shorten_tab_title(std::string_view title) {
    std::string kept;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < title.size(); ++count) {
        const base::Utf8Step step = base::next_utf8(title, pos);
        if (count == tab_title_characters - 1)
            kept = std::string(title.substr(0, pos));
        pos += step.length;
    }
    if (count <= tab_title_characters)
        return std::string(title);
    return kept + "\u2026";
}

float tab_title_width(std::string_view title,
                      const std::function<float(std::string_view)>& measure) {
    // Visual order would not change the width: the same glyphs are laid out either way.
    return measure(shorten_tab_title(title)) + tab_title_extra_width;
}

}  // namespace folionix::ui
