/*
 * Decides what the update dialog says from a stage, a detail text and the running version.
 * update_view builds a fresh view on each call; for a finished check it asks newer_release, which
 * parses both versions into number triples and compares them. Parsing and display share without_v,
 * so a tag loses the same white space and prefix in both.
 */
#include "ui/dialogs/update_rules.hpp"

#include <charconv>

#include "base/white_space.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::dialogs {

namespace {

// A tag read from a release feed may carry spaces or a line break around it.
std::string_view without_v(std::string_view text) {
    // Trimming comes first, or a leading space would hide the "v". Every leading "v" goes, but a
    // space after it stays, so "v 1.2.3" doesn't parse.
    text = base::trim_white_space(text);
    while (!text.empty() && (text.front() == 'v' || text.front() == 'V'))
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<std::array<unsigned long long, 3>> parse_release_version(std::string_view text) {
    text = without_v(text);
    // With no suffix the search gives npos, and substr then keeps the whole text.
    text = text.substr(0, text.find_first_of("-+"));
    std::array<unsigned long long, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = text.find('.');
        const std::string_view part = i + 1 < parts.size() ? text.substr(0, dot) : text;
        // "1.2" stops here at its second part, which has no dot after it; "1..3" stops because
        // that part is empty.
        if (part.empty() || (i + 1 < parts.size() && dot == std::string_view::npos))
            return std::nullopt;
        for (const char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;  // also refuses a fourth part and signs
        }
        // The part is all digits by now, so what can still fail is a number too large for unsigned
        // long long.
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
    const auto newest = parse_release_version(latest);
    const auto current = parse_release_version(running);
    // Arrays compare from the first number on, as numbers: 1.10.0 is newer than 1.9.9. Suffixes
    // are gone by then, so "1.2.3-beta" and "1.2.3" count as equal.
    return newest && current && *current < *newest;
}

UpdateView update_view(UpdateStage stage, std::string_view detail, std::string_view running,
                       std::string_view releases_page) {
    const std::string current(running);
    UpdateView view;
    switch (stage) {
    case UpdateStage::NotRun: view.headline = i18n::tr("No check has run yet."); break;
    case UpdateStage::Checking: break;
    case UpdateStage::Failed:
        // The message comes from the checker as it is; only the frame around it is translated.
        view.headline = i18n::fill_placeholders(i18n::tr("Couldn't check for updates: {e}"),
                                                {{"e", std::string(detail)}});
        view.note = i18n::fill_placeholders(
            i18n::tr("You have version {c}. All releases are listed at {page}."),
            {{"c", current}, {"page", std::string(releases_page)}});
        break;
    case UpdateStage::Done:
        if (newer_release(detail, running)) {
            view.headline = i18n::fill_placeholders(i18n::tr("Quib Pro {v} is available."),
                                                    {{"v", shown_version(detail)}});
            view.note = i18n::fill_placeholders(
                i18n::tr("You have version {c}. Download the new version from its release page."),
                {{"c", current}});
            // Only this branch sets the emphasis and the offer; in the others both keep their
            // defaults.
            view.strong = true;
            view.offer = std::string(releases_page);
        } else {
            view.headline = i18n::fill_placeholders(i18n::tr("Quib Pro {c} is up to date."),
                                                    {{"c", current}});
        }
        break;
    }
    return view;
}

}  // namespace folionix::ui::dialogs
