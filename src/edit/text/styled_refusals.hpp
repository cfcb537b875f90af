// The refusals of the styled paragraph rewrite and the write-back when a line cannot be measured
// or written: a matrix without an inverse, or a font the rewrite counted on that is not there.
#pragma once

#include "edit/error.hpp"

namespace folionix::edit {

Error error_paragraph_space_not_editable();
Error error_paragraph_singular_transform();
Error error_paragraph_font_missing();
Error error_shaped_font_missing();
Error error_shaped_glyph_limit();
Error error_full_source_font_not_loaded();
Error error_source_font_not_loaded();
Error error_fallback_font_not_loaded();

}  // namespace folionix::edit
