#include "ui/dialogs/update_rules.hpp"

#include <charconv>

namespace folionix::ui::dialogs {

namespace {

std::string_view without_v(std::string_view text) {
    while (!text.empty() && (text.front() == 'v' || text.front() == 'V'))
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<std::array<unsigned long long, 3>> parse_version(std::string_view text) {
    text = without_v(text);
    text = text.substr(0, text.find_first_of("-+"));
    std::array<unsigned long long, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = text.find('.');
        const std::string_view part = i + 1 < parts.size() ? text.substr(0, dot) : text;
        if (part.empty() || (i + 1 < parts.size() && dot == std::string_view::npos))
            return std::nullopt;
        for (const char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;  // also refuses a fourth part and signs
        }
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        if (error != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        text = i + 1 < parts.size() ? text.substr(dot + 1) : std::string_view();
    }
    return parts;
}

std::string shown_version(std::string_view latest) {
    return std::string(without_v(latest));
}

bool newer_release(std::string_view latest, std::string_view running) {
    const auto newest = parse_version(latest);
    const auto current = parse_version(running);
    return newest && current && *current < *newest;
}

}  // namespace folionix::ui::dialogs
