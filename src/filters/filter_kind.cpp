/*
 * Translates filter names to tags and back through one table. A name that matches no entry becomes
 * Unknown and keeps its text, repaired to valid UTF-8 so that it can be shown in messages.
 */
#include "filters/filter_kind.hpp"

#include <array>
#include <utility>

namespace folionix::filters {

namespace {

struct NameEntry {
    std::string_view full;
    std::string_view abbreviation;  // empty when the filter has none
    FilterKind::Tag tag;
};

// The rows must follow the order of the Tag enumerators from 0, because name() uses the tag as an
// index.
constexpr std::array<NameEntry, 10> kNames{{
    {"FlateDecode", "Fl", FilterKind::Tag::Flate},
    {"LZWDecode", "LZW", FilterKind::Tag::Lzw},
    {"ASCIIHexDecode", "AHx", FilterKind::Tag::AsciiHex},
    {"ASCII85Decode", "A85", FilterKind::Tag::Ascii85},
    {"RunLengthDecode", "RL", FilterKind::Tag::RunLength},
    {"DCTDecode", "DCT", FilterKind::Tag::Dct},
    {"JPXDecode", "", FilterKind::Tag::Jpx},
    {"JBIG2Decode", "", FilterKind::Tag::Jbig2},
    {"CCITTFaxDecode", "CCF", FilterKind::Tag::CcittFax},
    {"Crypt", "", FilterKind::Tag::Crypt},
}};

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 with `bad` set to the length
// of its maximal ill-formed subpart (at least 1), so that each subpart becomes one U+FFFD.
std::size_t utf8_sequence(std::string_view text, std::size_t i, std::size_t& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    bad = 1;
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t need = 0;
    // lo and hi narrow the second byte only; later ones may be anything from 0x80 to 0xBF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;  // no overlongs
        hi = b0 == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        // A stray continuation byte, 0xC0, 0xC1 or anything above 0xF4 is replaced on its own.
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= text.size()) {
            return 0;
        }
        const unsigned char b = byte(i + k);
        const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        if (!ok) {
            return 0;
        }
        // The bytes accepted so far form one subpart: E2 82 41 fails at 41 with bad = 2, giving
        // one U+FFFD and then "A".
        bad = k + 1;
    }
    return need + 1;
}

std::string lossy_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t bad = 0;
        const std::size_t n = utf8_sequence(text, i, bad);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            // bad is at least 1, so the loop always advances.
            i += bad;
        }
    }
    return out;
}

}  // namespace

FilterKind FilterKind::unknown(std::string name) {
    FilterKind kind(Tag::Unknown);
    kind.unknown_name_ = std::move(name);
    return kind;
}

FilterKind FilterKind::from_name(std::string_view name) {
    if (name.starts_with('/')) {
        name.remove_prefix(1);
    }
    for (const NameEntry& entry : kNames) {
        // Without the check for an empty abbreviation, an empty name would match the first filter
        // that has none.
        if (name == entry.full || (!entry.abbreviation.empty() && name == entry.abbreviation)) {
            return FilterKind(entry.tag);
        }
    }
    return unknown(lossy_utf8(name));
}

// For Unknown the view points into this object and must not outlive it; the other names are static
// text.
std::string_view FilterKind::name() const {
    if (tag_ == Tag::Unknown) {
        return unknown_name_;
    }
    return kNames[static_cast<std::size_t>(tag_)].full;
}

// These tags must match the cases that run() in decode.cpp handles, since decode() refuses a chain
// by this answer before running it. The remaining named filters are recognised but not decoded.
bool FilterKind::is_supported() const {
    switch (tag_) {
        case Tag::Flate:
        case Tag::Lzw:
        case Tag::AsciiHex:
        case Tag::Ascii85:
        case Tag::RunLength:
            return true;
        default:
            return false;
    }
}

}  // namespace folionix::filters
