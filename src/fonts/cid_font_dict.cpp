#include "fonts/cid_font_dict.hpp"

namespace folionix::fonts {

using cos::Object;

Object add_identity_cid_font(cos::Document& doc, std::string_view base_name,
                             const Object& descriptor, cos::Array widths) {
    return Object(doc.add_object(cos::Dictionary{
        {"Type", Object::name("Font")},
        {"Subtype", Object::name("CIDFontType2")},
        {"BaseFont", Object::name(base_name)},
        {"CIDSystemInfo", Object(cos::Dictionary{{"Registry", Object::string("Adobe")},
                                                 {"Ordering", Object::string("Identity")},
                                                 {"Supplement", Object(0)}})},
        {"FontDescriptor", descriptor},
        {"W", Object(std::move(widths))},
        {"CIDToGIDMap", Object::name("Identity")},
    }));
}

}  // namespace folionix::fonts
