#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

// A signature field of a document; signed when it holds a signature value.
struct SignatureRecord {
    std::string field_name;
    bool is_signed = false;

    bool operator==(const SignatureRecord&) const = default;
};

// The signature fields of the interactive form in field-tree order. A damaged field tree gives
// the fields it reaches.
std::vector<SignatureRecord> signature_fields(const cos::Document& document);

}  // namespace folionix::engine
