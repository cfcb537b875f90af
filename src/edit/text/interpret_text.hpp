#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/text/interpreter_state.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

// Records beyond this many are not made: a page of millions of tiny Tj would otherwise hold two
// state copies per operation. The operations after the cap still update the state.
inline constexpr std::size_t kMaxShownTexts = 500'000;

// Reads the text of parsed content: one record per text-showing operation that shows a
// non-empty string, in content order, with ActualText spans merged and letter chains measured.
// `state` and `cache` carry over between calls; the text matrices start at identity. Do is
// recorded only when `xobject_uses` is given, ActualText read only when `properties` is.
// Never fails: unusable operands are ignored, unknown fonts read with the default font.
std::vector<ShownText> interpret_text_ops(const cos::Document& document,
                                          const std::vector<content::Operation>& operations,
                                          const cos::Dictionary& fonts, FontCache& cache,
                                          InterpreterState& state,
                                          std::vector<XObjectUse>* xobject_uses,
                                          const cos::Dictionary* properties);

// The Unicode text of one code of a font: ToUnicode, its later overrides, then the encoding.
std::optional<std::string> code_text(const fonts::PdfFont& font, std::uint32_t code);

// The typical spacing of a list of gaps: the element a third of the way up the sorted list when
// it is finite, above 0 and at most `limit`; 0 with fewer than three gaps. Reorders `gaps`.
double typical_gap(std::vector<double>& gaps, double limit);

// Whether a character is a right-to-left letter (Hebrew, Arabic and their neighbours; the
// Arabic-Indic digits are not letters).
bool is_rtl_letter(char32_t c);

// Whether the text holds a right-to-left letter.
bool has_rtl_letter(std::string_view text);

}  // namespace folionix::edit
