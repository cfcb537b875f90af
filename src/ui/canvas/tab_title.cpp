#include "ui/canvas/tab_title.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui {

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

std::string tab_title_for(std::string title, std::string_view name, const Snapshot* snapshot) {
    if (snapshot == nullptr || title == name) return title;
    if (snapshot->plain_revision) return fmt::format("{} (revision {})", title, snapshot->revision);
    return title + " (signed version)";
}

float tab_title_width(std::string_view title,
                      const std::function<float(std::string_view)>& measure) {
    // Visual order would not change the width: the same glyphs are laid out either way.
    return measure(shorten_tab_title(title)) + tab_title_extra_width;
}

}  // namespace folionix::ui
