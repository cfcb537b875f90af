#pragma once

// What the session keeps of a laid-out XFA form while it is open: the template parsed once, the
// presence and access its scripts set, the fields that show each template object, and what the
// last layout made. Script runs read it instead of parsing the packets and walking the field
// tree again, and a run that lays the form out anew hands back a new one.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "cos/document.hpp"
#include "xfa/overrides.hpp"
#include "xfa/template_model.hpp"
#include "xfa/xfa_kind.hpp"

namespace folionix::engine {

// Shared by the states of the undo history that have the same form; never changed once made,
// so that stepping back finds the session its state had.
struct FormSession {
    std::shared_ptr<const xfa::Template> form;  // as the packets hold it, overrides not applied
    xfa::Overrides overrides;                   // as stored in the document
    // SOM expression of a template object -> the full name of the field that shows it.
    std::unordered_map<std::string, std::string> som_fields;
    xfa::LayoutOutcome layout;  // pages, fields and notes of the last layout
};

// The session of a form this program laid out (the document carries the layout marker); none for
// other documents and for a template that cannot be read.
std::shared_ptr<const FormSession> open_form_session(const cos::Document& document);

// The session after the form was laid out again from `form` with these overrides: the field map
// read from the new fields.
std::shared_ptr<const FormSession> relaid_form_session(const cos::Document& document,
                                                       std::shared_ptr<const xfa::Template> form,
                                                       xfa::Overrides overrides,
                                                       xfa::LayoutOutcome layout);

// The same session with its field map read again from the document's fields, after fields were
// renamed: a laid-out field keeps the SOM expression it shows under its new name.
std::shared_ptr<const FormSession> with_fields_of(const FormSession& session, const cos::Document& document);

}  // namespace folionix::engine
