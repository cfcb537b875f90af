#include "ui/dialogs/pdfa_state.hpp"

#include <fmt/format.h>

#include <cctype>

#include "organize/output_intents.hpp"
#include "organize/xmp_property.hpp"

namespace folionix::ui::pdfa {

std::string_view level_name(Level level) {
    return level == Level::A3b ? "PDF/A-3b" : "PDF/A-2b";
}

Identification identify(const cos::Document& document) {
    Identification id;
    if (const auto packet = organize::xmp::catalog_packet(document)) {
        id.pdfa_part = organize::xmp::simple_property(*packet, "pdfaid:part");
        id.pdfa_conformance = organize::xmp::simple_property(*packet, "pdfaid:conformance");
        id.pdfua_part = organize::xmp::simple_property(*packet, "pdfuaid:part");
    }
    for (const auto& intent : organize::read_output_intents(document).intents) {
        if (!intent.condition_identifier.empty())
            id.output_intents.push_back(intent.condition_identifier);
    }
    return id;
}

std::string declared_text(const Identification& id) {
    std::string shown;
    if (id.pdfa_part) {
        std::string letter = id.pdfa_conformance.value_or("");
        for (char& c : letter) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        shown = fmt::format("PDF/A-{}{}", *id.pdfa_part, letter);
    }
    if (id.pdfua_part) {
        if (!shown.empty()) shown += ", ";
        shown += fmt::format("PDF/UA-{}", *id.pdfua_part);
    }
    return shown;
}

std::vector<Finding> verify(const cos::Document& document, Level level, bool encrypted) {
    std::vector<Finding> findings;
    if (encrypted)
        findings.push_back({"6.1.3", "The file is encrypted.", std::nullopt, false});
    if (document.trailer.get("ID") == nullptr)
        findings.push_back({"6.1.3", "The file has no identifier.", std::nullopt, true});
    const Identification id = identify(document);
    const std::string part = level == Level::A3b ? "3" : "2";
    const bool declared = id.pdfa_part == part && id.pdfa_conformance &&
                          (*id.pdfa_conformance == "B" || *id.pdfa_conformance == "b" ||
                           *id.pdfa_conformance == "A" || *id.pdfa_conformance == "a" ||
                           *id.pdfa_conformance == "U" || *id.pdfa_conformance == "u");
    if (!declared)
        findings.push_back({"6.6.4", "The metadata doesn't identify the file as this level.",
                            std::nullopt, true});
    if (id.output_intents.empty())
        findings.push_back({"6.2.3", "The document has no output intent.", std::nullopt, true});
    return findings;
}

}  // namespace folionix::ui::pdfa
