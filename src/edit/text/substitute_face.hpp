// The standard face that stands in for a paragraph's font where that font can't draw new text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/text/text_block_edit.hpp"
#include "fonts/fallback_face.hpp"

namespace folionix::edit {

// Font descriptor flags that tell a font's kind.
inline constexpr std::uint32_t kFixedPitchFlag = 1;
inline constexpr std::uint32_t kSerifFlag = 2;
inline constexpr std::uint32_t kScriptFlag = 8;
inline constexpr std::uint32_t kItalicFlag = 64;
inline constexpr std::uint32_t kForceBoldFlag = 262144;

// The family comes from the words of the font's name when they name one (a standard font's
// name included); else from the
// descriptor's flags (fixed pitch, serif, script); else from the names of the TeX families
// (cmr10 is a serif, cmss10 a sans, cmtt10 a typewriter face); else Helvetica. Weight and slant
// come from the name's words (`bold`, `italic`), the descriptor's force-bold and italic flags, a
// script face's slant and the TeX names (cmbx10 bold, cmti10 italic).
StandardFontChoice substitute_face(std::string_view font_name, std::uint32_t descriptor_flags,
                                   bool bold, bool italic);

// The installed face asked for where a font can't draw a character: the font's own family, then
// the generic family of its kind (serif, sans-serif or monospace, as `substitute_face` reads
// the font), in the font's weight and slant.
fonts::FaceRequest face_request_like(std::string family, std::string_view font_name,
                                     std::uint32_t descriptor_flags, bool bold, bool italic);

// face_request_like for a page font whose name and flags may not tell its kind (pdfTeX writes
// "NimbusRomNo9L-Medi" with /Flags 4): the embedded program's family name gives the kind where
// the font's name names none, and its style, the descriptor's ItalicAngle and a FontWeight of
// 600 or more make the face bold or italic too.
fonts::FaceRequest face_request_for_font(std::string family, const cos::Document& document,
                                         const cos::Dictionary& font, std::string_view font_name,
                                         std::uint32_t descriptor_flags, bool bold, bool italic);

// The request a rewrite makes for the installed face that draws what a run's font can't: by the
// page font's dictionary when the run is set in one of the page's fonts (none: a standard font
// the rewrite chose), else by the font's name and flags alone.
fonts::FaceRequest face_request_for_run(const cos::Document& document, const cos::Dictionary* font,
                                        std::string_view font_name, std::uint32_t descriptor_flags,
                                        bool bold, bool italic);

// The families fontconfig is asked for after the font's own, before its kind: the family with
// the spaces its PostScript name leaves out ("LiberationSerif" → "Liberation Serif",
// "LMRoman10" → "LM Roman 10"), then the installed families metric-compatible with it (Times →
// Nimbus Roman, Liberation Serif, TeX Gyre Termes; Helvetica and Arial → Nimbus Sans, Liberation
// Sans, TeX Gyre Heros; Courier → Nimbus Mono PS, Liberation Mono, TeX Gyre Cursor; Palatino and
// Book Antiqua → P052, TeX Gyre Pagella).
std::vector<std::string> related_families(std::string_view font_name);

// A font's family as its PostScript name gives it: without the subset tag and the style, the
// words of a hyphenated family name ("DejaVu-Serif-Bold") joined by spaces.
std::string family_in_font_name(std::string_view font_name);

}  // namespace folionix::edit
