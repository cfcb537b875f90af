/*
 * Writes the form's data as an XDP document or as plain XML. export_data first makes sure that the
 * document has readable XFA packets, then fetches the text of the datasets packet alone, parses it
 * and takes the elements it needs from that same text. A form without datasets still exports, with
 * an empty packet in their place.
 */
#include <fmt/format.h>

#include "cos/object.hpp"
#include "cos/text_string.hpp"
#include "xfa/data_exchange.hpp"
#include "xfa/packets.hpp"
#include "xfa/text_encoding.hpp"
#include "xfa/xml_text.hpp"
#include "xml/depth.hpp"

namespace folionix::xfa {
namespace {

// The text of a packet stream; none for anything but a stream or bytes that are not text.
Result<std::optional<std::string>> read_packet_text(const cos::Document& document,
                                                    const cos::Object& value) {
    // Holds the shared object for the whole function, because stream points into it.
    const cos::SharedObject resolved = document.resolve(value);
    const cos::Stream* stream = resolved->as_stream();
    if (stream == nullptr) return std::optional<std::string>();
    auto bytes = stream->decode(kMaxPacketBytes);
    // A stream that cannot be decoded is an error, whereas bytes that are not text count as no
    // packet at all.
    if (!bytes) return std::unexpected(XfaError::pdf(bytes.error()));
    auto decoded =
        decode_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!decoded) return std::optional<std::string>();
    return std::optional(std::move(decoded->text));
}

// The datasets packet of the XFA entry: the value after the first "datasets" name of an
// array, or the whole stream.
Result<std::optional<std::string>> datasets_text(const cos::Document& document) {
    // Follows Root, AcroForm and XFA in turn. An absent link ends in none rather than an error,
    // and export_data then falls back to the empty datasets packet.
    const auto root = document.trailer.get_reference("Root");
    if (!root) return std::optional<std::string>();
    const auto catalog = dictionary_of(*document.get_object(root->number));
    const cos::Object* acroform_entry = catalog ? catalog->get("AcroForm") : nullptr;
    if (acroform_entry == nullptr) return std::optional<std::string>();
    const auto acroform = dictionary_of(*document.resolve(*acroform_entry));
    const cos::Object* xfa_entry = acroform ? acroform->get("XFA") : nullptr;
    if (xfa_entry == nullptr) return std::optional<std::string>();
    const cos::SharedObject xfa = document.resolve(*xfa_entry);
    if (xfa->as_stream() != nullptr) return read_packet_text(document, *xfa_entry);
    // The array alternates names and packets, so i steps by two and the packet stands at i + 1.
    // The bound i + 1 < size keeps a name without a packet at the end from being looked up.
    if (const cos::Array* array = xfa->as_array())
        for (std::size_t i = 0; i + 1 < array->size(); i += 2)
            if (const cos::String* s = (*array)[i].as_string();
                s != nullptr && cos::decode_text_string(s->bytes) == "datasets")
                return read_packet_text(document, (*array)[i + 1]);
    return std::optional<std::string>();
}

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

}  // namespace

Result<std::string> export_data(const cos::Document& document, bool xdp, std::string_view href) {
    const auto packets = read_packets(document);
    if (!packets) return std::unexpected(packets.error());
    // Success with no packets means the document has no XFA form, which is reported apart from a
    // failure to read it.
    if (!*packets) return std::unexpected(XfaError::not_xfa());
    auto text = datasets_text(document);
    if (!text) return std::unexpected(text.error());

    const auto unreadable = [] { return XfaError::template_unreadable("the XFA data could not be read"); };
    // Stays in use when there is no datasets text or no datasets element in it.
    std::string datasets = datasets_packet("");
    std::optional<std::string> content;
    if (*text) {
        // Nesting is measured on the raw text, before the parser sees it.
        if (xml_max_depth(**text) > xml::kMaxDepth) return std::unexpected(unreadable());
        std::string source = **text;
        auto doc = xml::parse(source);
        if (!doc) {
            // Text that is no document by itself, for instance one with two top-level elements, is
            // tried again inside a wrapper. The wrapped text replaces source, because the elements
            // are later taken from source by way of doc and the two must describe the same text.
            source = wrapper_start() + **text + std::string(kWrapperEnd);
            doc = xml::parse(source);
            if (!doc) return std::unexpected(unreadable());
        }
        // The first datasets element in node order is taken at whatever depth it stands, as a
        // whole-stream XFA entry or the wrapper puts it below the root.
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < doc->nodes().size() && !found; ++i)
            if (doc->node(i).kind == xml::NodeKind::Element && doc->node(i).name == "datasets")
                found = i;
        if (found) {
            auto own = element_source_with_namespaces(source, *doc, *found);
            if (!own) return std::unexpected(unreadable());
            datasets = std::move(*own);
            if (const auto data = doc->first_child(*found, "data")) {
                const auto records = doc->child_elements(*data);
                // A single record becomes the root of the plain XML. With none or several the data
                // element is kept around them, since an XML document has exactly one root.
                content = element_source_with_namespaces(source, *doc,
                                                         records.size() == 1 ? records[0] : *data);
                if (!content) return std::unexpected(unreadable());
            }
        }
    }
    std::string out(kHeader);
    if (xdp) {
        out += fmt::format("<xdp:xdp xmlns:xdp=\"{}\">\n", kXdpNamespace);
        out += datasets;
        out += fmt::format("\n<pdf href=\"{}\" xmlns=\"{}\"/>\n</xdp:xdp>\n",
                           escape_xml_text(href).text, kXdpPdfNamespace);
    } else {
        // Without a data element there is no content, and the datasets element is written instead.
        out += content.value_or(datasets);
        out += '\n';
    }
    return out;
}

}  // namespace folionix::xfa
