/*
 * Decides from the open tab whether the pad holds an acceptable signature and turns that tab's
 * input into a SavedSignature; what the other tabs hold is ignored.
 */
#include "settings/signature_pad.hpp"

#include "settings/text_parse.hpp"
#include "settings/value_read.hpp"

#include <algorithm>

namespace folionix::settings {

bool SignaturePad::is_usable() const {
    switch (tab) {
        case Tab::Scan: return scan_finished && picture.has_value();
        case Tab::Image: return picture.has_value();
        case Tab::Draw:
            // One stroke of two points is enough; single dots alone don't count.
            return std::any_of(strokes.begin(), strokes.end(),
                               [](const Stroke& s) { return s.size() >= 2; });
        case Tab::Type:
            return !text::trim(typed).empty() && text::char_count(typed) <= kMaxTypedSignatureChars;
    }
    return false;
}

// Draw and Type return their input without asking is_usable, so an empty drawing still gives a
// value.
std::optional<SavedSignature> SignaturePad::result() const {
    switch (tab) {
        case Tab::Scan:
            if (!is_usable()) return std::nullopt;
            return Image{*picture};
        case Tab::Image:
            if (!picture) return std::nullopt;
            return Image{*picture};  // shares the picture's buffers
        case Tab::Draw: return Drawn{strokes};
        case Tab::Type: return Typed{std::string(text::trim(typed))};
    }
    return std::nullopt;
}

}  // namespace folionix::settings
