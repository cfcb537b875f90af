#pragma once

#include <span>
#include <vector>

#include "ui/dialogs/hidden_info.hpp"
#include "ui/dialogs/redact_rules.hpp"

namespace folionix::engine {
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::ui::dialogs {

// The kinds of hidden information in which one of the texts is still found, in kind order:
// the Info entries and XMP packets, bookmark titles, comment texts, attachment names and bodies,
// and the text of layers the default view hides. Read with the matcher of the page search.
std::vector<HiddenInfoKind> leftover_term_places(const engine::OpenDocument& doc,
                                                 std::span<const SearchedTerm> terms);

}  // namespace folionix::ui::dialogs
