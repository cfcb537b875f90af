#pragma once

#include <optional>
#include <vector>

#include "sign/message.hpp"
#include "sign/notes.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::pdf {

// The fixed English notes as messages without argument, after those already there.
void append_note_texts(std::vector<Message>& messages, const Notes& notes);

// The message, when there is one, after those already there.
void push_optional_message(std::vector<Message>& messages, std::optional<Message> message);

// Copies of the certificates, in order, after those already in the list.
void append_certificate_clones(std::vector<x509::Certificate>& list,
                               const std::vector<x509::Certificate>& certificates);

}  // namespace folionix::sign::pdf
