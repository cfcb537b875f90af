#pragma once

#include <atomic>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "pages/page.hpp"
#include "render/structure_entries.hpp"

namespace folionix::render::inspect {

// What a font's page resource says about it, and which face draws it when it is not embedded.
FontInfo font_info(const cos::Document& document, const cos::Dictionary& font);

// Levels of forms inside forms whose fonts are listed.
inline constexpr int kMaxFormDepth = 12;

// The fonts of the pages' resources (their own, or the nearest ancestor's) and of the forms
// they draw, each (name, subtype, embedded) once, sorted by name; equal names keep the order
// they were found in. Stops at the next page once `cancel` turns true.
std::vector<FontInfo> document_fonts(const cos::Document& document,
                                     const std::vector<pages::Page>& pages,
                                     const std::atomic<bool>* cancel = nullptr);

// The text shown for a reason of the font substitution; empty for none.
std::string_view substitute_reason_text(std::uint8_t reason);

}  // namespace folionix::render::inspect
