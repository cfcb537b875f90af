/*
 * Turns a document's signature state and its inspection report into one flag per side-panel page,
 * and looks a single flag up by page. PanelBadgeMemo::of wraps that work: it keeps the last result
 * beside the id, revision, state and report it was made from, and calls panel_badges again when
 * one of them differs. While no report exists, only the signature flag can be true.
 */
#include "ui/menus/panel_badges.hpp"

namespace folionix::ui::menus {

PanelBadges panel_badges(const engine::OpenDocument& doc) {
    PanelBadges badges;
    badges.signatures = doc.has_signed_signatures();
    if (const render::inspect::StructureReport* report = doc.report_now().get()) {
        badges.comments = !report->comments.empty();
        badges.bookmarks = !report->outline.empty();
        badges.fields = !report->fields.empty();
        badges.layers = !report->layers.empty();
        badges.attachments = !report->attachments.empty();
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
    // The report of a large document arrives a while after the state: its badges follow it.
    const auto report = doc.report_now();
    // The empty optional forces the first computation, even for a document whose id, revision and
    // state are all 0 like the memo's defaults.
    if (!badges || document != doc.id || revision != doc.revision() || state != doc.state ||
        read_from != report) {
        badges = panel_badges(doc);
        // Holding the shared pointer keeps that report alive, so a later report can't reuse its
        // address and pass for the same one.
        read_from = report;
        document = doc.id;
        revision = doc.revision();
        state = doc.state;
    }
    return *badges;
}

}  // namespace folionix::ui::menus
