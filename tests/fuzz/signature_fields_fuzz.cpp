// Opens arbitrary bytes as a PDF and reads its signature fields the way signing and validation
// do: the field tree, the signature dictionaries' texts, numbers and hexadecimal contents.
// Nothing may crash, read past the input or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/signature_fields.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document =
        cos::Document::open(cos::make_buffer(std::vector<std::uint8_t>(data, data + size)), {});
    if (!document) {
        return 0;
    }
    for (const sign::pdf::SignatureField& field : sign::pdf::signature_fields(*document)) {
        const cos::Object* value = field.dictionary.get("V");
        const auto signature = value ? document->resolve_dict(*value) : std::nullopt;
        if (!signature) {
            continue;
        }
        (void)sign::pdf::dict_text(*document, *signature, "Name");
        (void)sign::pdf::dict_numbers(*document, *signature, "ByteRange");
        if (const cos::Object* contents = signature->get("Contents");
            contents && contents->as_string()) {
            (void)sign::pdf::decode_hex_contents(contents->as_string()->bytes);
        }
    }
    return 0;
}
