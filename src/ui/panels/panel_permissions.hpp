#pragma once

#include "engine/session/open_document.hpp"

namespace folionix::ui::panels {

// The panels may change the document: it is loaded for editing with no reason against it, and
// it is not encrypted, or was opened with the owner password, or its permissions allow changing
// or assembling it.
bool panel_editable(const engine::OpenDocument& doc);

// The document's content may be changed (its tags, say): as above, but only the permission to
// change it counts.
bool panel_may_modify(const engine::OpenDocument& doc);

// The panels may add and change comments: it is loaded for editing, and it is not encrypted, or
// was opened with the owner password, or its permissions allow commenting.
bool panel_may_annotate(const engine::OpenDocument& doc);

}  // namespace folionix::ui::panels
