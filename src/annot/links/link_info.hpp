#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "annot/links/layer_states.hpp"
#include "cos/object_id.hpp"

namespace folionix::annot {

// How a viewer marks a link while it is pressed (the PDF names N, I, O, P).
enum class LinkHighlight : std::uint8_t { None, Invert, Outline, Push };

struct LinkStyle {
    std::array<double, 3> colour{0, 0, 1};
    double width = 1;
    LinkHighlight highlight = LinkHighlight::Invert;
    bool visible = true;
    bool dashed = false;
    bool underline = false;

    bool operator==(const LinkStyle&) const = default;
};

// The view a go-to destination asks for, as written: its kind (XYZ, Fit, FitH, FitV, FitR,
// FitB, FitBH, FitBV) and its numbers, none for a null or for anything that is no number.
struct DestinationFit {
    std::string kind;
    std::vector<std::optional<double>> numbers;
    bool operator==(const DestinationFit&) const = default;
};

struct PageTarget {
    PageTarget() = default;
    explicit PageTarget(std::size_t page, std::optional<DestinationFit> fit = std::nullopt)
        : index(page), view(std::move(fit)) {}

    std::size_t index = 0;  // may exceed the page count: compare before going there
    std::optional<DestinationFit> view;  // absent when the destination names no kind
    bool operator==(const PageTarget&) const = default;
};

struct UriTarget {
    std::string address;
    bool operator==(const UriTarget&) const = default;
};

// Another PDF file a go-to-remote action names: its file specification as written, and the
// page (0-based) or named destination to show in it.
struct RemoteFile {
    std::string spec;
    std::optional<std::size_t> page;
    std::optional<std::string> named;
    std::optional<DestinationFit> view;  // the page destination's view kind and numbers
    bool operator==(const RemoteFile&) const = default;
};

// Any other target, described: "named destination", "no action" or the action's /S name.
// Only a go-to-remote action with a file carries `file`, which the interface may follow after
// its own checks, and a SetOCGState action its `layers`; nothing else here is actionable.
struct OtherTarget {
    OtherTarget() = default;
    explicit OtherTarget(std::string what, std::optional<RemoteFile> remote = std::nullopt,
                         std::optional<LayerStates> changes = std::nullopt)
        : description(std::move(what)), file(std::move(remote)), layers(std::move(changes)) {}

    std::string description;
    std::optional<RemoteFile> file;
    std::optional<LayerStates> layers;
    bool operator==(const OtherTarget&) const = default;
};

using LinkTarget = std::variant<PageTarget, UriTarget, OtherTarget>;

struct LinkInfo {
    std::size_t page = 0;
    std::size_t index = 0;            // position in the page's /Annots, every element counted
    std::optional<cos::ObjectId> id;  // absent for a link written inline in /Annots
    std::array<double, 4> rect{0, 0, 0, 0};  // x0 <= x1, y0 <= y1
    LinkTarget target;
    LinkStyle style;

    bool operator==(const LinkInfo&) const = default;
};

}  // namespace folionix::annot
