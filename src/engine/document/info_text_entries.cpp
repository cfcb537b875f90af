/*
 * Lists the text values of a document's information dictionary as key and value pairs. One
 * function follows the trailer's /Info to a dictionary and hands it to the other, which walks the
 * entries and decodes them.
 */
#include "engine/document/info_text_entries.hpp"

#include "cos/text_string.hpp"
#include "cos/utf8.hpp"

namespace folionix::engine {

std::vector<std::pair<std::string, std::string>> info_text_entries(const cos::Document& document,
                                                                   const cos::Dictionary& info) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const cos::DictEntry& entry : info) {
        // Resolving comes before the string test, so a title stored as an indirect string is found
        // too, while numbers and names drop out.
        const cos::SharedObject value = document.resolve(entry.value);
        const cos::String* text = value ? value->as_string() : nullptr;
        if (!text)
            continue;
        entries.emplace_back(cos::utf8::decode_lossy(entry.key),
                             cos::decode_text_string(text->bytes));
    }
    return entries;
}

std::vector<std::pair<std::string, std::string>> document_info_entries(
    const cos::Document& document) {
    const cos::Object* info = document.trailer.get("Info");
    const cos::SharedObject resolved = info ? document.resolve(*info) : nullptr;
    const cos::Dictionary* dict = resolved ? resolved->as_dict() : nullptr;
    if (!dict)
        return {};
    return info_text_entries(document, *dict);
}

}  // namespace folionix::engine
