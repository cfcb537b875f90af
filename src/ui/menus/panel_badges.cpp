#include "ui/menus/panel_badges.hpp"

#include <algorithm>

#include "engine/document/document_facts.hpp"
#include "ui/files/attachments.hpp"
#include "ui/panels/bookmark_tree.hpp"

namespace folionix::ui::menus {

PanelBadges panel_badges(const engine::OpenDocument& doc, const engine::ContentFacts& facts) {
    PanelBadges badges;
    badges.comments = facts.comments > 0;
    badges.fields = facts.form_fields > 0;
    badges.layers = !doc.layer_set.layers.empty();
    badges.signatures = doc.has_signed_signatures();
    if (doc.document) {
        badges.bookmarks = !panels::bookmark_tree(*doc.document).empty();
        // From the facts already counted for this state: listing every attachment would walk
        // all pages' annotations again after each edit.
        badges.attachments = facts.file_attachments > 0 || files::has_embedded_files(*doc.document);
    }
    return badges;
}

bool badge_of(const PanelBadges& badges, settings::SidePanel page) {
    using enum settings::SidePanel;
    switch (page) {
        case Comments: return badges.comments;
        case Bookmarks: return badges.bookmarks;
        case Fields: return badges.fields;
        case Layers: return badges.layers;
        case Attachments: return badges.attachments;
        case Signatures: return badges.signatures;
        default: return false;
    }
}

const PanelBadges& PanelBadgeMemo::of(const engine::OpenDocument& doc) {
    if (!badges || !counted || document != doc.id || revision != doc.revision() ||
        state != doc.state) {
        // A large document's counts are read on a thread: until then the badges go without them
        // and are worked out again in the next frame.
        const std::optional<engine::ContentFacts> facts = engine::content_facts_now(doc);
        badges = panel_badges(doc, facts.value_or(engine::ContentFacts{}));
        counted = facts.has_value();
        document = doc.id;
        revision = doc.revision();
        state = doc.state;
    }
    return *badges;
}

}  // namespace folionix::ui::menus
