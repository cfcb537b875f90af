#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"
#include "geom/matrix.hpp"
#include "redact/interp/context.hpp"

// The text side of the interpreter: text state, where each glyph lands, whether a mark covers it,
// and text-showing operations rewritten without the covered glyphs.
namespace folionix::redact::interp {

// The part of the text state that q and Q save and restore.
struct TextState {
    std::shared_ptr<const fonts::PdfFont> font;
    bool vertical = false;
    double size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double scaling = 1;
    double leading = 0;
    std::int64_t render_mode = 0;
    double rise = 0;
};

// The text matrices, reset at every BT and not saved by q.
struct TextMatrices {
    geom::Matrix tm;
    geom::Matrix tlm;
};

struct GlyphSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    double advance = 0;  // unscaled text space
    bool covered = false;
};

// A text-state operator (BT, ET, Tc, Tw, Tz, TL, Tf, Tr, Ts, Td, TD, Tm, T*); false for others.
bool apply_text_state(const content::Operation& op, TextState& state, TextMatrices& text,
                      const cos::Document& document, const cos::Dictionary& fonts,
                      PassContext& context);

// The result of a text-showing operation (Tj, TJ, ', ").
struct ShowResult {
    std::size_t covered = 0;
    bool shown_text = false;  // at least one non-empty string
    // Replacement operations when glyphs were removed; none keeps the operation.
    std::optional<std::vector<content::Operation>> replacement;
};

ShowResult show_text(const content::Operation& op, TextState& state, TextMatrices& text,
                     const geom::Matrix& ctm, const PassContext& context);

}  // namespace folionix::redact::interp
