#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace folionix::fonts {

struct OutlinePoint {
    double x = 0;
    double y = 0;  // upward
    bool operator==(const OutlinePoint&) const = default;
};

// A glyph's contours as closed polygons (curves flattened), in em, with its advance and the
// bounds of its points (all 0 for a glyph without contours).
struct GlyphOutline {
    std::vector<std::vector<OutlinePoint>> contours;
    double advance = 0;
    double xmin = 0;
    double ymin = 0;
    double xmax = 0;
    double ymax = 0;
};

// Outlines beyond these are refused as too complex.
inline constexpr std::size_t kMaxOutlineContours = 256;
inline constexpr std::size_t kMaxOutlinePoints = 4096;

enum class OutlineRefusal : std::uint8_t {
    NoGlyph,     // no program, no glyph for the character, a bad advance or coordinate
    TooComplex,  // more than 256 contours or 4096 traced points
};

// The outline of one character of a TrueType/OpenType program (tag 0x00010000, "true" or
// "OTTO", at least 12 bytes). A symbol character map also tries U+F000 plus a code below 256.
// The advance must be above 0 and at most 2 em.
std::expected<GlyphOutline, OutlineRefusal> glyph_outline(std::span<const std::uint8_t> program,
                                                          char32_t c);

// The fallback faces for scripts the standard fonts lack.
enum class FallbackScript : std::uint8_t { Arabic = 0, Hebrew = 1, Thai = 2 };
// Why a fallback service failed: 0 the face is not built in, 1 it can't show the text,
// 2 the text is too complex.
enum class FallbackFailure : std::uint8_t { NotBuiltIn = 0, CannotShow = 1, TooComplex = 2 };

// The program of a script's fallback face, when it is built in.
std::optional<std::span<const std::uint8_t>> fallback_face_program(FallbackScript script);

// The outline of a glyph of a script's fallback face, by glyph id; the advance may be 0..8 em.
std::expected<GlyphOutline, FallbackFailure> fallback_glyph_outline(FallbackScript script,
                                                                    std::uint32_t glyph);

// Whether the fallback face has a glyph for the character; false when the face is not built in.
bool arabic_fallback_has_char(char32_t c);
bool hebrew_fallback_has_char(char32_t c);
bool thai_fallback_has_char(char32_t c);

}  // namespace folionix::fonts
