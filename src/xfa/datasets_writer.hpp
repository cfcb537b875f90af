#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "xfa/data_changes.hpp"
#include "xfa/error.hpp"
#include "xfa/text_encoding.hpp"

namespace folionix::xfa {

// What a datasets write did, with its notes for the user.
struct DatasetsReport {
    std::vector<std::string> notes;
    std::optional<cos::ObjectId> datasets_id;  // the stream written
    bool changed = false;                      // datasets written and AcroForm stored
};

// Applies the updates to the document's datasets packet (or to its whole XDP stream) and
// stores the result: into the stream `earlier` names when the XFA entry still points at it,
// else as a new object the XFA entry is pointed at. A packet is written back in the encoding
// it was read in. Problems are notes; the only error is a catalog that cannot be stored, by
// which time the datasets stream may already be stored (so callers write on a working copy).
std::expected<DatasetsReport, cos::Error> write_datasets(cos::Document& document,
                                                         const std::vector<DataUpdate>& updates,
                                                         std::optional<cos::ObjectId> earlier);

// Each update applied in turn; none when no update changed anything.
std::optional<std::string> apply_updates(std::string_view text, bool whole_xdp,
                                         const std::vector<DataUpdate>& updates,
                                         std::vector<std::string>& notes);

// Whether the text may be stored: at most 48 MB and well-formed (a packet also inside the
// wrapper).
bool check_datasets_text(std::string_view text, bool whole_xdp, std::vector<std::string>& notes);

// The first datasets name at an even position that has a packet after it.
std::optional<std::size_t> xfa_array_datasets_position(const cos::Array& array);
// Whether some element names the postamble packet (a new packet goes right before it).
bool xfa_array_has_postamble(const cos::Array& array);

}  // namespace folionix::xfa
