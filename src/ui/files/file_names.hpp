#pragma once

#include <string>
#include <string_view>

// Turning names that come from documents or from the user into names of files.
namespace folionix::ui::files {

// Not empty, not "." or "..", and free of "/", "\" and ":": a name that can only land in the
// folder it is written into.
bool is_plain_file_name(std::string_view name);

// Whether a name ends in ".pdf", in any letter case.
bool ends_with_pdf(std::string_view name);

// A name from a document made usable as a file name on any system: controls and bidirectional
// marks dropped (they can make a name read differently from what it is), the quotation mark and
// * / : < > ? \ | turned into "_", trailing white space and full stops removed, "_" put in front
// of a Windows device name (COM and LPT with a superscript digit too). Nothing left gives
// "attachment".
std::string sanitize_file_name(std::string_view name);

// A file stem from what the user typed: trimmed, a final ".pdf" (any case) removed, controls and
// the characters above turned into "_", at most 200 bytes, trailing full stops and spaces removed,
// and "_" put in front of a Windows device name. May be empty.
inline constexpr std::size_t kMaxOutputStemBytes = 200;
std::string unused_output_name(std::string_view typed);

// A stem for output file names from a document or file name: as `unused_output_name`, but
// the name is taken as it is (white space at either end kept, only trailing full stops and
// spaces removed); ".pdf" in any letter case dropped; may be empty.
std::string output_stem(std::string_view name);

}  // namespace folionix::ui::files
