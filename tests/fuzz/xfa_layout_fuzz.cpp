// Lays arbitrary bytes out as an XFA template (with the data packet they may hold) and stores
// the result as a static form: nothing may crash, hang or grow without bound, and the saved
// file must stay within the layout's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cos/save_options.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/form_writer.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/template_reader.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto model = xfa::parse_template(text);
    if (!model)
        return 0;
    const auto tree = xfa::parse_xml(text);
    const auto layout = xfa::lay_out_template(*model, tree ? &*tree : nullptr);
    if (!layout)
        return 0;
    if (layout->pages.empty() || layout->pages.size() > xfa::kMaxLayoutPages)
        std::abort();
    cos::Document document = cos::Document::new_document();
    const auto written =
        xfa::write_laid_out_form(document, *layout, [](std::string_view) { return false; });
    if (!written || written->pages != layout->pages.size())
        std::abort();
    if (!document.save(cos::SaveOptions{}))
        std::abort();
    return 0;
}
