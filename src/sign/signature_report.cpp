/*
 * Records each message together with its effect on the status, so the status reflects whichever
 * call came last.
 */
#include "sign/signature_report.hpp"

namespace folionix::sign {

void SignatureReport::add_message(Message message) {
    messages.push_back(std::move(message));
    status = SignatureStatus::Invalid;
}

void SignatureReport::add_unsupported(std::string text) {
    messages.emplace_back(kCantCheckYetMessage, MessageArg{MessageArg::Text{std::move(text)}});
    status = SignatureStatus::Unknown;
}

}  // namespace folionix::sign
