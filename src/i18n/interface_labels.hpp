#pragma once

#include <string>
#include <string_view>

// Labels whose English text was put together at run time ("Undo Fill in Name"): the fixed part
// is translated and the variable part put back. Also the case changes that follow the rules of
// the current language. Nothing here fails: where nothing matches, the English text is shown.
namespace folionix::i18n {

// The label a command shows: the catalogue's own label for this command identifier when it has
// one (a label that reads better than the translated English one), else `undo_redo_label`.
std::string command_label(std::string_view id, std::string_view english);

// "Undo {step}" / "Redo {step}" with the step's name translated by `undo_action_label`; any
// other label translated whole.
std::string undo_redo_label(std::string_view english);

// An undo-step name: the templates that carry a file, field or key name ("Fill in {name}",
// "Change {key}", "Delete {n} fields", ...) are translated around their value; file and field
// names stay as they are, the six document-information keys are translated.
std::string undo_action_label(std::string_view name);

// A (translated) label lowered for use inside a sentence: German keeps its capitals, Turkish
// lowers I to dotless ı and İ to i, every other language takes the full Unicode mapping.
std::string lowercase_label(std::string_view text);

// The full Unicode lower-casing of the root locale, final sigma included; for comparing texts
// whatever the interface language.
std::string unicode_lower(std::string_view text);
std::string unicode_upper(std::string_view text);

// A message assembled from lower-case parts (a session error, say) shown as a sentence on its
// own: its first letter raised by the full Unicode mapping, the rest as it is.
std::string sentence_start(std::string_view text);

// The translation of an English text in upper case; Turkish rules only when the Turkish
// catalogue really translates the text.
std::string tr_upper(std::string_view english);

}  // namespace folionix::i18n
