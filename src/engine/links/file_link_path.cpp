// Turning the file specification of a link into a local path. Links come from PDFs made anywhere,
// so both slashes separate components and file: URLs are understood; what names a drive, a
// share, a device or a kernel folder, or holds hidden characters, never becomes a path.
#include <array>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "engine/links/file_link.hpp"
#include "engine/links/link_safety.hpp"

namespace folionix::engine {
namespace link_path {

// Bytes 0x80 to 0x9F as Windows-1252 reads them; the five positions it leaves undefined keep
// their C1 control code points, which the forbidden-character check then refuses.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i]))
            return false;
    }
    return true;
}

// Controls, C1 controls and the characters that look like a slash without being one.
bool is_forbidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2215 || c == 0x29F5 || c == 0xFF0F ||
           c == 0xFF3C;
}

// Broken UTF-8 counts as forbidden: a link is text, and the bytes could show as anything.
bool has_forbidden(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto step = base::next_utf8(text, at);
        if (!step.valid || is_forbidden(step.code_point))
            return true;
        at += step.length;
    }
    return false;
}



// Each run of escapes is one unit: UTF-8 when it is valid as such, else byte by byte as
// Windows-1252 (links from older tools escape their code page's bytes).
std::string percent_decode(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (!base::percent_escape_at(text, at)) {
            out.push_back(text[at++]);
            continue;
        }
        const std::size_t start = at;
        while (base::percent_escape_at(text, at)) at += 3;
        const std::string run = base::percent_decode(text.substr(start, at - start));
        if (base::is_valid_utf8(run)) {
            out += run;
            continue;
        }
        for (char byte : run) {
            const auto b = static_cast<std::uint8_t>(byte);
            base::append_utf8(out, b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : b);
        }
    }
    return out;
}

// "C:", "c|" and the like: a Windows drive, which names nothing on this system.
bool is_drive(std::string_view text) {
    return text.size() >= 2 && is_letter(text[0]) && (text[1] == ':' || text[1] == '|') &&
           (text.size() == 2 || is_separator(text[2]));
}

using Step = std::expected<std::string, NotLocalReason>;

// The path part of a file: URL, or the refusal of its host.
Step file_url_path(std::string_view after_scheme) {
    const std::string decoded =
        percent_decode(after_scheme.substr(0, after_scheme.find_first_of("?#")));
    if (decoded.empty() || has_forbidden(decoded))
        return std::unexpected(NotLocalReason::Invalid);
    std::string_view path = decoded;
    if (decoded.size() >= 2 && is_separator(decoded[0]) && is_separator(decoded[1])) {
        std::size_t end = 2;
        while (end < decoded.size() && !is_separator(decoded[end]))
            ++end;
        const std::string_view authority = std::string_view(decoded).substr(2, end - 2);
        if (authority.empty()) {
            path = std::string_view(decoded).substr(2);
        } else if (is_drive(authority)) {
            return std::unexpected(NotLocalReason::Invalid);
        } else if (equals_ignoring_case(authority, "localhost")) {
            path = std::string_view(decoded).substr(end);
        } else {
            return std::unexpected(NotLocalReason::OtherComputer);
        }
    }
    if (path.empty())
        return std::unexpected(NotLocalReason::Invalid);
    if (is_separator(path[0]) && is_drive(path.substr(1)))
        return std::unexpected(NotLocalReason::Invalid);
    return std::string(path);
}

// "mailto:", "ftp:", "con:": a colon after a scheme-like first word. A drive letter is too short
// to be a scheme and is refused later as a drive.
std::optional<NotLocalReason> other_scheme(std::string_view path) {
    const auto colon = path.find(':');
    if (colon == std::string_view::npos || colon < 2 || !is_letter(path[0]))
        return std::nullopt;
    for (char c : path.substr(0, colon)) {
        if (!is_scheme_char(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return is_reserved_device_name(path.substr(0, colon)) ? NotLocalReason::Device
                                                          : NotLocalReason::NotAFilePath;
}

// The text from `at` to the next separator; empty past the end.
std::string_view segment_at(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return {};
    std::size_t end = at;
    while (end < text.size() && !is_separator(text[end]))
        ++end;
    return text.substr(at, end - at);
}

bool only_dots_and_spaces(std::string_view piece) {
    return piece.find_first_not_of(". ") == std::string_view::npos;
}

struct ParsedLink {
    bool absolute = false;
    std::vector<std::string> components;
};

// Windows shares, verbatim and device-namespace paths, drives and the object-manager folder are
// refused by their form; what is left is a POSIX path with either slash as separator.
std::expected<ParsedLink, NotLocalReason> parse_link(std::string_view text) {
    ParsedLink parsed;
    if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) {
        const auto first = segment_at(text, 2);
        if (first != "?" && first != ".")
            return std::unexpected(NotLocalReason::OtherComputer);
        const auto second = segment_at(text, 2 + first.size() + 1);
        return std::unexpected(equals_ignoring_case(second, "UNC") ? NotLocalReason::OtherComputer
                                                                   : NotLocalReason::Device);
    }
    if (is_drive(text) || (text.size() >= 2 && is_letter(text[0]) && text[1] == ':'))
        return std::unexpected(NotLocalReason::Invalid);
    if (!text.empty() && is_separator(text[0])) {
        parsed.absolute = true;
        const auto first = segment_at(text, 1);
        if (first == "??")
            return std::unexpected(NotLocalReason::Device);
    }
    for (std::size_t at = 0; at <= text.size();) {
        const auto piece = segment_at(text, at);
        at += piece.size() + 1;
        if (piece.empty())
            continue;
        if (piece != "." && piece != ".." && only_dots_and_spaces(piece))
            return std::unexpected(NotLocalReason::Invalid);
        parsed.components.emplace_back(piece);
    }
    return parsed;
}

// "." goes, ".." takes back the component before it; above the root it is refused, in a
// relative result it is kept for whoever later gives it a folder.
std::expected<std::vector<std::string>, NotLocalReason> normalise(
    const std::vector<std::string>& components, bool absolute) {
    std::vector<std::string> kept;
    for (const auto& c : components) {
        if (c == ".")
            continue;
        if (c == "..") {
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (absolute) {
                return std::unexpected(NotLocalReason::Invalid);
            } else {
                kept.push_back(c);
            }
            continue;
        }
        kept.push_back(c);
    }
    return kept;
}

// The kernel's device, process and system folders hold no documents, and reading there can
// block or never end.
bool in_kernel_folder(const std::vector<std::string>& components) {
    return !components.empty() &&
           (components[0] == "dev" || components[0] == "proc" || components[0] == "sys");
}

}  // namespace link_path

bool is_reserved_device_name(std::string_view component) {
    std::string_view name = component.substr(0, component.find_first_of(":."));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    if (name.size() < 3)
        return false;
    for (std::string_view device : {"AUX", "CON", "NUL", "PRN", "CONIN$", "CONOUT$"}) {
        if (link_path::equals_ignoring_case(name, device))
            return true;
    }
    const std::string_view head = name.substr(0, 3);
    if (!link_path::equals_ignoring_case(head, "COM") &&
        !link_path::equals_ignoring_case(head, "LPT"))
        return false;
    const std::string_view digit = name.substr(3);
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\u00B9" ||
           digit == "\u00B2" || digit == "\u00B3";
}

std::expected<std::filesystem::path, NotLocalReason> resolve_file_link(
    std::string_view spec, const std::optional<std::filesystem::path>& document_path) {
    if (spec.empty() || link_path::has_forbidden(spec))
        return std::unexpected(NotLocalReason::Invalid);
    std::string path(spec);
    if (spec.size() >= 5 && link_path::equals_ignoring_case(spec.substr(0, 5), "file:")) {
        auto url_path = link_path::file_url_path(spec.substr(5));
        if (!url_path)
            return std::unexpected(url_path.error());
        path = std::move(*url_path);
    }
    if (const auto scheme = link_path::other_scheme(path))
        return std::unexpected(*scheme);
    auto link = link_path::parse_link(path);
    if (!link)
        return std::unexpected(link.error());

    // A relative link continues from the document's folder; the folder's bytes are taken as they
    // are, whatever their encoding.
    bool absolute = link->absolute;
    std::vector<std::string> combined;
    if (!absolute && document_path) {
        const auto folder = document_path->parent_path();
        absolute = folder.is_absolute();
        for (const auto& part : folder.relative_path()) {
            if (!part.empty())
                combined.push_back(part.native());
        }
    }
    combined.insert(combined.end(), link->components.begin(), link->components.end());
    auto kept = link_path::normalise(combined, absolute);
    if (!kept)
        return std::unexpected(kept.error());
    if (absolute && link_path::in_kernel_folder(*kept))
        return std::unexpected(NotLocalReason::Device);

    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept->size(); ++i) {
        if (i > 0)
            result += '/';
        result += (*kept)[i];
    }
    if (result.empty())
        result = ".";
    return std::filesystem::path(std::move(result));
}

}  // namespace folionix::engine
