#include "fonts/unicode_map.hpp"

#include <algorithm>
#include <iterator>
#include <map>

#include "cos/utf8.hpp"

namespace folionix::fonts {

namespace {

bool is_high(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string decode_units(const std::u32string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (is_high(u) && i + 1 < units.size() && is_low(units[i + 1])) {
            cos::utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            cos::utf8::append(out, u);  // surrogates and out-of-range units become U+FFFD
        }
    }
    return out;
}

// Non-overlapping pieces of the code line, each with the entry that defines it last.
using Pieces = std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>;  // start -> (end, entry)

void paint(Pieces& pieces, std::uint32_t low, std::uint32_t high, std::uint32_t entry) {
    // Cut the pieces that straddle low or high, then drop everything inside [low, high].
    auto split_at = [&pieces](std::uint32_t at) {
        auto it = pieces.upper_bound(at);
        if (it == pieces.begin()) return;
        --it;
        auto& [start, value] = *it;
        if (start < at && value.first >= at) {
            const auto [end, e] = value;
            value.first = at - 1;
            pieces.emplace(at, std::make_pair(end, e));
        }
    };
    split_at(low);
    if (high < 0xFFFFFFFF) {
        split_at(high + 1);
    }
    pieces.erase(pieces.lower_bound(low),
                 high < 0xFFFFFFFF ? pieces.lower_bound(high + 1) : pieces.end());
    pieces.emplace(low, std::make_pair(high, entry));
}

// A glyph mapped to a tab alone is a word space: a tab in shown text only advances by its
// glyph's width, and some producers (Qt's PDF writer) map their space glyph to U+0009. Read as
// a space, the glyph is what typed spaces are encoded with, and lines read with word spaces.
std::u16string read_destination(std::u16string dest) {
    if (dest == u"\t")
        dest[0] = u' ';
    return dest;
}

}  // namespace

std::string utf16_mapping_text(const ToUnicodeEntry& entry, std::uint32_t code) {
    std::u32string units(entry.dest.begin(), entry.dest.end());
    if (units.empty()) {
        return {};
    }
    const std::uint32_t offset = code > entry.first_code ? code - entry.first_code : 0;
    const char32_t last = units.back();
    const std::uint64_t grown = static_cast<std::uint64_t>(last) + offset;
    const bool stays_low = is_low(last) && grown <= 0xDFFF;
    const bool leaves_class = is_low(last) ? !stays_low
                              : is_high(last) ? grown > 0xDBFF
                                              : (grown >= 0xD800 && grown <= 0xDFFF);
    units.back() = (grown > 0xFFFF || leaves_class) ? cos::utf8::kReplacement
                                                    : static_cast<char32_t>(grown);
    return decode_units(units);
}

UnicodeMap UnicodeMap::from_cmap(const ParsedCmap& cmap) {
    UnicodeMap map;
    Pieces pieces;
    for (const CmapTextRange& range : cmap.text_ranges) {
        const auto index = static_cast<std::uint32_t>(map.entries.size());
        // A range from a tab over several codes runs on into the line breaks, which it keeps.
        map.entries.push_back({range.low == range.high ? read_destination(range.dest) : range.dest,
                               range.low, range.order});
        paint(pieces, range.low, range.high, index);
    }
    if (!map.entries.empty()) {
        map.direct.assign(0x10000, kNoEntry);
    }
    std::uint32_t covered_to = 0x10000;  // the first code above the last mapped segment
    for (const auto& [start, value] : pieces) {
        const auto [end, entry] = value;
        for (std::uint64_t c = start; c <= end && c < 0x10000; ++c) {
            map.direct[c] = entry;
        }
        if (end < 0x10000) {
            continue;
        }
        const std::uint32_t from = std::max<std::uint32_t>(start, 0x10000);
        if (from > covered_to) {
            map.segments.push_back({covered_to, false, 0});
        }
        map.segments.push_back({from, true, entry});
        covered_to = end == 0xFFFFFFFF ? end : end + 1;
    }
    if (!map.segments.empty() && covered_to != 0xFFFFFFFF) {
        map.segments.push_back({covered_to, false, 0});
    }

    // One override per code: the latest definition.
    std::map<std::uint32_t, const CmapTextChar*> latest;
    for (const CmapTextChar& c : cmap.text_chars) {
        auto& slot = latest[c.code];
        if (!slot || slot->order <= c.order) {
            slot = &c;
        }
    }
    if (!latest.empty()) {
        map.override_bits.assign(0x10000 / 64, 0);
    }
    for (const auto& [code, c] : latest) {
        const std::u16string dest = read_destination(c->dest);
        map.overrides.push_back(
            {code, c->order, decode_units(std::u32string(dest.begin(), dest.end()))});
        if (code < 0x10000) {
            map.override_bits[code / 64] |= std::uint64_t{1} << (code % 64);
        }
    }
    return map;
}

std::optional<std::uint32_t> UnicodeMap::range_entry(std::uint32_t code) const {
    if (code < 0x10000) {
        if (direct.empty() || direct[code] == kNoEntry) {
            return std::nullopt;
        }
        return direct[code];
    }
    auto it = std::ranges::upper_bound(segments, code, {}, &CodeSegment::start);
    if (it == segments.begin()) {
        return std::nullopt;
    }
    --it;
    if (!it->mapped) {
        return std::nullopt;
    }
    return it->entry;
}

const CodeOverride* UnicodeMap::find_override(std::uint32_t code) const {
    if (code < 0x10000 &&
        (override_bits.empty() || !(override_bits[code / 64] >> (code % 64) & 1))) {
        return nullptr;
    }
    auto it = std::ranges::lower_bound(overrides, code, {}, &CodeOverride::code);
    return it != overrides.end() && it->code == code ? &*it : nullptr;
}

std::optional<std::string> UnicodeMap::to_unicode_text(std::uint32_t code) const {
    const CodeOverride* single = find_override(code);
    const auto entry = range_entry(code);
    if (entry && (!single || entries[*entry].order > single->order)) {
        return utf16_mapping_text(entries[*entry], code);
    }
    if (single) {
        return single->text;
    }
    return std::nullopt;
}

std::optional<std::string> UnicodeMap::text(std::uint32_t code) const {
    if (auto t = to_unicode_text(code)) {
        return t;
    }
    auto it = std::ranges::lower_bound(encoding, code, {}, &std::pair<std::uint32_t, std::string>::first);
    if (it != encoding.end() && it->first == code) {
        return it->second;
    }
    return std::nullopt;
}

}  // namespace folionix::fonts
