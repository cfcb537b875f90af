/*
 * Ties a signature dictionary that is already stored in the document to a form field, either an
 * existing unsigned one or a new one built here. Both ways rest on the same pattern: copy an
 * object, change the copy and store it back under its number and generation. Steps that touch the
 * same object run one after the other and load it afresh, so that the later copy starts from what
 * the earlier step stored. A step that fails ends the binding at once, and what was stored before
 * it stays stored.
 */
#include "sign/pdf/field_binding.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/signature_field_ops.hpp"

namespace folionix::sign::pdf {
namespace {

// Signatures exist, and the file is to be changed by appending only.
constexpr int kSigFlags = 3;
// Print and Locked.
constexpr int kWidgetFlags = 132;

// Generation 0 fits the numbers that add_object hands out; an object of another generation has to
// be referred to by its full id.
cos::Object reference(std::uint32_t number) {
    return cos::Object(cos::ObjectId{number, 0});
}

// The dictionary of the object under the number, copied; an empty one for other kinds.
cos::Dictionary dictionary_copy(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = document.get_object(number);
    if (object && object->as_dict()) {
        return *object->as_dict();
    }
    if (object && object->as_stream()) {
        return object->as_stream()->dict;
    }
    return {};
}

// A null value, or one that resolves to something other than an array, gives an empty array, so
// callers can append without asking whether the entry existed.
cos::Array array_copy(const cos::Document& document, const cos::Object* value) {
    const cos::SharedObject resolved = value ? document.resolve(*value) : nullptr;
    return resolved && resolved->as_array() ? *resolved->as_array() : cos::Array{};
}

// The page that shows the widget: its /P, else the page whose /Annots lists it.
std::optional<cos::ObjectId> page_of_widget(const cos::Document& document,
                                            const SignatureWidget& widget) {
    // /P is taken at its word, which spares the search through the pages.
    if (const auto page = widget.dictionary.get_reference("P")) {
        return page;
    }
    // A widget without an id is a direct object, and the search below compares references.
    if (!widget.id) {
        return std::nullopt;
    }
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const cos::Array annots = array_copy(document, page.dict.get("Annots"));
        if (std::ranges::find(annots, cos::Object(*widget.id)) != annots.end()) {
            return page.id;
        }
    }
    return std::nullopt;
}

cos::Array rect_array(const std::array<double, 4>& rect) {
    return {cos::Object(rect[0]), cos::Object(rect[1]), cos::Object(rect[2]), cos::Object(rect[3])};
}

}  // namespace

std::uint32_t add_object(cos::Document& document, cos::Object object) {
    return document.add_object(std::move(object)).number;
}

void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object) {
    document.replace_object(number, generation, std::move(object));
}

Result<void> set_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                       cos::Object value) {
    const cos::SharedObject loaded = document.get_object(id.number);
    // The loaded object is shared, so the change is made on a clone. An object that did not load
    // becomes a null object here and ends in the not-a-dictionary error below.
    cos::Object object = loaded ? loaded->clone() : cos::Object();
    cos::Dictionary* dictionary = object.as_dict();
    if (dictionary == nullptr && object.as_stream() != nullptr) {
        dictionary = &object.as_stream()->dict;
    }
    if (dictionary == nullptr) {
        return std::unexpected(Error::pdf(cos::Error::not_dictionary(id)));
    }
    dictionary->set(key, std::move(value));
    set_object(document, id.number, id.generation, std::move(object));
    return {};
}

Result<void> set_widget_appearance(cos::Document& document, cos::ObjectId widget,
                                   cos::Dictionary appearance) {
    return set_entry(document, widget, "AP", cos::Object(std::move(appearance)));
}

Result<void> set_signature_value(cos::Document& document, cos::ObjectId field,
                                 std::uint32_t signature) {
    return set_entry(document, field, "V", reference(signature));
}

Result<void> set_page_annots(cos::Document& document, cos::ObjectId page, cos::Array annots) {
    return set_entry(document, page, "Annots", cos::Object(std::move(annots)));
}

Result<void> set_catalog_acroform(cos::Document& document, cos::ObjectId catalog,
                                  cos::Dictionary form) {
    return set_entry(document, catalog, "AcroForm", cos::Object(std::move(form)));
}

Result<void> set_sig_flags_in_catalog(cos::Document& document, cos::ObjectId catalog) {
    const cos::SharedObject loaded = document.get_object(catalog.number);
    cos::Object object = loaded ? loaded->clone() : cos::Object();
    cos::Dictionary* dictionary = object.as_dict();
    if (dictionary == nullptr) {
        return std::unexpected(Error::pdf(cos::Error::not_dictionary(catalog)));
    }
    // When /AcroForm is a reference, `form` is not itself a dictionary and the flag is left to
    // set_sig_flags; the catalog is stored back either way.
    if (cos::Object* form = dictionary->get_mut("AcroForm"); form && form->as_dict()) {
        form->as_dict()->set("SigFlags", cos::Object(kSigFlags));
    }
    set_object(document, catalog.number, catalog.generation, std::move(object));
    return {};
}

Result<void> set_sig_flags(cos::Document& document, cos::ObjectId form) {
    return set_entry(document, form, "SigFlags", cos::Object(kSigFlags));
}

Result<BoundWidget> bind_existing_field(cos::Document& document, cos::ObjectId catalog,
                                        std::string_view field_name, std::uint32_t signature) {
    const SignatureField field = FOLIONIX_TRY(find_signature_field(document, field_name));
    // The three refusals from here on come before the first change, so a field that is signed,
    // holds another kind of value or has no object of its own leaves the document as it was.
    if (signature_value_dict(field.dictionary, document)) {
        return std::unexpected(
            Error::document(fmt::format("the field {} is already signed", field.full_name)));
    }
    if (has_non_signature_value(field.dictionary, document)) {
        return std::unexpected(Error::document(
            fmt::format("the value of the field {} is not a signature", field.full_name)));
    }
    if (!field.id) {
        return std::unexpected(field_not_indirect());
    }
    FOLIONIX_TRY_VOID(set_signature_value(document, *field.id, signature));
    if (field.widgets.empty()) {
        return std::unexpected(field_without_widget());
    }
    const SignatureWidget& first = field.widgets.front();
    // The first widget alone gets the appearance. Without an id of its own, the field's object
    // stands for it.
    BoundWidget bound{first.id.value_or(*field.id), {}, page_of_widget(document, first)};
    const auto numbers = dict_numbers(document, first.dictionary, "Rect");
    // A /Rect that does not hold exactly four numbers leaves the rectangle at zeros.
    if (numbers && numbers->size() == 4) {
        bound.rect = normalized_rect({(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]});
    }
    // The form dictionary is marked where it lives: inside the catalog or as its own object.
    FOLIONIX_TRY_VOID(set_sig_flags_in_catalog(document, catalog));
    // A direct form was marked by the call above; this part handles a form that is its own object.
    const std::optional<cos::Object> form = acroform_of(dictionary_copy(document, catalog.number));
    if (const auto form_id = form ? form->as_reference() : std::nullopt) {
        FOLIONIX_TRY_VOID(set_sig_flags(document, *form_id));
    }
    return bound;
}

Result<BoundWidget> bind_new_field(cos::Document& document, cos::ObjectId catalog,
                                   const NewFieldPlace& place, std::uint32_t signature) {
    // The names in use matter for the generated name; a name from the caller is taken as it
    // stands.
    std::set<std::string> names;
    for (const SignatureField& field : signature_fields(document)) {
        names.insert(field.full_name);
    }
    const std::string name = place.name ? *place.name : new_field_name(names);
    const std::array<double, 4> rect = place.rect.value_or(std::array<double, 4>{});

    // One dictionary serves as field and annotation: /FT, /T and /V belong to the field, the other
    // entries to its widget.
    cos::Dictionary widget;
    widget.set("Type", cos::Object::name("Annot"));
    widget.set("Subtype", cos::Object::name("Widget"));
    widget.set("FT", cos::Object::name("Sig"));
    widget.set("T", cos::Object(cos::text_string(name)));
    widget.set("V", reference(signature));
    widget.set("Rect", cos::Object(rect_array(rect)));
    widget.set("P", cos::Object(place.page));
    // 132 is 4 for Print plus 128 for Locked.
    widget.set("F", cos::Object(kWidgetFlags));
    // Stored before the page and the form are changed, because both lists need its number.
    const cos::ObjectId widget_id{add_object(document, cos::Object(std::move(widget))), 0};

    // An indirect /Annots array is changed where it lives; the page stays as it is.
    const cos::Dictionary page = dictionary_copy(document, place.page.number);
    const cos::Object* annots = page.get("Annots");
    if (const auto annots_id = annots ? annots->as_reference() : std::nullopt) {
        cos::Array list = array_copy(document, annots);
        list.push_back(cos::Object(widget_id));
        set_object(document, annots_id->number, annots_id->generation,
                   cos::Object(std::move(list)));
    } else {
        // A page without /Annots starts a new array, which becomes a direct entry of the page.
        cos::Array list = annots && annots->as_array() ? *annots->as_array() : cos::Array{};
        list.push_back(cos::Object(widget_id));
        FOLIONIX_TRY_VOID(set_page_annots(document, place.page, std::move(list)));
    }

    const cos::Dictionary catalog_dict = dictionary_copy(document, catalog.number);
    const cos::Object* form_entry = catalog_dict.get("AcroForm");
    const std::optional<cos::ObjectId> form_id =
        form_entry ? form_entry->as_reference() : std::nullopt;
    // The form is extended from a copy, so entries such as /DR and /DA survive. A catalog without
    // a form ends up with a new one holding just /Fields and /SigFlags.
    cos::Dictionary form;
    if (form_id) {
        form = dictionary_copy(document, form_id->number);
    } else if (form_entry && form_entry->as_dict()) {
        form = *form_entry->as_dict();
    }
    // An indirect /Fields array is copied into the form as a direct one; the old array object is
    // not touched.
    cos::Array fields = array_copy(document, form.get("Fields"));
    fields.push_back(cos::Object(widget_id));
    form.set("Fields", cos::Object(std::move(fields)));
    form.set("SigFlags", cos::Object(kSigFlags));
    // The form goes back to where it was found. With /AcroForm 7 0 R, object 7 is replaced and the
    // catalog's reference stays good; otherwise the form is written into the catalog.
    if (form_id) {
        set_object(document, form_id->number, form_id->generation, cos::Object(std::move(form)));
    } else {
        FOLIONIX_TRY_VOID(set_catalog_acroform(document, catalog, std::move(form)));
    }
    return BoundWidget{widget_id, rect, place.page};
}

}  // namespace folionix::sign::pdf
