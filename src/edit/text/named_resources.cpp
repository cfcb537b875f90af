/*
 * Looks up forms and fonts by name in a resource dictionary and returns copies that no longer
 * depend on the looked-up object. A missing name or a value of the wrong type gives nullopt, not
 * an error. The FormBudget is shared by the forms of one interpretation and changes here, while
 * the chain is only read: the caller has to add each opened form's id before it interprets that
 * form's content, or the cycle check can't see it.
 */
#include "edit/text/named_resources.hpp"

#include <algorithm>
#include <cmath>

#include "edit/text/page_content.hpp"
#include "fonts/font_program.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {
namespace {

bool is_subset_name(std::string_view name) {
    // The first plus must be at index 6, which also proves the name has the six characters the
    // loop reads. ABCDEF+Serif passes; ABC+DEF has its plus at 3 and fails.
    const std::size_t plus = name.find('+');
    if (plus != 6)
        return false;
    for (std::size_t i = 0; i < 6; ++i) {
        if (name[i] < 'A' || name[i] > 'Z')
            return false;
    }
    return true;
}

}  // namespace

std::optional<geom::Matrix> read_matrix(const cos::Document& document, const cos::Object& object) {
    const cos::Array* array = object.as_array();
    if (!array)
        return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        const cos::SharedObject value = document.resolve(element);
        if (auto n = value->as_number())
            numbers.push_back(*n);
    }
    // An infinite or NaN entry would spread through every matrix multiplied with this one.
    if (numbers.size() != 6 ||
        !std::ranges::all_of(numbers, [](double n) { return std::isfinite(n); }))
        return std::nullopt;
    return geom::Matrix{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
}

// Returns a copy, so callers may pass a temporary from resolve and keep the result.
std::optional<cos::Dictionary> read_dictionary(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict())
        return *dict;
    if (const cos::Stream* stream = object.as_stream())
        return stream->dict;
    return std::nullopt;
}

std::optional<FormXObject> open_form_xobject(const cos::Document& document,
                                             const cos::Dictionary& resources,
                                             std::string_view name, const geom::Matrix& ctm,
                                             const std::vector<cos::ObjectId>& chain,
                                             FormBudget& budget) {
    // Only worked out here; the refusal waits until the name has proved to be a form, so an image
    // past the limits doesn't set `exhausted`. Once that is set, the lookup is skipped, though a
    // form at a shallower level may still open.
    const bool allowed = chain.size() < kMaxFormNesting && budget.opened < kMaxFormsOpened;
    if (!allowed && budget.exhausted)
        return std::nullopt;
    const cos::Object* xobjects_value = resources.get("XObject");
    if (!xobjects_value)
        return std::nullopt;
    const auto xobjects = read_dictionary(*document.resolve(*xobjects_value));
    if (!xobjects)
        return std::nullopt;
    const cos::Object* entry = xobjects->get(name);
    if (!entry)
        return std::nullopt;
    FormXObject form;
    cos::SharedObject object;
    // Only a reference has an id to look for in the chain. A form held directly leaves `indirect`
    // false and `id` at its default, so check `indirect` before using `id`.
    if (auto id = entry->as_reference()) {
        if (std::ranges::find(chain, *id) != chain.end())
            return std::nullopt;
        object = document.get_object(id->number);
        form.indirect = true;
        form.id = *id;
    } else {
        object = cos::share(*entry);
    }
    const cos::Stream* stream = object->as_stream();
    if (!stream || !stream->dict.get("Subtype") || !stream->dict.get("Subtype")->is_name("Form"))
        return std::nullopt;
    if (!allowed) {
        budget.exhausted = true;
        return std::nullopt;
    }
    // A /Matrix that can't be read counts as absent, and the form is then placed by the CTM alone.
    std::optional<geom::Matrix> matrix;
    if (const cos::Object* value = stream->dict.get("Matrix"))
        matrix = read_matrix(document, *document.resolve(*value));
    std::optional<cos::Dictionary> own_resources;
    if (const cos::Object* value = stream->dict.get("Resources"))
        own_resources = read_dictionary(*document.resolve(*value));
    ++budget.opened;
    form.content = stream->decode(kPageStreamDecodeLimit).value_or(cos::Bytes{});
    // A form without resources of its own uses those of the content that draws it.
    form.resources = own_resources ? std::move(*own_resources) : resources;
    // The form's matrix applies first: a shift by 10 under a CTM that scales by 2 puts the form's
    // origin at 20.
    form.matrix = matrix ? geom::Matrix::concat(*matrix, ctm) : ctm;
    return form;
}

std::optional<cos::Bytes> reusable_font_program(const cos::Document& document,
                                                const cos::Dictionary& fonts,
                                                std::string_view name) {
    const cos::Object* value = fonts.get(name);
    if (!value)
        return std::nullopt;
    const auto dict = read_dictionary(*document.resolve(*value));
    if (!dict)
        return std::nullopt;
    // A subset holds only the glyphs its document used, so new letters could be missing. The name
    // is tested before the program is extracted.
    if (is_subset_name(fonts::PdfFont::from_dictionary(document, *dict).name))
        return std::nullopt;
    auto program = fonts::embedded_font_program(document, *dict);
    if (!program || !fonts::check_font_program(*program))
        return std::nullopt;
    return program;
}

}  // namespace folionix::edit
