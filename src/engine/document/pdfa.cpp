/*
 * Passes an open document to the PDF/A checks. Both functions first test for a parsed document,
 * because they dereference it; without one, the declaration is a default value.
 */
#include "engine/document/pdfa.hpp"

namespace folionix::engine {

std::optional<std::vector<preflight::Issue>> pdfa_findings(const OpenDocument& document,
                                                           preflight::PdfaLevel level) {
    if (!document.document) return std::nullopt;
    return preflight::check_pdfa(*document.document, level);
}

preflight::DeclaredConformance pdfa_declaration(const OpenDocument& document) {
    if (!document.document) return {};
    return preflight::declared_conformance(*document.document);
}

}  // namespace folionix::engine
