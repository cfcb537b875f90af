// The data exchange pickers: the suggested name and the order of the formats offered.
#include <gtest/gtest.h>

#include "ui/files/data_pickers.hpp"

namespace folionix::ui::files {
namespace {

// Checks the requests handed to the file dialogs by comparing their fields; no dialog opens. The
// export tests pass a bare stem, the form document_stem produces, and expect the extension to be
// added. filter_names keeps the filters' order, so comparing whole lists also checks which format
// is offered first.
TEST(DataPickers, StemDropsOnlyTheUsualPdfSpellings) {
    // Lower-case endings go first, repeatedly, and then upper-case ones. So "a.PDF.pdf" becomes
    // "a", while "a.pdf.PDF" loses only ".PDF" and keeps the rest. Mixed case stays, and ".pdf"
    // leaves an empty stem.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Invoice.pdf", "Invoice"},       {"Form.PDF", "Form"},
        {"Form.Pdf", "Form.Pdf"},         {"a.pdf.pdf", "a"},
        {"a.PDF.pdf", "a"},               {"a.pdf.PDF", "a.pdf"},
        {".pdf", ""},                     {"notes", "notes"}};
    for (const auto& [name, stem] : cases) EXPECT_EQ(document_stem(name), stem) << name;
}

std::vector<std::string> filter_names(const jobs::DialogRequest& request) {
    std::vector<std::string> names;
    for (const jobs::FileFilter& filter : request.filters) names.push_back(filter.name);
    return names;
}

TEST(DataPickers, ExportOffersXfdfFirstUnlessTheFormIsXfa) {
    const jobs::DialogRequest plain = export_data_request(false, false, "Invoice");
    EXPECT_EQ(plain.kind, jobs::DialogKind::Save);
    EXPECT_EQ(plain.title, "Export form data");
    EXPECT_EQ(plain.file_name, "Invoice.xfdf");
    EXPECT_EQ(filter_names(plain),
              (std::vector<std::string>{"XFDF", "FDF", "XML", "CSV", "Text"}));

    // The suggested extension follows the first filter, so both change together for an XFA form.
    const jobs::DialogRequest xfa = export_data_request(false, true, "Invoice");
    EXPECT_EQ(xfa.file_name, "Invoice.xml");
    EXPECT_EQ(filter_names(xfa),
              (std::vector<std::string>{"XML", "XDP", "XFDF", "FDF", "CSV", "Text"}));

    // Exporting comments outweighs the XFA flag: XFDF stays first and the formats for form data
    // alone drop out.
    const jobs::DialogRequest comments = export_data_request(true, true, "Invoice");
    EXPECT_EQ(comments.title, "Export comments");
    EXPECT_EQ(comments.file_name, "Invoice.xfdf");
    EXPECT_EQ(filter_names(comments), (std::vector<std::string>{"XFDF", "FDF"}));

    EXPECT_EQ(save_spreadsheet_request().file_name, "report.csv");
    EXPECT_EQ(merge_files_request().kind, jobs::DialogKind::OpenMany);
    // The first import filter takes every extension the exports above can write, so one choice
    // shows them all.
    EXPECT_EQ(import_data_request().filters.at(0).extensions,
              (std::vector<std::string>{"xfdf", "fdf", "xml", "xdp", "csv", "txt"}));
}

TEST(DataPickers, OfficeExportOffersOnlyItsOwnFormat) {
    // The position in this list is the kind number passed to office_export_request, from 0 for
    // DOCX to 3 for RTF, so the order must match its numbering.
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"DOCX", "Report.docx"}, {"PPTX", "Report.pptx"}, {"HTML", "Report.html"}, {"RTF", "Report.rtf"}};
    for (std::uint8_t kind = 0; kind < kinds.size(); ++kind) {
        const jobs::DialogRequest request = office_export_request(kind, "Report");
        EXPECT_EQ(request.title, "Export");
        EXPECT_EQ(filter_names(request), std::vector<std::string>{kinds[kind].first});
        EXPECT_EQ(request.file_name, kinds[kind].second);
    }
    const jobs::DialogRequest pdf = pdf_export_request("Report");
    EXPECT_EQ(pdf.kind, jobs::DialogKind::Save);
    EXPECT_EQ(pdf.title, "Export");
    EXPECT_EQ(filter_names(pdf), std::vector<std::string>{"PDF"});
    EXPECT_EQ(pdf.file_name, "Report.pdf");
}

}  // namespace
}  // namespace folionix::ui::files
