/*
 * Helpers that gather notes, messages and certificates at the end of a caller's list.
 */
#include "sign/pdf/report_notes.hpp"

#include <utility>

namespace folionix::sign::pdf {

void append_note_texts(std::vector<Message>& messages, const Notes& notes) {
    for (const std::string_view note : notes) {
        messages.emplace_back(note);
    }
}

void push_optional_message(std::vector<Message>& messages, std::optional<Message> message) {
    if (message) {
        messages.push_back(std::move(*message));
    }
}

// `certificates` must be another vector than `list`: a vector can't take a range of its own
// elements in insert.
void append_certificate_clones(std::vector<x509::Certificate>& list,
                               const std::vector<x509::Certificate>& certificates) {
    list.insert(list.end(), certificates.begin(), certificates.end());
}

}  // namespace folionix::sign::pdf
