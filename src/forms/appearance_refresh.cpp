/*
 * Redraws text, combo and list fields and manages the form's NeedAppearances flag, which tells
 * readers to make appearances themselves. write_appearances does the drawing: it runs a format
 * script, builds a stream for each widget, merges it into AP and reports whether a character
 * stayed undrawn. Its callers turn that report into a policy: refresh_appearances sets the flag,
 * while complete_chosen can keep such a field as it was and clears the flag once nothing is left
 * over. Larger changes are tried on a clone of the document, which replaces it when they succeed.
 */
#include "forms/appearance_refresh.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "fonts/undrawn.hpp"
#include "forms/af/text_classes.hpp"
#include "forms/appearance/text_appearance.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

constexpr std::string_view kPdfaMarker = "pdfaid:part";

std::optional<cos::ObjectId> catalog_id(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    return root ? root->as_reference() : std::nullopt;
}

// The pointer reaches into `object`, so edits have to be done before set_object moves the object
// away.
cos::Dictionary* dictionary_of_mut(cos::Object& object) {
    if (cos::Dictionary* dict = object.as_dict()) {
        return dict;
    }
    cos::Stream* stream = object.as_stream();
    return stream ? &stream->dict : nullptr;
}

}  // namespace

cos::Dictionary merge_appearance_dict(const cos::Document& document, std::uint32_t widget_number,
                                      const cos::Dictionary& new_entries) {
    cos::Dictionary merged;
    {
        const cos::SharedObject widget = document.get_object(widget_number);
        const cos::Dictionary* dict = dictionary_of(*widget);
        const cos::Object* ap = dict ? dict->get("AP") : nullptr;
        if (ap) {
            merged = document.resolve_dict(*ap).value_or(cos::Dictionary{});
        }
    }
    // Stays empty when N is a single stream, and the old D and R are then dropped, since a
    // rollover or down picture of the old text would no longer match.
    std::vector<std::string> states;
    if (const cos::Object* normal = new_entries.get("N")) {
        const cos::SharedObject resolved = document.resolve(*normal);
        if (const cos::Dictionary* state_dict = resolved->as_dict()) {
            for (const cos::DictEntry& entry : *state_dict) {
                states.push_back(entry.key);
            }
        }
    }
    for (std::string_view key : {"D", "R"}) {
        if (new_entries.contains_key(key)) {
            continue;
        }
        std::optional<cos::Dictionary> kept;
        if (const cos::Object* old = merged.get(key); old && !states.empty()) {
            const cos::SharedObject resolved = document.resolve(*old);
            if (const cos::Dictionary* old_states = resolved->as_dict()) {
                cos::Dictionary filtered;
                // With new states On and Off, an old D holding On and Extra keeps On; if nothing
                // remains, the key is removed below.
                for (const cos::DictEntry& entry : *old_states) {
                    if (std::find(states.begin(), states.end(), entry.key) != states.end()) {
                        filtered.entries().push_back(entry);
                    }
                }
                if (!filtered.empty()) {
                    kept = std::move(filtered);
                }
            }
        }
        if (kept) {
            merged.set(key, std::move(*kept));
        } else {
            merged.remove(key);
        }
    }
    for (const cos::DictEntry& entry : new_entries) {
        merged.set(entry.key, entry.value);
    }
    return merged;
}

bool need_appearances(const cos::Document& document) {
    const auto form = acro_form(document);
    const cos::Object* flag = form ? form->get("NeedAppearances") : nullptr;
    return flag && document.resolve(*flag)->as_bool() == true;
}

bool claims_pdfa(const cos::Document& document) {
    const auto root = catalog_id(document);
    if (!root) {
        return false;
    }
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    const cos::Object* metadata = dict ? dict->get("Metadata") : nullptr;
    if (!metadata) {
        return false;
    }
    const cos::SharedObject resolved = document.resolve(*metadata);
    const cos::Stream* stream = resolved->as_stream();
    if (!stream) {
        return false;
    }
    const auto data = stream->decode(cos::kFullDecodeLimit);
    if (!data) {
        return false;
    }
    // A plain byte search in the decoded metadata, without parsing it: it tells that the file
    // claims PDF/A, not that it conforms. Metadata that is absent or fails to decode counts as no
    // claim.
    return std::search(data->begin(), data->end(), kPdfaMarker.begin(), kPdfaMarker.end()) !=
           data->end();
}

namespace {

// Sets the form dictionary's NeedAppearances (true), or removes it (false), where the form is.
Result<void> write_need_appearances(cos::Document& document, bool on) {
    const auto root = catalog_id(document);
    if (!root) {
        return {};
    }
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    const cos::Object* form = catalog_dict ? catalog_dict->get("AcroForm") : nullptr;
    if (!form) {
        return {};
    }
    const auto apply = [on](cos::Dictionary& dict) {
        if (on) {
            dict_set(dict, "NeedAppearances", true);
        } else {
            dict.remove("NeedAppearances");
        }
    };
    // A form behind a reference is changed in its own object; one written directly in the catalog
    // needs the catalog stored again. A missing form is a success with nothing to do.
    if (const auto form_id = form->as_reference()) {
        cos::Object changed = document.get_object(form_id->number)->clone();
        cos::Dictionary* dict = dictionary_of_mut(changed);
        if (!dict) {
            return std::unexpected(FormError(cos::Error::not_dictionary(*form_id)));
        }
        apply(*dict);
        set_object(document, *form_id, std::move(changed));
        return {};
    }
    const cos::Dictionary* direct = form->as_dict();
    if (!direct) {
        return {};
    }
    cos::Dictionary changed_form = *direct;
    apply(changed_form);
    cos::Object changed = document.get_object(root->number)->clone();
    cos::Dictionary* changed_catalog = dictionary_of_mut(changed);
    if (!changed_catalog) {
        return std::unexpected(FormError(cos::Error::not_dictionary(*root)));
    }
    dict_set(*changed_catalog, "AcroForm", std::move(changed_form));
    set_object(document, *root, std::move(changed));
    return {};
}

}  // namespace

Result<void> mark_need_appearances(cos::Document& document) {
    // PDF/A does not allow this flag to be true. A flag already set ends here too, which saves
    // storing the form again.
    if (claims_pdfa(document) || need_appearances(document)) {
        return {};
    }
    return write_need_appearances(document, true);
}

namespace {

// Rebuilds the normal appearances of the field's widgets, marking those that leave a character
// undrawn; true when one does.
Result<bool> write_appearances(cos::Document& document, const Field& field,
                               const std::vector<std::string>& texts, FieldScriptRunner& runner,
                               ResourceFonts* kept_fonts = nullptr) {
    // The script runs once for the field, so its widgets show the same text. If it yields no
    // value, `display` stays empty and the field's display format is applied to the plain text.
    std::optional<std::string> display;
    if (texts.size() == 1 && (field.kind == FieldKind::Text || field.kind == FieldKind::Combo) &&
        field.format_script) {
        const FieldList current = fields(document);
        display = runner
                      .run_event(FieldEventKind::Format, *field.format_script, field, texts[0],
                                 current.fields)
                      .value;
    }
    bool any_undrawn = false;
    for (const Widget& widget : field.widgets) {
        // The script's result is already formatted, so it goes in with `apply_format` false;
        // formatting it again could change it.
        const TextAppearance appearance =
            display ? build_text_appearance(document, field, widget, {*display}, false, kept_fonts)
                    : build_text_appearance(document, field, widget, texts, true, kept_fonts);
        const cos::ObjectId stream = add_object(document, appearance.stream);
        const cos::Dictionary merged =
            merge_appearance_dict(document, widget.id.number, cos::Dictionary{{"N", stream}});
        cos::Object changed = document.get_object(widget.id.number)->clone();
        cos::Dictionary* dict = dictionary_of_mut(changed);
        if (!dict) {
            return std::unexpected(FormError(cos::Error::not_dictionary(widget.id)));
        }
        dict_set(*dict, "AP", merged);
        // AS picks one of several states under N. N is now a single stream, so the entry has no
        // meaning.
        dict->remove("AS");
        fonts::set_undrawn_marker(*dict, appearance.undrawn);
        any_undrawn = any_undrawn || appearance.undrawn.has_value();
        set_object(document, widget.id, std::move(changed));
    }
    return any_undrawn;
}

// Check boxes, buttons and signatures fail this test. complete_chosen skips them without counting
// them, so they do not keep the flag set.
bool drawn_from_value(const Field& field) {
    return field.kind == FieldKind::Text || field.kind == FieldKind::Combo ||
           field.kind == FieldKind::List;
}

}  // namespace

namespace {

// complete_appearances for the fields `chosen` picks from the form's list; the flag is cleared
// only when no field drawn from its value was passed over or kept.
template <typename Chosen>
Result<Completion> complete_chosen(cos::Document& document, FieldScriptRunner& runner,
                                   UndrawnFields undrawn, std::vector<std::string>* kept_out,
                                   Chosen chosen) {
    if (!need_appearances(document)) {
        return Completion{};
    }
    // Made on a copy first, so that the fields kept are left as they were.
    cos::Document made = document.clone();
    const FieldList list = fields(made);
    // `chosen` sees the whole list first and returns a test for single fields, so a choice can
    // depend on how many there are.
    const auto picked = chosen(list);
    std::vector<std::string> kept;
    std::size_t drawn = 0;
    std::size_t left = 0;
    ResourceFonts kept_fonts;
    for (const Field& field : list.fields) {
        if (!drawn_from_value(field)) {
            continue;
        }
        if (!picked(field)) {
            ++left;
            continue;
        }
        ++drawn;
        // The drawing happens in `made` whatever the policy is; the policy decides whether an
        // undrawn character puts the field among the kept.
        if (FOLIONIX_TRY(write_appearances(made, field, field.value, runner, &kept_fonts)) &&
            undrawn == UndrawnFields::Kept) {
            kept.push_back(field.name);
        }
    }
    if (kept.empty()) {
        // With five such fields and two picked, both are drawn, `left` is 3, the flag stays for
        // the others and the result is changed with 3 left. With none left the flag goes, which is
        // a change even if nothing was drawn.
        if (left == 0) {
            FOLIONIX_TRY_VOID(write_need_appearances(made, false));
        }
        document = std::move(made);
        return Completion{drawn > 0 || left == 0, left};
    }
    if (kept_out) {
        *kept_out = kept;
    }
    if (kept.size() == drawn) {
        return Completion{false, left};
    }
    // The clone also holds new pictures of the kept fields, so it is dropped and the others are
    // drawn again in the document itself, format scripts included. The flag stays set for the kept
    // fields.
    for (const Field& field : fields(document).fields) {
        if (drawn_from_value(field) && picked(field) &&
            std::ranges::find(kept, field.name) == kept.end()) {
            FOLIONIX_TRY(write_appearances(document, field, field.value, runner, &kept_fonts));
        }
    }
    return Completion{true, left};
}

}  // namespace

Result<bool> complete_appearances(cos::Document& document, FieldScriptRunner& runner,
                                  UndrawnFields undrawn, std::vector<std::string>* kept_out) {
    const auto every = [](const FieldList&) { return [](const Field&) { return true; }; };
    return FOLIONIX_TRY(complete_chosen(document, runner, undrawn, kept_out, every)).changed;
}

Result<Completion> complete_page_appearances(cos::Document& document, FieldScriptRunner& runner,
                                             std::span<const std::uint64_t> pages,
                                             std::size_t all_up_to,
                                             std::vector<std::string>* kept) {
    const auto on_pages = [&](const FieldList& list) {
        const auto drawn = std::ranges::count_if(list.fields, drawn_from_value);
        // A form with at most `all_up_to` value fields is drawn whole: with a limit of 50, 40
        // fields are all drawn, and of 60 those with a widget on one of the pages. A widget
        // without a known page does not match.
        const bool all = static_cast<std::size_t>(drawn) <= all_up_to;
        return [all, pages](const Field& field) {
            return all || std::ranges::any_of(field.widgets, [&](const Widget& widget) {
                       return widget.page && std::ranges::find(pages, *widget.page) != pages.end();
                   });
        };
    };
    return complete_chosen(document, runner, UndrawnFields::Kept, kept, on_pages);
}

// Works on a copy the caller provides: the flag is left alone and the report of undrawn characters
// is ignored.
Result<void> draw_shown_values(cos::Document& copy, const std::vector<std::string>& names) {
    NoScripts no_scripts;
    for (const Field& field : fields(copy).fields) {
        if (drawn_from_value(field) && std::ranges::find(names, field.name) != names.end()) {
            FOLIONIX_TRY(write_appearances(copy, field, field.value, no_scripts));
        }
    }
    return {};
}

Result<bool> settle_need_appearances(cos::Document& document, FieldScriptRunner& runner) {
    const auto form = acro_form(document);
    const cos::Object* sig_flags = form ? form->get("SigFlags") : nullptr;
    const auto signed_form = sig_flags ? document.resolve(*sig_flags)->as_whole_number() : std::nullopt;
    // Bit 1 of SigFlags says that the form holds signatures: 1 and 3 stop here, 2 does not. Fields
    // already marked as undrawn also stop it, before the document is cloned.
    if (!need_appearances(document) || (signed_form && (*signed_form & 1)) ||
        !undrawn_fields(document).empty()) {
        return false;
    }
    // Only when every field is then drawn: a field kept would keep the flag, and the next
    // change would make the other appearances again.
    cos::Document made = document.clone();
    // complete_appearances may succeed in part, so the flag is checked as well; if it is still set
    // the clone is thrown away and the document is unchanged.
    if (!FOLIONIX_TRY(complete_appearances(made, runner, UndrawnFields::Kept)) ||
        need_appearances(made)) {
        return false;
    }
    document = std::move(made);
    return true;
}

std::vector<std::pair<std::string, char32_t>> undrawn_fields(const cos::Document& document) {
    std::vector<std::pair<std::string, char32_t>> found;
    for (const Field& field : fields(document).fields) {
        for (const Widget& widget : field.widgets) {
            const auto loaded = document.load_object(widget.id.number);
            if (!loaded) {
                continue;
            }
            const cos::Dictionary* dict = dictionary_of(**loaded);
            const cos::Object* marker = dict ? dict->get("FXUndrawn") : nullptr;
            const cos::String* text = marker ? marker->as_string() : nullptr;
            if (!text) {
                continue;
            }
            const std::u32string chars = code_points(cos::decode_text_string(text->bytes));
            // The first widget with a readable mark speaks for its field, so a field adds one
            // entry at most.
            if (!chars.empty()) {
                found.emplace_back(field.name, chars.front());
                break;
            }
        }
    }
    return found;
}

// `texts` is drawn without being stored as the field's value. An undrawn character is a success
// here, answered by asking for the flag.
Result<void> refresh_appearances(cos::Document& document, const Field& field,
                                 const std::vector<std::string>& texts, FieldScriptRunner& runner) {
    if (FOLIONIX_TRY(write_appearances(document, field, texts, runner))) {
        return mark_need_appearances(document);
    }
    return {};
}

}  // namespace folionix::forms
