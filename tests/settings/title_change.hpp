// A small change whose effect shows after a fresh reading: the document's /Info title.
#pragma once

#include <string>

#include "cos/document.hpp"
#include "engine/session/engine.hpp"
#include "support/session_commit.hpp"

namespace folionix::settings::testing {

inline folionix::testing::DocumentChange set_title(std::string title) {
    // The lambda owns the title, so it can run after set_title has returned.
    return [title = std::move(title)](cos::Document& doc) -> engine::Result<void> {
        cos::Object value = cos::String{title, false};
        if (const auto info = doc.trailer.get_reference("Info")) {
            // Edits a clone and stores it under the same number and generation, which keeps the
            // other Info entries and the trailer's reference.
            cos::Object copy = doc.get_object(info->number)->clone();
            if (cos::Dictionary* dict = copy.as_dict()) {
                dict->set("Title", std::move(value));
                doc.replace_object(info->number, info->generation, std::move(copy));
                return {};
            }
        }
        // Reached without an Info reference or when its object is no dictionary; value has not
        // been moved from on this path.
        doc.trailer.set("Info", doc.add_object(cos::Dictionary{{"Title", std::move(value)}}));
        return {};
    };
}

}  // namespace folionix::settings::testing
