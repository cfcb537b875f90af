// Reads arbitrary bytes as XFA packets (decoded as a packet stream is) and then as a template:
// nothing may crash, hang or grow without bound, and the model must keep its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xfa/template_reader.hpp"
#include "xfa/text_encoding.hpp"

using namespace folionix;

namespace {

void check(const xfa::Subform& subform, unsigned depth) {
    if (depth > xfa::kMaxContainerDepth + 1 || subform.occur_min > 1000) std::abort();
    if (subform.occur_max && *subform.occur_max < subform.occur_min) std::abort();
    for (const xfa::TemplateItem& item : subform.items)
        if (xfa::kind_of(item) == xfa::ItemKind::Subform)
            check(*std::get<base::Boxed<xfa::Subform>>(item), depth + 1);
        else if (xfa::kind_of(item) == xfa::ItemKind::Field) {
            const auto& field = std::get<xfa::Field>(item);
            if (field.items.size() > 1000) std::abort();
            if (!field.save_items.empty() && field.save_items.size() < field.items.size())
                std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto decoded = xfa::decode_text(bytes);
    const auto model = xfa::parse_template(decoded ? std::string_view(decoded->text) : bytes);
    if (model) check(model->root, 0);
    return 0;
}
