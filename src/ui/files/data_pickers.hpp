#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "jobs/file_dialog.hpp"

// What the data exchange commands show in their file pickers: titles, filters and suggested
// names, decided before a picker opens.
namespace folionix::ui::files {

// The document's file name without every trailing ".pdf", then without every trailing ".PDF";
// other letter cases stay ("Form.Pdf" keeps its extension).
std::string document_stem(std::string_view file_name);

// Exporting comments (`comments`) or form data; a document with an XFA form offers XML first.
jobs::DialogRequest export_data_request(bool comments, bool has_xfa, std::string_view stem);
jobs::DialogRequest import_data_request();
jobs::DialogRequest merge_files_request();
jobs::DialogRequest save_spreadsheet_request();
// Office kinds in command order: 0 DOCX, 1 PPTX, 2 HTML, 3 RTF; the filter is the extension.
jobs::DialogRequest office_export_request(std::uint8_t kind, std::string_view stem);
// The save dialog "Export" for a PDF made before it opens: one PDF filter, stem + ".pdf".
jobs::DialogRequest pdf_export_request(std::string_view stem);

}  // namespace folionix::ui::files
