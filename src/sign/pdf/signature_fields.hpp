#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::sign::pdf {

// A signature field of a document; signed when it holds a signature value.
struct SignatureField {
    std::string field_name;  // the full name, parts joined with "."
    bool is_signed = false;

    bool operator==(const SignatureField&) const = default;
};

// The signature fields of the interactive form in field-tree order. A damaged field tree gives
// the fields it reaches.
std::vector<SignatureField> signature_fields(const cos::Document& document);

}  // namespace folionix::sign::pdf
