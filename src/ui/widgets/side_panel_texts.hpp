#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts the side panels compose from their data: the search status and result rows, the
// signature headers and the compare rows. Translated and filled here, ready to show.
namespace folionix::ui::widgets {

// The status line under the search field: empty for a blank query; while pages are still being
// read, how far the search got, after the count when something was found.
std::string search_status(std::string_view query, std::uint64_t pages_read,
                          std::uint64_t page_count, std::uint64_t hits);

// A result row's three pieces: up to 36 characters either side of the match, each piece with
// its white space collapsed and trimmed.
struct HitSnippet {
    std::string before;
    std::string match;
    std::string after;
};
// `chars` counts the page text's characters; `text_range(start, end)` gives characters
// [start, end) as text.
template <typename TextRange>
HitSnippet hit_snippet(std::uint64_t chars, std::uint64_t first, std::uint64_t end,
                       TextRange&& text_range);
HitSnippet tidy_snippet(std::string before, std::string match, std::string after);
inline constexpr std::uint64_t snippet_context_chars = 36;

// A signature field as its panel header shows it.
struct SignatureSummary {
    std::string field_name;
    bool is_signed = false;
    std::optional<std::uint8_t> status;  // 0 valid, 1 warning, 2 invalid; none: not validated
    bool certifies = false;
    std::uint64_t revision = 0;
    std::optional<std::string> signer;
};
std::string signature_label(const SignatureSummary& field);
struct StatusIcon {
    std::string_view icon;
    std::uint32_t rgb = 0;
};
StatusIcon signature_status_icon(const SignatureSummary& field);

template <typename TextRange>
HitSnippet hit_snippet(std::uint64_t chars, std::uint64_t first, std::uint64_t end,
                       TextRange&& text_range) {
    end = end < chars ? end : chars;
    first = first < end ? first : end;
    const std::uint64_t from = first > snippet_context_chars ? first - snippet_context_chars : 0;
    const std::uint64_t to = chars - end > snippet_context_chars ? end + snippet_context_chars : chars;
    return tidy_snippet(text_range(from, first), text_range(first, end), text_range(end, to));
}

}  // namespace folionix::ui::widgets
