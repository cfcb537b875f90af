#pragma once

#include <span>

#include "engine/output/field_values_text.hpp"
#include "render/page_text.hpp"

// A form page read as a form is filled in: each field's value beside its label. The text
// extraction reads a column of labels apart from the column of boxes beside them, and an
// appearance's text comes after the page's own, so a value would otherwise land lines away
// from what it answers.
namespace folionix::engine {

// The page's text with the characters inside each field's box (its value, drawn by the
// appearance or entered from the field) taken out of where they were read and set after the
// nearest text to the box's left on its row, or before the nearest to its right when it has
// none. The rows that hold a value are then placed among the other lines from the top down:
// before the first line, in reading order, that lies below them (or on their row and further
// right). Lines are renumbered; a page without a value inside a field's box is returned as it
// was.
render::PageText form_rows_in_order(const render::PageText& text,
                                    std::span<const FieldText> fields);

}  // namespace folionix::engine
