#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cos/document.hpp"

namespace folionix::cos {

// Told after each object a save writes: how many are written, out of a bound of how many it
// writes (a full rewrite leaves out objects nothing reaches, so it may end short of the bound).
using WriteProgress = std::function<void(std::uint64_t written, std::uint64_t bound)>;

// What the caller asks of a save, for both the incremental update and the full rewrite.
struct SaveOptions {
    // Bytes of a PDF date; when present it becomes the information dictionary's /ModDate.
    std::optional<std::string> modification_date;
    // Mixed into a new file identifier when the file is written without encryption.
    std::uint64_t id_seed = 0;
    // Pack ordinary objects into object streams (the full rewrite only).
    bool object_streams = false;
    // For a progress bar over a long write; none when nobody watches.
    WriteProgress progress;
};

// The security handler a save encrypts with and the number of the encryption dictionary it must
// leave in clear: the new settings once encryption was set or removed, else those the file was
// read with. No number means no object is the encryption dictionary.
struct WritingEncryption {
    SharedHandler handler;
    std::optional<std::uint32_t> encrypt_number;

    // Whether the object with this number (as the document numbers it) is encrypted on writing.
    bool encrypts(std::uint32_t number) const { return handler && encrypt_number != number; }
};

WritingEncryption writing_encryption(const Document& document);

}  // namespace folionix::cos
