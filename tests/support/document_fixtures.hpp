// Small documents built at test time: pages, comments, form fields and security chosen per test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/object.hpp"
#include "crypt/encryption_settings.hpp"

namespace folionix::engine::testing {

struct FixtureSpec {
    int pages = 1;
    std::vector<int> page_widths{};  // the MediaBox width of each page in turn; 612 beyond the list
    std::vector<std::string> annotation_subtypes{};  // all on the first page
    bool form_field = false;
    bool signed_field = false;
    std::string content{};                         // the first page's content stream; none when empty
    std::optional<std::string> content_mark{};     // that stream's own /FXMark /name
    std::optional<std::string> properties_mark{};  // /Properties /MC0 << /FXMark /name >>
    bool helvetica = false;                      // /Font /F1: Helvetica, not embedded
    // F1's /Encoding << /Differences [...] >>, e.g. [160 /nbspace]; none when empty.
    cos::Array helvetica_differences{};
    // /XObject /Fm0: a Form XObject 100 × 100 wide drawing this content.
    std::optional<std::string> form_xobject{};
    std::optional<std::string> title{};
    bool display_doc_title = false;
    // Encryption with user password "user" and owner password "owner".
    std::optional<crypt::Algorithm> algorithm{};
    std::int32_t permissions = -4;
};

inline cos::Dictionary dict(std::initializer_list<cos::DictEntry> entries) {
    return cos::Dictionary(entries);
}

// The whole file of the document `spec` describes, saved in full.
cos::SharedBuffer build_fixture(const FixtureSpec& spec);

}  // namespace folionix::engine::testing
