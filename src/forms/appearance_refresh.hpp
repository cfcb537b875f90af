#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "forms/error.hpp"
#include "forms/field.hpp"
#include "forms/script_hook.hpp"

namespace folionix::forms {

// Rebuilds the normal appearance of every widget of a text, combo or list field from the texts,
// through an unrecognised format script when the field has one. A character the font can't
// draw marks the widget (FXUndrawn) and sets the form's NeedAppearances.
Result<void> refresh_appearances(cos::Document& document, const Field& field,
                                 const std::vector<std::string>& texts, FieldScriptRunner& runner);

// The widget's AP with the new entries set; old D and R keep only the states the new N has.
cos::Dictionary merge_appearance_dict(const cos::Document& document, std::uint32_t widget_number,
                                      const cos::Dictionary& new_entries);

// Sets the AcroForm's NeedAppearances, unless the document claims PDF/A or it is already set.
Result<void> mark_need_appearances(cos::Document& document);
bool need_appearances(const cos::Document& document);
// What completing the appearances does with a field whose value has a character no face draws.
enum class UndrawnFields {
    // Its appearance stays as it was and so does the flag, so that other readers go on making
    // that field's appearance themselves.
    Kept,
    // It is drawn with "?" there like the others and the flag is cleared all the same: signed
    // bytes must not leave any appearance to the reader.
    Written,
};

// When the form asks viewers to make appearances (NeedAppearances), gives every text, combo and
// list field the appearance of its value and clears the flag, so that what any reader draws is
// in the file; true when it changed the document. Nothing changes when the flag is not set.
// `kept`, when given, receives the names of the fields left as they were (UndrawnFields::Kept).
Result<bool> complete_appearances(cos::Document& document, FieldScriptRunner& runner,
                                  UndrawnFields undrawn, std::vector<std::string>* kept = nullptr);
// What completing some of a form's appearances did: whether the document changed, and how many
// fields drawn from their values it passed over, for which the form still asks.
struct Completion {
    bool changed = false;
    std::size_t left = 0;
};
// complete_appearances (UndrawnFields::Kept) for a form of at most `all_up_to` fields drawn from
// their values. A larger one gets the appearances of the fields with a widget on one of `pages`
// (0-based) only, and the flag stays for the rest, to be completed later.
Result<Completion> complete_page_appearances(cos::Document& document, FieldScriptRunner& runner,
                                             std::span<const std::uint64_t> pages,
                                             std::size_t all_up_to,
                                             std::vector<std::string>* kept = nullptr);
// Gives the named fields the appearance of their values, with "?" for each character no face
// draws, in a copy only the screen shows: a field left to other readers would otherwise be drawn
// with whatever stale appearance its file holds, often none.
Result<void> draw_shown_values(cos::Document& copy, const std::vector<std::string>& names);
// After a change of values: when the form still asks viewers to make appearances (its file's
// flag, or an earlier value a face lacked) though no widget is marked undrawn, and every field
// can now be drawn whole, gives them all their appearances and clears the flag, so that other
// readers draw what the session shows rather than make their own. Left alone once the form
// holds a signature (SigFlags), where other widgets' appearances must not change. True when it
// changed the document.
Result<bool> settle_need_appearances(cos::Document& document, FieldScriptRunner& runner);
// Whether the catalog's metadata stream holds a PDF/A identification.
bool claims_pdfa(const cos::Document& document);

// Fields with a widget whose FXUndrawn names a character, with the first such character.
std::vector<std::pair<std::string, char32_t>> undrawn_fields(const cos::Document& document);

}  // namespace folionix::forms
