#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

namespace folionix::forms {

// The page tree is walked through at most this many distinct ids.
inline constexpr std::size_t kMaxPageTreeIds = 1'000'000;

// The text form of a PDF name: valid UTF-8 stays as it is with "#" written "#23"; other bytes
// have everything outside "!".."~" and "#" itself written as "#XX".
std::string encode_name(std::string_view bytes);

// The bytes of the name whose text form is given; "#" followed by two hex digits is a byte,
// any other "#" stays.
std::string decode_name_escapes(std::string_view text);

// The JavaScript of an action: JS as a text string, or a stream's data read as UTF-8. The
// action's S entry is not looked at.
std::optional<std::string> action_script(const cos::Document& document, const cos::Object& action);

// The pages in document order (depth first through the page tree; cycles cut).
std::vector<cos::ObjectId> page_refs(const cos::Document& document);

// A copy of the catalog's AcroForm dictionary.
std::optional<cos::Dictionary> acro_form(const cos::Document& document);
// A copy of one dictionary of the AcroForm (DR), without copying the form itself, whose Fields
// array lists every field: what is asked once per field must not cost a pass over all of them.
std::optional<cos::Dictionary> acro_form_dictionary(const cos::Document& document,
                                                    std::string_view key);

// The dictionary of an object (a stream's dictionary counts), without following references.
const cos::Dictionary* dictionary_of(const cos::Object& object);

}  // namespace folionix::forms
