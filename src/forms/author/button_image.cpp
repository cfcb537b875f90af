/*
 * Turns an already stored image into the icon of an existing push button. The named field is
 * looked up and checked for kind, one form XObject is built around the image, and each widget's MK
 * is pointed at it. Only then are the appearances rebuilt, from the MK entries just written. An
 * unknown name or another kind of field returns an error before an object is added.
 */
#include "forms/author/button_image.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "forms/appearance/widget_appearance.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/quoted.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

Result<void> set_button_image(cos::Document& document, std::string_view full_name,
                              cos::ObjectId image, std::uint32_t width, std::uint32_t height) {
    const std::vector<Field> listed = fields(document).fields;
    const auto field = std::find_if(listed.begin(), listed.end(),
                                    [&](const Field& f) { return f.name == full_name; });
    if (field == listed.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    if (field->kind != FieldKind::PushButton) {
        return std::unexpected(FormError::message(
            fmt::format("{} is not a button or image field", quoted(field->name))));
    }
    const std::uint32_t w = std::max<std::uint32_t>(width, 1);
    const std::uint32_t h = std::max<std::uint32_t>(height, 1);
    // An image draws into the unit square, so the matrix scales it to the box: 200 by 100 pixels
    // gives "q 200 0 0 100 0 0 cm /Im0 Do Q". The widgets share this one object.
    const cos::ObjectId icon = add_object(
        document,
        form_xobject(FormBox{std::nullopt, static_cast<double>(w), static_cast<double>(h)},
                     fmt::format("q {} 0 0 {} 0 0 cm /Im0 Do Q", w, h),
                     cos::Dictionary{{"XObject", cos::Dictionary{{"Im0", image}}}}));
    for (const Widget& widget : field->widgets) {
        cos::Dictionary mk;
        {
            const cos::SharedObject loaded = document.get_object(widget.id.number);
            const cos::Dictionary* dict = dictionary_of(*loaded);
            // MK may be a reference. Its entries are copied and written back directly into this
            // widget, so an MK object that other widgets refer to is not changed.
            if (const cos::Object* entry = dict ? dict->get("MK") : nullptr) {
                const cos::SharedObject resolved = document.resolve(*entry);
                if (const cos::Dictionary* existing = dictionary_of(*resolved)) {
                    mk = *existing;
                }
            }
        }
        dict_set(mk, "I", icon);
        if (!mk.contains_key("TP")) {
            mk.set("TP", std::int64_t{1});
        }
        cos::Object object = document.get_object(widget.id.number)->clone();
        cos::Dictionary* dict = object.as_dict();
        if (!dict && object.as_stream()) {
            dict = &object.as_stream()->dict;
        }
        if (!dict) {
            return std::unexpected(FormError(cos::Error::not_dictionary(widget.id)));
        }
        dict_set(*dict, "MK", std::move(mk));
        set_object(document, widget.id, std::move(object));
    }
    // Comes after the loop because it covers the whole field, whose widgets must carry the new
    // icon by then.
    return build_widget_appearance(document, field->name, std::nullopt);
}

}  // namespace folionix::forms
