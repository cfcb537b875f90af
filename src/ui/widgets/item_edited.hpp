#pragma once

namespace folionix::ui::widgets {

// Tells the toolkit that the item just drawn changed its value, as a typed-in value does, for
// callers that ask whether the last item was edited. The toolkit keeps that mark for the item it
// has active, so it is given only when no other item is active.
void mark_item_edited();

}  // namespace folionix::ui::widgets
