#pragma once

// The Unicode normal forms of long runs of combining marks, made in time that grows with the
// length times its logarithm at most, for the script host (js/host/string_normalize.cpp), which
// cannot see ICU's own headers. They follow the data of an older ICU, the engine's: characters
// it does not know yet have, as there, no decomposition, no combining class and no composition.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace folionix::js {

enum class NormalForm : std::uint8_t { C, D, KC, KD };

// The last Unicode version whose characters the other data knows.
struct UnicodeVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
};

// Whether the Unicode data is at hand (ICU and its normalization data loaded).
bool normal_forms_available();

// The end of the segment of `text` that begins at `start` (before the text's end): the first
// place after `start` where a boundary of `form` lies, or the text's end. The texts on the two
// sides of a boundary normalize apart, the same way as together.
std::size_t normal_form_segment_end(NormalForm form, UnicodeVersion known, std::u16string_view text,
                                    std::size_t start);

// What the caller lets the normalization of a segment do.
struct SegmentWork {
    // Asked between every so many characters whether to give up.
    std::function<bool()> stopped;
    // Asked once for the bytes the work holds, before it takes them; false: refused.
    std::function<bool(std::size_t)> hold;
};

// Appends the normal form of one segment to `out`; false, with `out` partly written, when the
// work was stopped or its bytes refused.
bool append_segment_normal_form(NormalForm form, UnicodeVersion known, std::u16string_view segment,
                                std::u16string& out, const SegmentWork& work);

}  // namespace folionix::js
