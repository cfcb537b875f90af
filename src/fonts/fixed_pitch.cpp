#include "fonts/fixed_pitch.hpp"

#include <cmath>
#include <optional>

#include "fonts/freetype_face.hpp"

namespace folionix::fonts {
namespace {

constexpr std::uint32_t kFixedPitchFlag = 1;
// A simple font's program is small; a larger one is not read only to learn its pitch.
constexpr std::uint64_t kProgramReadLimit = 4u << 20;

// Whether the font's embedded program (Type 1, TrueType or CFF) marks itself fixed-pitch.
bool program_says_fixed(const cos::Document& document, const cos::Dictionary& font) {
    const cos::Object* value = font.get("FontDescriptor");
    const auto descriptor = value ? document.resolve_dict(*value) : std::nullopt;
    if (!descriptor)
        return false;
    for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
        const cos::Object* file = descriptor->get(key);
        if (!file)
            continue;
        const cos::SharedObject object = document.resolve(*file);
        const cos::Stream* stream = object->as_stream();
        if (!stream)
            return false;
        const auto program = stream->decode(kProgramReadLimit);
        if (!program)
            return false;
        const auto face = open_memory_face(*program);
        return face && FT_IS_FIXED_WIDTH(face->face.get());
    }
    return false;
}

// What the font's widths say: every nonzero one equal (true) or not (false), none when fewer
// than kFixedPitchMinWidths glyphs have one.
std::optional<bool> widths_say_fixed(const PdfFont& read) {
    std::optional<double> width;
    std::size_t count = 0;
    bool equal = true;
    const auto take = [&](double w, std::size_t glyphs) {
        // Unused codes inside a subset's range are written as 0: they show nothing.
        if (w == 0)
            return;
        if (width && std::abs(w - *width) > 0.5)
            equal = false;
        width = w;
        count += glyphs;
    };
    if (read.kind == FontKind::Simple) {
        for (const auto& w : read.code_widths) {
            if (w)
                take(*w, 1);
        }
    } else {
        for (const CidWidthRange& range : read.cid_widths)
            take(range.width, std::size_t{range.last} - range.first + 1);
    }
    if (!equal && count >= 2)
        return false;
    if (count < kFixedPitchMinWidths)
        return std::nullopt;
    return true;
}

}  // namespace

bool judge_fixed_pitch(const cos::Document& document, const cos::Dictionary& font,
                       const PdfFont& read) {
    if (read.kind == FontKind::Type3)
        return false;
    // Glyphs drawn at different widths are no fixed pitch, whatever the flag claims (some
    // producers set it on proportional faces).
    const std::optional<bool> widths = widths_say_fixed(read);
    if (widths && !*widths)
        return false;
    if (read.descriptor_flags & kFixedPitchFlag)
        return true;
    // A composite font's widths list only the glyphs that differ from its default: equal ones
    // there show no fixed pitch.
    if (read.kind != FontKind::Simple)
        return false;
    if (widths)
        return true;
    return program_says_fixed(document, font);
}

}  // namespace folionix::fonts
