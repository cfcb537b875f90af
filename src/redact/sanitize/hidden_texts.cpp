/*
 * Gathers text from a document's Info entries, catalog, pages and form into one flat list of
 * entries tagged by category. texts_outside_pages visits these places in a fixed order and hands
 * most values to one Collector, whose methods resolve references, check the kind of object and
 * append what they can read. A value that is missing or of another kind adds nothing, so the walk
 * has no error path. Repeated texts are not merged.
 */
#include "redact/sanitize/hidden_texts.hpp"

#include "annot/annotation_kinds.hpp"
#include "cos/stream_data.hpp"
#include "cos/text_string.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "redact/marks.hpp"
#include "redact/sanitize/annotation_subtype.hpp"

namespace folionix::redact::sanitize {

namespace {

// Keeps a reference to the document and so must not outlive it; `out` grows in the order of the
// calls.
struct Collector {
    const cos::Document& document;
    std::vector<HiddenTextEntry> out;

    // Takes null so that callers can pass the result of a dictionary lookup straight in. Names,
    // numbers and other non-strings are passed over.
    void text(HiddenCategory category, const cos::Object* value) {
        if (value == nullptr)
            return;
        const cos::SharedObject resolved = document.resolve(*value);
        if (const cos::String* s = resolved->as_string())
            out.push_back({category, cos::decode_text_string(s->bytes)});
    }

    void stream_body(HiddenCategory category, const cos::Object* value) {
        if (value == nullptr)
            return;
        const cos::SharedObject resolved = document.resolve(*value);
        const cos::Stream* stream = resolved->as_stream();
        if (stream == nullptr)
            return;
        // Damaged data still gives what decoded before the damage: that part is searched too.
        if (const auto data = stream->decode(kMaxSearchedBodyBytes))
            out.push_back({category, std::string(data->begin(), data->end())});
    }

    // A file specification: a plain file name, or a dictionary with names, a description and
    // the embedded bodies.
    void file_spec(const cos::Object& value) {
        // The resolved object must stay in scope while its pointers are used: text() receives one
        // below.
        const cos::SharedObject resolved = document.resolve(value);
        if (resolved->as_string() != nullptr) {
            text(HiddenCategory::FileAttachments, resolved.get());
            return;
        }
        const std::optional<cos::Dictionary> spec = document.resolve_dict(*resolved);
        if (!spec)
            return;
        // Each key present gives an entry of its own, so a file named alike under F and UF is
        // listed twice.
        for (const char* key : {"F", "UF", "Desc", "DOS", "Unix", "Mac"})
            text(HiddenCategory::FileAttachments, spec->get(key));
        if (const cos::Object* ef = spec->get("EF")) {
            if (const auto files = document.resolve_dict(*ef)) {
                // The keys of EF do not matter here: each value that resolves to a stream is
                // decoded, up to 16 << 20 = 16,777,216 bytes.
                for (const cos::DictEntry& entry : *files)
                    stream_body(HiddenCategory::FileAttachments, &entry.value);
            }
        }
    }
};

}  // namespace

std::vector<HiddenTextEntry> texts_outside_pages(const cos::Document& document) {
    Collector c{document, {}};
    if (const cos::Object* info = document.trailer.get("Info")) {
        if (const auto dict = document.resolve_dict(*info)) {
            for (const cos::DictEntry& entry : *dict)
                c.text(HiddenCategory::Metadata, &entry.value);
        }
    }
    const auto found = catalog_dictionary(document);
    // Without a readable catalog an empty dictionary stands in: each lookup below then gives null
    // and adds nothing.
    const cos::Dictionary catalog = found ? found->second : cos::Dictionary{};
    c.stream_body(HiddenCategory::Metadata, catalog.get("Metadata"));
    if (const cos::Object* outlines = catalog.get("Outlines")) {
        if (const auto dict = document.resolve_dict(*outlines)) {
            for_each_outline_item(document, dict->get("First"), [&](const cos::Dictionary& item) {
                c.text(HiddenCategory::Bookmarks, item.get("Title"));
            });
        }
    }
    if (const cos::Object* names = catalog.get("Names")) {
        const auto dict = document.resolve_dict(*names);
        const cos::Object* files = dict ? dict->get("EmbeddedFiles") : nullptr;
        // Both branches must yield an optional, so a missing EmbeddedFiles takes the same way out
        // as one that is no dictionary.
        if (const auto tree = files ? document.resolve_dict(*files) : std::nullopt) {
            for_each_name_tree_entry(document, *tree,
                                     [&](const cos::Object& key, const cos::Object& value) {
                                         // The key of a name tree entry is text too, and may
                                         // differ from the names inside the file specification.
                                         c.text(HiddenCategory::FileAttachments, &key);
                                         c.file_spec(value);
                                     });
        }
    }
    for (const pages::Page& page : pages::catalog_pages(document)) {
        c.stream_body(HiddenCategory::Metadata, page.dict.get("Metadata"));
        for (const cos::Object& element : page_annots(document, page.dict)) {
            const std::optional<cos::Dictionary> annot = document.resolve_dict(element);
            if (!annot)
                continue;
            const std::string_view subtype = annotation_subtype(*annot);
            if (subtype == "FileAttachment") {
                c.text(HiddenCategory::FileAttachments, annot->get("Contents"));
                if (const cos::Object* fs = annot->get("FS"))
                    c.file_spec(*fs);
            } else if (subtype != "Redact" && annot::is_comment_subtype(subtype)) {
                for (const char* key : {"Contents", "T", "Subj", "RC"})
                    c.text(HiddenCategory::Comments, annot->get(key));
                // RC may be stored as a string or as a stream. The loop above takes the string
                // form and this call the stream form; one value cannot be both, so RC is added at
                // most once.
                c.stream_body(HiddenCategory::Comments, annot->get("RC"));
            }
        }
    }
    // Field values are read from the form, not the page: a hidden field's value shows nowhere.
    for (const forms::Field& field : forms::fields(document).fields) {
        // A field with several values, such as a list with two choices selected, gives one entry
        // for each.
        for (const std::string& value : field.value)
            c.out.push_back({HiddenCategory::FormFields, value});
    }
    // A member of a local is not moved implicitly on return; without the move the whole list would
    // be copied.
    return std::move(c.out);
}

}  // namespace folionix::redact::sanitize
