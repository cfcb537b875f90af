/*
 * Fills in the requests for the file dialogs without opening one. The export builders append an
 * extension to the stem they are given, so document_stem has to take ".pdf" off first. Where a
 * name is suggested, its extension is that of the first filter, and the two must be changed
 * together.
 */
#include "ui/files/data_pickers.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "i18n/lookup.hpp"

namespace folionix::ui::files {
namespace {

// The suffix must not be empty, or the loop would not end. A name made up of the suffix alone
// becomes empty.
void strip_all(std::string& name, std::string_view suffix) {
    while (name.size() >= suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
}

}  // namespace

std::string document_stem(std::string_view file_name) {
    std::string stem(file_name);
    // The order shows in mixed names: "a.PDF.pdf" becomes "a", while "a.pdf.PDF" becomes "a.pdf".
    strip_all(stem, ".pdf");
    strip_all(stem, ".PDF");
    return stem;
}

// Format names (XFDF, FDF, ...) read the same in every language; "Text" is translated.
jobs::DialogRequest export_data_request(bool comments, bool has_xfa, std::string_view stem) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    const std::string text(i18n::tr("Text"));
    // Comments are tested first, so has_xfa makes no difference to their export.
    if (comments) {
        request.title = std::string(i18n::tr("Export comments"));
        request.filters = {{"XFDF", {"xfdf"}}, {"FDF", {"fdf"}}};
        request.file_name = std::string(stem) + ".xfdf";
    } else if (has_xfa) {
        request.title = std::string(i18n::tr("Export form data"));
        // XDP is offered here and not for a form without XFA.
        request.filters = {{"XML", {"xml"}}, {"XDP", {"xdp"}},  {"XFDF", {"xfdf"}},
                           {"FDF", {"fdf"}}, {"CSV", {"csv"}}, {text, {"txt"}}};
        request.file_name = std::string(stem) + ".xml";
    } else {
        request.title = std::string(i18n::tr("Export form data"));
        request.filters = {{"XFDF", {"xfdf"}}, {"FDF", {"fdf"}}, {"XML", {"xml"}},
                           {"CSV", {"csv"}},   {text, {"txt"}}};
        request.file_name = std::string(stem) + ".xfdf";
    }
    return request;
}

jobs::DialogRequest import_data_request() {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::string(i18n::tr("Import data"));
    // One filter covers the six extensions, so files of different formats show together in the
    // picker.
    request.filters = {{std::string(i18n::tr("Comment and form data")),
                        {"xfdf", "fdf", "xml", "xdp", "csv", "txt"}}};
    return request;
}

jobs::DialogRequest merge_files_request() {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenMany;
    request.title = std::string(i18n::tr("Select data files to merge"));
    request.filters = {{std::string(i18n::tr("Form data and PDF forms")), {"fdf", "xfdf", "pdf"}}};
    return request;
}

jobs::DialogRequest save_spreadsheet_request() {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.title = std::string(i18n::tr("Save the spreadsheet"));
    request.filters = {{"CSV", {"csv"}}};
    // This name is fixed, neither translated nor built from a stem.
    request.file_name = "report.csv";
    return request;
}

jobs::DialogRequest office_export_request(std::uint8_t kind, std::string_view stem) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kOffice{
        {{"DOCX", "docx"}, {"PPTX", "pptx"}, {"HTML", "html"}, {"RTF", "rtf"}}};
    // The table's order is the meaning of `kind`: 2 gives HTML, and a number past the end, such as
    // 7, falls back to DOCX.
    const auto& [filter, extension] = kOffice[kind < kOffice.size() ? kind : 0];
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.title = std::string(i18n::tr("Export"));
    request.filters = {{std::string(filter), {std::string(extension)}}};
    request.file_name = fmt::format("{}.{}", stem, extension);
    return request;
}

jobs::DialogRequest pdf_export_request(std::string_view stem) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.title = std::string(i18n::tr("Export"));
    // "PDF" is the format's name in every language.
    request.filters = {{"PDF", {"pdf"}}};
    // The stem is used unchanged, so "a" gives "a.pdf" and "a.pdf" would give "a.pdf.pdf".
    request.file_name = fmt::format("{}.pdf", stem);
    return request;
}

}  // namespace folionix::ui::files
