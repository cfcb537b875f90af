/*
 * Turns the XFA template and data held in a document into pages and fields that are written back
 * into the same document. A first layout parses the template from the packet text; a repeated one
 * takes the caller's template and clears the earlier layout's fields out of the AcroForm before
 * writing. Both read the packets, apply the stored overrides, lay out, write and then merge the
 * notes of these steps. The layout is computed before the document is changed, so a failure up to
 * that point leaves it as it was.
 */
#include "xfa/layout_entry.hpp"

#include "base/white_space.hpp"
#include "xfa/apply_overrides.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/form_writer.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/overrides.hpp"
#include "xfa/packets.hpp"
#include "xfa/pdf_objects.hpp"
#include "xfa/template_reader.hpp"

namespace folionix::xfa {
namespace {

// Drops a note equal to the one right before it and keeps the order: a, a, b, a becomes a, b, a.
void collapse_repeats(std::vector<std::string>& notes) {
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
}

// Folds both ways of having no packets into an error: a failed reading passes its own error on,
// and a document without XFA becomes not_xfa. Callers need only one check afterwards.
Result<XfaPackets> packets_of(const cos::Document& document) {
    auto packets = read_packets(document);
    if (!packets)
        return std::unexpected(packets.error());
    if (!*packets)
        return std::unexpected(XfaError::not_xfa());
    return std::move(**packets);
}

// Lays the template out with the stored overrides; never an empty page list.
Result<LayoutResult> lay_out(const cos::Document& document, const Template& form,
                             std::string_view text) {
    // Text that does not parse as XML leaves this empty, and the template is then laid out without
    // data instead of being refused.
    const std::optional<DataElement> data = parse_xml(text);
    // The overrides go into a separate template, so the caller's one stays unchanged and can be
    // laid out again with other overrides.
    const Template changed = apply_overrides(form, read_overrides(document));
    auto layout = lay_out_template(changed, data ? &*data : nullptr);
    if (!layout)
        return std::unexpected(layout.error());
    if (layout->pages.empty())
        return std::unexpected(XfaError::template_unreadable("the template laid out to no pages"));
    return layout;
}

// Whether a field of an earlier layout holds a signature: laying out anew would drop it.
bool has_signed_layout_field(const cos::Document& document, const cos::Array& fields) {
    for (const cos::Object& entry : fields) {
        const cos::SharedObject field = document.resolve(entry);
        const cos::Dictionary* dict = dict_or_stream_dict(*field);
        // FXSom marks the fields that came from a layout. A signature field without it is passed
        // over here, because the new layout keeps that field anyway.
        if (dict == nullptr || !dict->contains_key("FXSom") || dict->get_name("FT") != "Sig")
            continue;
        // An unsigned signature field has no V, or one that is no dictionary, and does not block a
        // new layout.
        if (const cos::Object* value = dict->get("V"); value && document.resolve(*value)->as_dict())
            return true;
    }
    return false;
}

}  // namespace

// The marker is tested first, so a form already laid out is not laid out a second time on opening.
// Packets that cannot be read count as no need for layout.
bool needs_layout(const cos::Document& document) {
    if (read_layout_marker(document))
        return false;
    const auto packets = read_packets(document);
    // Only forms that ask to be rendered are laid out: a form without the flag may carry pages
    // drawn by its producer that a layout would replace.
    return packets && *packets && (*packets)->needs_rendering;
}

Result<LayoutOutcome> layout_form(cos::Document& document, const UriCheck& accept_uri) {
    if (!needs_layout(document))
        return std::unexpected(XfaError::not_xfa());
    auto packets = packets_of(document);
    if (!packets)
        return std::unexpected(packets.error());
    // The packet reader empties the text when it finds no "<template", so blank text here means
    // there is nothing to parse.
    if (base::trim_white_space(packets->text).empty())
        return std::unexpected(XfaError::template_unreadable("the XFA packets hold no template"));
    auto form = parse_template(packets->text);
    if (!form)
        return std::unexpected(form.error());
    auto layout = lay_out(document, *form, packets->text);
    if (!layout)
        return std::unexpected(layout.error());
    auto written = write_laid_out_form(document, *layout, accept_uri);
    if (!written)
        return std::unexpected(written.error());
    LayoutOutcome outcome;
    // Notes are joined in the order parse, layout, write, and collapsed only after that, so a note
    // that ends one step and starts the next also appears once.
    outcome.notes = std::move(form->notes);
    outcome.notes.insert(outcome.notes.end(), layout->notes.begin(), layout->notes.end());
    outcome.notes.insert(outcome.notes.end(), written->notes.begin(), written->notes.end());
    collapse_repeats(outcome.notes);
    outcome.pages = written->pages;
    outcome.fields = written->fields;
    outcome.packet_bytes = packets->text.size();
    return outcome;
}

Result<LayoutOutcome> relayout_form(cos::Document& document, const Template& form,
                                    const UriCheck& accept_uri) {
    auto packets = packets_of(document);
    if (!packets)
        return std::unexpected(packets.error());
    auto layout = lay_out(document, form, packets->text);
    if (!layout)
        return std::unexpected(layout.error());
    // The catalog reference is needed below to store an AcroForm that is no object of its own. It
    // is checked before the first change to the document.
    const auto root = document.trailer.get_reference("Root");
    if (!root)
        return std::unexpected(XfaError::not_xfa());
    if (auto acroform = read_acroform(document)) {
        cos::Array kept;
        const cos::Object* fields = acroform->entries.get("Fields");
        // A default object stands in for a missing Fields entry. Whatever is not an array leaves
        // the kept list empty, and Fields is then written as an empty array.
        const cos::SharedObject resolved = document.resolve(fields ? *fields : cos::Object{});
        if (const cos::Array* array = resolved->as_array()) {
            if (has_signed_layout_field(document, *array))
                return std::unexpected(XfaError::message(
                    "the form is signed; laying it out again would invalidate the signature"));
            for (const cos::Object& entry : *array) {
                const cos::SharedObject field = document.resolve(entry);
                // Only entries that are references can be dropped; a dictionary placed directly in
                // the array stays. Of three references where the second has FXSom, the first and
                // third are kept in their order.
                const cos::Dictionary* dict =
                    entry.as_reference() ? dict_or_stream_dict(*field) : nullptr;
                if (dict == nullptr || !dict->contains_key("FXSom"))
                    kept.push_back(entry);
            }
        }
        dict_set(acroform->entries, "Fields", std::move(kept));
        // An AcroForm with its own object number is rewritten under that number, so references to
        // it stay valid. An inline one has to be stored through the catalog.
        if (acroform->reference) {
            set_object(document, acroform->reference->number, acroform->reference->generation,
                       std::move(acroform->entries));
        } else if (auto stored = set_acroform_entry(document, *root, std::move(acroform->entries));
                   !stored) {
            return std::unexpected(XfaError::pdf(stored.error()));
        }
    }
    auto written = write_laid_out_form(document, *layout, accept_uri);
    if (!written)
        return std::unexpected(written.error());
    LayoutOutcome outcome;
    // These notes start with the layout's own, since the template was parsed by the caller and no
    // parse notes arise here.
    outcome.notes = std::move(layout->notes);
    outcome.notes.insert(outcome.notes.end(), written->notes.begin(), written->notes.end());
    collapse_repeats(outcome.notes);
    outcome.pages = written->pages;
    outcome.fields = written->fields;
    outcome.packet_bytes = packets->text.size();
    return outcome;
}

}  // namespace folionix::xfa
