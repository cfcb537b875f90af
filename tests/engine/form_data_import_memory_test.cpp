// A data file with a value past the longest a field takes is refused from a scan of its bytes,
// before any reader copies them: refusing a huge file must cost no more memory than the file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/exchange/field_data.hpp"
#include "session_fixtures.hpp"
#include "support/pdf_text.hpp"

namespace folionix::engine::exchange {
namespace {

// Resident memory of this process in KiB, now or at its peak since reset_peak().
std::size_t status_kib(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key)) return std::stoul(line.substr(key.size()));
    return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

cos::SharedBuffer one_field_form() {
    const std::string pdf = folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [10 10 200 30] /P 3 0 R >>",
    });
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

TEST(FormDataImportMemory, ALongValueIsRefusedBeforeTheFileIsCopied) {
    // Past glibc's largest mmap threshold, so every copy of the value is fresh memory.
    constexpr std::size_t kValue = 48u << 20;
    std::string value;
    value.reserve(kValue);
    while (value.size() < kValue) value += "Smith, John; ";
    const struct {
        const char* file_name;
        std::string before, after;
    } files[] = {
        // One column whose value holds commas: tab-separated by its name, one cell.
        {"data.txt", "Name\n", "\n"},
        {"data.tsv", "Name\tCity\n", "\tOslo\n"},
        {"data.csv", "Name,City\n\"", "\",Oslo\n"},
        {"data.xfdf",
         "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields>"
         "<field name=\"Name\"><value>",
         "</value></field></fields></xfdf>\n"},
        {"data.xml", "<fields><Name>", "</Name></fields>\n"},
        {"data.fdf", "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (Name) /V (",
         ") >>] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n"},
    };
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("form.pdf", std::nullopt, one_field_form());
    ASSERT_TRUE(id);
    for (const auto& f : files) {
        SCOPED_TRACE(f.file_name);
        const std::string contents = f.before + value + f.after;
        EditOp op{EditOp::ImportFormData{
            f.file_name, share_bytes(cos::Bytes(contents.begin(), contents.end()))}};
        reset_peak();
        const std::size_t resident = status_kib("VmRSS:");
        const auto imported = engine.apply_change(*id, op);
        const std::size_t grown_mib = (status_kib("VmHWM:") - resident) >> 10;
        ASSERT_FALSE(imported);
        EXPECT_EQ(imported.error().to_string(),
                  "this file has a value longer than 10 MiB, the most form data may give a field");
        // One copy of the value would grow the peak by all of its 48 MiB; the scan's pieces, and
        // the sanitizers' bookkeeping of them, stay well under half of that.
        EXPECT_LT(grown_mib, kValue >> 21) << "a refusal grew memory by " << grown_mib << " MiB";
    }
}

}  // namespace
}  // namespace folionix::engine::exchange
