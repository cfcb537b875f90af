// Reads the names of arbitrary bytes as a TrueType/OpenType or Type 1 program, names its codes,
// traces a glyph, gives it a Unicode map, checks the program and measures text with it, and copies
// faces out of them as a collection: nothing may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fonts/collection_face.hpp"
#include "fonts/font_program.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/name_table.hpp"
#include "fonts/program_encoding.hpp"
#include "fonts/sfnt_unicode_map.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> program(data, size);
    // The name table is read by our own code, before any other check.
    (void)fonts::family_name(program);
    (void)fonts::check_embeddable(program);
    (void)fonts::glyph_outline(program, U'A');
    // A symbolic font without an encoding names its codes from the program's maps and names, or
    // from a Type 1 program's own encoding array.
    (void)fonts::truetype_code_names(program);
    (void)fonts::type1_code_names(program);
    // Its table directory is copied by our own code when the preview gives it a Unicode map, and
    // a bare CFF program, or the CFF program written from a Type 1 one, is set in tables of our
    // own around it.
    if (const auto mapped = fonts::with_unicode_map(program, {{U'A', 1}, {0xE9, 2}}))
        (void)fonts::glyph_outline(*mapped, U'A');
    for (std::uint32_t face = 0; face < 3; ++face) {
        if (const auto copied = fonts::collection_face(program, face)) (void)fonts::family_name(*copied);
    }
    if (!fonts::check_font_program(program)) {
        return 0;
    }
    // Latin, a symbol-map code and a character outside the Basic Multilingual Plane.
    (void)fonts::font_maps_text(program, "Ab\x7f\xc3\xa9\n\xf0\x9f\x98\x80");
    (void)fonts::font_covers_text(program, "Hello, world", 12.0);
    return 0;
}
