#pragma once

// Taking the XFA out of a document so that it is a plain AcroForm document: its pages and
// fields stay, the XFA entries, private field keys, usage rights and packet streams go.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "xfa/error.hpp"

namespace folionix::xfa {

// What the user loses with the XFA.
struct RemovalReport {
    // Non-blank data values no field shows; none when the packets, the data or the template
    // could not be read.
    std::optional<std::uint64_t> dropped_values;
    std::vector<std::string> removed_packets{};  // in the order found
    std::vector<std::string> layout_notes{};     // the layout marker's, kept for the user
    std::uint64_t script_buttons = 0;          // fields that carried FXXfaClick
    std::uint64_t image_fields = 0;            // fields that carried FXXfaImage
    std::uint64_t private_keys_removed = 0;
    bool usage_rights_removed = false;
};

// Removes the XFA in memory (changed objects only). Only objects that are streams are freed:
// an XFA array that names the catalog, the AcroForm or a page leaves them in place. A document
// without XFA comes back unchanged with an empty report. Fails only when a field object that
// carried private keys is no dictionary when stored back; fields stored before stay changed.
Result<RemovalReport> remove_xfa(cos::Document& document);

// The report as notes for the user, in a fixed order.
std::vector<std::string> removal_notes(const RemovalReport& report);

}  // namespace folionix::xfa
