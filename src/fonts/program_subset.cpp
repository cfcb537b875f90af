/*
 * Cuts a font program down to chosen glyphs with HarfBuzz and derives a subset's name prefix from
 * such a glyph list. The ids are checked against the face first, then the subset input is filled,
 * the subset made and its bytes copied out, with the HarfBuzz objects given back on each way out.
 * The prefix comes from the list alone, so it needs neither the font nor the cut.
 */
#include "fonts/program_subset.hpp"

#include <hb-subset.h>
#include <hb.h>

namespace folionix::fonts {

Result<cos::Bytes> cut_program(std::span<const std::uint8_t> program,
                               std::span<const std::uint32_t> glyphs,
                               std::u32string_view characters) {
    // The blob only points at the caller's bytes, so `program` must stay alive until release() has
    // run; the returned bytes are a copy.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                     static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    const auto release = [&] {
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    };
    const unsigned glyph_count = hb_face_get_glyph_count(face);
    for (const std::uint32_t glyph : glyphs) {
        if (glyph >= glyph_count) {
            release();
            return std::unexpected(Error::unreadable("font contains an unavailable shaped glyph"));
        }
    }
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        release();
        return std::unexpected(Error::unreadable("the font program can't be subset"));
    }
    hb_set_t* keep = hb_subset_input_glyph_set(input);
    hb_set_add(keep, 0);
    for (const std::uint32_t glyph : glyphs)
        hb_set_add(keep, glyph);
    hb_set_t* unicodes = hb_subset_input_set(input, HB_SUBSET_SETS_UNICODE);
    for (const char32_t c : characters)
        hb_set_add(unicodes, c);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_set_t* names = hb_subset_input_set(input, HB_SUBSET_SETS_NAME_ID);
    // Clearing and then inverting leaves every id in the set, so all name records are kept; the
    // subsetter's default set holds only a few.
    hb_set_clear(names);
    hb_set_invert(names);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    if (!subset) {
        release();
        return std::unexpected(Error::unreadable("font contains an unavailable shaped glyph"));
    }
    hb_blob_t* subset_blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(subset_blob, &length);
    cos::Bytes out(data, data + length);
    hb_blob_destroy(subset_blob);
    hb_face_destroy(subset);
    release();
    return out;
}

std::string subset_tag(std::span<const std::uint32_t> glyphs) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint32_t glyph : glyphs) {
        // Each id is mixed in as four bytes, lowest first: 0x0102 goes in as 02, 01, 00, 00. Each
        // step builds on the last, so the order of the glyphs counts too.
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((glyph >> shift) & 0xFF)) * 0x100000001b3ull;
        }
    }
    std::string tag;
    // Base-26 digits, lowest first: a remainder of 0 gives 'A' and 25 gives 'Z'.
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag.push_back(static_cast<char>('A' + hash % 26));
    return tag;
}

}  // namespace folionix::fonts
