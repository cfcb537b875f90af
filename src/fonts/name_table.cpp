#include "fonts/name_table.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "base/try.hpp"
#include "cos/utf8.hpp"

namespace folionix::fonts {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::optional<std::uint32_t> read_be(Bytes data, std::size_t at, int size) {
    if (at > data.size() || data.size() - at < static_cast<std::size_t>(size)) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Where the table directory of face `index` starts: 0 for a single face, the offset the header
// of a collection ("ttcf") gives for it; none past the collection's faces.
std::optional<std::size_t> face_directory(Bytes program, std::uint32_t index) {
    if (program.size() < 4 ||
        std::string_view(reinterpret_cast<const char*>(program.data()), 4) != "ttcf") {
        return index == 0 ? std::optional<std::size_t>(0) : std::nullopt;
    }
    const auto faces = read_be(program, 8, 4);
    if (!faces || index >= *faces) {
        return std::nullopt;
    }
    return read_be(program, 12 + 4 * static_cast<std::size_t>(index), 4);
}

// The bytes of the table `tag` of face `index`.
std::optional<Bytes> face_table(Bytes program, std::uint32_t tag, std::uint32_t index = 0) {
    const auto face = face_directory(program, index);
    if (!face) {
        return std::nullopt;
    }
    const auto count = read_be(program, *face + 4, 2);
    if (!count) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::size_t record = *face + 12 + 16 * static_cast<std::size_t>(i);
        const auto found = read_be(program, record, 4);
        const auto offset = read_be(program, record + 8, 4);
        const auto length = read_be(program, record + 12, 4);
        if (!found || !offset || !length) {
            return std::nullopt;
        }
        if (*found == tag) {
            if (*offset > program.size() || program.size() - *offset < *length) {
                return std::nullopt;
            }
            return program.subspan(*offset, *length);
        }
    }
    return std::nullopt;
}

constexpr std::uint32_t kNameTag = 0x6E616D65;  // "name"
constexpr std::uint32_t kOs2Tag = 0x4F532F32;   // "OS/2"

std::optional<Bytes> name_table(Bytes program, std::uint32_t index = 0) {
    return face_table(program, kNameTag, index);
}

std::string decode_utf16be(Bytes bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = static_cast<char32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        cos::utf8::append(out, unit);  // lone surrogates become U+FFFD
    }
    return out;
}

std::string decode_single_byte(Bytes bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        cos::utf8::append(out, b < 0x80 ? b : cos::utf8::kReplacement);
    }
    return out;
}

std::string lower_ascii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Words that identify an accepted licence in the licence description or its URL.
// The IPA Font License lets its fonts be embedded in documents (its "Embedded Fonts").
// The GUST Font License (Latin Modern, TeX Gyre) is the LaTeX Project Public License, which lets
// a document carry the font.
constexpr std::array<std::string_view, 14> kAcceptedLicenceWords = {
    "open font license", "openfontlicense", "scripts.sil.org/ofl", "apache license",
    "apache.org/licenses", "ubuntu font licen", "bitstream vera", "mit license",
    "opensource.org/licenses/mit", "sil ofl", "ipa font license", "opensource.org/licenses/ipa",
    "gust font license", "gust-font-license",
};

// The OS/2 table's fsType: whether a document may carry the font as the subset of outlines we
// embed. Restricted-licence embedding (bit 1) refuses unless a less restrictive bit (preview
// and print, editable) is set as well; "no subsetting" (bit 8) and "bitmap embedding only"
// (bit 9) refuse what we would embed.
bool embedding_permitted(std::uint32_t fs_type) {
    const bool restricted = (fs_type & 0x0002) != 0 && (fs_type & 0x000C) == 0;
    return !restricted && (fs_type & 0x0300) == 0;
}

// Makers and families whose fonts are never offered for embedding. None are known yet; they are
// compared by font_name-style lower-case text.
constexpr std::array<std::string_view, 0> kExcludedMakers = {};
constexpr std::array<std::string_view, 0> kExcludedFamilies = {};

// The record, and the family and PostScript names, of face `face` of the program.
std::optional<std::string> face_name_record(Bytes program, std::uint32_t face,
                                            std::uint16_t name_id);
Result<FamilyName> face_family_name(Bytes program, std::uint32_t face);

std::optional<std::string> face_name_record(Bytes program, std::uint32_t face,
                                            std::uint16_t name_id) {
    const auto table = name_table(program, face);
    if (!table) {
        return std::nullopt;
    }
    const auto count = read_be(*table, 2, 2);
    const auto storage = read_be(*table, 4, 2);
    if (!count || !storage) {
        return std::nullopt;
    }
    int best_rank = 0;
    std::optional<std::string> best;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::size_t at = 6 + 12 * static_cast<std::size_t>(i);
        const auto platform = read_be(*table, at, 2);
        const auto encoding = read_be(*table, at + 2, 2);
        const auto language = read_be(*table, at + 4, 2);
        const auto id = read_be(*table, at + 6, 2);
        const auto length = read_be(*table, at + 8, 2);
        const auto offset = read_be(*table, at + 10, 2);
        if (!offset) {
            break;
        }
        if (*id != name_id) {
            continue;
        }
        const std::size_t start = *storage + *offset;
        if (start > table->size() || table->size() - start < *length) {
            continue;
        }
        const Bytes text = table->subspan(start, *length);
        int rank = 0;
        if (*platform == 3 && (*encoding == 1 || *encoding == 10 || *encoding == 0)) {
            rank = *language == 0x409 ? 5 : 4;
        } else if (*platform == 0) {
            rank = 3;
        } else if (*platform == 1 && *encoding == 0) {
            rank = *language == 0 ? 2 : 1;
        }
        if (rank > best_rank) {
            best_rank = rank;
            best = *platform == 1 ? decode_single_byte(text) : decode_utf16be(text);
        }
    }
    return best;
}

}  // namespace

Result<FamilyName> family_name(Bytes program, std::uint32_t face) {
    return face_family_name(program, face);
}

std::string style_name(Bytes program, std::uint32_t face) {
    return face_name_record(program, face, 2).value_or(std::string());
}

namespace {

Result<FamilyName> face_family_name(Bytes program, std::uint32_t face) {
    auto family = face_name_record(program, face, 1);
    if (!family || family->empty()) {
        return std::unexpected(Error::no_family_name());
    }
    FamilyName names{*family, {}};
    if (auto ps = face_name_record(program, face, 6); ps && !ps->empty()) {
        names.postscript_name = *ps;
    } else {
        names.postscript_name = *family;
        std::erase(names.postscript_name, ' ');
    }
    return names;
}

}  // namespace

Result<std::string> check_embeddable(Bytes program, std::uint32_t face) {
    if (!name_table(program, face)) {
        return std::unexpected(
            Error(Error::Kind::UnreadableFont, "the font's name table can't be read"));
    }
    const FamilyName names = FOLIONIX_TRY(face_family_name(program, face));
    // Some fonts (Latin Modern) name their licence only in the copyright notice.
    const std::string licence =
        lower_ascii(face_name_record(program, face, 13).value_or("") + "\n" +
                    face_name_record(program, face, 14).value_or("") + "\n" +
                    face_name_record(program, face, 0).value_or(""));
    const bool accepted = std::ranges::any_of(kAcceptedLicenceWords, [&](std::string_view word) {
        return licence.find(word) != std::string::npos;
    });
    if (!accepted) {
        return std::unexpected(Error(Error::Kind::NotEmbeddable,
                                     "the font's licence does not allow embedding it"));
    }
    // The font's own word on embedding: a licence may allow it in general while the maker
    // marked this font as not to be embedded, or not as the subset a document carries.
    if (const auto os2 = face_table(program, kOs2Tag, face)) {
        if (const auto fs_type = read_be(*os2, 8, 2); fs_type && !embedding_permitted(*fs_type)) {
            return std::unexpected(Error(Error::Kind::NotEmbeddable,
                                         "the font's embedding permissions do not allow embedding "
                                         "it in a document"));
        }
    }
    const std::string maker = lower_ascii(face_name_record(program, face, 8).value_or(""));
    const std::string family = lower_ascii(names.family);
    const bool excluded =
        std::ranges::any_of(kExcludedMakers,
                            [&](std::string_view m) { return maker.find(m) != std::string::npos; }) ||
        std::ranges::any_of(kExcludedFamilies, [&](std::string_view f) { return family == f; });
    if (excluded) {
        return std::unexpected(
            Error(Error::Kind::NotEmbeddable, "this font family may not be embedded"));
    }
    return names.family;
}

}  // namespace folionix::fonts
