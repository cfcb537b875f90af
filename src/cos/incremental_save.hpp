#pragma once

#include <cstdint>

#include "cos/document.hpp"
#include "cos/save_options.hpp"

namespace folionix::cos {

// The size an update declares: the next-number hint, raised to the trailer's /Size when that is
// larger. /Size counts with its low 32 bits (a whole Real after saturating conversion); any other
// value leaves the hint.
std::uint32_t update_size(std::uint32_t next_number, const Dictionary& trailer);

// The document's file bytes followed by its changed objects, a cross-reference section of the
// same kind as the newest one pointing back to it, the trailer and %%EOF. Needs at least one
// revision; the update never makes object streams.
Bytes write_incremental_update(const Document& document, const SaveOptions& options);

// What follows the file bytes in an update: a line break when the file does not end with one,
// the changed objects, the cross-reference section, the trailer and %%EOF.
Bytes write_incremental_appendix(const Document& document, const SaveOptions& options);

// A saved file as the bytes it starts with, shared and not copied (none for a new file), and what
// follows them. Together they are exactly what Document::save returns, without the one buffer
// that joins them: a large file saved with one change is written straight from both.
struct SavedPieces {
    SharedBuffer base;
    Bytes appended;

    std::size_t size() const { return (base ? base->size() : 0) + appended.size(); }
    // The two pieces as one buffer, for a holder that needs the whole file in memory.
    Bytes joined() const;
};

Result<SavedPieces> save_in_pieces(const Document& document, const SaveOptions& options);

// The saved file as one shared buffer held in those two pieces: for readers of the whole file
// (the renderer, a snapshot) that take pieces, nothing of the file is copied.
Result<SharedBuffer> save_shared(const Document& document, const SaveOptions& options);

}  // namespace folionix::cos
