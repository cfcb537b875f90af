#pragma once

// AcroForm fields of an XFA form and their values in the XFA data, both ways: the data's value
// for each field when a form is opened or data imported, and the fields' values written back
// into the datasets after filling.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "xfa/data_changes.hpp"
#include "xfa/datasets_writer.hpp"
#include "xfa/error.hpp"
#include "xfa/template_model.hpp"

namespace folionix::xfa {

// An AcroForm field's value as exchanged with the XFA data: text (text fields and choices, a
// list's selections joined), a check box's state, a radio group's chosen export value, or a
// kind never exchanged (push buttons, signatures).
struct Unsupported {
    bool operator==(const Unsupported&) const = default;
};
using EntryValue = std::variant<std::string, bool, std::optional<std::string>, Unsupported>;

struct FieldEntry {
    std::string full_name;
    EntryValue value;
    cos::ObjectId id;  // the field dictionary
};

// The data's value for each entry that has one (not Unsupported), in entry order, of the
// entry's own kind. Without `root` the document's template is read; without one the names
// are split as they stand.
std::vector<std::pair<std::string, EntryValue>> data_field_values(
    const cos::Document& document, const Subform* root, const std::vector<FieldEntry>& entries);

// The binding itself once the template is settled: `root` the template's root subform, or
// null to split the names as they stand (areas then stay in the paths).
std::vector<std::pair<std::string, EntryValue>> bind_field_values(
    const cos::Document& document, const std::vector<FieldEntry>& entries, const Subform* root);

// The field's FXSom text, else its full name.
std::string field_som_or_name(const cos::Document& document, const FieldEntry& entry);
// A check box's on and off values from FXItems; "1" and "" without them.
std::pair<std::string, std::string> check_export_values(const cos::Document& document,
                                                        cos::ObjectId field);
// The format of the field's AFDate_FormatEx call.
std::optional<std::string> field_date_format(const cos::Document& document, cos::ObjectId field);
// Whether data text turns a check box with this on value on.
bool check_state_from_value(std::string_view data, std::string_view on);

// The value batch of the entries: each field's value in the form its data holds.
std::vector<ValueChange> field_value_changes(const cos::Document& document,
                                             const std::vector<FieldEntry>& entries,
                                             const Subform* root);

// Writes the fields' values into the datasets (one value batch; the writer runs even for an
// empty one). Without `root` the document's template is read.
Result<DatasetsReport> write_field_values(cos::Document& document, const Subform* root,
                                          const std::vector<FieldEntry>& entries,
                                          std::optional<cos::ObjectId> earlier);

// Puts a picture into the data node at `path` as base64 with its content type (at most 8 MB;
// the type cleaned to 64 characters of letters, digits, "+", "-", "." and "/").
Result<DatasetsReport> write_picture(cos::Document& document, const std::vector<SomSegment>& path,
                                     std::string_view content_type,
                                     std::span<const std::uint8_t> picture,
                                     std::optional<cos::ObjectId> earlier);

}  // namespace folionix::xfa
