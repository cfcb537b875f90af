#include "render/mupdf/layer_states.hpp"

namespace folionix::render::mupdf {

void LayerStates::apply(fz_context* ctx, pdf_document* doc,
                        const std::vector<LayerOverride>* overrides) {
    static const std::vector<LayerOverride> none;
    const std::vector<LayerOverride>& wanted = overrides != nullptr ? *overrides : none;
    if (read_ && wanted == applied_)
        return;
    // MuPDF numbers the groups in the order of the catalog's /OCProperties /OCGs array.
    pdf_obj* groups = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/OCProperties/OCGs");
    const int count = pdf_count_layers(ctx, doc);
    if (!read_) {
        defaults_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
        for (int i = 0; i < count; ++i)
            defaults_[static_cast<std::size_t>(i)] = pdf_layer_is_enabled(ctx, doc, i);
        read_ = true;
    }
    for (int i = 0; i < count; ++i) {
        int enabled = defaults_[static_cast<std::size_t>(i)];
        pdf_obj* group = pdf_array_get(ctx, groups, i);
        const int num = pdf_to_num(ctx, group);
        const int gen = pdf_to_gen(ctx, group);
        // The last override of a group wins, as if they were applied in order.
        for (const LayerOverride& o : wanted) {
            if (num != 0 && static_cast<std::uint32_t>(num) == o.number &&
                static_cast<std::uint16_t>(gen) == o.generation) {
                enabled = o.visible ? 1 : 0;
            }
        }
        pdf_enable_layer(ctx, doc, i, enabled);
    }
    applied_ = wanted;
}

}  // namespace folionix::render::mupdf
