/*
 * Runs the qpdf command on a PDF and flattens the annotation lists in its JSON into one record per
 * usable annotation. Parsing is done without exceptions, and a local resolver follows references
 * into qpdf's object table at each step from page to rectangle. An empty result stands both for a
 * file without annotations and for output that did not parse, so a caller cannot tell the two
 * apart from the vector alone.
 */
#pragma once

// What qpdf reports of the annotations of a file, read from its JSON: for each page in order
// (the pages qpdf lists), each element of /Annots with its subtype and rectangle.

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/command_output.hpp"

namespace folionix::annot::testing {

struct OracleAnnotation {
    std::size_t page = 0;
    // Position in /Annots counted over all elements, so skipped ones leave gaps in the sequence.
    std::size_t index = 0;
    std::string subtype;                        // without the slash
    std::optional<std::array<double, 4>> rect;  // as stored, when four numbers
    // True when the element of /Annots is itself a reference; whether the array is one plays no
    // part.
    bool indirect = false;
};

inline std::vector<OracleAnnotation> qpdf_annotations(const std::filesystem::path& file) {
    const std::string text = folionix::testing::command_output(
        "qpdf --json=2 --json-key=pages --json-key=qpdf '" + file.string() + "' 2>/dev/null");
    std::vector<OracleAnnotation> out;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.contains("qpdf")) {
        return out;
    }
    const auto& objects = json["qpdf"][1];
    // Follows one reference: "4 0 R" is looked up as "obj:4 0 R", giving the object's value or,
    // for a stream, its dictionary. Anything else comes back unchanged. The result is a reference
    // into json.
    const auto resolve = [&](const nlohmann::json& value) -> const nlohmann::json& {
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            if (s.ends_with(" R") && objects.contains("obj:" + s)) {
                const auto& object = objects["obj:" + s];
                return object.contains("value") ? object["value"] : object["stream"]["dict"];
            }
        }
        return value;
    };
    const auto& pages = json["pages"];
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto& page = resolve(pages[p]["object"]);
        if (!page.is_object() || !page.contains("/Annots")) {
            continue;
        }
        const auto& annots = resolve(page["/Annots"]);
        if (!annots.is_array()) {
            continue;
        }
        for (std::size_t k = 0; k < annots.size(); ++k) {
            const auto& annot = resolve(annots[k]);
            if (!annot.is_object() || !annot.contains("/Subtype") ||
                !annot["/Subtype"].is_string()) {
                continue;
            }
            OracleAnnotation a{
                p, k, annot["/Subtype"].get<std::string>().substr(1), {}, annots[k].is_string()};
            if (annot.contains("/Rect")) {
                const auto& rect = resolve(annot["/Rect"]);
                std::vector<double> numbers;
                for (const auto& item : rect) {
                    if (resolve(item).is_number()) {
                        numbers.push_back(resolve(item).get<double>());
                    }
                }
                // Items that are not numbers were left out above, so [0 0 /x 10] yields three and
                // rect stays empty.
                if (numbers.size() == 4) {
                    a.rect = std::array<double, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
                }
            }
            out.push_back(std::move(a));
        }
    }
    return out;
}

}  // namespace folionix::annot::testing
