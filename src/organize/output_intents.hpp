#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize {

// The print-production identity of a document that a document built from its pages keeps: the
// catalog's output intents as stored, the PDF/X identification and the trapping state, from the
// information dictionary or else from the metadata packet.

// The most decoded bytes read from an intent's colour profile (the metadata packet has the same
// limit of its own).
inline constexpr std::uint64_t OUTPUT_INTENT_DECODE_LIMIT = 64ull << 20;

// One element of the catalog's /OutputIntents; fields absent from it are empty.
struct OutputIntentEntry {
    std::string subtype;               // the /S name
    std::string condition_identifier;  // the /OutputConditionIdentifier string
    cos::Bytes profile;                // the /DestOutputProfile data, decoded when it decodes

    bool operator==(const OutputIntentEntry&) const = default;
};

struct OutputIntentInfo {
    std::vector<OutputIntentEntry> intents;
    std::optional<std::string> pdfx_version;
    std::optional<std::string> pdfx_conformance;
    std::optional<cos::Object> raw_intents;  // the catalog's /OutputIntents value as it stands
    std::optional<std::string> trapped;      // "True", "False" or "Unknown"
    bool has_metadata = false;               // the catalog's metadata packet could be read

    // Whether two sources state the same output condition: the intents pair by pair, the PDF/X
    // identification and the trapping state. How the intents are stored (`raw_intents`) and
    // whether a packet could be read do not change the condition.
    static bool eq(const OutputIntentInfo& a, const OutputIntentInfo& b);
};

// Never fails: whatever cannot be read is absent.
OutputIntentInfo read_output_intents(const cos::Document& document);

// The metadata packet a document built from pages gets: its own title (when it has one) and the
// trapping state and PDF/X identification of `info`, with `version` as the PDF/X version.
std::string pdfx_xmp_packet(const cos::Document& target, const OutputIntentInfo& info,
                            std::string_view version);

// Writes the identity into `target`, copying the intents (with their profiles) from `source`
// and reusing the objects `object_map` says were already copied. A PDF/X source that had a
// metadata packet gives the target a new one stating the identification (pdfx_xmp_packet).
Result<void> copy_output_intents(cos::Document& target, std::shared_ptr<const cos::Document> source,
                                 const OutputIntentInfo& info, const ObjectIdMap& object_map);

}  // namespace folionix::organize
