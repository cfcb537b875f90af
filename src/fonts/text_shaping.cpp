/*
 * Turns a line of text into positioned glyphs with HarfBuzz, in two ways. For a caller's font
 * program, ICU splits the row into runs of one direction in visual order, each run is shaped, and
 * a pen position carries on from run to run. For a built-in fallback face, the whole text is
 * shaped as one run in the direction given, and its glyphs are grouped by cluster. Both first
 * rewrite the text as clean UTF-8, whose byte offsets then identify clusters. The row's font is
 * made for each call, while fallback fonts are shared by all threads.
 */
#include "fonts/text_shaping.hpp"

#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#include "cos/utf8.hpp"

namespace folionix::fonts {

namespace {

bool has_shaping_tag(std::span<const std::uint8_t> p) {
    // An sfnt header takes 12 bytes, so anything shorter can't be a font.
    if (p.size() < 12) return false;
    const std::string_view tag(reinterpret_cast<const char*>(p.data()), 4);
    // The length is given explicitly because the tag starts with a zero byte, which would
    // otherwise end the string at once.
    return tag == std::string_view("\x00\x01\x00\x00", 4) || tag == "OTTO";
}

// Releases the handles on every return path of the function that holds it, including the refusals
// midway.
struct HbFont {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    ~HbFont() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
        if (blob) hb_blob_destroy(blob);
    }
};

// A character whose form depends on its neighbours: joining scripts (Arabic, Syriac, N'Ko,
// Mongolian...) and the conjunct-forming viramas of Indic and Southeast Asian scripts. Such text
// can't be set right without the font's contextual substitutions.
bool is_contextual(char32_t c) {
    const auto joining = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_JOINING_TYPE);
    if (joining == U_JT_DUAL_JOINING || joining == U_JT_RIGHT_JOINING ||
        joining == U_JT_LEFT_JOINING || joining == U_JT_JOIN_CAUSING) {
        return true;
    }
    const auto syllabic =
        u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_INDIC_SYLLABIC_CATEGORY);
    return syllabic == U_INSC_VIRAMA || syllabic == U_INSC_INVISIBLE_STACKER;
}

bool has_contextual(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto step = cos::utf8::next(utf8, pos);
        pos += step.length;
        if (is_contextual(step.code_point)) return true;
    }
    return false;
}

struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

Result<ShapedRow> shape_text_row(std::span<const std::uint8_t> program, std::string_view text,
                                 std::optional<bool> right_to_left) {
    // The limit also keeps the lengths handed to ICU and HarfBuzz as 32-bit integers far from
    // overflow.
    if (text.size() > kMaxShapedRowBytes || text.find_first_of("\r\n") != std::string_view::npos) {
        return std::unexpected(Error::unreadable("shape one bounded text row at a time"));
    }
    // This comes before the look at the program, so an empty row succeeds whatever the program
    // holds.
    if (text.empty()) return ShapedRow{};
    if (!has_shaping_tag(program)) {
        return std::unexpected(Error::unreadable("the font program is not a TrueType or OpenType font"));
    }

    // UTF-16 for the bidi algorithm, with the UTF-8 offset of every unit.
    std::u16string units;
    // ICU counts in UTF-16 units and HarfBuzz in bytes, and this table links the two. For "é"
    // followed by U+1F600 it holds 0, 2, 2 and the end, 6.
    std::vector<std::size_t> offsets;
    std::string clean;  // the text as valid UTF-8, which HarfBuzz clusters refer to
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        const std::size_t at = clean.size();
        cos::utf8::append(clean, step.code_point);
        const char32_t c = step.code_point;
        if (c > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits give 0xD83D and its lower ten
            // 0xDE00. Both halves get the same byte offset.
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            offsets.push_back(at);
            offsets.push_back(at);
        } else {
            units.push_back(static_cast<char16_t>(c));
            offsets.push_back(at);
        }
    }
    // The extra entry lets a run that reaches the end of the text look up its end offset.
    offsets.push_back(clean.size());

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_open());
    // ICU keeps a pointer to the units and doesn't copy them, so `units` must stay unchanged while
    // `bidi` is in use. Level 1 is right to left and 0 left to right; the default level takes the
    // first strong character, or left to right if there is none.
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(units.data()),
                  static_cast<int32_t>(units.size()),
                  right_to_left ? UBiDiLevel(*right_to_left ? 1 : 0) : UBiDiLevel(UBIDI_DEFAULT_LTR),
                  nullptr, &status);
    // Runs are counted only if the first step succeeded; the check below then covers both calls.
    const int32_t runs = U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
    if (U_FAILURE(status)) {
        return std::unexpected(Error::unreadable("shape one bounded text row at a time"));
    }

    HbFont hb;
    hb.blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                             static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                             nullptr, nullptr);
    hb.face = hb_face_create(hb.blob, 0);
    hb.font = hb_font_create(hb.face);
    const double upem = hb_face_get_upem(hb.face) == 0 ? 1000.0 : hb_face_get_upem(hb.face);
    const bool contextual_text = has_contextual(clean);
    if (contextual_text && !hb_ot_layout_has_substitution(hb.face)) {
        // Subsets made for one document's glyphs usually drop GSUB: shaping would silently give
        // isolated forms, so ask for the full font instead.
        return std::unexpected(
            Error::unreadable("the source subset has no contextual substitution tables; select its full font"));
    }

    ShapedRow row;
    // The pen is in font units and is never reset between runs, so each run starts where the one
    // to its left ended.
    double pen = 0;
    for (int32_t r = 0; r < runs; ++r) {
        int32_t start = 0;
        int32_t length = 0;
        // Runs are visited from left to right, but `start` is a logical index in UTF-16 units and
        // must go through `offsets` to become a byte position.
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), r, &start, &length);
        const std::size_t from = offsets[static_cast<std::size_t>(start)];
        const std::size_t to = offsets[static_cast<std::size_t>(start + length)];
        hb_buffer_t* buffer = hb_buffer_create();
        // The whole text is passed with the run marked inside it, so letters at the run's edges
        // can see their neighbours. Cluster values are therefore offsets into `clean`, not into
        // the run.
        hb_buffer_add_utf8(buffer, clean.data(), static_cast<int>(clean.size()),
                           static_cast<unsigned>(from), static_cast<int>(to - from));
        hb_buffer_set_direction(buffer, direction == UBIDI_RTL ? HB_DIRECTION_RTL
                                                               : HB_DIRECTION_LTR);
        // Guessing fills only what is still unset, here script and language, so the direction set
        // above stands.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(hb.font, buffer, nullptr, 0);
        unsigned count = 0;
        // Both arrays belong to the buffer and must not be read once it is destroyed.
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        // Cluster starts of the run in logical order give each cluster's text.
        std::vector<std::size_t> starts;
        for (unsigned i = 0; i < count; ++i) starts.push_back(info[i].cluster);
        // Right-to-left runs give clusters in falling order, so they are sorted before looking for
        // the next start.
        std::ranges::sort(starts);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t cluster = info[i].cluster;
            // The upper bound skips repeats of the same cluster. With starts 0, 0, 2 and a run
            // ending at 5, cluster 0 covers bytes 0 to 2 and cluster 2 covers 2 to 5.
            const auto next = std::ranges::upper_bound(starts, cluster);
            const std::size_t end = next == starts.end() ? to : *next;
            std::string cluster_text = clean.substr(cluster, end - cluster);
            // A missing glyph in other text is kept as glyph 0, which leaves the caller to refuse
            // it and name the character. The buffer has no owner to release it, so it is destroyed
            // by hand before returning.
            if (info[i].codepoint == 0 && has_contextual(cluster_text)) {
                hb_buffer_destroy(buffer);
                return std::unexpected(Error::unreadable(
                    "the full font lacks a required contextual glyph; choose the complete source "
                    "face"));
            }
            // Glyphs of one cluster each carry its full text. The offset moves the glyph but not
            // the pen: a pen at 1200 with offset -100 in a 1000-unit face places it at 1.1 em.
            row.glyphs.push_back({std::move(cluster_text), (pen + pos[i].x_offset) / upem,
                                  pos[i].y_offset / upem, info[i].codepoint});
            pen += pos[i].x_advance;
        }
        hb_buffer_destroy(buffer);
        // Checked after every run, so a row over budget stops before its next run is shaped. The
        // absolute value also catches a pen that has run far to the left.
        if (row.glyphs.size() > kMaxShapedRowGlyphs || std::abs(pen / upem) > kMaxShapedRowEm) {
            return std::unexpected(Error::unreadable("shaped row exceeds its geometry budget"));
        }
    }
    row.advance = pen / upem;
    return row;
}

namespace {

// A built-in fallback face's shaping font, made on first use and shared: HarfBuzz fonts are
// safe to shape with from several threads once set up. Never destroyed, since workers may
// still shape while the process exits.
hb_font_t* shared_fallback_font(FallbackScript script, std::span<const std::uint8_t> program) {
    // One flag and one font per script, indexed by the enum's value, which must stay below 3.
    static std::array<std::once_flag, 3> made;
    static std::array<hb_font_t*, 3> fonts{};
    const auto index = static_cast<std::size_t>(script);
    // Threads that arrive during the first call wait for it to finish. Only that call's `program`
    // is used, and since the blob borrows its bytes, they must stay in place for the life of the
    // process.
    std::call_once(made[index], [&] {
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                         static_cast<unsigned>(program.size()),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, 0);
        fonts[index] = hb_font_create(face);
        hb_font_make_immutable(fonts[index]);
        // The font holds a reference to its face and the face one to its blob, so dropping these
        // two leaves both alive.
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    });
    return fonts[index];
}

}  // namespace

std::expected<std::vector<FallbackCluster>, FallbackFailure> shape_fallback_text(
    std::string_view text, FallbackScript script, bool right_to_left) {
    const auto program = fallback_face_program(script);
    // The face is looked up before the text, so even empty text fails when the face is absent.
    if (!program) return std::unexpected(FallbackFailure::NotBuiltIn);
    std::vector<FallbackCluster> clusters;
    if (text.empty()) return clusters;
    std::string clean;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = cos::utf8::next(text, pos);
        pos += step.length;
        cos::utf8::append(clean, step.code_point);
    }
    hb_font_t* const font = shared_fallback_font(script, *program);
    const unsigned face_upem = hb_face_get_upem(hb_font_get_face(font));
    const double upem = face_upem == 0 ? 1000.0 : face_upem;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, clean.data(), static_cast<int>(clean.size()), 0,
                       static_cast<int>(clean.size()));
    // No bidirectional pass is made here: the caller must pass text of a single direction.
    hb_buffer_set_direction(buffer, right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // The script is set outright because a guess could go wrong or find nothing in text of only
    // digits or punctuation.
    hb_buffer_set_script(buffer, script == FallbackScript::Arabic   ? HB_SCRIPT_ARABIC
                                 : script == FallbackScript::Hebrew ? HB_SCRIPT_HEBREW
                                                                    : HB_SCRIPT_THAI);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<std::size_t> starts;
    for (unsigned i = 0; i < count; ++i) starts.push_back(info[i].cluster);
    std::ranges::sort(starts);
    bool missing = false;
    for (unsigned i = 0; i < count; ++i) {
        // The missing glyph is only noted here, so the buffer is released in one place after the
        // loop. A single one refuses the whole text.
        missing = missing || info[i].codepoint == 0;
        // HarfBuzz keeps a cluster's glyphs next to each other, so a change of value marks a new
        // cluster. The first glyph always opens one, which makes `clusters.back()` below valid.
        if (i == 0 || info[i].cluster != info[i - 1].cluster) {
            const std::size_t cluster = info[i].cluster;
            const auto next = std::ranges::upper_bound(starts, cluster);
            const std::size_t end = next == starts.end() ? clean.size() : *next;
            clusters.push_back({{}, clean.substr(cluster, end - cluster), 0, script});
        }
        FallbackCluster& c = clusters.back();
        // The cluster's advance so far is turned back into font units to add the offset. After a
        // glyph of advance 600, an offset of -50 in a 1000-unit face gives x = 0.55. The advance
        // must be raised after this, not before.
        c.glyphs.push_back({info[i].codepoint, (c.advance * upem + pos[i].x_offset) / upem,
                            pos[i].y_offset / upem});
        c.advance += pos[i].x_advance / upem;
    }
    hb_buffer_destroy(buffer);
    if (missing) return std::unexpected(FallbackFailure::CannotShow);
    return clusters;
}

}  // namespace folionix::fonts
