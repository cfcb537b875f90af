/*
 * Turns a PDF font dictionary into a PdfFont, then uses that object to cut shown strings into
 * codes, measure them, read them as text and write text back as codes. PdfFont::from_dictionary
 * runs the read_* helpers in a fixed order, since later ones fill or judge what earlier ones left:
 * names before text, widths before numbered glyphs, CID tables before their index. The results
 * meet in the font's unicode map, glyph names, width tables and code spaces, which the const
 * methods then consult. Reading goes from split_codes to glyph_width and code_text. Writing goes
 * through encode_text, which checks candidate codes against code_text so that both directions
 * agree.
 */
#include "fonts/pdf_font.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "base/ligatures.hpp"
#include "base/variation_selectors.hpp"
#include "cos/utf8.hpp"
#include "fonts/fixed_pitch.hpp"
#include "fonts/font_name.hpp"
#include "fonts/font_program.hpp"
#include "fonts/glyph_names.hpp"
#include "fonts/program_encoding.hpp"
#include "fonts/program_glyphs.hpp"
#include "fonts/standard_font_tables.hpp"
#include "fonts/tex_encodings.hpp"

namespace folionix::fonts {

namespace {

// Decoded size limit of a CMap stream; real ones are far smaller.
constexpr std::uint64_t kCmapDecodeLimit = 16ull << 20;
// Entries read from a W array.
constexpr std::size_t kMaxWidthEntries = 1u << 20;

std::optional<cos::Dictionary> dict_entry(const cos::Document& doc, const cos::Dictionary& dict,
                                          std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value ? doc.resolve_dict(*value) : std::nullopt;
}

// An entry that is absent, not a number, or infinite or NaN comes back as nullopt, so callers can
// compare and cast the result without testing for those again.
std::optional<double> number_entry(const cos::Document& doc, const cos::Dictionary& dict,
                                   std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (!value) return std::nullopt;
    auto n = doc.resolve(*value)->as_number();
    return n && std::isfinite(*n) ? n : std::nullopt;
}

// Returns a copy, because the resolved object may be released when this function returns. The
// elements are still unresolved: callers pass each one through doc.resolve or number_of, as a
// Widths or W array may hold references.
std::optional<cos::Array> array_entry(const cos::Document& doc, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = doc.resolve(*value);
    if (const cos::Array* a = resolved->as_array()) return *a;
    return std::nullopt;
}

std::optional<double> number_of(const cos::Document& doc, const cos::Object& object) {
    auto n = doc.resolve(object)->as_number();
    return n && std::isfinite(*n) ? n : std::nullopt;
}

// Serves CMaps, ToUnicode maps and CIDToGIDMap alike. A name in place of a stream gives nullopt
// just as a failed decode does, and the callers then keep what the font already had.
std::optional<std::string> decoded_stream(const cos::Document& doc, const cos::Object& object) {
    const cos::SharedObject resolved = doc.resolve(object);
    const cos::Stream* stream = resolved->as_stream();
    if (!stream) return std::nullopt;
    auto bytes = stream->decode(kCmapDecodeLimit);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so bytes above 0x7F must pass
    // through unsigned char where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The style comes from the BaseFont name alone, so font.name must be set first.
// "Foo-DemiBoldOblique" gives bold and italic; an empty name gives neither.
void read_style_words(PdfFont& font) {
    const std::string n = lower(font.name);
    const auto has = [&n](std::string_view w) { return n.find(w) != std::string::npos; };
    font.bold = has("bold") || has("black") || has("heavy") || has("semibold") || has("demi");
    font.italic = has("italic") || has("oblique") || has("slanted");
}

// A null result covers unknown names too, and read_simple_encoding then picks a default as if no
// base encoding were named.
const std::array<const char*, 256>* builtin_encoding(std::string_view name) {
    if (name == "StandardEncoding") return &kStandardEncoding;
    if (name == "WinAnsiEncoding") return &kWinAnsiEncoding;
    if (name == "MacRomanEncoding") return &kMacRomanEncoding;
    if (name == "MacExpertEncoding") return &kMacExpertEncoding;
    return nullptr;
}

void read_descriptor(const cos::Document& doc, const cos::Dictionary& descriptor, PdfFont& font) {
    // Producers write the descent with either sign, and some write absurd heights: the ascent
    // is above the baseline and the descent below, and a number of three ems or more is no
    // font's (the readings of text readers, which draw glyph boxes from these).
    if (auto a = number_entry(doc, descriptor, "Ascent"); a && *a != 0 && std::abs(*a) < 3000)
        font.ascent = std::abs(*a) / 1000.0;
    // The sign is forced rather than trusted: a Descent of 200 and one of -200 both give -0.2.
    // Zero counts as not stated and leaves the font's earlier value.
    if (auto d = number_entry(doc, descriptor, "Descent"); d && *d != 0 && std::abs(*d) < 3000)
        font.descent = -std::abs(*d) / 1000.0;
    if (auto m = number_entry(doc, descriptor, "MissingWidth")) font.missing_width = *m;
    // The range is tested before the cast because converting a double outside the range of
    // uint32_t is undefined.
    if (auto f = number_entry(doc, descriptor, "Flags"); f && *f >= 0 && *f <= 0xFFFFFFFF)
        font.descriptor_flags = static_cast<std::uint32_t>(*f);
}

// Glyph names of a simple font's codes: the base encoding, then Differences.
// Whether the codes are numbered glyphs, whose text is left to read_numbered_glyphs.
bool read_simple_encoding(const cos::Document& doc, const cos::Dictionary& dict, PdfFont& font,
                          bool symbolic_embedded) {
    const cos::Object* enc_value = dict.get("Encoding");
    const cos::SharedObject enc = enc_value ? doc.resolve(*enc_value) : cos::share(cos::Object());
    // Encoding may be a name, which is the base itself, or a dictionary, whose BaseEncoding is the
    // base. With neither, base_name stays empty and the fallbacks below decide.
    std::optional<std::string_view> base_name = enc->as_name();
    const cos::Dictionary* enc_dict = enc->as_dict();
    if (enc_dict) base_name = enc_dict->get_name("BaseEncoding");

    const std::array<const char*, 256>* base = base_name ? builtin_encoding(*base_name) : nullptr;
    if (!base) {
        // These indices are the ones from_dictionary stores from standard14_by_name, so standard14
        // must be set before this function runs.
        if (font.standard14 == 12) base = &kSymbolEncoding;
        else if (font.standard14 == 13) base = &kZapfDingbatsEncoding;
        else if (!symbolic_embedded) {
            // An embedded symbolic font gets no base here. Its names stay empty apart from
            // Differences, which leaves them for read_program_names to fill.
            base = &kStandardEncoding;
        }
    }
    if (base) {
        // The tables must hold an empty string, not a null pointer, for a code without a glyph:
        // std::string cannot be built from null.
        for (std::size_t c = 0; c < 256; ++c) font.glyph_names[c] = std::string((*base)[c]);
    }
    // Differences are collected apart from the base names so that numbered_glyph_names can judge
    // them on their own before the two are merged.
    std::array<std::string, 256> differences{};
    if (enc_dict) {
        if (auto diffs = array_entry(doc, *enc_dict, "Differences")) {
            // A number sets the current code and each name after it takes the next one: [39
            // /quotesingle 96 /grave /a] names codes 39, 96 and 97. The start at -1 drops names
            // that come before the first number.
            std::int64_t code = -1;
            for (const cos::Object& item : *diffs) {
                const cos::SharedObject v = doc.resolve(item);
                if (auto n = v->as_integer()) {
                    code = *n;
                } else if (auto name = v->as_name()) {
                    if (code >= 0 && code < 256) differences[static_cast<std::size_t>(code)] = *name;
                    // The count goes on past 255 although nothing is stored there, so surplus
                    // names are dropped instead of landing on other codes.
                    if (code >= 0) ++code;
                }
            }
        }
    }
    // Numbered glyphs are the font's whole encoding: the base encoding's names say nothing.
    const bool numbered = font.kind == FontKind::Type3 && numbered_glyph_names(differences);
    for (std::size_t c = 0; c < 256; ++c) {
        if (!differences[c].empty())
            font.glyph_names[c] = std::move(differences[c]);
        else if (numbered)
            font.glyph_names[c].clear();
    }
    if (numbered) return true;  // read by TeX's encodings once the widths are known
    // A name without a known text keeps its place in glyph_names, where widths are looked up, but
    // adds no text. Walking the codes upwards leaves unicode.encoding sorted by code.
    for (std::uint32_t c = 0; c < 256; ++c) {
        if (font.glyph_names[c].empty()) continue;
        if (auto text = glyph_name_text(font.glyph_names[c]))
            font.unicode.encoding.emplace_back(c, std::move(*text));
    }
    return false;
}

// The text of numbered glyphs: TeX's OT1 encoding where the font's ligature codes hold
// ligatures, else T1.
void read_numbered_glyphs(PdfFont& font) {
    // The choice is made once for the whole font, as the two encodings place their ligatures at
    // different codes. The widths must have been read by now, which is why from_dictionary calls
    // this after read_simple_widths.
    const bool ot1 = holds_ot1_ligatures(font);
    font.sets_ligatures = true;
    for (std::uint32_t c = 0; c < 256; ++c) {
        if (font.glyph_names[c].empty()) continue;
        if (const std::string_view text = ot1 ? ot1_text(c) : cork_text(c); !text.empty())
            font.unicode.encoding.emplace_back(c, std::string(text));
    }
}

// The names a symbolic font without an encoding gives its codes from its program: a TrueType
// font naming no ToUnicode map reads through the program's own character maps, as other readers
// take it; a Type 1 font (pdfTeX's subsets) through the program's encoding array, which is what
// tells its ligature glyphs at codes 11 to 15.
std::array<std::string, 256> program_code_names(const cos::Document& doc,
                                                const cos::Dictionary& dict) {
    // An Encoding entry of whatever kind rules the program out as a source of names, even when
    // some of its codes ended up unnamed.
    if (dict.get("Encoding"))
        return {};
    if (dict.get_name("Subtype") == "Type1") {
        const auto program = any_embedded_program(doc, dict);
        return program ? type1_code_names(*program) : std::array<std::string, 256>{};
    }
    if (dict.get("ToUnicode") || dict.get_name("Subtype") != "TrueType")
        return {};
    const auto program = embedded_font_program(doc, dict);
    return program ? truetype_code_names(*program) : std::array<std::string, 256>{};
}

// Fills gaps only: a code that already has a glyph name keeps it and its text. Because both are
// skipped together, no code gets a second entry in unicode.encoding.
void read_program_names(const cos::Document& doc, const cos::Dictionary& dict, PdfFont& font) {
    std::array<std::string, 256> names = program_code_names(doc, dict);
    bool added = false;
    for (std::uint32_t c = 0; c < 256; ++c) {
        if (names[c].empty() || !font.glyph_names[c].empty())
            continue;
        if (auto text = glyph_name_text(names[c])) {
            font.unicode.encoding.emplace_back(c, std::move(*text));
            added = true;
        }
        font.glyph_names[c] = std::move(names[c]);
    }
    // The new texts were appended behind those read_simple_encoding wrote, so a text for code 11
    // may stand after one for code 65. Sorting brings the list back into code order.
    if (added)
        std::ranges::sort(font.unicode.encoding, {}, &std::pair<std::uint32_t, std::string>::first);
}

void read_simple_widths(const cos::Document& doc, const cos::Dictionary& dict, PdfFont& font) {
    const auto first = number_entry(doc, dict, "FirstChar");
    const auto widths = array_entry(doc, dict, "Widths");
    if (!first || !widths) return;
    for (std::size_t i = 0; i < widths->size(); ++i) {
        // Kept as a double so that an extreme FirstChar can be range-tested before it becomes an
        // index. With FirstChar -2 the first two widths are skipped and the third belongs to code
        // 0.
        const double code = *first + static_cast<double>(i);
        if (code < 0 || code > 255) continue;
        // An element that is not a number leaves its code unset, and glyph_width then falls back
        // to the standard metrics or the missing width.
        if (auto w = number_of(doc, (*widths)[i])) {
            font.code_widths[static_cast<std::size_t>(code)] = *w;
        }
    }
}

// W mixes two forms, told apart by the second element. [10 [500 600] 20 30 250] gives CID 10 width
// 500, CID 11 width 600 and CIDs 20 to 30 width 250. The ranges are stored in file order and must
// go through index_cid_tables before glyph_width searches them.
void read_cid_widths(const cos::Document& doc, const cos::Dictionary& cid_font, PdfFont& font) {
    font.missing_width = number_entry(doc, cid_font, "DW").value_or(1000.0);
    const auto w = array_entry(doc, cid_font, "W");
    if (!w) return;
    for (std::size_t i = 0; i < w->size() && font.cid_widths.size() < kMaxWidthEntries;) {
        const auto first = number_of(doc, (*w)[i]);
        // Without a valid first CID there is no telling where the next group starts, so reading
        // stops and the widths found so far are kept.
        if (!first || *first < 0 || *first > 0xFFFFFFFF || i + 1 >= w->size()) break;
        const auto start = static_cast<std::uint32_t>(*first);
        const cos::SharedObject next = doc.resolve((*w)[i + 1]);
        if (const cos::Array* list = next->as_array()) {
            // Wider than a CID so that counting past 0xFFFFFFFF is seen by the test in the loop
            // instead of wrapping round to 0.
            std::uint64_t cid = start;
            for (const cos::Object& item : *list) {
                if (cid > 0xFFFFFFFF || font.cid_widths.size() >= kMaxWidthEntries) break;
                if (auto width = number_of(doc, item)) {
                    font.cid_widths.push_back(
                        {static_cast<std::uint32_t>(cid), static_cast<std::uint32_t>(cid), *width});
                }
                // Advances for an unreadable width as well, so that the widths after it stay on
                // their own CIDs.
                ++cid;
            }
            i += 2;
            continue;
        }
        if (i + 2 >= w->size()) break;
        const auto last = number_of(doc, (*w)[i + 1]);
        const auto width = number_of(doc, (*w)[i + 2]);
        // A triple with a reversed range or a bad number is passed over, and reading goes on with
        // the group after it.
        if (last && width && *last >= *first && *last <= 0xFFFFFFFF) {
            font.cid_widths.push_back({start, static_cast<std::uint32_t>(*last), *width});
        }
        i += 3;
    }
}

// Appends instead of replacing, so the caller must have put the base CMap's ranges in place first.
// For the CID ranges this order decides ties: cid_of prefers the later of two ranges that start at
// the same code.
void apply_encoding_cmap(const ParsedCmap& cmap, PdfFont& font) {
    font.codespaces.insert(font.codespaces.end(), cmap.codespaces.begin(), cmap.codespaces.end());
    font.cid_map.insert(font.cid_map.end(), cmap.cid_ranges.begin(), cmap.cid_ranges.end());
    font.vertical = font.vertical || cmap.vertical;
}

bool is_identity(std::string_view name) {
    return name == "Identity-H" || name == "Identity-V";
}

// Leaves the two-byte code space that from_dictionary set whenever the encoding is absent, is a
// name other than a UTF-16 CMap, or cannot be decoded. An embedded CMap replaces the code spaces
// and the CID map.
void read_type0_encoding(const cos::Document& doc, const cos::Dictionary& dict, PdfFont& font) {
    const cos::Object* enc_value = dict.get("Encoding");
    if (!enc_value) return;  // keep two-byte identity codes
    const cos::SharedObject enc = doc.resolve(*enc_value);
    if (auto name = enc->as_name()) {
        font.vertical = name->ends_with("-V");
        const auto form = unicode_cmap_form(*name);
        if (form == UnicodeCmapForm::Ucs2) {
            font.unicode_codes = form;
        } else if (form == UnicodeCmapForm::Utf16) {
            // Two bytes, or four for a surrogate pair.
            font.unicode_codes = form;
            font.code_space = CodeSpace::Ranges;
            // These three ranges split 16-bit units around the surrogates: 00 41 is a two-byte
            // code, while D8 3D DE 00 fails the first range on its first byte and matches the
            // second as a single four-byte code.
            font.codespaces = {{{0x00, 0x00}, {0xD7, 0xFF}, 2},
                               {{0xD8, 0x00, 0xDC, 0x00}, {0xDB, 0xFF, 0xDF, 0xFF}, 4},
                               {{0xE0, 0x00}, {0xFF, 0xFF}, 2}};
        }
        return;  // Identity and other predefined CMaps: two-byte codes taken as CIDs
    }
    const auto program = decoded_stream(doc, *enc_value);
    if (!program) return;
    const ParsedCmap own = parse_cmap(*program);
    // One level of usecmap: a predefined name, or an embedded CMap stream (/UseCMap).
    std::vector<CodespaceRange> base_codespaces;
    std::vector<CmapCidRange> base_cids;
    bool base_identity = false;
    // The name used inside the CMap program is the default; a UseCMap name in the stream's
    // dictionary replaces it. A name other than the two identity ones adds no ranges.
    std::optional<std::string> use_name = own.use_cmap;
    if (const cos::Stream* s = enc->as_stream()) {
        if (const cos::Object* use = s->dict.get("UseCMap")) {
            const cos::SharedObject used = doc.resolve(*use);
            if (auto n = used->as_name()) {
                use_name = std::string(*n);
            } else if (auto used_program = decoded_stream(doc, *use)) {
                const ParsedCmap base = parse_cmap(*used_program);
                base_codespaces = base.codespaces;
                base_cids = base.cid_ranges;
                font.vertical = base.vertical;
            }
        }
    }
    // An identity base has no ranges to copy, so it is remembered as a flag and its direction is
    // taken from the name's ending.
    if (use_name && is_identity(*use_name)) {
        base_identity = true;
        font.vertical = use_name->ends_with("-V");
    }
    // The CMap's own definitions come last so that they win over the base ones.
    font.codespaces = base_codespaces;
    font.cid_map = base_cids;
    apply_encoding_cmap(own, font);
    // With an identity base and no code spaces of its own, the CMap gets the full two-byte range,
    // 00 00 to FF FF.
    if (base_identity && font.codespaces.empty()) {
        font.codespaces.push_back({{0, 0, 0, 0}, {0xFF, 0xFF, 0, 0}, 2});
    }
    // Codes pass through as CIDs only while there are no CID ranges. Once one exists, cid_of gives
    // 0 to a code outside the ranges, even over an identity base.
    font.identity_cids = base_identity && font.cid_map.empty();
    font.code_space = font.codespaces.empty() ? CodeSpace::TwoByte : CodeSpace::Ranges;
}

// The stream holds one big-endian 16-bit glyph index per CID, with the CID as its position: 00 03
// 01 0A maps CID 0 to glyph 3 and CID 1 to glyph 266. An odd last byte is ignored. A name such as
// Identity is no stream and leaves the table empty.
void read_cid_to_gid(const cos::Document& doc, const cos::Dictionary& cid_font, PdfFont& font) {
    const cos::Object* map = cid_font.get("CIDToGIDMap");
    if (!map) return;
    const auto bytes = decoded_stream(doc, *map);
    if (!bytes) return;
    font.cid_to_gid.reserve(bytes->size() / 2);
    for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
        font.cid_to_gid.push_back(static_cast<std::uint16_t>(
            static_cast<unsigned char>((*bytes)[i]) << 8 | static_cast<unsigned char>((*bytes)[i + 1])));
    }
}

void read_to_unicode(const cos::Document& doc, const cos::Dictionary& dict, PdfFont& font) {
    const cos::Object* value = dict.get("ToUnicode");
    if (!value) return;
    const auto program = decoded_stream(doc, *value);
    if (!program) return;
    // Assigning the parsed map replaces the whole UnicodeMap, so the texts gained from glyph names
    // are taken out first and put back after. Without this, ligature_codes, which reads that list,
    // would find nothing.
    auto encoding = std::move(font.unicode.encoding);
    font.unicode = UnicodeMap::from_cmap(parse_cmap(*program));
    font.unicode.encoding = std::move(encoding);
}

// The range runs from the Devanagari block to the end of the Malayalam block. One such character
// anywhere in the text is enough.
bool is_indic(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        if (step.code_point >= 0x0900 && step.code_point <= 0x0D7F) return true;
    }
    return false;
}

// Looks through all three sources of text in the map, so it has to follow read_to_unicode. Range
// entries are judged by the first UTF-16 unit of their destination; the other two hold UTF-8 and
// are searched in full.
void find_indic(PdfFont& font) {
    for (const auto& e : font.unicode.entries) {
        if (!e.dest.empty() && e.dest.front() >= 0x0900 && e.dest.front() <= 0x0D7F) {
            font.indic = true;
            return;
        }
    }
    for (const auto& o : font.unicode.overrides) {
        if (is_indic(o.text)) {
            font.indic = true;
            return;
        }
    }
    for (const auto& [code, text] : font.unicode.encoding) {
        if (is_indic(text)) {
            font.indic = true;
            return;
        }
    }
}

}  // namespace

// Malformed or missing parts do not fail here: each helper leaves the font's present values, and
// an unknown subtype is read as a simple font. Callers that need a refusal go through
// load_document_font.
PdfFont PdfFont::from_dictionary(const cos::Document& doc, const cos::Dictionary& dict) {
    PdfFont font;
    if (const cos::Object* base = dict.get("BaseFont")) {
        const cos::SharedObject resolved = doc.resolve(*base);
        if (auto n = resolved->as_name()) font.name = *n;
    }
    read_style_words(font);
    const std::string_view subtype = dict.get_name("Subtype").value_or("");

    if (subtype == "Type0") {
        font.kind = FontKind::Type0;
        font.code_space = CodeSpace::TwoByte;
        font.missing_width = 1000;
        if (auto descendants = array_entry(doc, dict, "DescendantFonts"); descendants && !descendants->empty()) {
            if (auto cid_font = doc.resolve_dict(descendants->front())) {
                read_cid_widths(doc, *cid_font, font);
                if (auto descriptor = dict_entry(doc, *cid_font, "FontDescriptor")) {
                    // read_descriptor writes MissingWidth into the same field that read_cid_widths
                    // has just filled from DW, so the value is saved and restored around the call.
                    const double dw = font.missing_width;
                    read_descriptor(doc, *descriptor, font);
                    font.missing_width = dw;  // DW, not MissingWidth, serves composite fonts
                }
                read_cid_to_gid(doc, *cid_font, font);
            }
        }
        read_type0_encoding(doc, dict, font);
        // Needs both the W ranges and the encoding's CID ranges, so it follows the two readers.
        // The lookups in cid_of and glyph_width search by halves and rely on the order made here.
        font.index_cid_tables();
        read_to_unicode(doc, dict, font);
        find_indic(font);
        font.fixed_pitch = judge_fixed_pitch(doc, dict, font);
        return font;
    }

    font.kind = subtype == "Type3" ? FontKind::Type3 : FontKind::Simple;
    bool symbolic_embedded = false;
    if (font.kind == FontKind::Type3) {
        if (auto matrix = array_entry(doc, dict, "FontMatrix"); matrix && !matrix->empty()) {
            // Type 3 widths are in glyph space, and the matrix's first number takes them to text
            // space: at 0.01, a width of 50 becomes 0.5. A zero would flatten every width, so it
            // is refused.
            if (auto a = number_of(doc, matrix->front()); a && *a != 0) font.scale = *a;
            // dvips draws its bitmap glyphs upside down, in a matrix whose y runs down, and turns
            // the page's text matrix over to set them upright: the ink then lies below the text
            // space's baseline, where the ascent must be measured.
            const auto d = matrix->size() == 6 ? number_of(doc, (*matrix)[3]) : std::nullopt;
            // An ascent of 0.8 and a descent of -0.2 become 0.2 and -0.8. The pair is built before
            // either field is assigned, so the second value does not read the changed first one.
            if (d && *d < 0) std::tie(font.ascent, font.descent) = std::pair{-font.descent, -font.ascent};
        }
    } else if (auto descriptor = dict_entry(doc, dict, "FontDescriptor")) {
        read_descriptor(doc, *descriptor, font);
        const bool embedded = descriptor->contains_key("FontFile") ||
                              descriptor->contains_key("FontFile2") ||
                              descriptor->contains_key("FontFile3");
        const auto flags = number_entry(doc, *descriptor, "Flags").value_or(0);
        // The value 4 is the Symbolic flag of the font descriptor. It counts here only with an
        // embedded program, since that program is where the names will be sought.
        symbolic_embedded = embedded && (static_cast<std::int64_t>(flags) & 4) != 0;
    }
    if (font.kind == FontKind::Simple) {
        // A name that is merely close to a standard font's does not count: glyph_width would
        // otherwise lend it metrics that belong to another font.
        if (auto standard = standard14_by_name(font.name); standard && standard->exact) {
            font.standard14 = standard->index;
        }
    }
    const bool numbered = read_simple_encoding(doc, dict, font, symbolic_embedded);
    // Runs after read_simple_encoding so that names given by the dictionary are in place and win
    // over those from the program.
    if (symbolic_embedded) read_program_names(doc, dict, font);
    read_simple_widths(doc, dict, font);
    if (numbered) read_numbered_glyphs(font);
    else if (font.kind == FontKind::Simple &&
             (names_ot1_ligatures(font) || keeps_ligatures_not_letters(font)))
        font.sets_ligatures = true;
    read_to_unicode(doc, dict, font);
    find_indic(font);
    font.fixed_pitch = judge_fixed_pitch(doc, dict, font);
    return font;
}

std::optional<cos::Bytes> PdfFont::load(const cos::Document& document,
                                        const cos::Dictionary& font) {
    return embedded_font_program(document, font);
}

// Codes 32 to 126 get names and text, so encode_text refuses characters outside printable ASCII
// with this font. In that range WinAnsi codes equal the ASCII characters, which lets the code
// itself serve as the text.
PdfFont PdfFont::default_font() {
    PdfFont font;
    font.name = "Helvetica";
    font.standard14 = 0;
    font.missing_width = 500;
    for (std::uint32_t c = 0; c < 256; ++c) {
        // A zero in the table means no width rather than a width of zero. The code is left unset
        // so that glyph_width can fall back to missing_width.
        if (HELVETICA_WIDTHS[c] != 0) font.code_widths[c] = HELVETICA_WIDTHS[c];
    }
    for (std::uint32_t c = 32; c <= 126; ++c) {
        font.glyph_names[c] = std::string(kWinAnsiEncoding[c]);
        font.unicode.encoding.emplace_back(c, std::string(1, static_cast<char>(c)));
    }
    return font;
}

// The lengths returned add up to the length of the input, and a code cut off by the end of the
// string is returned with the bytes it has. In a two-byte font, three bytes give one code of
// length 2 and one of length 1.
std::vector<ShownCode> PdfFont::split_codes(std::string_view bytes) const {
    std::vector<ShownCode> codes;
    const auto byte_at = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t remaining = bytes.size() - pos;
        std::size_t length = 1;
        if (code_space == CodeSpace::TwoByte) {
            length = 2;
        } else if (code_space == CodeSpace::Ranges && !codespaces.empty()) {
            // Lengths are clamped to 1..4 so that every code advances and fits a u32.
            const auto clamp = [](std::uint8_t l) { return std::clamp<std::size_t>(l, 1, 4); };
            // When no range matches, the first range's length is used, so the text after a stray
            // code is still cut at a plausible step.
            length = clamp(codespaces.front().length);
            for (const CodespaceRange& range : codespaces) {
                const std::size_t l = clamp(range.length);
                // Near the end of the string only the bytes present are compared, so a truncated
                // code can still match its range; the length is cut to what remains further down.
                const std::size_t n = std::min(l, remaining);
                bool inside = true;
                for (std::size_t i = 0; i < n && inside; ++i) {
                    inside = byte_at(pos + i) >= range.low[i] && byte_at(pos + i) <= range.high[i];
                }
                if (inside) {
                    length = l;
                    break;
                }
            }
        }
        length = std::min(length, remaining);
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < length; ++i) code = code << 8 | byte_at(pos + i);
        codes.push_back({code, length});
        pos += length;
    }
    return codes;
}

// Besides sorting, records for each position the highest end among the ranges up to it. Ranges may
// overlap, so the nearest start need not be the one that contains a code, and this running maximum
// tells a backward search when to give up. It must be called again if cid_widths or cid_map
// changes.
void PdfFont::index_cid_tables() {
    // Stable sorts keep definition order among equal starts; the lookups take the last match.
    std::ranges::stable_sort(cid_widths, {}, &CidWidthRange::first);
    std::ranges::stable_sort(cid_map, {}, &CmapCidRange::low);
    cid_width_reach.clear();
    cid_map_reach.clear();
    std::uint32_t reach = 0;
    for (const auto& w : cid_widths) cid_width_reach.push_back(reach = std::max(reach, w.last));
    reach = 0;
    for (const auto& r : cid_map) cid_map_reach.push_back(reach = std::max(reach, r.high));
}

// Finds the last range starting at or before the code, then walks back until one reaches far
// enough. With a range 0x20 to 0x7E starting at CID 1, code 0x41 gives 1 + 0x21 = 34. A code in no
// range gives CID 0, the undefined glyph.
std::uint32_t PdfFont::cid_of(std::uint32_t code) const {
    if (cid_map.empty()) {
        return identity_cids ? code : 0;
    }
    auto it = std::ranges::upper_bound(cid_map, code, {}, &CmapCidRange::low);
    for (auto i = static_cast<std::size_t>(it - cid_map.begin()); i > 0; --i) {
        const CmapCidRange& r = cid_map[i - 1];
        if (code <= r.high) return r.cid + (code - r.low);
        // If the ranges up to here end below the code, no earlier one can hold it. For ranges
        // 1-100 and 5-6, code 50 passes the second (reach 100) and finds the first, while code 200
        // stops at once. The size test keeps unindexed tables usable, merely with a longer walk.
        if (i - 1 < cid_map_reach.size() && cid_map_reach[i - 1] < code) break;
    }
    return 0;
}

// Widths are stored in glyph units and leave here multiplied by scale. Composite fonts go from
// code to CID to the W ranges; others try the Widths entry, then the standard font's metrics by
// glyph name. What remains unknown gets missing_width.
double PdfFont::glyph_width(std::uint32_t code) const {
    if (kind == FontKind::Type0) {
        const std::uint32_t cid = cid_of(code);
        auto it = std::ranges::upper_bound(cid_widths, cid, {}, &CidWidthRange::first);
        for (auto i = static_cast<std::size_t>(it - cid_widths.begin()); i > 0; --i) {
            if (cid <= cid_widths[i - 1].last) return cid_widths[i - 1].width * scale;
            if (i - 1 < cid_width_reach.size() && cid_width_reach[i - 1] < cid) break;
        }
        return missing_width * scale;
    }
    if (code < 256) {
        if (code_widths[code]) return *code_widths[code] * scale;
        if (standard14 >= 0 && !glyph_names[code].empty()) {
            // strcmp stops at the first letter that differs: a string_view of each table name
            // measured its whole length first, at every glyph of every shown string.
            const auto widths = standard14_glyph_widths(standard14);
            const char* name = glyph_names[code].c_str();
            // The binary search needs the width table sorted in strcmp order. It yields the first
            // name not less than the key, so equality has to be tested afterwards.
            auto it = std::lower_bound(widths.begin(), widths.end(), name,
                                       [](const GlyphWidth& g, const char* key) {
                                           return std::strcmp(g.name, key) < 0;
                                       });
            if (it != widths.end() && std::strcmp(it->name, name) == 0) return it->width * scale;
        }
    }
    return missing_width * scale;
}

// The character a code of a predefined Unicode CMap stands for.
static std::optional<char32_t> unicode_code_char(std::uint32_t code) {
    if (code > 0xFFFF) {
        const std::uint32_t high = code >> 16;
        const std::uint32_t low = code & 0xFFFF;
        if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        // For the pair D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Halves that do
        // not form a valid pair were turned away above.
        return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;
    return code;
}

// The font's own map is asked first; the code's value as a Unicode character is the fallback, for
// predefined Unicode CMaps alone. code_for and ligature_codes treat this answer as the effective
// mapping.
std::optional<std::string> PdfFont::code_text(std::uint32_t code) const {
    if (auto text = unicode.text(code)) return text;
    if (unicode_codes) {
        if (auto c = unicode_code_char(code)) {
            std::string text;
            cos::utf8::append(text, *c);
            return text;
        }
    }
    return std::nullopt;
}

// The counterpart of split_codes for writing: a code's number does not say how many bytes it
// takes, since 0x41 may be the byte 41 or the bytes 00 41. The first code space range that
// contains the code decides.
std::uint8_t PdfFont::code_length(std::uint32_t code) const {
    switch (code_space) {
        case CodeSpace::OneByte: return 1;
        case CodeSpace::TwoByte: return 2;
        case CodeSpace::Ranges: break;
    }
    for (const CodespaceRange& range : codespaces) {
        const std::uint8_t l = std::clamp<std::uint8_t>(range.length, 1, 4);
        // A code with bits beyond this range's length cannot belong to it. The test on l comes
        // first because shifting a 32-bit value by 32 is undefined.
        if (l < 4 && code >> (8 * l) != 0) continue;
        bool inside = true;
        for (std::uint8_t i = 0; i < l && inside; ++i) {
            const auto b = static_cast<std::uint8_t>(code >> (8 * (l - 1 - i)));
            inside = b >= range.low[i] && b <= range.high[i];
        }
        if (inside) return l;
    }
    // In no range, the code takes the fewest bytes that hold it: 0x41 takes one, 0x8140 two, and 0
    // still takes one.
    std::uint8_t l = 1;
    while (l < 4 && code >> (8 * l) != 0) ++l;
    return l;
}

// Empty unless sets_ligatures was set. Each result pairs the plain letters with their code,
// whichever of the two spellings the map uses, so callers can match ordinary text such as "fl".
std::vector<PdfFont::Ligature> PdfFont::ligature_codes() const {
    std::vector<Ligature> out;
    if (!sets_ligatures) return out;
    for (const auto& [code, t] : unicode.encoding) {
        // Mapped to its letters ("fl"), or to the presentation form its glyph name gives ("ﬂ").
        std::string_view letters = base::ligature_letters(t);
        if (letters.empty() && t.size() > 1 &&
            std::ranges::all_of(t, [](char c) { return c >= 'a' && c <= 'z'; }))
            letters = t;
        // The effective map must still give it (a ToUnicode map may give the letters).
        const std::optional<std::string> now = letters.empty() ? std::nullopt : code_text(code);
        if (now && (*now == t || *now == letters)) out.push_back({std::string(letters), code});
    }
    // Longest first, so that "ffi" takes its own glyph rather than "ff" and an "i".
    std::ranges::sort(out, std::greater{}, [](const Ligature& l) { return l.letters.size(); });
    return out;
}

std::size_t PdfFont::ligature_length(std::string_view text) const {
    for (const Ligature& l : ligature_codes()) {
        if (text.starts_with(l.letters)) return l.letters.size();
    }
    return 0;
}

namespace {

// The UTF-16 units of a text, as ToUnicode destinations hold them.
std::u16string utf16_of(std::string_view text) {
    std::u16string units;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        // At least one byte is consumed per round, so the loop ends even if a step reports no
        // length.
        pos += std::max<std::size_t>(step.length, 1);
        const char32_t c = step.code_point;
        if (c > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

}  // namespace

// Gives the lowest code whose effective text is exactly the piece, or nullopt. Candidates come
// from three places: the index by text, the character's own value under a Unicode CMap, and the
// ToUnicode ranges.
std::optional<std::uint32_t> PdfFont::code_for(std::string_view piece,
                                               const TextCodeIndex::Codes& candidates) const {
    std::optional<std::uint32_t> best;
    const auto consider = [&](std::uint32_t code) {
        // The cheap comparison comes first, so code_text is asked only about codes that could
        // improve the result. That check also rejects codes computed past a range's end, which
        // lets the sources below propose without testing limits.
        if ((!best || code < *best) && code_text(code) == piece) best = code;
    };
    if (auto it = candidates.find(std::string(piece)); it != candidates.end()) {
        for (std::uint32_t code : it->second) consider(code);
    }
    // A range maps its code to the text when the destination differs from the text's UTF-16
    // form only in a smaller last unit.
    const std::u16string units = utf16_of(piece);
    // The code below reads the last unit, which an empty piece does not have.
    if (units.empty()) return best;
    const auto step = cos::utf8::next(piece, 0);
    // Only a single character has a code of its own; a character followed by a variation selector
    // does not. UTF-16 CMaps write characters above U+FFFF as a surrogate pair packed into one
    // 32-bit code.
    if (unicode_codes && step.length == piece.size()) {
        const std::uint32_t c = step.code_point;
        consider(c > 0xFFFF && unicode_codes == UnicodeCmapForm::Utf16
                     ? (std::uint32_t{units[0]} << 16 | units[1])
                     : c);
    }
    for (const ToUnicodeEntry& e : unicode.entries) {
        if (e.dest.size() != units.size() || e.dest.back() > units.back() ||
            !std::equal(units.begin(), units.end() - 1, e.dest.begin())) {
            continue;
        }
        // A range from code 0x20 whose destination is "A" proposes 0x20 + (0x43 - 0x41) = 0x22 for
        // "C". The sum is taken in 64 bits so that an overflow is caught by the next test instead
        // of wrapping.
        const std::uint64_t code = std::uint64_t{e.first_code} + (units.back() - e.dest.back());
        if (code <= 0xFFFFFFFF) consider(static_cast<std::uint32_t>(code));
    }
    return best;
}

// At each position tries a ligature, then the character with its variation selector, then the
// character alone. The first character without a code ends the work with an error naming it, and
// no partial string is returned.
Result<std::string> PdfFont::encode_text(std::string_view text) const {
    // Candidate codes by text; each is checked against the effective mapping, since a later
    // definition may have replaced it. Without the index only the text's own characters are
    // kept: a single space is asked for at every string shown on a page.
    std::shared_ptr<const TextCodeIndex::Codes> candidates = text_codes_.codes(unicode);
    if (!candidates) {
        std::set<std::string_view> wanted;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t length = cos::utf8::next(text, pos).length;
            // Both forms are collected, with and without a following selector, because the loop
            // further down may ask code_for for either. The views point into text, which outlives
            // the set.
            wanted.insert(text.substr(pos, length));
            wanted.insert(text.substr(pos, base::selected_character_length(text, pos)));
            pos += length;
        }
        // Only overrides and encoding entries are gathered here. ToUnicode ranges are not listed
        // by text; code_for works those out itself.
        auto own = std::make_shared<TextCodeIndex::Codes>();
        for (const auto& o : unicode.overrides)
            if (wanted.contains(o.text)) (*own)[o.text].push_back(o.code);
        for (const auto& [code, t] : unicode.encoding)
            if (wanted.contains(t)) (*own)[t].push_back(code);
        candidates = std::move(own);
    }

    const std::vector<Ligature> ligatures = ligature_codes();
    std::string out;
    const auto write = [&](std::uint32_t code) {
        const std::uint8_t length = code_length(code);
        // The most significant byte goes first, as split_codes reads it: code 0x0041 of length 2
        // is written as 00 41.
        for (int i = length - 1; i >= 0; --i) {
            out.push_back(static_cast<char>((code >> (8 * i)) & 0xFF));
        }
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const auto ligature = std::ranges::find_if(
            ligatures, [&](const Ligature& l) { return text.substr(pos).starts_with(l.letters); });
        // The list is sorted longest first, so the first match is the longest. Its code fits one
        // byte because ligature codes come from unicode.encoding, which is filled here with codes
        // below 256.
        if (ligature != ligatures.end()) {
            out.push_back(static_cast<char>(ligature->code));
            pos += ligature->letters.size();
            continue;
        }
        // A glyph the producer mapped to its character with the variation selector that chose
        // it ("☺" U+FE0F) is that character's glyph here.
        const std::size_t selected = base::selected_character_length(text, pos);
        const auto step = cos::utf8::next(text, pos);
        if (selected > step.length) {
            if (const auto code = code_for(text.substr(pos, selected), *candidates)) {
                write(*code);
                pos += selected;
                continue;
            }
        }
        const std::string_view ch = text.substr(pos, step.length);
        pos += step.length;
        const std::optional<std::uint32_t> best = code_for(ch, *candidates);
        if (!best) {
            // A selector no code stands for is not drawn: its character's glyph shows it.
            if (base::is_variation_selector(step.code_point)) continue;
            return std::unexpected(Error(
                Error::Kind::Unencodable,
                fmt::format("the font {} has no code for \"{}\" (U+{:04X})", name, ch,
                            static_cast<std::uint32_t>(step.code_point))));
        }
        write(*best);
    }
    return out;
}

// Pieces are cut as encode_text would draw them, so that "fifi" in a font with an "fi" ligature
// gives the one piece "fi" and not "f" and "i". They come in order of first appearance.
std::vector<base::TextCharacter> distinct_shown_pieces(const PdfFont& font, std::string_view text) {
    if (!font.sets_ligatures && !base::has_variation_selector(text))
        return base::distinct_characters(text);
    std::vector<base::TextCharacter> out;
    std::set<std::string_view> seen;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const std::size_t ligature =
            font.sets_ligatures ? font.ligature_length(text.substr(pos)) : 0;
        const std::size_t length =
            std::max<std::size_t>({ligature, base::selected_character_length(text, pos), 1});
        // A piece carries the code point of its first character, even when it spans a whole
        // ligature or a trailing variation selector.
        const std::string_view piece = text.substr(pos, length);
        pos += length;
        if (seen.insert(piece).second) out.push_back({piece, step.code_point});
    }
    return out;
}

// The strict way in: from_dictionary accepts nearly anything, whereas this refuses an object that
// is no dictionary or whose Subtype is missing or not a known font type.
std::optional<PdfFont> load_document_font(const cos::Document& document, const cos::Object& font) {
    const auto dict = document.resolve_dict(font);
    if (!dict) return std::nullopt;
    const auto subtype = dict->get_name("Subtype");
    if (!subtype || (*subtype != "Type1" && *subtype != "MMType1" && *subtype != "TrueType" &&
                     *subtype != "Type3" && *subtype != "Type0")) {
        return std::nullopt;
    }
    // A composite font without a usable first descendant would have neither widths nor a
    // descriptor, so it is refused here and not read with defaults.
    if (*subtype == "Type0") {
        const cos::Object* descendants = dict->get("DescendantFonts");
        const cos::SharedObject list = descendants ? document.resolve(*descendants) : nullptr;
        const cos::Array* array = list ? list->as_array() : nullptr;
        if (!array || array->empty() || !document.resolve_dict(array->front())) {
            return std::nullopt;
        }
    }
    return PdfFont::from_dictionary(document, *dict);
}

}  // namespace folionix::fonts
