#include "ui/commands/blank_pdf.hpp"

#include <fmt/format.h>

#include <string>

namespace folionix::ui::commands {

std::vector<std::uint8_t> blank_page_pdf(double width, double height) {
    // Page sizes are whole points here; the writer's own number form is not needed.
    const long w = static_cast<long>(width < 1 ? 1 : width);
    const long h = static_cast<long>(height < 1 ? 1 : height);
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] /Resources << >> "
                    "/Contents 4 0 R >>",
                    w, h),
        "<< /Length 0 >>\nstream\n\nendstream",
    };
    std::string file = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        offsets.push_back(file.size());
        file += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = file.size();
    file += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (const std::size_t offset : offsets) file += fmt::format("{:010} 00000 n \n", offset);
    file += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                        offsets.size() + 1, xref);
    return {file.begin(), file.end()};
}

}  // namespace folionix::ui::commands
