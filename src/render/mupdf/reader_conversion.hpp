#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "cos/object.hpp"

namespace folionix::render::inspect {

// An object of the page parser turned into the program's own, for the inspection; `depth` is
// how deep the object sits. Nesting past `max_tree_depth` fails the whole conversion: a tree
// that deep is no document structure worth showing, and walking it could use up the stack.
std::expected<cos::Object, std::string> convert_value(fz_context* ctx, pdf_obj* object,
                                                      std::size_t depth);

// One entry of a dictionary at `depth`: its key and its value converted one level deeper. On a
// failure nothing is returned and the failure is left in `failure` (replacing one left there
// before), where the conversion finds it and stops. An entry whose key is no name is left out
// without a failure.
std::optional<cos::DictEntry> convert_entry(std::optional<std::string>& failure, std::size_t depth,
                                            fz_context* ctx, pdf_obj* key, pdf_obj* value);

// Object `number` as the parser's reader holds it, with its generation, a stream with its data
// still encoded; none for a free entry or one the reader cannot load or convert.
std::optional<std::pair<std::uint16_t, cos::Object>> load_object_callback(fz_context* ctx,
                                                                          pdf_document* doc,
                                                                          int number);

// The words of the error the reader has just thrown, taken inside its fz_catch.
std::string error_text(fz_context* ctx);

}  // namespace folionix::render::inspect
