#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cos/object.hpp"
#include "cos/xref_index.hpp"

namespace folionix::cos {

// One cross-reference section that reading the chain went through. Saving an incremental update
// links to the newest one and writes the same kind of cross-reference data.
struct Revision {
    std::uint64_t offset = 0;  // as the file gives it (startxref or /Prev)
    bool is_stream = false;
    // Found only after adding the header offset: the file counts its offsets from the header.
    bool relative_to_header = false;

    bool operator==(const Revision&) const = default;
};

// An object number whose cross-reference data was doubtful in the section at section_offset.
struct XrefAnomaly {
    std::uint64_t section_offset = 0;
    std::uint32_t number = 0;

    bool operator==(const XrefAnomaly&) const = default;
};

// What reading the cross-reference chain hands to the opener.
struct XrefChain {
    Dictionary trailer;
    std::vector<Revision> revisions;  // oldest first
    XrefIndex index;
    std::vector<XrefAnomaly> anomalies;  // in the order found; empty for the Links form
    // The walk came back to a section it had read (or passed the section limit) and stopped
    // there: the sections before the loop may be missing.
    bool looped = false;
};

using SharedRevisions = std::shared_ptr<const std::vector<Revision>>;
using SharedAnomalies = std::shared_ptr<const std::vector<XrefAnomaly>>;

}  // namespace folionix::cos
