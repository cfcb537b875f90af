#pragma once

// Keeping the static form of an XFA document: its pages and AcroForm fields stay, the XFA goes.

#include "cos/document.hpp"
#include "engine/commands/change_context.hpp"
#include "engine/error.hpp"

namespace folionix::engine {

// Removes the XFA and adds what the user lost to the context's notes, among them how many
// fields held a value the XFA data did not (the data's version goes with the XFA).
Result<void> keep_static_form(cos::Document& document, ChangeContext& context);

// Gives every widget of a laid-out form that has no appearance the one its field's kind and
// value draw, so that flattening bakes the fields in as they are shown.
Result<void> draw_laid_out_widgets(cos::Document& document);

}  // namespace folionix::engine
