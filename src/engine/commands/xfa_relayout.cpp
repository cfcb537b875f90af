/*
 * Lays an XFA form out again with merged overrides and carries the pages' comments over to the new
 * pages. relayout_xfa_form collects the comments while the old pages exist, runs the layout, then
 * hands them to add_comments page by page. Drawing the widgets is a separate step,
 * rebuild_widget_appearances, which the caller runs afterwards.
 */
#include "engine/commands/xfa_relayout.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/session/form_session.hpp"
#include "engine/session/xfa_layout_on_open.hpp"
#include "forms/appearance/widget_appearance.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "xfa/layout_entry.hpp"

namespace folionix::engine {
namespace {

// The annotations of a page that are not widgets of its fields.
std::vector<cos::Object> comments_of(const cos::Document& document, const pages::Page& page) {
    // Entries are returned as they stand in the array, so a reference stays a reference and can be
    // put on another page. A missing Annots, or one that is no array, gives an empty list.
    std::vector<cos::Object> out;
    const cos::Object* annots = page.dict.get("Annots");
    if (annots == nullptr)
        return out;
    const cos::SharedObject list = document.resolve(*annots);
    const cos::Array* array = list->as_array();
    if (array == nullptr)
        return out;
    for (const cos::Object& entry : *array) {
        const cos::SharedObject annot = document.resolve(entry);
        const cos::Dictionary* dict = annot->as_dict();
        if (dict != nullptr && dict->get_name("Subtype") != "Widget")
            out.push_back(entry);
    }
    return out;
}

// Appends the comments to the page's Annots and points them at the page.
void add_comments(cos::Document& document, const pages::Page& page,
                  const std::vector<cos::Object>& comments) {
    // Works on copies and writes them back. Annotations already on the page, such as new widgets,
    // stay first; comments follow.
    cos::Dictionary dict = page.dict;
    cos::Array annots;
    if (const cos::Object* existing = dict.get("Annots")) {
        const cos::SharedObject list = document.resolve(*existing);
        if (const cos::Array* array = list->as_array())
            annots = *array;
    }
    for (const cos::Object& comment : comments) {
        annots.push_back(comment);
        // Only a comment with an object number can be rewritten by number. One written directly in
        // the array is appended unchanged.
        if (const auto reference = comment.as_reference()) {
            const cos::SharedObject annot = document.get_object(reference->number);
            if (const cos::Dictionary* annot_dict = annot->as_dict()) {
                cos::Dictionary moved = *annot_dict;
                moved.set("P", page.id);
                document.replace_object(reference->number, reference->generation, std::move(moved));
            }
        }
    }
    dict.set("Annots", std::move(annots));
    document.replace_object(page.id.number, page.id.generation, std::move(dict));
}

// An unsigned signature field has no dictionary in V and is drawn like other fields.
bool holds_signature(const cos::Document& document, const forms::Field& field) {
    if (field.kind != forms::FieldKind::Signature)
        return false;
    const auto dict = document.resolve_dict(cos::Object(field.id));
    const cos::Object* value = dict ? dict->get("V") : nullptr;
    return value && document.resolve(*value)->as_dict();
}

}  // namespace

std::expected<void, forms::FormError> rebuild_widget_appearances(cos::Document& document) {
    const forms::FieldList list = forms::fields(document);
    for (const forms::Field& field : list.fields) {
        if (holds_signature(document, field))
            continue;
        if (auto built = forms::build_widget_appearance(document, field, std::nullopt); !built)
            return built;
    }
    return {};
}

Result<std::vector<std::string>> relayout_xfa_form(cos::Document& document, ChangeContext& context,
                                                   const xfa::Overrides& changed) {
    std::shared_ptr<const FormSession> session =
        context.form_session ? context.form_session : open_form_session(document);
    if (!session)
        return std::unexpected(Error::message("the form was not laid out when it was opened"));
    // Taken from the document before the write below, for the way back if the layout fails.
    const xfa::Overrides before = xfa::read_overrides(document);
    xfa::Overrides overrides = session->overrides;
    // A changed value wins over the session's for the same key; other keys keep theirs.
    for (const auto& [som, value] : changed.presence)
        overrides.presence[som] = value;
    for (const auto& [som, value] : changed.access)
        overrides.access[som] = value;
    // The layout reads the overrides from the document, so they are stored first.
    if (auto stored = xfa::write_overrides(document, overrides); !stored)
        return std::unexpected(Error::message(stored.error().to_string()));

    std::vector<std::vector<cos::Object>> comments;
    for (const pages::Page& page : pages::catalog_pages(document))
        comments.push_back(comments_of(document, page));
    auto outcome = xfa::relayout_form(document, *session->form, xfa_uri_allowed);
    if (!outcome) {
        // A refused layout (a signed form) changed nothing else, and the stored overrides must
        // go on matching the pages the document shows.
        (void)xfa::write_overrides(document, before);
        return std::unexpected(Error::message(outcome.error().to_string()));
    }
    // Copied first, because the outcome is moved into the new session next.
    std::vector<std::string> notes = outcome->notes;
    context.form_session =
        relaid_form_session(document, session->form, std::move(overrides), std::move(*outcome));

    const std::vector<pages::Page> laid_out = pages::catalog_pages(document);
    // Without this return, size() - 1 below would wrap round on zero pages.
    if (laid_out.empty())
        return notes;
    std::vector<std::vector<cos::Object>> moved(laid_out.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < comments.size(); ++i) {
        // With five old pages and three new ones, indexes 0, 1 and 2 keep their place, while 3 and
        // 4 both go to 2.
        auto& target = moved[std::min(i, laid_out.size() - 1)];
        target.insert(target.end(), comments[i].begin(), comments[i].end());
        count += comments[i].size();
    }
    // One call per page with all its comments: add_comments starts from the dictionary held in
    // laid_out, so a second call for the same page would overwrite what the first added.
    for (std::size_t i = 0; i < laid_out.size(); ++i)
        if (!moved[i].empty())
            add_comments(document, laid_out[i], moved[i]);
    if (count > 0)
        notes.push_back(fmt::format(
            "The form was laid out again; its {} comment(s) stay on the page of the same number",
            count));
    return notes;
}

}  // namespace folionix::engine
