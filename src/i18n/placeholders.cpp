#include "i18n/placeholders.hpp"

#include <algorithm>

namespace folionix::i18n {

std::string fill_placeholders(std::string_view message, std::span<const Placeholder> pairs) {
    std::string out;
    out.reserve(message.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = message.find('{', pos);
        if (open == std::string_view::npos) {
            out.append(message.substr(pos));
            return out;
        }
        out.append(message.substr(pos, open - pos));
        const std::size_t close = message.find('}', open + 1);
        if (close == std::string_view::npos) {
            out.append(message.substr(open));
            return out;
        }
        const std::string_view name = message.substr(open + 1, close - open - 1);
        const auto match = std::find_if(pairs.begin(), pairs.end(),
                                        [&](const Placeholder& p) { return p.first == name; });
        if (match != pairs.end()) {
            out.append(match->second);
        } else {
            out.append(message.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
}

std::string fill_placeholders(std::string_view message, std::initializer_list<Placeholder> pairs) {
    return fill_placeholders(message, std::span<const Placeholder>(pairs.begin(), pairs.size()));
}

std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = text.find('{', pos);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        names.emplace_back(text.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    std::stable_sort(names.begin(), names.end());
    return names;
}

bool placeholders_differ(std::string_view source, std::span<const std::string_view> forms) {
    const std::vector<std::string> wanted = placeholders(source);
    return std::any_of(forms.begin(), forms.end(),
                       [&](std::string_view form) { return placeholders(form) != wanted; });
}

}  // namespace folionix::i18n
