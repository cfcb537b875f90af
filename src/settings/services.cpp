#include "settings/services.hpp"

#include "engine/output/page_selection.hpp"
#include "i18n/locale.hpp"
#include "i18n/lookup.hpp"
#include "settings/text_parse.hpp"
#include "sign/x509/pem.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

namespace folionix::settings {

namespace {

// Fill & Sign date patterns longer than this are refused.
constexpr std::size_t kMaxDatePatternChars = 64;

}  // namespace

std::optional<std::string> canonical_language(std::string_view text) {
    if (text::equals_ignore_ascii_case(text, "auto")) return "auto";
    if (const i18n::Language* language = i18n::find_language(text)) {
        return std::string(language->tag);
    }
    return std::nullopt;
}

std::optional<std::string> date_format_error(std::string_view pattern) {
    if (pattern.empty()) return "the date format is empty";
    if (text::char_count(pattern) > kMaxDatePatternChars) {
        return fmt::format("the date format is longer than {} characters", kMaxDatePatternChars);
    }
    if (pattern.find_first_of("ymd") == std::string_view::npos) {
        return "the date format shows no year (y), month (m) or day (d)";
    }
    return std::nullopt;
}

std::expected<std::string, std::string> match_date_language(std::string_view value) {
    if (const i18n::Language* language = i18n::find_language(text::trim(value))) {
        return std::string(language->tag);
    }
    std::string list;
    for (const i18n::Language& language : i18n::LANGUAGES) {
        list += fmt::format("{}{}", list.empty() ? "" : ", ", language.tag);
    }
    return std::unexpected(fmt::format("unknown date language {} (use one of {})", value, list));
}

std::optional<ZoomSetting> parse_zoom_setting(std::string_view value) {
    auto t = text::trim(value);
    if (text::equals_ignore_ascii_case(t, "fit-page")) return ZoomSetting{ZoomSetting::Kind::FitPage, 1};
    if (text::equals_ignore_ascii_case(t, "fit-width")) return ZoomSetting{ZoomSetting::Kind::FitWidth, 1};
    if (text::equals_ignore_ascii_case(t, "fit-height"))
        return ZoomSetting{ZoomSetting::Kind::FitHeight, 1};
    if (!t.empty() && t.back() == '%') t.remove_suffix(1);
    auto n = text::parse_f32(text::trim(t));
    if (!n || !(*n >= 8 && *n <= 6400)) return std::nullopt;
    return ZoomSetting{ZoomSetting::Kind::Fixed, *n / 100};
}

std::string zoom_setting_to_text(const ZoomSetting& z) {
    switch (z.kind) {
        case ZoomSetting::Kind::FitWidth: return "fit-width";
        case ZoomSetting::Kind::FitPage: return "fit-page";
        // Its own word, so that a fit-height default survives a restart (older versions reject
        // the word and keep their own default).
        case ZoomSetting::Kind::FitHeight: return "fit-height";
        case ZoomSetting::Kind::Fixed: break;
    }
    return fmt::format("{}%", static_cast<long long>(std::round(double(z.factor) * 100)));
}

std::optional<std::pair<bool, bool>> parse_page_layout(std::string_view value) {
    const auto t = text::trim(value);
    using P = std::pair<bool, bool>;
    if (text::equals_ignore_ascii_case(t, "single")) return P{false, false};
    if (text::equals_ignore_ascii_case(t, "continuous")) return P{false, true};
    if (text::equals_ignore_ascii_case(t, "two-up")) return P{true, true};
    if (text::equals_ignore_ascii_case(t, "two-page")) return P{true, false};
    if (text::equals_ignore_ascii_case(t, "two-up-single")) return P{true, false};
    return std::nullopt;
}

std::optional<float> parse_zoom_percent(std::string_view value) {
    auto n = text::parse_f32(text::strip_percents(text::trim(value)));
    if (!n || !std::isfinite(*n) || !(*n > 0)) return std::nullopt;
    return *n / 100;
}

std::optional<std::string> normalize_pinned_folder(std::string_view value) {
    auto t = text::trim(value);
    if (t.empty() || text::char_count(t) > kMaxPinnedFolderChars ||
        t.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // Trailing separators go, except the one of a root ("/" or "C:\"); white space they uncover
    // goes too, so that a stored folder reads back as itself ("a /" is "a", not "a ").
    for (std::size_t before = 0; before != t.size();) {
        before = t.size();
        while (t.size() > 1 && (t.back() == '/' || t.back() == '\\') && t[t.size() - 2] != ':') {
            t.remove_suffix(1);
        }
        t = text::trim(t);
    }
    // A relative folder would be looked for wherever the program happens to be started.
    if (!std::filesystem::path(t).is_absolute()) return std::nullopt;
    return std::string(t);
}

std::expected<std::vector<std::string>, std::string> certificates_from_text(std::string_view s) {
    // Read by the signature library's own reader, so a stored text holding anything that is not
    // a certificate is refused whole, as the certificate import refuses it.
    auto certificates = sign::x509::parse_certificates(sign::as_bytes(s));
    if (!certificates) return std::unexpected(certificates.error().to_string());
    std::vector<std::string> out;
    out.reserve(certificates->size());
    for (const sign::x509::Certificate& certificate : *certificates) out.push_back(certificate.to_pem());
    return out;
}

}  // namespace folionix::settings

namespace folionix::settings {

std::string page_selection_error_text(const engine::PageSelectionError& error) {
    // The print dialog's words for the same failures, so that one catalogue entry serves both.
    const auto translate = [](std::string_view english) { return i18n::tr(english); };
    return engine::as_print_error(error).localized(translate);
}

std::expected<std::vector<std::uint64_t>, std::string> parse_page_selection(std::string_view s,
                                                                            std::uint64_t count) {
    auto pages = engine::parse_typed_pages(s, count);
    if (!pages) return std::unexpected(page_selection_error_text(pages.error()));
    return std::move(*pages);
}

}  // namespace folionix::settings
