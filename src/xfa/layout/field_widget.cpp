/*
 * Works out the parts of a widget that need parsing: a date picture becomes a date format, a click
 * script becomes an action, and the display items give an on value. The functions keep no state
 * and report no errors; input they can't use gives a default or an empty action. click_action uses
 * find_launch_url and then find_quote to locate an address inside a script.
 */
#include "xfa/layout/field_widget.hpp"

#include "base/white_space.hpp"

namespace folionix::xfa {

std::string date_format_of(std::string_view picture) {
    std::string_view inside = picture;
    // Without a complete pair of braces the whole picture is tested instead. date{DD.MM.YYYY}
    // gives dd.mm.yyyy, and date{EEEE, D} gives dddd, d.
    if (const auto open = picture.find('{'); open != std::string_view::npos)
        if (const auto close = picture.find('}', open + 1); close != std::string_view::npos)
            inside = picture.substr(open + 1, close - open - 1);
    inside = base::trim_white_space(inside);
    if (inside.empty() || inside.find_first_not_of("YMDEJ-/., :") != std::string_view::npos)
        return "yyyy-mm-dd";
    std::string format;
    for (const char c : inside) {
        const char d = c == 'E' ? 'd' : c;
        format += d >= 'A' && d <= 'Z' ? static_cast<char>(d - 'A' + 'a') : d;
    }
    return format;
}

ClickAction click_action(const std::vector<Script>& events) {
    const Script* click = nullptr;
    for (const Script& event : events)
        if (event.activity == "click") {
            click = &event;
            break;
        }
    if (click == nullptr)
        return {};
    const std::string& s = click->text;
    const std::string_view t = base::trim_white_space(s);
    std::string_view u = t;
    // Closing semicolons don't make a second statement. One that remains, or a line break, keeps
    // the whole text as a script.
    while (!u.empty() && u.back() == ';')
        u.remove_suffix(1);
    const ClickAction script =
        t.empty() ? ClickAction{} : ClickAction{ClickAction::Kind::Script, s};
    if (u.find(';') != std::string_view::npos || u.find('\n') != std::string_view::npos)
        return script;
    const auto has = [&](std::string_view needle) { return s.find(needle) != std::string::npos; };
    // These are plain text searches, and the first that matches decides, so their order matters.
    if (has("resetData"))
        return {ClickAction::Kind::ResetForm, {}};
    if (has("host.print") || has("execMenuItem(\"Print\")"))
        return {ClickAction::Kind::Print, {}};
    if (has("SaveAs") || has("execMenuItem(\"Save\")"))
        return {ClickAction::Kind::Save, {}};
    // In app.launchURL("page") the call ends at 14, where the opening mark is; the closing one is
    // at 19, and the 4 characters from 15 are the address.
    if (const auto launch = find_launch_url(s)) {
        const auto after = find_quote(std::string_view(s).substr(launch->second));
        if (!after)
            return {};
        const std::size_t quote = launch->second + *after;
        // The closing mark must match the opening one, so an apostrophe within quotation marks
        // stays in the address.
        const auto close = s.find(s[quote], quote + 1);
        if (close == std::string::npos)
            return {};
        return {ClickAction::Kind::OpenUrl, s.substr(quote + 1, close - quote - 1)};
    }
    return script;
}

std::optional<std::pair<std::size_t, std::size_t>> find_launch_url(std::string_view text) {
    constexpr std::string_view kCall = "launchURL(";
    const std::size_t at = text.find(kCall);
    if (at == std::string_view::npos)
        return std::nullopt;
    return std::pair{at, at + kCall.size()};
}

// Both marks are ASCII and no byte of a multi-byte UTF-8 sequence is, so a byte search finds
// the same first character a walk by characters would.
std::optional<std::size_t> find_quote(std::string_view text) {
    const std::size_t at = text.find_first_of("'\"");
    if (at == std::string_view::npos)
        return std::nullopt;
    return at;
}

std::string check_on_value(const Field& field, std::string_view fallback) {
    // Tested trimmed but returned as stored, with its white space.
    if (!field.items.empty() && !base::trim_white_space(field.items.front()).empty())
        return field.items.front();
    return std::string(fallback);
}

}  // namespace folionix::xfa
