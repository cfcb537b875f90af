#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "i18n/lookup.hpp"

namespace folionix::engine {

// What a form's scripts changed while the document was opened.
struct ScriptChanges {
    std::uint64_t values = 0;   // field values changed
    std::uint64_t rows = 0;     // repeating rows added or removed
    std::uint64_t objects = 0;  // objects shown, hidden or locked
};

// "1 field value, 2 shown, hidden or locked objects": the non-zero counts, joined by ", ";
// empty when nothing changed. Each phrase is translated when `translate` is given.
std::string script_change_summary(const ScriptChanges& changes,
                                  const i18n::Translate& translate = {});

// The notice of a form that its opening scripts changed: "This form's scripts changed it on
// opening (1 field value); saving keeps those changes", translated when `translate` is given.
std::string opening_script_notice(const ScriptChanges& changes,
                                  const i18n::Translate& translate = {});

// Each note of removing an XFA form, as the document's notes word it: "XFA removed: …".
std::vector<std::string> xfa_removed_notes(std::span<const std::string> notes);

}  // namespace folionix::engine
