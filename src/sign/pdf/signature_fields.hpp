#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::sign::pdf {

// A widget annotation of a signature field.
struct SignatureWidget {
    std::optional<cos::ObjectId> id;  // none for a direct dictionary
    cos::Dictionary dictionary;

    bool operator==(const SignatureWidget&) const = default;
};

// One signature field of a document.
struct SignatureField {
    std::string full_name;       // the partial names of its ancestors and its own, joined by "."
    cos::Dictionary dictionary{};  // a copy of the field's dictionary (a stream's dictionary)
    std::vector<SignatureWidget> widgets{};  // the field first when it is its own widget
    std::optional<cos::ObjectId> id{};       // none for a direct field
    bool is_signed = false;                // its /V is a signature dictionary

    bool operator==(const SignatureField&) const = default;
};

// The signature fields of the interactive form: fields of type Sig (their own or inherited)
// with a partial name of their own, depth first, parents before children. A damaged field tree
// gives the fields it reaches; a document without a form gives none.
std::vector<SignatureField> signature_fields(const cos::Document& document);

}  // namespace folionix::sign::pdf
