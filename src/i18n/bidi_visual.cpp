/*
 * Reorders one line with ICU's bidirectional algorithm: the UTF-32 input becomes UTF-16, ICU lays
 * it out, and the result is decoded back into code points. Nothing is appended until ICU has
 * finished, so a failure can still fall back to the whole unchanged line.
 */
#include "i18n/bidi_visual.hpp"

#include <unicode/ubidi.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

namespace folionix::i18n {
namespace {

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

void append_visual(std::u32string& out, std::u32string_view line) {
    if (line.empty()) {
        return;
    }
    std::u16string logical;
    logical.reserve(line.size());
    for (const char32_t c : line) {
        // A code point above U+FFFF takes two units, U+1F600 becoming D83D DE00, so `logical` can
        // be longer than `line`.
        if (c >= 0x10000) {
            logical.push_back(static_cast<char16_t>(U16_LEAD(c)));
            logical.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            logical.push_back(static_cast<char16_t>(c));
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
    // Sized by UTF-16 units; mirroring swaps characters without adding any.
    std::vector<UChar> visual(logical.size());
    if (bidi) {
        // ICU keeps a pointer to this text, so `logical` must live and stay unchanged until the
        // reordered text is written.
        ubidi_setPara(bidi.get(), logical.data(), static_cast<int32_t>(logical.size()), UBIDI_RTL,
                      nullptr, &status);
        if (U_SUCCESS(status)) {
            const int32_t length =
                ubidi_writeReordered(bidi.get(), visual.data(), static_cast<int32_t>(visual.size()),
                                     UBIDI_DO_MIRRORING, &status);
            if (U_SUCCESS(status)) {
                visual.resize(static_cast<std::size_t>(length));
            }
        }
    }
    if (!bidi || U_FAILURE(status)) {
        // Without the algorithm the text stays in logical order rather than being lost.
        out.append(line);
        return;
    }
    for (std::size_t i = 0; i < visual.size();) {
        char32_t c = visual[i++];
        if (U16_IS_LEAD(c) && i < visual.size() && U16_IS_TRAIL(visual[i])) {
            c = U16_GET_SUPPLEMENTARY(c, visual[i++]);
        }
        out.push_back(c);
    }
}

}  // namespace folionix::i18n
