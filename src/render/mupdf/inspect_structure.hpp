#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "cos/byte_buffer.hpp"
#include "render/structure_report.hpp"

namespace folionix::render::inspect {

// Why a document cannot be taken up at all; problems of its structure are warnings instead.
struct StructureError {
    enum class Kind { Unreadable, PasswordRequired, WrongPassword, Unsupported };
    Kind kind = Kind::Unreadable;
    std::string text;  // Unreadable and Unsupported

    // The message shown: "the file is not a readable PDF: {}" for an unreadable file. Defined
    // here, as the session words an installed inspection's refusal without linking the parser.
    std::string to_string() const {
        switch (kind) {
            case Kind::Unreadable:
                return fmt::format("the file is not a readable PDF: {}", text);
            case Kind::PasswordRequired:
                return "the document is protected by a password";
            case Kind::WrongPassword:
                return "the password is incorrect";
            case Kind::Unsupported:
                return text;
        }
        return text;
    }
};

// Decoded stream data either parser may hold for one inspection.
inline constexpr std::uint64_t kStructureDecodeLimit = 256ull << 20;

// The gate of a document: the page parser proves it readable and lists its pages (label, box
// clipped to the media box, shown size, rotation), then the document's own parser reads its
// structure into the report, or the page parser's object reader when the own parser cannot open
// the file cleanly or counts other pages. A structure that cannot be read leaves a warning and
// empty lists.
std::expected<StructureReport, StructureError> inspect_structure(
    const cos::SharedBuffer& bytes, const std::optional<std::string>& password);

// What an inspection tells as soon as it knows, before the structure walk: `loaded` once the
// page parser has loaded the file, `listed` once with the refusal or the number of pages listed
// (none refuses the file too). A refusal at the load is told to `listed` alone.
struct InspectionSteps {
    std::function<void()> loaded;
    std::function<void(const std::expected<std::size_t, StructureError>&)> listed;
};

// The same, telling `steps` as it goes, so that an open need not wait for the structure walk.
std::expected<StructureReport, StructureError> inspect_structure(
    const cos::SharedBuffer& bytes, const std::optional<std::string>& password,
    const InspectionSteps& steps);

}  // namespace folionix::render::inspect
