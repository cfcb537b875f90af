#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

// The PDF/A dialog's record and what it reads of a document: the conformance it declares in
// its metadata, its output intents, and the findings of a check against a chosen level.
namespace folionix::ui::pdfa {

enum class Level : std::uint8_t { A2b = 0, A3b = 1 };

// "PDF/A-2b" or "PDF/A-3b".
std::string_view level_name(Level level);

struct Identification {
    std::optional<std::string> pdfa_part;
    std::optional<std::string> pdfa_conformance;
    std::optional<std::string> pdfua_part;
    std::vector<std::string> output_intents;  // the output condition identifiers
};

// Reads the metadata packet and the output intents; what can't be read is absent.
Identification identify(const cos::Document& document);

// "PDF/A-3a, PDF/UA-1"; empty when nothing is declared (the dialog shows "none").
std::string declared_text(const Identification& id);

struct Finding {
    std::string clause;   // ISO 19005 clause
    std::string message;  // English; translated when shown
    std::optional<std::uint64_t> page;
    bool fixable = false;
};

struct PdfaState {
    Level level = Level::A2b;
    std::optional<std::vector<Finding>> findings;  // none: not verified since the level changed
};

// The checks this build makes itself: the identification the level needs, an output intent,
// a file identifier and no encryption. An empty list means none of them found a problem.
std::vector<Finding> verify(const cos::Document& document, Level level, bool encrypted);

}  // namespace folionix::ui::pdfa
