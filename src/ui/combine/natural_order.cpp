#include "ui/combine/natural_order.hpp"

#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/utf8.hpp"
#include "ui_services/digit_run.hpp"

namespace folionix::ui {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The full lower-case mapping of one code point (one to three code points).
std::u32string lower_mapping(char32_t c) {
    if (c < 0x80)
        return std::u32string(1, (c >= 'A' && c <= 'Z') ? c + 32 : c);
    std::array<UChar, 2> in{};
    int32_t in_length = 0;
    U16_APPEND_UNSAFE(in.data(), in_length, static_cast<UChar32>(c));
    std::array<UChar, 8> out{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToLower(out.data(), static_cast<int32_t>(out.size()), in.data(),
                                        in_length, "", &status);
    if (U_FAILURE(status))
        return std::u32string(1, c);
    std::u32string mapped;
    for (int32_t i = 0; i < length;) {
        UChar32 point = 0;
        U16_NEXT_UNSAFE(out.data(), i, point);
        mapped.push_back(static_cast<char32_t>(point));
    }
    return mapped;
}

}  // namespace

std::weak_ordering natural_compare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        if (i >= a.size() || j >= b.size()) {
            if (i >= a.size() && j >= b.size())
                return std::weak_ordering::equivalent;
            return i >= a.size() ? std::weak_ordering::less : std::weak_ordering::greater;
        }
        if (is_digit(a[i]) && is_digit(b[j])) {
            std::string_view rest_a = a.substr(i);
            std::string_view rest_b = b.substr(j);
            const std::string run_a = combine::take_digit_run(rest_a);
            const std::string run_b = combine::take_digit_run(rest_b);
            i = a.size() - rest_a.size();
            j = b.size() - rest_b.size();
            if (run_a.size() != run_b.size())
                return run_a.size() < run_b.size() ? std::weak_ordering::less
                                                   : std::weak_ordering::greater;
            if (const int c = run_a.compare(run_b); c != 0)
                return c < 0 ? std::weak_ordering::less : std::weak_ordering::greater;
            continue;
        }
        const base::Utf8Step step_a = base::next_utf8(a, i);
        const base::Utf8Step step_b = base::next_utf8(b, j);
        i += step_a.length;
        j += step_b.length;
        const std::u32string low_a = lower_mapping(step_a.code_point);
        const std::u32string low_b = lower_mapping(step_b.code_point);
        if (const auto c = low_a <=> low_b; c != 0)
            return c;
    }
}

}  // namespace folionix::ui

namespace folionix::ui::combine {

namespace {

bool equals_ascii_folded(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char t, char l) {
               return (t >= 'A' && t <= 'Z' ? static_cast<char>(t + 32) : t) == l;
           });
}

}  // namespace

bool is_supported_extension(std::string_view extension) {
    static constexpr std::array<std::string_view, 13> kExtensions = {
        "pdf", "png", "jpg", "tif",  "bmp",  "gif", "jp2",
        "j2k", "jpx", "txt", "jpeg", "tiff", "text"};
    return std::ranges::any_of(
        kExtensions, [&](std::string_view known) { return equals_ascii_folded(extension, known); });
}

std::string_view name_without_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return name;
    if (!is_supported_extension(name.substr(dot + 1)))
        return name;
    return name.substr(0, dot);
}

}  // namespace folionix::ui::combine
