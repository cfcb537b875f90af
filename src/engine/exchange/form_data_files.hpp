#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/field_list.hpp"

// Session-side helpers around form data: reading many data files in turn for the spreadsheet
// merge, and the push buttons of a converted XFA form that scripts click.
namespace folionix::engine {

using FormDataFormat = exchange::DataFormat;

// Yields the field values of one input after another. A file that cannot be read stops the
// walk: nothing more is yielded and `error` says "{name}: {why}". A file without field values
// is passed over: it has nothing to put in a row.
struct FormDataFiles {
    std::vector<std::pair<std::string, cos::Bytes>> inputs;
    std::size_t next_input = 0;
    std::optional<std::string> error;

    std::optional<std::vector<exchange::FieldData>> next();
};

// The spreadsheet of several files' values, or the first unreadable file's "{name}: {why}".
Result<std::string> merge_data_files(std::vector<std::pair<std::string, cos::Bytes>> inputs);

// Push buttons without a value that carry the converted form's private click key (on the
// field or one of its widgets) get an empty text value, so the interface treats them as
// buttons that run the form's click script.
void mark_xfa_click_buttons(const cos::Document& document, std::vector<forms::Field>& fields);

// A text value the interface's field list keeps whole; of a longer one it keeps the start (as
// much as a box draws of one line) with its length, the editor reading the whole value when it
// opens. The list is read after every change and held beside the document: a value a script
// made of tens of megabytes must not be decoded and copied into it each time.
inline constexpr std::size_t kListedValueBytes = 64 * 1024;

// The document's fields as the interface lists them: forms::fields with the click buttons marked,
// long text values cut to their start.
forms::FieldList document_fields(const cos::Document& document);

}  // namespace folionix::engine
