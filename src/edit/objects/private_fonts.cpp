/*
 * Finds the shaped-text font names in an added item's content with a plain scan for tokens between
 * white space, and takes such names out of a page's font resources. The scan doesn't parse
 * operators, so it relies on names being written with white space around them.
 */
#include "edit/objects/private_fonts.hpp"

#include "edit/text/page_content.hpp"

namespace folionix::edit {

std::vector<std::string> added_item_resource_names(const cos::Document& document,
                                                   std::uint64_t object_number) {
    const cos::SharedObject object = document.get_object(object_number);
    const cos::Stream* stream = object ? object->as_stream() : nullptr;
    if (!stream)
        return {};
    const auto data = stream->decode(kPageStreamDecodeLimit);
    if (!data)
        return {};
    std::vector<std::string> names;
    const auto is_gap = [](std::uint8_t b) {
        return b == ' ' || b == '\t' || b == '\n' || b == '\f' || b == '\r';
    };
    std::size_t i = 0;
    while (i < data->size()) {
        while (i < data->size() && is_gap((*data)[i]))
            ++i;
        const std::size_t start = i;
        while (i < data->size() && !is_gap((*data)[i]))
            ++i;
        const std::string token(data->begin() + start, data->begin() + i);
        // The slash is not part of the resource key, so "/FXAr1" is returned as "FXAr1". A font
        // selected twice is listed twice, and the empty token after trailing white space fails the
        // length test.
        if (token.size() >= 5 && token.compare(0, 5, "/FXAr") == 0)
            names.push_back(token.substr(1));
    }
    return names;
}

void remove_font_resources(const cos::Document& document, cos::Dictionary& resources,
                           const std::vector<std::string>& names) {
    // With nothing to remove the resources stay untouched, so a /Font held by reference remains
    // one.
    if (names.empty())
        return;
    const cos::Object* fonts = resources.get("Font");
    if (!fonts)
        return;
    const cos::SharedObject resolved = document.resolve(*fonts);
    const cos::Dictionary* dict = resolved->as_dict();
    if (const cos::Stream* stream = resolved->as_stream())
        dict = &stream->dict;
    if (!dict)
        return;
    cos::Dictionary kept = *dict;
    for (const std::string& name : names)
        kept.remove(name);
    resources.set("Font", std::move(kept));
}

}  // namespace folionix::edit
