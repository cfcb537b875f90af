// The landing paragraph: a committed paragraph's rows drawn as they were typed until the page is
// drawn as the document now stands.
#include "ui/window/overlays/paragraph_overlay_parts.hpp"
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/invisible_cover.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/page_objects.hpp"
#include "engine/session/paragraph_source.hpp"
#include "fonts/font_name.hpp"
#include "jobs/background_result.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/canvas/overlays/discard_question.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/paragraph_format_bar.hpp"
#include "ui/text/preview_placement.hpp"
#include "ui/text/text_edit_start.hpp"
#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

namespace {

// Whether the page shows the document as it is now: drawn by the renderer of its present
// state, neither its image nor a tile of it left over from the state before.
bool page_drawn_anew(const TabView& view, const engine::OpenDocument& doc, std::uint64_t page) {
    const DocumentTab& tab = view.tab;
    if (view.rendered_revision != doc.revision()) return false;
    // A page that failed to draw shows its failure: nothing is left to wait for.
    if (tab.render_errors.contains(page)) return true;
    const auto held = tab.page_renders.find(page);
    if (held == tab.page_renders.end() || !held->second.texture || held->second.key == stale_render_key)
        return false;
    return std::none_of(tab.stale_tiles.keys.begin(), tab.stale_tiles.keys.end(),
                        [page](const TileKey& key) { return key.page == page; });
}

// Whether the committed paragraph is still shown as typed: while its edit waits or is made, and
// once it is in until the page is drawn as the document now stands. Not once another paragraph
// opened (a cancelled commit gives this one back) or the edit failed.
bool still_landing(const TabView& view, const engine::OpenDocument& doc) {
    const LandingParagraph& landing = *view.landing_paragraph;
    if (view.text_edit || !landing.laid) return false;
    if (view.tab.pending_operation || doc.being_changed) return true;
    if (doc.revision() == landing.revision) return false;
    // A page that failed to draw gets no image to wait for.
    if (view.rendered_revision == doc.revision() && view.tab.render_errors.contains(landing.page))
        return false;
    // Until the page's image with the edit is stored, and any tile of it from before is redrawn.
    return view.tab.edit_snapshot.has_value() || !page_drawn_anew(view, doc, landing.page);
}

}  // namespace

LandingParagraph landing_of(const EditState& typed, std::uint64_t revision) {
    LandingParagraph landing;
    landing.page = typed.page;
    landing.block = typed.block;
    landing.rect = typed.rect;
    landing.colour = typed.colour;
    landing.recognised = typed.source && typed.source->block.invisible;
    if (const edit::BandChanges* bands = moved_bands(typed)) landing.bands = *bands;
    if (const auto* underlines = shown_underlines(typed)) landing.underlines = *underlines;
    landing.kept_codes = typed.kept_codes;
    landing.laid = typed.laid;
    landing.revision = revision;
    return landing;
}

void land_paragraph(TabView& view, const EditState& typed, std::uint64_t revision) {
    view.landing_paragraph = landing_of(typed, revision);
    view.tab.edit_snapshot = EditSnapshot{typed.page, view.tab.tools.text_background.texture, false};
}

// The committed paragraph's rows drawn as they were typed, over the page drawn without the
// paragraph, in a window that takes no input.
void draw_landing(TabView& view, const engine::OpenDocument& doc) {
    if (!view.landing_paragraph) return;
    if (!still_landing(view, doc)) {
        view.landing_paragraph.reset();
        view.tab.edit_snapshot.reset();
        return;
    }
    const LandingParagraph& landing = *view.landing_paragraph;
    const std::optional<PagePlacement> placement = drawn_placement(view.tab, doc, landing.page);
    if (!placement) return;
    ShownParagraph box = placed_box(landing.page, landing.rect, doc, *placement);
    // Zoomed since, the rows laid out for the old size would stand off the page's.
    if (std::abs(box.scale - landing.laid->from.scale) > 1e-3f * landing.laid->from.scale) {
        view.landing_paragraph.reset();
        view.tab.edit_snapshot.reset();
        return;
    }
    size_to_layout(box, landing.colour, landing.laid);
    ImGui::SetNextWindowPos(ImVec2(box.rect.min.x - box.left, box.rect.min.y));
    push_field_style();
    const std::string area = fmt::format("##landing-paragraph-{}", view.tab.document_id);
    if (begin_paragraph_window(area, view.tab.view_rect, true)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        const ImVec2 view_min(view.tab.view_rect.min.x, view.tab.view_rect.min.y);
        const ImVec2 view_max(view.tab.view_rect.max.x, view.tab.view_rect.max.y);
        ImGui::PushClipRect(view_min, view_max, true);
        ImDrawList& list = *ImGui::GetWindowDrawList();
        const ImVec2 origin(ImGui::GetCursorScreenPos().x + box.left, ImGui::GetCursorScreenPos().y);
        // Shown after the commit, when no editor is open on it: the canvas paints no page
        // without it.
        cover_old_text(list, landing.recognised, false, view.tab, *placement, box, origin);
        draw_moved_bands(list, landing.bands ? &*landing.bands : nullptr, landing.page, doc,
                         *placement, box, view_min, view_max);
        draw_underlines(list, &landing.underlines, landing.page, doc, *placement);
        draw_paragraph(list, {}, landing.colour, landing.kept_codes, *landing.laid, origin, 0,
                       view.tab.view_rect);
        ImGui::PopClipRect();
        ImGui::Dummy(ImVec2(box.left + box.width, box.height));
    }
    ImGui::End();
    pop_field_style();
    // The page drawn anew comes from the renderer's threads: the frames look for it.
    repaint_soon(view);
}

}  // namespace folionix::ui::canvas
