#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

// The typed readers every inspection stage reads dictionary entries through. None of them
// fails: a missing entry, a reference that leads nowhere or a value of another kind is absent,
// and the stage goes on with its next item.
namespace folionix::render::inspect {

// The value with references followed to the object they lead to; the value itself when a
// chain leads nowhere or past the reference limit.
cos::SharedObject resolve_or_self(const cos::Document& document, const cos::Object& value);

// The dictionary of the resolved value, or of its stream.
std::optional<cos::Dictionary> resolve_dict(const cos::Document& document,
                                            const cos::Object& value);
std::optional<cos::Dictionary> entry_dict(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key);

// A Name entry (resolved) as text, invalid UTF-8 replaced; not trimmed.
std::optional<std::string> dict_name(const cos::Document& document, const cos::Dictionary& dict,
                                     std::string_view key);

// A Name or a String entry as text, with NUL and then white space trimmed from both ends;
// none when nothing is left.
std::optional<std::string> dict_text(const cos::Document& document, const cos::Dictionary& dict,
                                     std::string_view key);

// A String's bytes as a PDF text string: UTF-16BE or UTF-8 after their byte-order marks,
// PDFDocEncoding otherwise.
std::string decode_text(std::string_view bytes);

// Text with U+0000 and then Unicode white space removed from both ends.
std::string trim_text(std::string_view text);
// The same in one pass: U+0000 and white space alike, so a NUL inside leading spaces goes too.
std::string trim_text_once(std::string_view text);

// Bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
std::string utf8_text(std::string_view bytes);

}  // namespace folionix::render::inspect
