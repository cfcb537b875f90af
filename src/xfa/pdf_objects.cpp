/*
 * Wraps the document's storing and replacing of objects, and builds the small dictionaries that
 * forms need. Some functions return a dictionary for the caller to place, while others store an
 * object and return its id or a reference, so check which one you hold before storing it again.
 */
#include "xfa/pdf_objects.hpp"

namespace folionix::xfa {

void dict_set(cos::Dictionary& dict, std::string key, cos::Object value) {
    dict.set(key, std::move(value));
}

cos::ObjectId add_object(cos::Document& document, cos::Object object) {
    return document.add_object(std::move(object));
}

void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object) {
    document.replace_object(number, generation, std::move(object));
}

cos::Object clone_object(const cos::Object& object) {
    return object.clone();
}

cos::ObjectId store_flate_stream(cos::Document& document, const cos::Object& current,
                                 std::optional<cos::ObjectId> expected, std::string_view bytes) {
    cos::Stream stream = cos::Stream::new_flate(
        cos::Dictionary{},
        cos::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // A stream given directly has no reference, so it takes the path to a new object.
    const auto ref = current.as_reference();
    // Number and generation must both match. With 12 0 expected, a reference to 12 0 is
    // overwritten, while one to 15 0 leaves both old objects alone and gets a new number.
    if (expected && ref && *ref == *expected) {
        set_object(document, expected->number, expected->generation, std::move(stream));
        return *expected;
    }
    return add_object(document, std::move(stream));
}

cos::Dictionary standard_font_dict(std::string_view base_font) {
    return cos::Dictionary{{"Type", cos::Name{"Font"}},
                           {"Subtype", cos::Name{"Type1"}},
                           {"BaseFont", cos::Name{std::string(base_font)}},
                           {"Encoding", cos::Name{"WinAnsiEncoding"}}};
}

cos::Object empty_form_xobject(cos::Document& document, double width, double height) {
    return add_object(
        document, cos::Stream::make(cos::Dictionary{{"Type", cos::Name{"XObject"}},
                                                    {"Subtype", cos::Name{"Form"}},
                                                    {"BBox", cos::Array{0.0, 0.0, width, height}}},
                                    cos::Bytes{}));
}

std::expected<void, cos::Error> set_acroform_entry(cos::Document& document, cos::ObjectId id,
                                                   cos::Dictionary acroform) {
    // The change is made on a copy and then stored, so a failure below leaves the document as it
    // was.
    cos::Object copy = *document.get_object(id.number);
    // The pointer looks into the copy, so it must not be used after the copy is moved away.
    cos::Dictionary* dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
    if (dict == nullptr)
        return std::unexpected(cos::Error::not_dictionary(id));
    dict_set(*dict, "AcroForm", std::move(acroform));
    set_object(document, id.number, id.generation, std::move(copy));
    return {};
}

cos::Dictionary javascript_action(std::string script) {
    return cos::Dictionary{{"S", cos::Name{"JavaScript"}}, {"JS", cos::String{std::move(script)}}};
}

}  // namespace folionix::xfa
