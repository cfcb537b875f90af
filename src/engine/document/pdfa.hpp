#pragma once

#include <optional>
#include <vector>

#include "engine/session/open_document.hpp"
#include "preflight/check.hpp"
#include "preflight/conformance.hpp"

// PDF/A as the interface asks for it: the findings for a level, and what the document
// declares. A document kept without being parsed has neither: its findings are none (not
// verified), never an empty list, which would read as conforming.
namespace folionix::engine {

std::optional<std::vector<preflight::Issue>> pdfa_findings(const OpenDocument& document, preflight::PdfaLevel level);
preflight::DeclaredConformance pdfa_declaration(const OpenDocument& document);

}  // namespace folionix::engine
