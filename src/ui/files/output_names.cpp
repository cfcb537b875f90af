/*
 * Builds the names of split, extract and summary files. For a split, each part gets the title of a
 * matching bookmark, is formatted, and then passes through one DistinctNames set, so the order of
 * parts decides which name keeps its plain form. For an extract, extract_base must run first: its
 * custom flag steers both extract name functions.
 */
#include "ui/files/output_names.hpp"

#include <unicode/uchar.h>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "ui/files/file_names.hpp"

namespace folionix::ui::files {
namespace {

bool is_alphanumeric(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    // The alphabetic property covers letters of any script; the three number categories below add
    // digits and signs such as "²".
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC))
        return true;
    const auto type = u_charType(cp);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string valid_text(std::string_view bytes) {
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto step = base::next_utf8(bytes, at);
        base::append_utf8(out, step.code_point);
        at += step.length;
    }
    return out;
}

}  // namespace

std::string output_stem(std::optional<std::string_view> file_name, std::string_view missing) {
    if (!file_name)
        return std::string(missing);
    std::string_view name = *file_name;
    // One suffix at most comes off: "a.pdf.pdf" gives "a.pdf".
    if (name.ends_with(".pdf") || name.ends_with(".PDF"))
        name.remove_suffix(4);
    return std::string(name);
}

std::string path_stem(std::optional<std::string_view> file_name) {
    if (!file_name)
        return {};
    const std::string name = valid_text(*file_name);
    // Without this test the last dot, at index 1, would cut ".." down to ".".
    if (name == "..")
        return name;
    const auto dot = name.rfind('.');
    // A dot at index 0 starts a hidden name, so ".notes" stays whole, while "a.tar.gz" gives
    // "a.tar".
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

std::string clean_bookmark_title(std::string_view title) {
    static constexpr std::string_view kept = " -_.,()";
    std::string out;
    for (std::size_t at = 0; at < title.size();) {
        const auto step = base::next_utf8(title, at);
        const char32_t c = step.code_point;
        // Validity comes first, so broken bytes turn into "_" whatever code point the decoder
        // reports. The bound of 0x80 protects the cast to char: U+2020 would otherwise be
        // truncated to 0x20 and pass as a space. "A/B: x" becomes "A_B_ x".
        const bool keep =
            step.valid &&
            ((c < 0x80 && kept.find(static_cast<char>(c)) != std::string_view::npos) ||
             is_alphanumeric(c));
        if (keep) {
            out.append(title.substr(at, step.length));
        } else {
            out.push_back('_');
        }
        at += step.length;
    }
    return out;
}

std::string split_part_name(std::string_view stem, std::uint64_t first_page,
                            std::uint64_t last_page,
                            const std::optional<std::string_view>& bookmark_title) {
    if (bookmark_title)
        return fmt::format("{} - {}.pdf", stem, clean_bookmark_title(*bookmark_title));
    if (first_page == last_page)
        return fmt::format("{} (page {}).pdf", stem, first_page);
    return fmt::format("{} (pages {}-{}).pdf", stem, first_page, last_page);
}

std::string DistinctNames::accept(std::string name) {
    if (taken_.contains(name)) {
        std::string_view base = name;
        while (base.ends_with(".pdf"))
            base.remove_suffix(4);
        // Candidates are tested against the set too, since an earlier part may already own the
        // numbered form: with "a.pdf" and "a (2).pdf" taken, another "a.pdf" becomes "a (3).pdf".
        // `base` views into `name`, so it must not be used once `name` is replaced.
        for (std::uint64_t k = 2;; ++k) {
            std::string candidate = fmt::format("{} ({}).pdf", base, k);
            if (!taken_.contains(candidate)) {
                name = std::move(candidate);
                break;
            }
        }
    }
    taken_.insert(name);
    return name;
}

std::vector<std::string> split_part_names(std::string_view stem,
                                          const std::vector<SplitPart>& parts,
                                          const std::vector<PageBookmark>& bookmarks) {
    DistinctNames distinct;
    std::vector<std::string> names;
    names.reserve(parts.size());
    for (const auto& part : parts) {
        std::optional<std::string_view> title;
        for (const auto& bookmark : bookmarks) {
            // Bookmark pages count from 0 and part pages from 1: a bookmark on page 4 titles the
            // part starting at 5.
            if (bookmark.page + 1 == part.first_page) {
                title = bookmark.title;
                break;
            }
        }
        names.push_back(
            distinct.accept(split_part_name(stem, part.first_page, part.last_page, title)));
    }
    return names;
}

ExtractBase extract_base(std::string_view typed, std::string_view stem) {
    std::string cleaned = unused_output_name(typed);
    if (cleaned.empty())
        return {std::string(stem), false};
    // Both sides go through the same cleaning, so a preset stem that cleaning alters still does
    // not count as typed by the user.
    const bool custom = cleaned != unused_output_name(stem);
    return {std::move(cleaned), custom};
}

std::string extract_document_name(const ExtractBase& base, std::string_view stem) {
    if (base.custom)
        return base.base + ".pdf";
    return fmt::format("{} (extract).pdf", stem);
}

std::string extract_page_file_name(const ExtractBase& base, std::uint64_t page,
                                   std::size_t page_count) {
    // With several pages even a custom name needs the number to keep the files apart: base "Inv"
    // and page 0 of 3 give "Inv (page 1).pdf".
    if (base.custom && page_count == 1)
        return base.base + ".pdf";
    return fmt::format("{} (page {}).pdf", base.base, page + 1);
}

std::string summary_document_name(std::string_view stem) {
    return fmt::format("Summary of comments on {}.pdf", stem);
}

}  // namespace folionix::ui::files
