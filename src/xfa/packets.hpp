#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "xfa/error.hpp"

namespace folionix::xfa {

// The most one reading decodes of the packet streams, each alone and all together.
inline constexpr std::uint64_t kMaxPacketBytes = 67'108'864;

struct XfaPackets {
    // The packet text: the stream's text when XFA is one stream; the texts of the array's
    // streams, each followed by a line feed, when it is an array; empty when it holds no
    // "<template".
    std::string text;
    // The catalog's NeedsRendering when it is a boolean, else the AcroForm's, else false.
    bool needs_rendering = false;
    // The AcroForm's Fields is an array with at least one element.
    bool has_fields = false;
};

// The dictionary of an object or of its stream; none for other kinds and for empty ones.
std::optional<cos::Dictionary> dictionary_of(const cos::Object& object);

// The XFA of a document, decoded and joined; nothing when it has none (no catalog, AcroForm
// or XFA entry). Fails when a packet stream does not decode or the streams together decode
// past kMaxPacketBytes. A packet that is not valid text is decoded leniently.
Result<std::optional<XfaPackets>> read_packets(const cos::Document& document);

// Whether the document's XFA form is dynamic (NeedsRendering, or no AcroForm fields of its own:
// its pages come from laying out the template) rather than static; none without XFA or when
// its packets cannot be read. The structure report's XFA flag.
std::optional<bool> dynamic_form(const cos::Document& document);

// One packet stream's text (`object` is the XFA entry or one array element, a reference
// followed); nothing when it is not a stream. `total` counts the decoded bytes of this reading.
Result<std::optional<std::string>> read_packet_stream(const cos::Document& document,
                                                      std::uint64_t& total,
                                                      const cos::Object& object);

}  // namespace folionix::xfa
