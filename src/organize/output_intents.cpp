/*
 * Carries a document's print identity into another document in two steps. read_output_intents
 * gathers the output intents, the PDF/X identification and the trapping state into one
 * OutputIntentInfo, and copy_output_intents later writes that record into a target. The record
 * keeps the intents twice: parsed, for comparison by eq, and raw, for copying. The raw form still
 * holds the source's object numbers, so the copy needs that same source document again. Reading
 * treats whatever it can't use as absent, while writing returns an error.
 */
#include "organize/output_intents.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "organize/import_context.hpp"
#include "organize/info_entries.hpp"
#include "organize/object_lookups.hpp"
#include "organize/page_tree.hpp"
#include "organize/xmp_editing.hpp"
#include "organize/xmp_property.hpp"

namespace folionix::organize {

namespace {

bool is_trapped_word(std::string_view word) {
    return word == "True" || word == "False" || word == "Unknown";
}

// The value may be stored as a name or as a string, and both are accepted. A string is compared by
// its stored bytes, so one encoded as UTF-16 matches none of the three words.
std::optional<std::string> trapped_word(const cos::Document& document) {
    const cos::Object* info = document.trailer.get("Info");
    if (!info)
        return std::nullopt;
    auto dict = document.resolve_dict(*info);
    if (!dict)
        return std::nullopt;
    const cos::Object* value = dict->get("Trapped");
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    std::string word;
    if (auto name = resolved->as_name()) {
        word = std::string(*name);
    } else if (const cos::String* string = resolved->as_string()) {
        word = string->bytes;
    } else {
        return std::nullopt;
    }
    // The match is exact: "true" counts as absent, and read_output_intents then tries the metadata
    // packet instead.
    if (word == "True" || word == "False" || word == "Unknown")
        return word;
    return std::nullopt;
}

// An element that is no dictionary still yields an entry, an empty one, so the list keeps the
// length and order of the array that eq compares pair by pair.
OutputIntentEntry intent_entry(const cos::Document& document, const cos::Object& element) {
    OutputIntentEntry entry;
    auto dict = document.resolve_dict(element);
    if (!dict)
        return entry;
    if (auto subtype = dict->get_name("S"))
        entry.subtype = std::string(*subtype);
    if (const cos::Object* condition = dict->get("OutputConditionIdentifier")) {
        const cos::SharedObject value = document.resolve(*condition);
        if (const cos::String* string = value->as_string())
            entry.condition_identifier = string->bytes;
    }
    if (const cos::Object* profile = dict->get("DestOutputProfile")) {
        const cos::SharedObject value = document.resolve(*profile);
        if (const cos::Stream* stream = value->as_stream()) {
            // Decoding stops at 64 << 20 = 67,108,864 bytes. When it gives no result, the stored
            // bytes stand in, so two profiles that don't decode can still be told apart or found
            // equal.
            auto decoded = stream->decode(OUTPUT_INTENT_DECODE_LIMIT);
            if (decoded) {
                entry.profile = std::move(*decoded);
            } else {
                const cos::ByteView raw = stream->raw_data();
                entry.profile.assign(raw.begin(), raw.end());
            }
        }
    }
    return entry;
}

}  // namespace

// Vector equality looks at length and order, so the same intents listed in a different order count
// as different.
bool OutputIntentInfo::eq(const OutputIntentInfo& a, const OutputIntentInfo& b) {
    return a.intents == b.intents && a.pdfx_version == b.pdfx_version &&
           a.pdfx_conformance == b.pdfx_conformance && a.trapped == b.trapped;
}

OutputIntentInfo read_output_intents(const cos::Document& document) {
    OutputIntentInfo info;
    // The catalog is read only through a reference, the same condition that copy_output_intents
    // puts on the target's catalog.
    if (const cos::Object* root = document.trailer.get("Root"); root && root->as_reference()) {
        if (auto catalog = document.resolve_dict(*root)) {
            if (const cos::Object* intents = catalog->get("OutputIntents")) {
                // Cloned before resolving, so a reference stays a reference here. It is set even
                // when the value turns out to be no array, in which case `intents` stays empty but
                // the copy still carries the value over.
                info.raw_intents = intents->clone();
                const cos::SharedObject resolved = document.resolve(*intents);
                if (const cos::Array* array = resolved->as_array()) {
                    for (const cos::Object& element : *array) {
                        info.intents.push_back(intent_entry(document, element));
                    }
                }
            }
        }
    }
    // Read once and shared by the three fallbacks below.
    const std::optional<std::string> packet = xmp::catalog_packet(document);
    info.has_metadata = packet.has_value();
    info.trapped = trapped_word(document);
    // The information dictionary wins; the packet is asked only when that gave no usable word, and
    // its word must pass the same test.
    if (!info.trapped && packet) {
        auto word = xmp_property(*packet, "pdf:Trapped");
        if (word && is_trapped_word(*word))
            info.trapped = word;
    }
    // Unlike the trapping state, these two values are not held to a list of words here.
    info.pdfx_version =
        info_or_xmp_value(document, packet, "GTS_PDFXVersion", "pdfxid:GTS_PDFXVersion");
    info.pdfx_conformance =
        info_or_xmp_value(document, packet, "GTS_PDFXConformance", "pdfxid:GTS_PDFXConformance");
    return info;
}

std::string pdfx_xmp_packet(const cos::Document& target, const OutputIntentInfo& info,
                            std::string_view version) {
    std::string packet =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\"\n"
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
        "xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n";
    // The title comes from the target, so it has to be in place before this call. A title of white
    // space alone is left out; any other is written untrimmed.
    if (auto title = info_string(target, "Title"); title && !base::trim_white_space(*title).empty()) {
        packet += fmt::format(
            "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">{}</rdf:li></rdf:Alt></dc:title>\n",
            xmp_escape(*title));
    }
    // Goes in without escaping because read_output_intents lets only three plain words through; a
    // record filled some other way must keep to them.
    if (info.trapped)
        packet += fmt::format("   <pdf:Trapped>{}</pdf:Trapped>\n", *info.trapped);
    // The version is taken from the parameter; `info.pdfx_version` is not looked at here.
    packet += fmt::format("   <pdfxid:GTS_PDFXVersion>{}</pdfxid:GTS_PDFXVersion>\n",
                          xmp_escape(version));
    if (info.pdfx_conformance) {
        packet += fmt::format("   <pdfxid:GTS_PDFXConformance>{}</pdfxid:GTS_PDFXConformance>\n",
                              xmp_escape(*info.pdfx_conformance));
    }
    packet += "  </rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return packet;
}

// The steps write into the target one after another, so an error from a later step leaves the
// earlier writes in place.
Result<void> copy_output_intents(cos::Document& target, std::shared_ptr<const cos::Document> source,
                                 const OutputIntentInfo& info, const ObjectIdMap& object_map) {
    const cos::Object* root = target.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::ObjectId catalog_id = *root->as_reference();
    if (info.raw_intents) {
        // The source is required only when there are intents to copy; without them a null source
        // is accepted.
        if (!source) {
            return std::unexpected(
                Error::invalid("the output intents' source document was not kept"));
        }
        import::ImportContext context(source);
        // Seeding the context with the known copies keeps shared objects from being imported
        // twice. The caller's map is const and does not learn of the objects added here.
        context.object_map = object_map;
        cos::Object copy = FOLIONIX_TRY(import::remap_object(context, target, *info.raw_intents));
        // The catalog is changed on a clone and stored back whole under its own number and
        // generation, so references to it stay valid.
        cos::Object catalog = target.get_object(catalog_id.number)->clone();
        cos::Dictionary* dict = dictionary_of(catalog);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(catalog_id));
        dict->set("OutputIntents", std::move(copy));
        set_object(target, catalog_id.number, catalog_id.generation, std::move(catalog));
    }
    // The PDF/X version is the gate for everything below: a source with a trapping state but no
    // version passes on its intents alone.
    if (info.pdfx_version) {
        FOLIONIX_TRY_VOID(set_info_entry(target, "GTS_PDFXVersion",
                                         cos::Object(cos::text_string(*info.pdfx_version))));
        if (info.pdfx_conformance) {
            FOLIONIX_TRY_VOID(
                set_info_entry(target, "GTS_PDFXConformance",
                               cos::Object(cos::text_string(*info.pdfx_conformance))));
        }
        if (info.trapped) {
            FOLIONIX_TRY_VOID(set_info_entry(target, "Trapped", cos::Object::name(*info.trapped)));
        }
        // A packet of its own that states the identification: the source's packet would carry
        // the source's title and document identifiers into a different document.
        if (info.has_metadata) {
            const std::string packet = pdfx_xmp_packet(target, info, *info.pdfx_version);
            // The stream is added first because the catalog entry needs its object number.
            const std::uint32_t number = add_object(
                target, cos::Stream::make(cos::Dictionary{{"Type", cos::Object::name("Metadata")},
                                                          {"Subtype", cos::Object::name("XML")}},
                                          cos::Bytes(packet.begin(), packet.end())));
            FOLIONIX_TRY_VOID(set_metadata_reference(target, catalog_id.number,
                                                     catalog_id.generation, number));
        }
    }
    return {};
}

}  // namespace folionix::organize
