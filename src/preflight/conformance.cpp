#include "preflight/conformance.hpp"

#include "cos/text_string.hpp"
#include "i18n/interface_labels.hpp"
#include "preflight/document_access.hpp"
#include "preflight/xmp.hpp"

namespace folionix::preflight {
namespace {

// "+"? then digits only, at most 255 (leading zeros allowed).
std::optional<std::uint8_t> part_number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

DeclaredConformance declared_conformance(const cos::Document& document) {
    DeclaredConformance out;
    if (const std::optional<std::string> packet = metadata_text(document)) {
        if (const auto part = part_number(xmp::property_value(*packet, xmp::kPdfaId, "part"))) {
            const auto conformance = xmp::property_value(*packet, xmp::kPdfaId, "conformance");
            out.pdfa =
                std::pair(*part, conformance ? i18n::unicode_upper(*conformance) : std::string());
        }
        out.pdfua = part_number(xmp::property_value(*packet, xmp::kPdfuaId, "part"));
    }
    const cos::Dictionary catalog = catalog_dict(document);
    const cos::Object* intents_value = catalog.get("OutputIntents");
    if (intents_value == nullptr) return out;
    const cos::SharedObject intents = document.resolve(*intents_value);
    const cos::Array* list = intents->as_array();
    if (list == nullptr) return out;
    for (const cos::Object& item : *list) {
        const cos::SharedObject intent = document.resolve(item);
        const cos::Dictionary* dict = intent->as_dict();
        if (dict == nullptr && intent->as_stream()) dict = &intent->as_stream()->dict;
        if (dict == nullptr) continue;
        std::string condition;
        if (const cos::Object* value = dict->get("OutputConditionIdentifier")) {
            const cos::SharedObject text = document.resolve(*value);
            if (const cos::String* string = text->as_string())
                condition = cos::decode_text_string(string->bytes);
        }
        out.output_conditions.push_back(std::move(condition));
    }
    return out;
}

}  // namespace folionix::preflight
