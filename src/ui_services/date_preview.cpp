#include "ui_services/date_preview.hpp"

#include "engine/text/date_today.hpp"

namespace folionix::ui::prefs {

std::string date_preview(const engine::Engine& session,
                         std::optional<std::string_view> date_language,
                         std::string_view interface_language, std::string_view pattern) {
    const auto date =
        engine::format_today(session, pattern, date_language.value_or(interface_language));
    return (date ? *date : std::string()) + "   " + std::string(pattern);
}

}  // namespace folionix::ui::prefs
