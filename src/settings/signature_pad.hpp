#pragma once

#include "settings/signature_forms.hpp"

#include <optional>
#include <string>

namespace folionix::settings {

// The Fill & Sign signature pad as far as its result needs it.
struct SignaturePad {
    enum class Tab : std::uint8_t { Type, Draw, Image, Scan };
    Tab tab = Tab::Type;
    std::string typed;
    Strokes strokes;
    std::optional<Picture> picture;
    bool scan_finished = false;
    bool initials = false;

    bool is_usable() const;
    std::optional<SavedSignature> result() const;
};

// A typed signature longer than this (in characters) is refused.
inline constexpr std::size_t kMaxTypedSignatureChars = 256;

}  // namespace folionix::settings
