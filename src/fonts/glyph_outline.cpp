/*
 * Loads a glyph with FreeType and flattens its outline into polygons measured in em, either for a
 * character of a caller's program or for a glyph id of a built-in fallback face. Both routes end
 * in trace, which lets FreeType walk the outline into a Tracer and then turns the Tracer's flags
 * into a failure. A caller's program is opened anew on each call, whereas the fallback faces are
 * shared between threads and must be used only through with_fallback_face, which holds the lock.
 */
#include "fonts/glyph_outline.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <mutex>
#include <cmath>
#include <optional>
#include <string_view>

#include "fonts/builtin_fonts.hpp"

namespace folionix::fonts {

namespace {

// Segments per flattened curve: fine enough for signature and fallback drawing sizes.
constexpr int kConicSteps = 8;
constexpr int kCubicSteps = 12;

// The state passed through FreeType's untyped user pointer. Once too_many or bad is set, the
// callbacks return non-zero, which makes FreeType stop the walk.
struct Tracer {
    double scale;  // font units to em
    std::vector<std::vector<OutlinePoint>> contours;
    std::size_t points = 0;
    bool too_many = false;
    bool bad = false;
    // Kept in font units, unlike the stored points, because the curve callbacks combine it with
    // FreeType's unscaled control points.
    OutlinePoint last;

    // Needs an open contour, so move_to must have run before any other callback.
    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            bad = true;
            return;
        }
        // The count runs over all contours together: point 4096 is still stored, and the next one
        // sets the flag instead.
        if (++points > kMaxOutlinePoints) {
            too_many = true;
            return;
        }
        last = {x, y};
        contours.back().push_back({x * scale, y * scale});
    }
};

Tracer& tracer_of(void* user) { return *static_cast<Tracer*>(user); }

int move_to(const FT_Vector* to, void* user) {
    Tracer& t = tracer_of(user);
    t.contours.emplace_back();
    t.add(static_cast<double>(to->x), static_cast<double>(to->y));
    return t.too_many || t.bad ? 1 : 0;
}

int line_to(const FT_Vector* to, void* user) {
    Tracer& t = tracer_of(user);
    t.add(static_cast<double>(to->x), static_cast<double>(to->y));
    return t.too_many || t.bad ? 1 : 0;
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    Tracer& t = tracer_of(user);
    // Copied because each add overwrites `last`, while the whole curve is computed from its
    // starting point.
    const OutlinePoint p0 = t.last;
    // Starts at 1 since the starting point is already stored, and ends exactly on `to`. Halfway (i
    // = 4) the weights are 0.25, 0.5 and 0.25, so x values of 0, 100 and 100 give 75.
    for (int i = 1; i <= kConicSteps && !t.too_many && !t.bad; ++i) {
        const double s = static_cast<double>(i) / kConicSteps;
        const double a = (1 - s) * (1 - s), b = 2 * (1 - s) * s, c = s * s;
        t.add(a * p0.x + b * static_cast<double>(control->x) + c * static_cast<double>(to->x),
              a * p0.y + b * static_cast<double>(control->y) + c * static_cast<double>(to->y));
    }
    return t.too_many || t.bad ? 1 : 0;
}

int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Tracer& t = tracer_of(user);
    const OutlinePoint p0 = t.last;
    // Same scheme as conic_to with two control points; halfway (i = 6) the weights are 1/8, 3/8,
    // 3/8 and 1/8.
    for (int i = 1; i <= kCubicSteps && !t.too_many && !t.bad; ++i) {
        const double s = static_cast<double>(i) / kCubicSteps;
        const double a = (1 - s) * (1 - s) * (1 - s), b = 3 * (1 - s) * (1 - s) * s,
                     c = 3 * (1 - s) * s * s, d = s * s * s;
        t.add(a * p0.x + b * static_cast<double>(c1->x) + c * static_cast<double>(c2->x) +
                  d * static_cast<double>(to->x),
              a * p0.y + b * static_cast<double>(c1->y) + c * static_cast<double>(c2->y) +
                  d * static_cast<double>(to->y));
    }
    return t.too_many || t.bad ? 1 : 0;
}

// Owns one FreeType library and at most one face. Call open once per object, since a second call
// would overwrite the handle of the first face; the program's bytes must outlive the object.
class Library {
public:
    Library() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~Library() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    FT_Face open(std::span<const std::uint8_t> program) {
        if (!library_ || FT_New_Memory_Face(library_, program.data(),
                                            static_cast<FT_Long>(program.size()), 0, &face_) != 0) {
            face_ = nullptr;
        }
        return face_;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

enum class TraceFailure { NoGlyph, TooComplex };

// The advance limits come from the caller, because the two public functions accept different
// ranges. Loading replaces the face's glyph slot, so a shared face must be locked during the call.
std::expected<GlyphOutline, TraceFailure> trace(FT_Face face, FT_UInt gid, double max_advance,
                                                bool zero_advance_ok) {
    // Without scaling, the coordinates stay in font units and no size has to be set. Glyphs that
    // are not outlines, such as bitmaps, count as missing.
    if (FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::unexpected(TraceFailure::NoGlyph);
    }
    const double units = face->units_per_EM == 0 ? 1.0 : face->units_per_EM;
    GlyphOutline outline;
    // An advance of 500 at 1000 units per em becomes 0.5.
    outline.advance = static_cast<double>(face->glyph->advance.x) / units;
    const bool advance_ok = std::isfinite(outline.advance) && outline.advance <= max_advance &&
                            (zero_advance_ok ? outline.advance >= 0 : outline.advance > 0);
    if (!advance_ok) {
        return std::unexpected(TraceFailure::NoGlyph);
    }
    const FT_Outline& source = face->glyph->outline;
    // Contours can be counted before tracing, but points cannot: flattening multiplies them, with
    // 8 for each conic and 12 for each cubic curve.
    if (source.n_contours < 0 || static_cast<std::size_t>(source.n_contours) > kMaxOutlineContours) {
        return std::unexpected(TraceFailure::TooComplex);
    }
    Tracer tracer{1.0 / units, {}, 0, false, false, {}};
    // The two zeros are FreeType's shift and delta, so coordinates reach the callbacks unchanged.
    const FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
    FT_Outline_Decompose(const_cast<FT_Outline*>(&source), &funcs, &tracer);
    if (tracer.too_many) return std::unexpected(TraceFailure::TooComplex);
    if (tracer.bad) return std::unexpected(TraceFailure::NoGlyph);
    std::erase_if(tracer.contours, [](const auto& c) { return c.empty(); });
    outline.contours = std::move(tracer.contours);
    bool first = true;
    for (const auto& contour : outline.contours) {
        for (const OutlinePoint& p : contour) {
            // The first point seeds the bounds. Starting from the default 0 would stretch the box
            // to the origin, so a glyph spanning 0.2 to 0.5 would report xmin 0.
            outline.xmin = first ? p.x : std::min(outline.xmin, p.x);
            outline.ymin = first ? p.y : std::min(outline.ymin, p.y);
            outline.xmax = first ? p.x : std::max(outline.xmax, p.x);
            outline.ymax = first ? p.y : std::max(outline.ymax, p.y);
            first = false;
        }
    }
    return outline;
}

bool has_outline_tag(std::span<const std::uint8_t> p) {
    if (p.size() < 12) return false;
    const std::string_view tag(reinterpret_cast<const char*>(p.data()), 4);
    return tag == std::string_view("\x00\x01\x00\x00", 4) || tag == "true" || tag == "OTTO";
}

// Selecting a map changes the face, so this counts as a use that needs the lock on a shared face.
// When a Unicode map exists its answer is final, and the symbol map is not tried.
FT_UInt lookup(FT_Face face, char32_t c) {
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        return FT_Get_Char_Index(face, c);
    }
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
        FT_UInt gid = FT_Get_Char_Index(face, c);
        if (gid == 0 && c < 256) gid = FT_Get_Char_Index(face, 0xF000 + c);
        return gid;
    }
    return 0;
}

}  // namespace

// The built-in face for a script: the first entry tagged with its ISO 15924 code.
std::optional<std::span<const std::uint8_t>> fallback_face_program(FallbackScript script) {
    const std::string_view tag = script == FallbackScript::Arabic   ? "Arab"
                                 : script == FallbackScript::Hebrew ? "Hebr"
                                                                    : "Thai";
    for (const BuiltinFont& font : BUILTIN_FONTS) {
        if (std::ranges::find(font.scripts, tag) != font.scripts.end()) return font.data;
    }
    return std::nullopt;
}

namespace {

// A built-in fallback face, opened on first use and kept for the life of the process. FreeType
// faces are not safe to use from two threads at once, hence the lock around every use.
struct SharedFallbackFace {
    std::once_flag opened;
    std::mutex lock;
    Library library;
    FT_Face face = nullptr;
};

// Calls `use` with the script's face under its lock; false when the build has no such face.
template <typename Use>
bool with_fallback_face(FallbackScript script, Use&& use) {
    // Never destroyed: worker threads may still draw while the process exits.
    static auto* const faces = new std::array<SharedFallbackFace, 3>();
    // The enum value is the index, so a new script also needs a larger array.
    SharedFallbackFace& shared = (*faces)[static_cast<std::size_t>(script)];
    // The face is opened once and written before call_once returns in any thread, which is why it
    // can be tested below without the lock. A failed open is not retried: the face stays null.
    std::call_once(shared.opened, [&] {
        if (const auto program = fallback_face_program(script)) {
            shared.face = shared.library.open(*program);
        }
    });
    if (!shared.face) return false;
    // Held until `use` returns, so `use` must copy out what it needs and not keep the face.
    const std::lock_guard guard(shared.lock);
    use(shared.face);
    return true;
}

bool fallback_has_char(FallbackScript script, char32_t c) {
    bool found = false;
    with_fallback_face(script, [&](FT_Face face) { found = lookup(face, c) != 0; });
    return found;
}

}  // namespace

std::expected<GlyphOutline, OutlineRefusal> glyph_outline(std::span<const std::uint8_t> program,
                                                          char32_t c) {
    if (!has_outline_tag(program)) return std::unexpected(OutlineRefusal::NoGlyph);
    Library library;
    FT_Face face = library.open(program);
    if (!face) return std::unexpected(OutlineRefusal::NoGlyph);
    const FT_UInt gid = lookup(face, c);
    // Glyph 0 stands for a missing character, so it is refused instead of drawing the font's
    // placeholder.
    if (gid == 0) return std::unexpected(OutlineRefusal::NoGlyph);
    auto outline = trace(face, gid, 2.0, false);
    if (!outline) {
        return std::unexpected(outline.error() == TraceFailure::TooComplex
                                   ? OutlineRefusal::TooComplex
                                   : OutlineRefusal::NoGlyph);
    }
    return std::move(*outline);
}

std::expected<GlyphOutline, FallbackFailure> fallback_glyph_outline(FallbackScript script,
                                                                    std::uint32_t glyph) {
    // This initial value survives when there is no face, because the lambda below then never runs.
    std::expected<GlyphOutline, FallbackFailure> result =
        std::unexpected(FallbackFailure::NotBuiltIn);
    with_fallback_face(script, [&](FT_Face face) {
        // The id comes straight from the caller without a character lookup, so it is checked
        // against the face's range first.
        if (glyph >= static_cast<std::uint32_t>(face->num_glyphs)) {
            result = std::unexpected(FallbackFailure::CannotShow);
            return;
        }
        // Zero advance is allowed here because combining marks often have none; glyph_outline
        // refuses it.
        auto outline = trace(face, glyph, 8.0, true);
        if (outline) {
            result = std::move(*outline);
        } else {
            result = std::unexpected(outline.error() == TraceFailure::TooComplex
                                         ? FallbackFailure::TooComplex
                                         : FallbackFailure::CannotShow);
        }
    });
    return result;
}

bool arabic_fallback_has_char(char32_t c) { return fallback_has_char(FallbackScript::Arabic, c); }
bool hebrew_fallback_has_char(char32_t c) { return fallback_has_char(FallbackScript::Hebrew, c); }
bool thai_fallback_has_char(char32_t c) { return fallback_has_char(FallbackScript::Thai, c); }

}  // namespace folionix::fonts
