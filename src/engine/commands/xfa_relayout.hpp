#pragma once

// A laid-out XFA form laid out again after its scripts changed it (presence, access, repeated
// subforms): new pages and fields replace those of the earlier layout, comments move along.

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/change_context.hpp"
#include "engine/error.hpp"
#include "forms/error.hpp"
#include "xfa/overrides.hpp"

namespace folionix::engine {

// Stores the scripts' overrides beside those of the form session, lays the form out anew from
// the session's template and the document's data, moves the comments of old page i to new page
// i (the last one when there are fewer) and gives the context the new session. Without a
// session in the context the document's own is read. A signed form is refused with its stored
// overrides as they were. The notes are for the user. Runs on a working copy: another failure
// leaves it half changed.
// Draws the widgets of every field anew from its current state, as a new layout leaves them
// without appearances. A signature field that holds a signature keeps the look it was signed
// with. The first field that cannot be drawn ends it with its error. The layout leaves this to
// the scripts' run that asked for it, once they finish: a run may lay the form out fifty times.
std::expected<void, forms::FormError> rebuild_widget_appearances(cos::Document& document);

Result<std::vector<std::string>> relayout_xfa_form(cos::Document& document, ChangeContext& context,
                                                   const xfa::Overrides& changed);

}  // namespace folionix::engine
