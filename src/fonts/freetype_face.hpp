// A FreeType library and a face read from a font program in memory, each closed when its owner
// goes: the face reads the program in place, so the program must outlive it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace folionix::fonts {

struct FreetypeLibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreetypeFaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct MemoryFace {
    std::unique_ptr<FT_LibraryRec_, FreetypeLibraryCloser> library;
    std::unique_ptr<FT_FaceRec_, FreetypeFaceCloser> face;
};

// Face 0 of `program`, in a library of its own; none when FreeType can't read it.
inline std::optional<MemoryFace> open_memory_face(std::span<const std::uint8_t> program) {
    FT_Library raw_library = nullptr;
    if (program.empty() || FT_Init_FreeType(&raw_library) != 0)
        return std::nullopt;
    MemoryFace opened;
    opened.library.reset(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Memory_Face(raw_library, program.data(), static_cast<FT_Long>(program.size()), 0,
                           &raw_face) != 0)
        return std::nullopt;
    opened.face.reset(raw_face);
    return opened;
}

}  // namespace folionix::fonts
