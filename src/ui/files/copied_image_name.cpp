/*
 * Builds the names of copied pictures and recognises them again. A document's name becomes the
 * stem, page and image numbers are added to it, and the recogniser takes such a name apart from
 * its end, so the format string and the parser must change together.
 */
#include "ui/files/copied_image_name.hpp"

#include <limits>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::ui::clipboard {
namespace {

constexpr std::string_view kStemReplaced = "/\\:*?\"<>|";

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The largest index is shown as it is, since adding one would wrap to 0.
std::uint64_t shown_number(std::uint64_t index) {
    return index == std::numeric_limits<std::uint64_t>::max() ? index : index + 1;
}

}  // namespace

std::string copied_file_stem(std::string_view document_file_name) {
    const auto dot = document_file_name.rfind('.');
    const std::string_view before =
        dot == std::string_view::npos ? document_file_name : document_file_name.substr(0, dot);
    std::string stem;
    std::size_t chars = 0;
    // The limit counts decoded characters, not bytes.
    for (std::size_t at = 0; at < before.size() && chars < kMaxCopiedStemChars; ++chars) {
        const auto step = base::next_utf8(before, at);
        const char32_t c = step.code_point;
        // The c < 0x80 test must precede the cast: U+012F narrowed to one byte would read as "/".
        const bool replaced =
            c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
            (c < 0x80 && kStemReplaced.find(static_cast<char>(c)) != std::string_view::npos);
        base::append_utf8(stem, replaced ? U'_' : c);
        at += step.length;
    }
    std::string_view kept = base::trim_white_space(stem);
    while (!kept.empty() && kept.front() == '.')
        kept.remove_prefix(1);
    while (!kept.empty() && kept.back() == '.')
        kept.remove_suffix(1);
    return kept.empty() ? std::string("Quib") : std::string(kept);
}

std::string copied_file_name(std::string_view stem, std::uint64_t page, std::uint64_t image,
                             std::string_view extension) {
    return fmt::format("{} p{} img{}.{}", stem, shown_number(page), shown_number(image), extension);
}

bool is_copied_file_name(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    if (extension != "png" && extension != "jpg")
        return false;
    const std::string_view before = name.substr(0, dot);
    // Searching from the end lets the stem hold the same markers: in "a p1 img2 p3 img4.png" the
    // numbers tested are 4 and 3.
    const auto img = before.rfind(" img");
    if (img == std::string_view::npos || !all_digits(before.substr(img + 4)))
        return false;
    const std::string_view numbered = before.substr(0, img);
    const auto page = numbered.rfind(" p");
    // A page marker at position 0 would mean an empty stem.
    return page != std::string_view::npos && page > 0 && all_digits(numbered.substr(page + 2));
}

}  // namespace folionix::ui::clipboard
