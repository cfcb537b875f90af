/*
 * Builds a new dictionary on each call and returns it by value, with the given base font name
 * written as it stands.
 */
#include "annot/standard_font_dict.hpp"

namespace folionix::annot {

cos::Dictionary helvetica_font_dict(std::string_view base_font) {
    cos::Dictionary font;
    font.set("Type", cos::Object::name("Font"));
    font.set("Subtype", cos::Object::name("Type1"));
    font.set("BaseFont", cos::Object::name(base_font));
    font.set("Encoding", cos::Object::name("WinAnsiEncoding"));
    return font;
}

}  // namespace folionix::annot
