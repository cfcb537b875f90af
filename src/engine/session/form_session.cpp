/*
 * Builds the immutable record of a laid-out XFA form from its document. Opening reads every part
 * from the document, a new layout hands in the parts it already has, and both read the field map
 * from the fields the document holds at that moment.
 */
#include "engine/session/form_session.hpp"

#include "xfa/read_template.hpp"
#include "xfa/som_field_map.hpp"

namespace folionix::engine {

std::shared_ptr<const FormSession> open_form_session(const cos::Document& document) {
    auto layout = xfa::read_layout_marker(document);
    // The marker is looked for first, so a document without one never has its template parsed.
    if (!layout) return nullptr;
    auto form = xfa::read_template(document);
    if (!form) return nullptr;
    return relaid_form_session(document, std::make_shared<const xfa::Template>(std::move(*form)),
                               xfa::read_overrides(document), std::move(*layout));
}

std::shared_ptr<const FormSession> relaid_form_session(const cos::Document& document,
                                                       std::shared_ptr<const xfa::Template> form,
                                                       xfa::Overrides overrides,
                                                       xfa::LayoutOutcome layout) {
    auto session = std::make_shared<FormSession>();
    session->form = std::move(form);
    session->overrides = std::move(overrides);
    // The document passed in must already hold the laid-out fields, or the map would describe the
    // earlier ones.
    session->som_fields = xfa::som_field_map(document);
    session->layout = std::move(layout);
    return session;
}

std::shared_ptr<const FormSession> with_fields_of(const FormSession& session, const cos::Document& document) {
    // Works on a copy because history states may share the given session; the parsed template is
    // shared by pointer, not parsed again.
    auto renamed = std::make_shared<FormSession>(session);
    renamed->som_fields = xfa::som_field_map(document);
    return renamed;
}

}  // namespace folionix::engine
