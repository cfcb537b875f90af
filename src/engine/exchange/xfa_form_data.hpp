#pragma once

// The XFA side of form data: an XFA form's AcroForm fields as the XFA data sees them, their
// values written into the datasets after a fill, and XFA data files imported.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/change_context.hpp"
#include "engine/error.hpp"
#include "engine/exchange/field_data.hpp"

namespace folionix::engine::exchange {

// The AcroForm holds an XFA entry.
bool has_xfa(const cos::Document& document);

// Writes the current values of the named fields into the XFA datasets; the writer's notes go
// to the context's form notes. Nothing for a form without XFA.
Result<void> write_xfa_field_values(cos::Document& document, const std::vector<std::string>& names,
                                    ChangeContext& context);

// Puts a picture chosen for a field of an XFA form into its data node as well (refused unless
// PNG, JPEG or GIF); whether it was written: not for forms without XFA, fields the form lacks
// and fields the template shows other than as an image.
Result<bool> write_xfa_picture(cos::Document& document, std::string_view name,
                               const cos::Bytes& picture, ChangeContext& context);

// Replaces the form's XFA data with the file's and sets the AcroForm fields from it.
Result<void> import_xfa_data(cos::Document& document, cos::ByteView bytes, ImportSummary& summary,
                             ChangeContext& context);

// The XFA data's value for each AcroForm field that has one, as entries to import.
std::vector<FieldData> xfa_field_data(const cos::Document& document);

// Gives the AcroForm fields of an XFA form the values its data holds, where they differ (the
// data is the form's record, the fields mirror it). Whether any field changed; a document the
// values cannot be written into is left as it was.
bool take_xfa_data_values(cos::Document& document);

// How many fields hold a value other than the one the XFA data gives them.
std::uint64_t fields_off_their_data(const cos::Document& document);

}  // namespace folionix::engine::exchange
