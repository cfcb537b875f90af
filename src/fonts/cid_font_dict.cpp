/*
 * Builds the descendant font's dictionary and adds it to the document, and tells from a program's
 * first bytes which kind of outlines it has.
 */
#include "fonts/cid_font_dict.hpp"

namespace folionix::fonts {

using cos::Object;

Object add_identity_cid_font(cos::Document& doc, std::string_view base_name,
                             const Object& descriptor, cos::Array widths, bool cff_outlines) {
    cos::Dictionary font{
        {"Type", Object::name("Font")},
        {"Subtype", Object::name(cff_outlines ? "CIDFontType0" : "CIDFontType2")},
        {"BaseFont", Object::name(base_name)},
        {"CIDSystemInfo", Object(cos::Dictionary{{"Registry", Object::string("Adobe")},
                                                 {"Ordering", Object::string("Identity")},
                                                 {"Supplement", Object(0)}})},
        {"FontDescriptor", descriptor},
        {"W", Object(std::move(widths))},
    };
    // Only a CIDFontType2 takes this key; a CIDFontType0 finds its glyphs through the CFF program
    // itself.
    if (!cff_outlines) font.set("CIDToGIDMap", Object::name("Identity"));
    return Object(doc.add_object(std::move(font)));
}

bool has_cff_outlines(std::span<const std::uint8_t> program) {
    // The size is tested first, so a program under four bytes gives false without being read.
    return program.size() >= 4 &&
           std::string_view(reinterpret_cast<const char*>(program.data()), 4) == "OTTO";
}

}  // namespace folionix::fonts
