#pragma once

#include "engine/output/page_selection.hpp"
#include "settings/settings_record.hpp"

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small services of neighbouring parts of the interface that the settings and options rely on.
namespace folionix::settings {

// "auto" (any case) or the tag of a built-in interface language (any case) in its own spelling;
// nothing otherwise. An unknown one is refused with i18n::language_choices_error().
std::optional<std::string> canonical_language(std::string_view text);

// Fill & Sign dates: the pattern check and the date languages (the interface languages' tags).
std::optional<std::string> date_format_error(std::string_view pattern);
std::expected<std::string, std::string> match_date_language(std::string_view text);

// "fit-page" / "fit-width" (any case) or a percentage 8..6400 with one trailing "%".
std::optional<ZoomSetting> parse_zoom_setting(std::string_view text);
std::string zoom_setting_to_text(const ZoomSetting& z);

// Two-page and continuous flags of a page-layout word.
std::optional<std::pair<bool, bool>> parse_page_layout(std::string_view text);
std::optional<float> parse_zoom_percent(std::string_view text);

// The folder path to keep for a pinned folder, or nothing.
std::optional<std::string> normalize_pinned_folder(std::string_view text);
inline constexpr std::size_t kMaxPinnedFolderChars = 4096;

// The certificates of a stored text (PEM blocks, or DER), each as its own PEM text; fails when
// there is none or when a block is not a certificate.
std::expected<std::vector<std::string>, std::string> certificates_from_text(std::string_view text);

}  // namespace folionix::settings

namespace folionix::settings {

// A page-selection failure as the page field and the `select` option show it, in the interface
// language: "page 7 is out of range (1–3)", "x is not a page number or label".
std::string page_selection_error_text(const engine::PageSelectionError& error);

// Page numbers and ranges ("1-3, 7; 9") counted from 1, at most 16384 bytes, read as a page
// field reads them (engine::parse_typed_pages); the selected page indices in ascending order,
// or the failure's display text in the interface language.
inline constexpr std::size_t kMaxPageSelectionBytes = 16384;
std::expected<std::vector<std::uint64_t>, std::string> parse_page_selection(std::string_view text,
                                                                            std::uint64_t page_count);

}  // namespace folionix::settings
