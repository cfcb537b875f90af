/*
 * Reorders the items of a line, never the characters within one. Items and the spaces between them
 * become entries with a class; then numbers, numbers beside left-to-right text, and neutrals are
 * settled in that order, each pass building on the classes the one before left. The final classes
 * give levels, the levels decide which runs are reversed, and the result is packed back into the
 * form of the input line.
 */
#include "render/bidi_reorder.hpp"

#include <algorithm>
#include <string_view>

#include "render/unicode.hpp"

namespace folionix::render {

namespace {

enum class BidiClass : std::uint8_t { L, R, EN, N };

struct Entry {
    bool is_space = false;
    std::size_t position = 0;  // item position, for item entries
    std::string_view text;
    BidiClass cls = BidiClass::N;
    int level = 0;
};

// One right-to-left character that is not numeric decides the whole item at once. Otherwise a
// numeric character outweighs letters: "A4" is EN, "abc" is L, and "-" or an empty text is N.
BidiClass classify(std::string_view text) {
    bool numeric = false;
    bool alphabetic = false;
    for (char32_t c : decode_utf8(text)) {
        if (is_right_to_left(c) && !is_numeric(c)) {
            return BidiClass::R;
        }
        numeric = numeric || is_numeric(c);
        alphabetic = alphabetic || is_alphabetic(c);
    }
    if (numeric) {
        return BidiClass::EN;
    }
    return alphabetic ? BidiClass::L : BidiClass::N;
}

bool is_number_separator(std::string_view text) {
    return text == "+" || text == "," || text == "-" || text == "." || text == "/" ||
           text == ":" || text == "\xD9\xAB" /* U+066B */ || text == "\xD9\xAC" /* U+066C */;
}

bool is_number_terminator(std::string_view text) {
    if (text.empty()) {
        // Without this an empty text would pass the loop unchecked, and space entries, whose text
        // is empty, would be drawn into numbers.
        return false;
    }
    for (char32_t c : decode_utf8(text)) {
        const bool ok = c == U'#' || c == U'$' || c == U'%' || (c >= 0xA2 && c <= 0xA5) ||
                        c == 0xB0 || c == 0x066A || c == 0x2030 || (c >= 0x20A0 && c <= 0x20CF);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The entries hold views into the texts of items, which must outlive them. Each position yields at
// most two entries, hence the reserve.
std::vector<Entry> build_entries(std::span<const TextItem> items, const AssembledLine& line) {
    std::vector<Entry> entries;
    entries.reserve(line.positions.size() * 2);
    for (std::size_t i = 0; i < line.positions.size(); ++i) {
        if (line.space_before[i]) {
            entries.push_back(Entry{true, 0, {}, BidiClass::N, 0});
        }
        const auto pos = line.positions[i];
        entries.push_back(Entry{false, pos, items[pos].text, classify(items[pos].text), 0});
    }
    return entries;
}

void resolve_numbers(std::vector<Entry>& e) {
    for (std::size_t i = 1; i + 1 < e.size(); ++i) {
        // Needs direct neighbours: "12", "/", "5" becomes all EN, but a space entry on either side
        // of the "/" prevents it.
        if (e[i - 1].cls == BidiClass::EN && e[i + 1].cls == BidiClass::EN &&
            is_number_separator(e[i].text)) {
            e[i].cls = BidiClass::EN;
        }
    }
    // Going forward lets a number claim a chain of terminators after it, as in "5", "%", "%"; the
    // loop below goes backward to do the same for those before it, as in "$", "5".
    for (std::size_t i = 1; i < e.size(); ++i) {
        if (e[i].cls == BidiClass::N && e[i - 1].cls == BidiClass::EN &&
            is_number_terminator(e[i].text)) {
            e[i].cls = BidiClass::EN;
        }
    }
    for (std::size_t i = e.size(); i-- > 1;) {
        if (e[i - 1].cls == BidiClass::N && e[i].cls == BidiClass::EN &&
            is_number_terminator(e[i - 1].text)) {
            e[i - 1].cls = BidiClass::EN;
        }
    }
}

void resolve_european_numbers(std::vector<Entry>& e, BidiClass paragraph) {
    // Numbers ahead of the first strong entry follow the paragraph. Neutrals leave last_strong
    // alone, so a number takes its side from the last L or R, however far back.
    BidiClass last_strong = paragraph;
    for (auto& entry : e) {
        if (entry.cls == BidiClass::EN && last_strong == BidiClass::L) {
            entry.cls = BidiClass::L;
        }
        if (entry.cls == BidiClass::L || entry.cls == BidiClass::R) {
            last_strong = entry.cls;
        }
    }
}

void resolve_neutrals(std::vector<Entry>& e, BidiClass paragraph) {
    auto strong_side = [&](std::size_t i) {
        // An EN still left here follows right-to-left text or opens a right-to-left paragraph, so
        // it counts as R.
        return e[i].cls == BidiClass::L ? BidiClass::L : BidiClass::R;
    };
    std::size_t i = 0;
    while (i < e.size()) {
        if (e[i].cls != BidiClass::N) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < e.size() && e[end].cls == BidiClass::N) {
            ++end;
        }
        const BidiClass before = i == 0 ? paragraph : strong_side(i - 1);
        const BidiClass after = end == e.size() ? paragraph : strong_side(end);
        // Neutrals between two equal sides join them; between differing sides they take the
        // paragraph's. No N is left after this pass.
        const BidiClass resolved = before == after ? before : paragraph;
        for (std::size_t k = i; k < end; ++k) {
            e[k].cls = resolved;
        }
        i = end;
    }
}

}  // namespace

bool line_needs_bidi(std::span<const TextItem> items, std::span<const std::size_t> positions) {
    return std::any_of(positions.begin(), positions.end(),
                       [&](std::size_t p) { return has_right_to_left(items[p].text); });
}

AssembledLine reorder_bidi(std::span<const TextItem> items, const AssembledLine& line) {
    std::vector<Entry> e = build_entries(items, line);
    const auto r_count = std::count_if(e.begin(), e.end(),
                                       [](const Entry& x) { return x.cls == BidiClass::R; });
    const auto l_count = std::count_if(e.begin(), e.end(),
                                       [](const Entry& x) { return x.cls == BidiClass::L; });
    // Counted over items, before the passes rewrite the classes; a tie gives a left-to-right
    // paragraph.
    const BidiClass paragraph = r_count > l_count ? BidiClass::R : BidiClass::L;

    resolve_numbers(e);
    resolve_european_numbers(e, paragraph);
    resolve_neutrals(e, paragraph);

    int highest = 0;
    for (auto& entry : e) {
        switch (entry.cls) {
            case BidiClass::R:
                entry.level = 1;
                break;
            case BidiClass::EN:
                entry.level = 2;
                break;
            default:
                // Only L arrives here, as neutrals are already settled. In a right-to-left
                // paragraph it needs level 2, so that a second reversal restores its inner order.
                entry.level = paragraph == BidiClass::R ? 2 : 0;
                break;
        }
        highest = std::max(highest, entry.level);
    }
    // Runs from the highest level down, each round reversing whole runs at or above its level.
    // With D, C, A right-to-left and x, y left-to-right, the line D C x y A has levels 1 1 2 2 1:
    // round 2 gives D C y x A, round 1 gives A x y C D.
    for (int level = highest; level >= 1; --level) {
        std::size_t i = 0;
        while (i < e.size()) {
            if (e[i].level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < e.size() && e[end].level >= level) {
                ++end;
            }
            std::reverse(e.begin() + static_cast<std::ptrdiff_t>(i),
                         e.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }

    AssembledLine out;
    bool previous_was_space = false;
    for (const auto& entry : e) {
        // A space becomes a flag on the item that now follows it. Several in a row count as one,
        // and a space that ends up first or last on the line is dropped.
        if (entry.is_space) {
            previous_was_space = true;
            continue;
        }
        out.space_before.push_back(previous_was_space && !out.positions.empty() ? 1 : 0);
        out.positions.push_back(entry.position);
        previous_was_space = false;
    }
    return out;
}

}  // namespace folionix::render
