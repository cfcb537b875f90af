#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/session/open_document.hpp"
#include "settings/enums.hpp"

// The dots of the side-panel switcher: which pages have something to show for a document.
namespace folionix::ui::menus {

struct PanelBadges {
    bool comments = false;
    bool bookmarks = false;
    bool fields = false;
    bool layers = false;
    bool attachments = false;
    bool signatures = false;  // at least one signed signature

    bool operator==(const PanelBadges&) const = default;
};

// From the document's inspection report (comments, outline, fields, layers, attachments) and its
// signatures.
PanelBadges panel_badges(const engine::OpenDocument& doc);

// The badge flag of one switcher page; pages that never carry a dot (thumbnails, tags, the
// checker) answer false.
bool badge_of(const PanelBadges& badges, settings::SidePanel page);

// The badges of the last document state asked for, worked out again only when the document or
// its revision changes.
struct PanelBadgeMemo {
    std::uint64_t document = 0;
    std::uint64_t revision = 0;
    std::uint64_t state = 0;
    std::shared_ptr<const render::inspect::StructureReport> read_from;
    std::optional<PanelBadges> badges;

    const PanelBadges& of(const engine::OpenDocument& doc);
};

}  // namespace folionix::ui::menus
