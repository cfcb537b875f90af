#include "cos/save_options.hpp"

namespace folionix::cos {

WritingEncryption writing_encryption(const Document& document) {
    if (document.encryption_changed) {
        return {document.save_handler, document.save_encrypt_number};
    }
    return {document.read_handler, document.read_encrypt_number};
}

void Document::stamp_modification_date(const SaveOptions& options) {
    if (!options.modification_date) {
        return;
    }
    Object date = String{*options.modification_date, false};
    if (const auto info = trailer.get_reference("Info")) {
        // A reference to anything but a dictionary is left alone: no new dictionary is made for
        // an /Info that names, say, an integer.
        Object copy = get_object(info->number)->clone();
        Dictionary* dict = copy.as_dict();
        if (!dict) {
            if (Stream* stream = copy.as_stream()) {
                dict = &stream->dict;
            }
        }
        if (dict) {
            dict->set("ModDate", std::move(date));
            replace_object(info->number, info->generation, std::move(copy));
        }
        return;
    }
    const ObjectId added = add_object(Dictionary{{"ModDate", std::move(date)}});
    trailer.set("Info", added);
}

}  // namespace folionix::cos
