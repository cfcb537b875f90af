#include "ui/files/file_names.hpp"

#include <array>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::ui::files {
namespace {

constexpr std::string_view kNameForbidden = "\"*/:<>?\\|";

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool is_bidi_mark(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

bool is_name_forbidden(char32_t c) {
    return c < 0x80 && kNameForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// A Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9) before the first "."; Windows
// also takes COM and LPT with a superscript 1, 2 or 3, which only attachment names check.
bool is_windows_device(std::string_view stem, bool superscripts = false) {
    std::string head(stem.substr(0, stem.find('.')));
    for (char& c : head) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
        if (head == device)
            return true;
    }
    if (!head.starts_with("COM") && !head.starts_with("LPT"))
        return false;
    const std::string_view digit = std::string_view(head).substr(3);
    if (digit.size() == 1)
        return digit[0] >= '1' && digit[0] <= '9';
    return superscripts && (digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3");
}

// Controls and the forbidden characters turned into "_", a broken sequence into U+FFFD, cut to
// at most 200 bytes before a character that would cross that length.
std::string stem_characters(std::string_view t) {
    std::string out;
    for (std::size_t at = 0; at < t.size();) {
        const auto step = base::next_utf8(t, at);
        std::string piece;
        if (is_control(step.code_point) || is_name_forbidden(step.code_point)) {
            piece = "_";
        } else if (!step.valid) {
            base::append_utf8(piece, base::kReplacementCharacter);
        } else {
            piece.assign(t.substr(at, step.length));
        }
        at += step.length;
        if (out.size() + piece.size() > kMaxOutputStemBytes)
            break;
        out += piece;
    }
    return out;
}

}  // namespace

bool ends_with_pdf(std::string_view t) {
    if (t.size() < 4)
        return false;
    std::string tail(t.substr(t.size() - 4));
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return tail == ".pdf";
}

bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

std::string sanitize_file_name(std::string_view name) {
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        const auto step = base::next_utf8(name, at);
        at += step.length;
        const char32_t c = step.code_point;
        if (is_control(c) || is_bidi_mark(c))
            continue;
        base::append_utf8(out, is_name_forbidden(c) ? U'_' : c);
    }
    // Only the end is trimmed: "." and white space there are dropped by Windows and confuse
    // extension tests; leading ones are legitimate names.
    std::string_view kept = out;
    while (!kept.empty()) {
        const std::string_view t = base::trim_white_space(kept);
        std::string_view end_trimmed = kept.substr(0, (t.data() - kept.data()) + t.size());
        if (t.empty())
            end_trimmed = {};
        if (!end_trimmed.empty() && end_trimmed.back() == '.') {
            kept = end_trimmed.substr(0, end_trimmed.size() - 1);
            continue;
        }
        kept = end_trimmed;
        break;
    }
    if (kept.empty())
        return "attachment";
    std::string result(kept);
    if (is_windows_device(result, true))
        result.insert(0, "_");
    return result;
}

namespace {

// A cleaned stem without its trailing dots and spaces, which some file systems drop, and with
// "_" before a device name, which no file can have.
std::string finished_stem(std::string_view kept) {
    while (!kept.empty() && (kept.back() == '.' || kept.back() == ' '))
        kept.remove_suffix(1);
    std::string result(kept);
    if (is_windows_device(result))
        result.insert(0, "_");
    return result;
}

}  // namespace

std::string unused_output_name(std::string_view typed) {
    std::string_view t = base::trim_white_space(typed);
    if (ends_with_pdf(t))
        t.remove_suffix(4);
    const std::string out = stem_characters(t);
    return finished_stem(base::trim_white_space(out));
}

std::string output_stem(std::string_view name) {
    if (ends_with_pdf(name))
        name.remove_suffix(4);
    return finished_stem(stem_characters(name));
}

}  // namespace folionix::ui::files
