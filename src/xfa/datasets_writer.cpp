/*
 * Carries data updates into the PDF: it finds the XFA entry through the catalog and its AcroForm,
 * decodes the datasets text, edits it and stores it again. The entry is either one stream with the
 * whole XDP or an array alternating packet names and streams, and in an array a missing datasets
 * packet can be added. apply_updates does the editing and check_datasets_text has to accept the
 * result before anything is stored. The AcroForm is stored last, once its XFA entry points at the
 * new stream.
 */
#include "xfa/datasets_writer.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "cos/object.hpp"
#include "cos/text_string.hpp"
#include "xfa/datasets_update.hpp"
#include "xfa/packets.hpp"
#include "xfa/pdf_objects.hpp"
#include "xfa/xml_text.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {
namespace {

// 48 x 1,024 x 1,024 bytes, the 48 MB named in the note of check_datasets_text.
constexpr std::size_t kMaxStoredText = 50'331'648;

// The encoding travels with the text so that encode_text can write the packet back as it was read.
struct PacketText {
    std::string text;
    TextEncoding encoding;
};

// `value` may be a reference or the object itself. Each failure leaves one note and no text, and
// write_datasets then stops before it has changed the document.
std::optional<PacketText> read_datasets_text(const cos::Document& document,
                                             const cos::Object& value,
                                             std::vector<std::string>& notes) {
    const cos::SharedObject resolved = document.resolve(value);
    const cos::Stream* stream = resolved->as_stream();
    if (stream == nullptr) {
        notes.emplace_back("The XFA data packet is not a stream; the field values were not written to it");
        return std::nullopt;
    }
    auto bytes = stream->decode(kMaxPacketBytes);
    if (!bytes) {
        notes.push_back(fmt::format("The XFA data could not be decoded ({}); the field values "
                                    "were not written to it",
                                    bytes.error().to_string()));
        return std::nullopt;
    }
    auto decoded = decode_text(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!decoded) {
        notes.emplace_back("The XFA data is neither UTF-8 nor UTF-16; the field values were not "
                           "written to it, so it stays as it was");
        return std::nullopt;
    }
    return PacketText{std::move(decoded->text), decoded->encoding};
}

// Compares the decoded text string, so a name matches in whatever PDF text encoding it is stored;
// an object that is not a string never matches.
bool is_named(const cos::Object& object, std::string_view name) {
    const cos::String* s = object.as_string();
    return s != nullptr && cos::decode_text_string(s->bytes) == name;
}

}  // namespace

std::optional<std::size_t> xfa_array_datasets_position(const cos::Array& array) {
    // Steps by two because names stand at even positions, and i + 1 must exist: callers read the
    // packet there without a check of their own.
    for (std::size_t i = 0; i + 1 < array.size(); i += 2)
        if (is_named(array[i], "datasets")) return i;
    return std::nullopt;
}

bool xfa_array_has_postamble(const cos::Array& array) {
    return std::ranges::any_of(array,
                               [](const cos::Object& item) { return is_named(item, "postamble"); });
}

// Each update works on the text the previous ones left, so order matters. An update that yields
// none is skipped and the text so far is carried on.
std::optional<std::string> apply_updates(std::string_view text, bool whole_xdp,
                                         const std::vector<DataUpdate>& updates,
                                         std::vector<std::string>& notes) {
    std::optional<std::string> current;
    for (const DataUpdate& update : updates)
        if (auto next = update_datasets_text(current ? std::string_view(*current) : text,
                                             whole_xdp, update, notes))
            current = std::move(next);
    return current;
}

bool check_datasets_text(std::string_view text, bool whole_xdp, std::vector<std::string>& notes) {
    // Measured on the text before encode_text, and tested first so that an oversized text is not
    // parsed. Exactly 50,331,648 bytes still pass.
    if (text.size() > kMaxStoredText) {
        notes.push_back(fmt::format("The XFA data would be larger than {} MB; it was not written", 48));
        return false;
    }
    if (xml::parse(text)) return true;
    // Accepts what update_datasets_text can read: a packet that parses only inside the wrapper is
    // fine, a whole XDP has to parse alone.
    if (!whole_xdp && xml::parse(wrapper_start() + std::string(text) + std::string(kWrapperEnd)))
        return true;
    notes.emplace_back("The XFA data would not be well-formed XML after this change; it was not written");
    return false;
}

// Returns early with `changed` false whenever there is no XFA entry to work on or the text was
// refused; the report then has at most notes.
std::expected<DatasetsReport, cos::Error> write_datasets(cos::Document& document,
                                                         const std::vector<DataUpdate>& updates,
                                                         std::optional<cos::ObjectId> earlier) {
    DatasetsReport report;
    if (updates.empty()) return report;
    const auto root = document.trailer.get_reference("Root");
    if (!root) return report;
    const cos::SharedObject catalog_object = document.get_object(root->number);
    // `acroform_entry` points into this dictionary and is used again at the end, so `catalog` has
    // to stay alive until then.
    const auto catalog = dictionary_of(*catalog_object);
    if (!catalog) return report;
    const cos::Object* acroform_entry = catalog->get("AcroForm");
    if (acroform_entry == nullptr) return report;
    auto acroform = dictionary_of(*document.resolve(*acroform_entry));
    if (!acroform) return report;
    const cos::Object* xfa_entry = acroform->get("XFA");
    if (xfa_entry == nullptr) return report;
    // The entry as it stands, reference or direct object: store_flate_stream gets it together with
    // `earlier` to choose where the stream goes.
    const cos::Object xfa_as_held = *xfa_entry;
    const cos::SharedObject xfa = document.resolve(xfa_as_held);

    if (xfa->as_stream() != nullptr) {
        auto packet = read_datasets_text(document, xfa_as_held, report.notes);
        if (!packet) return report;
        auto text = apply_updates(packet->text, true, updates, report.notes);
        if (!text || !check_datasets_text(*text, true, report.notes)) return report;
        const cos::ObjectId id = store_flate_stream(document, xfa_as_held, earlier,
                                                     encode_text(*text, packet->encoding));
        report.datasets_id = id;
        acroform->set("XFA", id);
    } else if (const cos::Array* held = xfa->as_array()) {
        // Edited as a copy, which then becomes the XFA entry itself, even if the entry was a
        // reference to an array before.
        cos::Array array = *held;
        if (const auto at = xfa_array_datasets_position(array)) {
            auto packet = read_datasets_text(document, array[*at + 1], report.notes);
            if (!packet) return report;
            auto text = apply_updates(packet->text, false, updates, report.notes);
            if (!text || !check_datasets_text(*text, false, report.notes)) return report;
            const cos::ObjectId id = store_flate_stream(document, array[*at + 1], earlier,
                                                         encode_text(*text, packet->encoding));
            report.datasets_id = id;
            array[*at + 1] = id;
        } else {
            // A new packet starts from the first ValueBatch; without one there is nothing to build
            // it from. The updates after it then run over the new text.
            const auto first = std::find_if(updates.begin(), updates.end(), [](const DataUpdate& u) {
                return std::holds_alternative<ValueBatch>(u);
            });
            if (first == updates.end()) return report;
            std::string text =
                datasets_packet(new_data_xml(std::get<ValueBatch>(*first).changes, report.notes));
            const std::vector<DataUpdate> rest(first + 1, updates.end());
            // None here, as when `rest` is empty, just means the text stays as built.
            if (auto updated = apply_updates(text, false, rest, report.notes))
                text = std::move(*updated);
            if (!check_datasets_text(text, false, report.notes)) return report;
            // There is no earlier packet to reuse, so no object and no `earlier` are passed, and
            // the text is stored as built, with no encoding to restore.
            const cos::ObjectId id = store_flate_stream(document, cos::Object{}, std::nullopt, text);
            report.datasets_id = id;
            std::size_t insert = array.size();
            // The search has no end test of its own; it stops only because a postamble is known to
            // be there.
            if (xfa_array_has_postamble(array))
                for (insert = 0; !is_named(array[insert], "postamble"); ++insert) {
                }
            // Stream first, then the name at the same position, which pushes the stream back by
            // one. With the postamble at 2, the name ends up at 2, the stream at 3 and the
            // postamble at 4.
            array.insert(array.begin() + static_cast<std::ptrdiff_t>(insert), cos::Object(id));
            array.insert(array.begin() + static_cast<std::ptrdiff_t>(insert),
                         cos::Object(cos::text_string("datasets")));
        }
        acroform->set("XFA", std::move(array));
    } else {
        return report;
    }

    // An AcroForm that is an object of its own is replaced under its number and generation; one
    // held directly in the catalog goes back through the catalog, the one step that can return an
    // error.
    if (const auto ref = acroform_entry->as_reference()) {
        set_object(document, ref->number, ref->generation, std::move(*acroform));
    } else {
        if (auto stored = set_acroform_entry(document, *root, std::move(*acroform)); !stored)
            return std::unexpected(stored.error());
    }
    // Set only after the AcroForm is stored, so `datasets_id` alone does not mean the write is
    // complete.
    report.changed = true;
    return report;
}

}  // namespace folionix::xfa
