// Document-level scripts: the catalog's JavaScript name tree, one script per name.
#include "engine/commands/apply_kinds.hpp"
#include "forms/document_scripts.hpp"

namespace folionix::engine {

Result<void> apply_kind(cos::Document& document, const EditOp::SetDocumentJavaScript& op,
                        ChangeContext&) {
    auto written = forms::set_document_script(document, op.name, op.code);
    if (!written)
        return std::unexpected(Error::wrapped(Error::Kind::Form, written.error().to_string()));
    return {};
}

}  // namespace folionix::engine
