/*
 * Records which document, at which change count, a request was made for, and later checks that
 * against the current state.
 */
#include "jobs/document_key.hpp"

namespace folionix::jobs {

DocumentKey record_document_key(const DocumentState& now) {
    if (!now.active_document) {
        return {};
    }
    if (now.active_change_count) {
        return {DocumentKey::Tag::Counted, *now.active_change_count, *now.active_document};
    }
    return {DocumentKey::Tag::Uncounted, 0, *now.active_document};
}

bool document_key_matches(const DocumentKey& key, const DocumentState& now) {
    switch (key.tag) {
        case DocumentKey::Tag::NoDocument:
            // A request bound to no document runs whatever is in front.
            return true;
        case DocumentKey::Tag::Counted:
            // An empty optional equals no value, so a closed tab or lost count fails.
            return now.active_document == key.document &&
                   now.active_change_count == key.revision;
        case DocumentKey::Tag::Uncounted:
            return now.active_document == key.document && !now.active_change_count;
    }
    return false;
}

}  // namespace folionix::jobs
