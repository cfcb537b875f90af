/*
 * Turns the storage map into a small text form and back. Reading goes from `load` through `parse`,
 * which moves one index over the text with the blank and string readers; a text that breaks the
 * grammar at any point is rejected whole instead of giving some of its entries. Writing goes from
 * `save` through `to_text` and `quote`, whose escapes are all ones that `read_string` takes back.
 */
#include "settings/app_storage.hpp"

#include "base/utf8.hpp"
#include "platform/atomic_writer.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <fstream>

namespace folionix::settings {

namespace {

void skip_blanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
}

// Expects `i` on the opening quote and leaves it just past the closing one. After a failure `i`
// may stand anywhere in the text, so the caller has to give up.
std::optional<std::string> read_string(std::string_view s, std::size_t& i) {
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    std::string out;
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            ++i;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case 'u': {
                // \u{hex}
                if (i + 1 >= s.size() || s[i + 1] != '{') return std::nullopt;
                const auto close = s.find('}', i + 2);
                if (close == std::string_view::npos || close - i - 2 == 0 || close - i - 2 > 6) {
                    return std::nullopt;
                }
                char32_t code = 0;
                for (std::size_t k = i + 2; k < close; ++k) {
                    const char h = s[k];
                    const int d = h >= '0' && h <= '9'   ? h - '0'
                                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                         : -1;
                    if (d < 0) return std::nullopt;
                    code = code * 16 + static_cast<char32_t>(d);
                }
                if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return std::nullopt;
                base::append_utf8(out, code);
                // Stops on the closing brace, since the loop's own step moves past it.
                i = close;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Without the cast, bytes of multi-byte UTF-8 would be negative where char is
                // signed and be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(c));
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::optional<AppStorage> AppStorage::parse(std::string_view s) {
    AppStorage storage;
    std::size_t i = 0;
    skip_blanks(s, i);
    if (i >= s.size() || s[i] != '{') return std::nullopt;
    ++i;
    for (;;) {
        skip_blanks(s, i);
        // Tested before a key is read, so that both an empty map and the comma `to_text` writes
        // after its last entry are accepted.
        if (i < s.size() && s[i] == '}') break;
        auto key = read_string(s, i);
        if (!key) return std::nullopt;
        skip_blanks(s, i);
        if (i >= s.size() || s[i] != ':') return std::nullopt;
        ++i;
        skip_blanks(s, i);
        auto value = read_string(s, i);
        if (!value) return std::nullopt;
        // A repeated key keeps its last value.
        storage.values_[std::move(*key)] = std::move(*value);
        skip_blanks(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        skip_blanks(s, i);
        if (i < s.size() && s[i] == '}') break;
        return std::nullopt;
    }
    ++i;
    skip_blanks(s, i);
    if (i != s.size()) return std::nullopt;
    return storage;
}

AppStorage AppStorage::load(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The size is tested before the buffer below is allocated, so an oversized file costs no
    // memory and counts as empty storage.
    if (ec || size > kMaxStorageBytes) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return {};
    return parse(text).value_or(AppStorage{});
}

std::string AppStorage::to_text() const {
    std::string out = "{\n";
    // Entries come out in key order, so equal maps give equal texts.
    for (const auto& [k, v] : values_) out += fmt::format("    {}: {},\n", quote(k), quote(v));
    return out + "}";
}

platform::Result<void> AppStorage::save(const std::filesystem::path& file) const {
    ::chmod(file.c_str(), 0600);
    auto r = platform::write_file_atomic(file, to_text());
    // Set again because the file now at this path may not be the one whose mode was set before the
    // write. The result reports the write alone, not a failed chmod.
    if (r) ::chmod(file.c_str(), 0600);
    return r;
}

std::optional<std::string> AppStorage::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional(it->second);
}

void AppStorage::set(std::string_view key, std::string value) {
    values_[std::string(key)] = std::move(value);
}

void AppStorage::remove(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

std::optional<std::string> AppStorage::settings_text() const {
    // An empty text stored under the current key still counts as present, so the old key is not
    // consulted then.
    if (auto text = get(kSettingsKey)) return text;
    return get(kOldSettingsKey);
}

}  // namespace folionix::settings
