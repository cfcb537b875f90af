#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/office/office_model.hpp"

// Lines of a code listing in the flowing formats (Word, RTF, HTML). Code is laid out by its
// columns: a line's indent, the gap after a line number, a comment tabbed out. A reader keeps
// them only in a fixed-pitch face at the page's pitch, with each gap written as the spaces it
// holds; one space in its place would pull every line's code to the same column.
namespace folionix::engine::office {

// A paragraph that is a line of code: one line, every piece set in a fixed-pitch face.
bool is_code_line(const Block& block);

// How far apart a fixed-pitch run sets its characters, in points: its width, less the gaps it
// leaves wider than its type size, shared by its characters but the spaces standing for those
// gaps. 0 for a run without characters.
double code_character_pitch(const TextRun& run);

// The spaces that fill `gap` points of a line set at `pitch`.
std::string code_columns(double gap, double pitch);

// The text of each span of a line of code, in order: its wide gaps, and the gap between it and
// the span before, as the spaces they hold.
std::vector<std::string> code_line_pieces(const Block& block);

// The points to add after each character of `run`, set at `set_size` points (the size a format
// writes, rounded to its unit), so that the readers' Courier New (0.6 em a letter) sets it at
// the page's pitch: a listing's own face is often narrower (TeX's typewriter type is 0.525 em),
// and set wider its columns drift right. None when the pitch is the face's own, or no
// typewriter's.
std::optional<double> code_letter_spacing(const TextRun& run, double set_size);

// Where the page's upright text starts on the left: what a line of code's indent is measured
// from. Infinite for a page without such text.
double page_text_left(const Page& page);

// How far a line of code stands in from `text_left`, in points (0 or more).
double code_indent(const Block& block, double text_left);

}  // namespace folionix::engine::office
