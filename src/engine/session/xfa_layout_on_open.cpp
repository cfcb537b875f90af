/*
 * Lays out an XFA form on a clone and moves the clone into the caller's document only on success,
 * so a failure leaves the document as it was.
 */
#include "engine/session/xfa_layout_on_open.hpp"

#include <fmt/format.h>

#include "engine/links/link_safety.hpp"
#include "xfa/layout_entry.hpp"

namespace folionix::engine {

bool xfa_uri_allowed(std::string_view address) {
    return check_link_uri(address).has_value();
}

XfaOpenLayout lay_out_xfa_on_open(cos::Document& document) {
    if (!xfa::needs_layout(document))
        return {};
    cos::Document copy = document.clone();
    auto outcome = xfa::layout_form(copy, xfa_uri_allowed);
    if (!outcome) {
        // Turning out not to be XFA is no failure for the user to hear of, so no note is made.
        if (outcome.error().kind() == xfa::XfaError::Kind::NotXfa)
            return {};
        return {false, {fmt::format("the XFA form could not be laid out: {}", outcome.error())}};
    }
    document = std::move(copy);
    return {true, std::move(outcome->notes)};
}

}  // namespace folionix::engine
