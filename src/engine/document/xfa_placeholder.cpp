/*
 * Tests the session's own flags first, so that the parsed document is classified only when they
 * leave the question open.
 */
#include "engine/document/xfa_placeholder.hpp"

#include "xfa/xfa_kind.hpp"

namespace folionix::engine {

bool shows_xfa_placeholder(const OpenDocument& document) {
    if (document.xfa_dynamic != true || document.xfa_laid_out || document.form_session ||
        !document.document)
        return false;
    const auto kind = xfa::classify(*document.document);
    return kind && kind->needs_rendering && !kind->laid_out;
}

}  // namespace folionix::engine
