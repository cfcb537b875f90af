#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace folionix::testing {

// Whether `qpdf --check` finds these file bytes sound (warnings allowed).
bool qpdf_accepts_bytes(std::span<const std::uint8_t> bytes);

// What qpdf reads in file bytes: whether `qpdf --check` finds them sound, and the text of
// `qpdf --json=2` given `json_options` (such as "--json-key=pages"); empty when qpdf can't run.
struct QpdfJson {
    bool sound = false;
    std::string json;
};
QpdfJson qpdf_json(std::span<const std::uint8_t> bytes, const std::string& json_options);

}  // namespace folionix::testing
