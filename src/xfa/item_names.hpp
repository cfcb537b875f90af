#pragma once

// Names and values of template items as the scripting form tree and the layout read them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"

namespace folionix::xfa {

// Each item's occurrence index: the number of earlier items of the list with the same name,
// whatever their kind; unnamed items have 0.
std::vector<std::uint64_t> sibling_indexes(const std::vector<TemplateItem>& items);

// The save text of a choice list's value: a text that already is a save text stays as it is
// (data usually holds save texts, and a save text may equal another item's display text);
// a display text becomes the save text at its position; anything else stays as it is.
std::string choice_export_value(const Field& field, std::string_view text);

// A value in export form: a choice list keeps its first non-blank line (several distinct
// lines, at most one per display item, when it takes several selections), each trimmed and
// turned into its save text; other fields keep the text.
std::string choice_value(const Field& field, std::string_view text);

// The plain text of a text or rich-text value; empty for other content.
std::string content_text(const Content& content);

}  // namespace folionix::xfa
