#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The element records of a document's structure report. They are plain values: a copy of a
// report duplicates every text and list (the outline recursively) and compares equal to its
// source, and a NaN coordinate makes two records unequal.
namespace folionix::render::inspect {

using Box = std::array<float, 4>;  // left, bottom, right, top

struct ObjectId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// One page: its label, crop box clipped to the media box, shown size and rotation.
struct PageEntry {
    std::string label;
    Box box{};
    float width = 0;
    float height = 0;
    std::int16_t rotation = 0;
    bool operator==(const PageEntry&) const = default;
};

// How a destination shows its page.
struct DestView {
    struct Unspecified {
        bool operator==(const Unspecified&) const = default;
    };
    struct Xyz {
        std::optional<float> left, top, zoom;
        bool operator==(const Xyz&) const = default;
    };
    struct Fit {
        bool operator==(const Fit&) const = default;
    };
    struct FitH {
        std::optional<float> top;
        bool operator==(const FitH&) const = default;
    };
    struct FitV {
        std::optional<float> left;
        bool operator==(const FitV&) const = default;
    };
    struct FitR {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const FitR&) const = default;
    };
    std::variant<Unspecified, Xyz, Fit, FitH, FitV, FitR> view;
    bool operator==(const DestView&) const = default;
};

struct Destination {
    std::uint64_t page = 0;
    DestView view;
    bool operator==(const Destination&) const = default;
};

// One bookmark with its children in document order.
struct OutlineNode {
    std::string title;
    std::optional<Destination> destination;
    bool open = false;
    std::vector<OutlineNode> children;
    bool operator==(const OutlineNode&) const = default;
};

// A go-to action into another file.
struct RemoteGoTo {
    struct None {
        bool operator==(const None&) const = default;
    };
    struct Page {
        std::int64_t page = 0;
        DestView view;
        bool operator==(const Page&) const = default;
    };
    struct Named {
        std::string name;
        bool operator==(const Named&) const = default;
    };
    std::string file;
    std::variant<None, Page, Named> destination;
    std::optional<bool> new_window;
    bool operator==(const RemoteGoTo&) const = default;
};

enum class OcgMode : std::uint8_t { On, Off, Toggle };

struct OcgStateChange {
    OcgMode mode = OcgMode::On;
    ObjectId group;
    bool operator==(const OcgStateChange&) const = default;
};

// Where a link leads.
struct LinkTarget {
    struct Uri {
        std::string uri;
        bool operator==(const Uri&) const = default;
    };
    struct SetOcgState {
        std::vector<OcgStateChange> changes;
        bool preserve_radio_groups = true;
        bool operator==(const SetOcgState&) const = default;
    };
    struct Other {
        std::string action;
        bool operator==(const Other&) const = default;
    };
    std::variant<Destination, Uri, SetOcgState, Other, RemoteGoTo> target;
    bool operator==(const LinkTarget&) const = default;
};

struct LinkInfo {
    LinkTarget target;
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    Box rect{};
    bool operator==(const LinkInfo&) const = default;
};

struct CommentInfo {
    std::string subtype;
    std::vector<std::array<float, 8>> quad_points;
    std::optional<std::string> author;
    std::optional<std::string> contents;
    std::optional<std::string> modified;
    std::optional<std::string> name;
    std::optional<std::string> in_reply_to;
    std::optional<std::string> state;
    std::optional<std::string> intent;
    std::optional<std::array<float, 3>> colour;
    std::uint64_t page = 0;
    Box rect{};
    std::uint64_t annotation = 0;
    bool locked = false;
    bool fill_and_sign = false;
    bool operator==(const CommentInfo&) const = default;
};

enum class FieldKind : std::uint8_t {
    Text,
    CheckBox,
    RadioButton,
    PushButton,
    ComboBox,
    ListBox,
    Signature,
    Other
};

// One terminal form field.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    std::optional<std::string> value;
    std::optional<std::string> alternate_name;
    std::optional<std::uint64_t> page;
    std::optional<Box> rect;
    bool has_actions = false;
    bool operator==(const FieldInfo&) const = default;
};

struct LayerInfo {
    std::string name;
    ObjectId id;
    bool visible = true;
    bool operator==(const LayerInfo&) const = default;
};

struct FontInfo {
    std::string name;
    std::string subtype;
    std::optional<std::string> encoding;
    std::optional<std::string> substitute;
    std::optional<std::string> reason;
    bool embedded = false;
    bool subset = false;
    bool operator==(const FontInfo&) const = default;
};

// Where an attachment comes from: a key of the embedded-file list, or a file-attachment comment.
struct AttachmentOrigin {
    struct EmbeddedFile {
        std::string key;
        // Which of the entries listing this key, counted from 0 in tree order. (No default
        // member initialiser: it would keep the variant from being default-constructed.)
        std::uint64_t occurrence;
        bool operator==(const EmbeddedFile&) const = default;
    };
    struct Annotation {
        std::uint64_t page = 0;
        std::uint64_t annotation = 0;
        bool operator==(const Annotation&) const = default;
    };
    std::variant<EmbeddedFile, Annotation> from;
    bool operator==(const AttachmentOrigin&) const = default;
};

struct AttachmentInfo {
    std::optional<std::int64_t> size;
    std::string name;
    std::optional<std::string> description;
    AttachmentOrigin origin;
    bool operator==(const AttachmentInfo&) const = default;
};

// Split 0 ... Fade 11; 255 for a page with a display time but no transition.
enum class TransitionStyle : std::uint8_t {
    Split = 0,
    Blinds,
    Box,
    Wipe,
    Dissolve,
    Glitter,
    Replace,
    Fly,
    Push,
    Cover,
    Uncover,
    Fade,
    None = 255
};

struct TransitionInfo {
    std::optional<float> display_duration;
    std::uint64_t page = 0;
    std::optional<std::uint16_t> direction;  // degrees; absent for the name None
    float duration = 1;
    float scale = 1;
    bool horizontal = false;
    bool inward = false;
    bool opaque = false;
    TransitionStyle style = TransitionStyle::Replace;
    bool operator==(const TransitionInfo&) const = default;
};

}  // namespace folionix::render::inspect
