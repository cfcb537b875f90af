#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/session/open_document.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::widgets {
struct SidePanelsState;
}  // namespace folionix::ui::widgets

// The rows of the attachments panel: a text column (name and details line) and the row's action
// buttons, which only record what was chosen; the panel carries it out after its list.
namespace folionix::ui::attachments {

struct AttachmentRecord {
    std::optional<std::uint64_t> size;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::uint64_t> page;  // a file-attachment comment's page (0-based)
};

enum class ActionKind : std::uint8_t { Save = 0, OpenInNewTab = 1 };
struct AttachmentAction {
    std::uint64_t index = 0;
    ActionKind kind = ActionKind::Save;
    bool operator==(const AttachmentAction&) const = default;
};

inline constexpr float buttons_room = 70;
inline constexpr float button_side = 28;

// The name (medium, 13 points, elided with its full text on hover) over the details line.
void attachment_text(const AttachmentRecord& record, std::span<const std::string> page_labels,
                     theme::Color details);
// Right to left: "Save attachment…", then "Open in a new tab" for a PDF.
void attachment_buttons(const AttachmentRecord& record, std::uint64_t index,
                        std::optional<AttachmentAction>& slot);

// The attachments panel of a document: one row per attachment of its inspection report; a
// row's button writes its action into `chosen`. Its page labels are kept in the side panels'
// memory.
void attachments_list(AppCore& app, widgets::SidePanelsState& side_panels,
                      const engine::OpenDocument& doc, std::optional<AttachmentAction>& chosen);

}  // namespace folionix::ui::attachments

namespace folionix::ui::panels {

// One attachment's row in the list, left to right.
void attachment_row(const attachments::AttachmentRecord& record, std::size_t index,
                    std::span<const std::string> labels, const theme::Palette& palette,
                    std::optional<attachments::AttachmentAction>& chosen);

// What the row holds: the paperclip, the name and details, and its buttons centred beside them.
void attachment_row_content(const attachments::AttachmentRecord& record, std::size_t index,
                            std::span<const std::string> labels, const theme::Palette& palette,
                            std::optional<attachments::AttachmentAction>& chosen);

}  // namespace folionix::ui::panels
