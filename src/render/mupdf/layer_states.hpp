#pragma once

#include <vector>

#include "render/mupdf/mupdf_context.hpp"
#include "render/render_settings.hpp"

namespace folionix::render::mupdf {

// The visibility of a document's optional-content groups as the interpreter reads it: the
// document's default configuration, with the user's overrides on top.
class LayerStates {
  public:
    // Makes the document's group states those of `overrides` (none: the defaults). Cheap when
    // an equal list is applied again. Call with the document's mutex held; MuPDF errors are
    // thrown as MuPDF exceptions.
    void apply(fz_context* ctx, pdf_document* doc, const std::vector<LayerOverride>* overrides);

  private:
    bool read_ = false;
    std::vector<int> defaults_;           // per group, in the order of the document's group list
    std::vector<LayerOverride> applied_;  // the overrides the states were last made from
};

}  // namespace folionix::render::mupdf
