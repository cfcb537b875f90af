/*
 * Builds the text of a document tab in steps: the raw title is cleaned to one line, a snapshot's
 * version is appended, and the result is shortened and measured for the strip. The version wording
 * links these steps, since shortening finds the suffix by the same words that naming appends.
 * Lengths for the cut are counted in code points, while suffix sizes are in bytes.
 */
#include "ui/canvas/tab_title.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui {

namespace {

bool breaks_line(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

// The ranges leave out 0x200C and 0x200D, the joining controls that affect how letters are shaped,
// so these stay in the title.
bool dropped_from_title(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    return control || bidi;
}

// Empty text gives false, so a title ending in " (revision )" is not taken for a version.
bool has_digits_only(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string shorten_plain(std::string_view title) {
    std::string kept;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < title.size(); ++count) {
        const base::Utf8Step step = base::next_utf8(title, pos);
        // Notes the cut after 27 characters while counting goes on, as only the full count tells
        // whether it is needed. A title of 28 returns whole; one of 29 becomes 27 and the
        // ellipsis.
        if (count == tab_title_characters - 1)
            kept = std::string(title.substr(0, pos));
        pos += step.length;
    }
    if (count <= tab_title_characters)
        return std::string(title);
    return kept + "\u2026";
}

}  // namespace

std::size_t tab_version_suffix_size(std::string_view title) {
    constexpr std::string_view signed_version = " (signed version)";
    constexpr std::string_view revision = " (revision ";
    // A snapshot document without a title of its own shows its file name, where the version
    // stands before the extension: "report (revision 2).pdf".
    constexpr std::string_view extension = ".pdf";
    const std::size_t after = title.ends_with(extension) ? extension.size() : 0;
    const std::string_view head = title.substr(0, title.size() - after);
    if (head.ends_with(signed_version)) return signed_version.size() + after;
    if (!head.ends_with(')')) return 0;
    // Searches from the end, so an earlier " (revision " within the title itself is passed over.
    const std::size_t open = head.rfind(revision);
    if (open == std::string_view::npos) return 0;
    const std::string_view number =
        head.substr(open + revision.size(), head.size() - 1 - open - revision.size());
    // For "report (revision 2).pdf" the suffix opens at byte 6 of 23, so 17 bytes are kept,
    // extension included.
    return has_digits_only(number) ? title.size() - open : 0;
}

std::string shorten_tab_title(std::string_view title) {
    const std::size_t suffix = tab_version_suffix_size(title);
    const std::string_view head = title.substr(0, title.size() - suffix);
    // The limit applies to the head alone: a 40-character head before " (revision 2)" gives 28 +
    // 13 = 41 characters.
    return shorten_plain(head) + std::string(title.substr(head.size()));
}

std::string tab_title_text(std::string_view title) {
    std::string out;
    out.reserve(title.size());
    for (std::size_t pos = 0; pos < title.size();) {
        const base::Utf8Step step = base::next_utf8(title, pos);
        // Must be tested before dropped_from_title, which also matches tabs and newlines and would
        // join the words around them.
        if (breaks_line(step.code_point)) {
            // A run of breaks gives one space and leading breaks give none: "A", CR, LF, "B"
            // becomes "A B".
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else if (!step.valid) {
            base::append_utf8(out, 0xFFFD);
        } else if (!dropped_from_title(step.code_point)) {
            out.append(title.substr(pos, step.length));
        }
        pos += step.length;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string tab_title_for(std::string title, std::string_view name, const SnapshotSource* snapshot) {
    // Compares the title as passed in, before cleaning changes it, so a name used as title gets no
    // second version suffix.
    if (snapshot == nullptr || title == name) return tab_title_text(title);
    title = tab_title_text(title);
    if (snapshot->is_revision) return fmt::format("{} (revision {})", title, snapshot->revision);
    return title + " (signed version)";
}

// Shortening comes before the reordering for display, because the cut and the suffix search both
// rely on the stored order of the characters.
float tab_title_width(std::string_view title,
                      const std::function<float(std::string_view)>& measure) {
    // Measured as the strip draws it: in display order with Arabic letters joined, whose joined
    // forms are other glyphs of other widths than the letters as stored.
    return measure(bidi::as_drawn(shorten_tab_title(title))) + tab_title_extra_width;
}

}  // namespace folionix::ui
