#include "i18n/right_to_left.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "i18n/bidi_visual.hpp"
#include "i18n/unicode_text.hpp"

namespace folionix::i18n {
namespace {

// One line holds at most this many shielded atoms: one private-use character each.
constexpr std::size_t max_atoms = 64;
constexpr char32_t shield_base = 0xE000;

bool is_edge(char32_t c) {
    return is_white_space(c) || c == 0x00B7;
}

bool is_stop(char32_t c) {
    return is_white_space(c) || is_right_to_left(c) || c == U'(' || c == U')' || c == U'[' ||
           c == U']' || c == U'{' || c == U'}';
}

bool is_shortcut_symbol(char32_t c) {
    return c == 0x2303 || c == 0x2318 || c == 0x2325 || c == 0x21E7;
}

bool is_shield(char32_t c) {
    return c >= shield_base && c < shield_base + max_atoms;
}

std::size_t word_count(std::u32string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (const char32_t c : text) {
        const bool word_char = !is_white_space(c);
        words += word_char && !in_word ? 1 : 0;
        in_word = word_char;
    }
    return words;
}

struct Span {
    std::size_t begin;
    std::size_t end;
};

// Replaces placeholders and shortcut tokens by shield characters, which the bidirectional
// algorithm moves as single characters, so their own text is never reversed.
std::u32string shield(std::u32string_view content, std::vector<std::u32string>& atoms) {
    std::u32string out;
    std::size_t pos = 0;
    while (atoms.size() < max_atoms) {
        std::optional<Span> placeholder;
        const std::size_t open = content.find(U'{', pos);
        if (open != std::u32string_view::npos) {
            const std::size_t close = content.find(U'}', open + 1);
            if (close != std::u32string_view::npos) {
                placeholder = Span{open, close + 1};
            }
        }
        std::optional<Span> shortcut;
        const auto symbol = std::find_if(content.begin() + static_cast<std::ptrdiff_t>(pos),
                                         content.end(), is_shortcut_symbol);
        if (symbol != content.end()) {
            std::size_t begin = static_cast<std::size_t>(symbol - content.begin());
            std::size_t end = begin;
            while (begin > pos && !is_stop(content[begin - 1])) {
                --begin;
            }
            while (end < content.size() && !is_stop(content[end])) {
                ++end;
            }
            shortcut = Span{begin, end};
        }
        if (!placeholder && !shortcut) {
            break;
        }
        const Span atom = shortcut && (!placeholder || shortcut->begin < placeholder->begin)
                              ? *shortcut
                              : *placeholder;
        out.append(content.substr(pos, atom.begin - pos));
        out.push_back(shield_base + static_cast<char32_t>(atoms.size()));
        atoms.emplace_back(content.substr(atom.begin, atom.end - atom.begin));
        pos = atom.end;
    }
    out.append(content.substr(pos));
    return out;
}

std::u32string prepare_line(std::u32string_view line) {
    std::size_t lead = 0;
    while (lead < line.size() && is_edge(line[lead])) {
        ++lead;
    }
    if (lead == line.size()) {
        return std::u32string(line);
    }
    std::size_t trail_begin = line.size();
    while (is_edge(line[trail_begin - 1])) {
        --trail_begin;
    }
    std::u32string_view content = line.substr(lead, trail_begin - lead);
    bool colon_suffix = false;
    if (content.back() == U':' && word_count(content.substr(0, content.size() - 1)) <= 3) {
        content.remove_suffix(1);
        colon_suffix = true;
    }
    std::vector<std::u32string> atoms;
    const bool already_shielded = std::any_of(content.begin(), content.end(), is_shield);
    const std::u32string shielded =
        already_shielded ? std::u32string(content) : shield(content, atoms);
    std::u32string visual;
    append_visual(visual, shielded);

    std::u32string out(line.substr(0, lead));
    for (const char32_t c : visual) {
        if (is_shield(c) && c - shield_base < atoms.size()) {
            out.append(atoms[c - shield_base]);
        } else {
            out.push_back(c);
        }
    }
    if (colon_suffix) {
        out.push_back(U':');
    }
    out.append(line.substr(trail_begin));
    return out;
}

}  // namespace

std::string prepare_right_to_left(std::string_view text) {
    const std::u32string chars = decode_utf8(text);
    if (std::none_of(chars.begin(), chars.end(), is_right_to_left)) {
        return std::string(text);
    }
    std::u32string out;
    out.reserve(chars.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = chars.find(U'\n', start);
        const std::u32string_view line = std::u32string_view(chars).substr(
            start, end == std::u32string::npos ? std::u32string::npos : end - start);
        out.append(prepare_line(line));
        if (end == std::u32string::npos) {
            break;
        }
        out.push_back(U'\n');
        start = end + 1;
    }
    return encode_utf8(out);
}

}  // namespace folionix::i18n
