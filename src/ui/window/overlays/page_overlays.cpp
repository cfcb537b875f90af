#include "ui/window/overlays/page_overlays.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/document/document_facts.hpp"
#include "engine/links/link_safety.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/link_destination.hpp"
#include "ui/canvas/overlays/link_actions.hpp"
#include "ui/canvas/overlays/page_keys.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/selection_actions.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/canvas/selected_text.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/dialogs/link_dialog.hpp"
#include "ui/field_props/field_dialog.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui::canvas {

namespace {


// The pointer is dragging out a selection: the row waits until it is let go.
bool pointer_dragging() {
    const bool button = ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
                        ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    return button && !ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
           ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left);
}

struct RowButton {
    std::string_view label;
    std::uint8_t action;
    bool copying;  // enabled by the copy permission rather than the comment one
};

constexpr std::array<RowButton, 6> row_buttons{{
    {"Add comment", selection_action::add_comment, false},
    {"Highlight", 2, false},
    {"Underline", 3, false},
    {"Strikethrough", 4, false},
    {"Replace text", selection_action::replace_text, false},
    {"Copy", selection_action::copy, true},
}};

}  // namespace

void text_selection_actions(bool comments_allowed, std::uint8_t& chosen, bool copying_allowed) {
    bool first = true;
    for (const RowButton& b : row_buttons) {
        if (!first) ImGui::SameLine();
        first = false;
        const std::string label(i18n::tr(b.label));
        if (widgets::button(label.c_str(), b.copying ? copying_allowed : comments_allowed))
            chosen = b.action;
    }
}

namespace {

// The row in its floating area beside the selection; the action chosen, or none.
std::uint8_t selection_row(ScreenPoint at, std::uint64_t document_id, bool commenting,
                           bool copying) {
    std::uint8_t action = selection_action::none;
    const FloatingArea area{fmt::format("##text-selection-actions-{}", document_id),
                            ImVec2(at.x, at.y)};
    show_popup_area(area, [&] { text_selection_actions(commenting, action, copying); });
    return action;
}

}  // namespace

void check_and_open_uri(AppCore& app, std::string_view address, dialogs::LinkSource who) {
    auto checked = engine::check_link_uri(address);
    if (!checked) {
        app.set_status(uri_refusal_status(checked.error(), who));
        return;
    }
    if (links::web_address_with_space(*checked)) {
        app.set_status(space_refusal_status(who));
        return;
    }
    // One document prompt at a time: the first request wins, later ones are dropped.
    dialogs::offer_link(app.prompts.link_prompt, app.prompts.linked_pdf_prompt.has_value(), address,
                        who);
}

void follow_link(AppCore& app, DocumentTab& tab, const LinkAction& link) {
    if (const auto* page = std::get_if<annot::PageTarget>(&link.target)) {
        if (page->index >= tab.page_count) return;
        const engine::OpenDocument* doc = app.engine.find(tab.document_id);
        if (page->view && doc != nullptr) {
            tab.go_to_destination(page->index, destination_view_of(*page->view), doc->pages);
        } else {
            tab.jump_to(page->index);
        }
    } else if (const auto* uri = std::get_if<annot::UriTarget>(&link.target)) {
        check_and_open_uri(app, uri->address, dialogs::LinkSource::Link);
    } else if (const auto* other = std::get_if<annot::OtherTarget>(&link.target);
               other && other->file) {
        // Opening another file changes the application under the frame being drawn: the
        // page view follows the link once its frame is done.
        tab.linked_pdf = LinkedPdfRequest{other->file->spec, other->file->page,
                                          other->file->named, tab.document_id, other->file->view};
    } else if (other && other->layers) {
        std::vector<engine::LayerStateChange> changes;
        for (const auto& [op, id] : other->layers->changes) {
            changes.push_back({static_cast<std::uint8_t>(op), id.number, id.generation});
        }
        apply_layer_states(app, tab, changes, other->layers->preserve_radio);
    } else if (other) {
        // The link lister names an action it does not follow by its type; a link without an
        // action does nothing when clicked.
        if (other->description != "no action" && other->description != "named destination") {
            app.set_status(unsupported_link_status(other->description));
        }
    }
}

void apply_layer_states(AppCore& app, DocumentTab& tab,
                        std::span<const engine::LayerStateChange> changes, bool preserve_radio) {
    if (app.engine.set_layer_states(tab.document_id, changes, preserve_radio)) {
        tab.invalidate_renders();
    }
}

bool text_selection_actions(AppCore& app, TabView& view, const engine::OpenDocument& doc,
                            bool interactive, double now) {
    DocumentTab& tab = view.tab;
    const bool select_tool = app.quick_tool.kind == settings::QuickTool::Kind::Select ||
                             app.quick_tool.kind == settings::QuickTool::Kind::ColumnSelect;
    if (app.tool != 0 || !select_tool || !interactive || pointer_dragging()) return false;
    if (!tab.text_selection) {
        tab.dismissed_selection.reset();
        return false;
    }
    if (same_selection(tab.text_selection, tab.dismissed_selection)) return false;
    const TextSelection& selection = *tab.text_selection;
    const auto text = tab.page_texts.find(selection.page);
    if (text == tab.page_texts.end() || !text->second) return false;
    const std::optional<PagePlacement> placement = drawn_placement(tab, doc, selection.page);
    if (!placement) return false;
    const std::vector<render::Box> lines = selection_rects(selection, *text->second);
    const std::optional<std::string> selected = selected_text(tab);
    if (lines.empty() || !selected || selected->empty()) return false;
    const render::Box& last = lines.back();
    const ScreenRect on_screen = shown_box_on_screen(
        {static_cast<float>(last.x0), static_cast<float>(last.y0), static_cast<float>(last.x1),
         static_cast<float>(last.y1)},
        *placement);
    const std::optional<ScreenPoint> at = selection_row_origin(on_screen, tab.view_rect);
    if (!at) return false;
    const bool commenting = engine::can_comment(doc) && !doc.comments_hidden;
    const std::uint8_t action =
        selection_row(*at, tab.document_id, commenting, engine::can_copy(doc));
    SelectionActionContext context;
    context.pages = doc.pages;
    context.styles = &app.settings.comment_styles;
    context.author = app.settings.author;
    context.now = now;
    return carry_out_selection_action(tab, action, context);
}

namespace {

// Closes the tab's composer and queues the edit its text becomes.
void post_composer(AppCore& app, DocumentTab& tab, const engine::OpenDocument& doc) {
    auto& slot = tab.tools.comments.composer;
    const CommentComposer composer = std::move(*slot);
    slot.reset();
    ComposerPost post;
    post.author = app.settings.author;
    post.styles = &app.settings.comment_styles;
    post.page_rotation = composer.page < doc.pages.size() ? doc.pages[composer.page].rotation : 0;
    if (composer.kind == CommentComposer::ReplacementText) {
        post.replace_quads = std::exchange(tab.replace_quads, std::nullopt);
    }
    switch (composer.kind) {
    case CommentComposer::Note:
    case CommentComposer::TextBox:
    case CommentComposer::Callout:
    case CommentComposer::InsertedText:
    case CommentComposer::ReplacementText: tab.revert_tool_after_comment = true; break;
    default: break;
    }
    if (auto edit = composed_comment(composer, post)) replace_queued_edit(tab, std::move(*edit));
}

}  // namespace

void comment_composer_step(AppCore& app, TabView& view, const engine::OpenDocument& doc,
                           FrameInput& input) {
    DocumentTab& tab = view.tab;
    auto& slot = tab.tools.comments.composer;
    if (!slot) return;
    // A composer whose page is scrolled away waits, with its text, until the page is back.
    const std::optional<PagePlacement> placement = drawn_placement(tab, doc, slot->page);
    if (!placement) return;
    const DocumentPages document{doc.pages};
    const DrawnPage drawn{static_cast<std::size_t>(slot->page), *placement, document};
    const ScreenPoint at = drawn.page_to_screen(slot->position);
    const ComposerAnswer answer =
        comment_composer_window(*slot, at, tab.document_id, input, app.settings.author);
    if (answer.cancel) {
        slot.reset();
        return;
    }
    if (answer.post) post_composer(app, tab, doc);
}

bool composer_press_outside(AppCore& app, TabView& view, const engine::OpenDocument& doc) {
    auto& slot = view.tab.tools.comments.composer;
    // Only a composer the user has seen: one opened by this very press is not left by it.
    if (!slot || !slot->shown) return false;
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        !ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        return false;
    }
    const ImVec2 pointer = ImGui::GetMousePos();
    if (slot->shown->contains({pointer.x, pointer.y})) return false;
    leave_composer(app, view, doc);
    return true;
}

void leave_composer(AppCore& app, TabView& view, const engine::OpenDocument& doc) {
    auto& slot = view.tab.tools.comments.composer;
    if (!slot) return;
    if (on_click_outside(composer_typed(*slot)) == LeaveTyped::commit) {
        post_composer(app, view.tab, doc);
    } else {
        slot.reset();
    }
}

void page_view_keys(AppCore& app, field_props::FieldDialogs& field_dialogs, std::size_t index,
                    TabView& view, const engine::OpenDocument& doc, const FrameInput& input,
                    bool drawing_at_start) {
    if (index >= app.tabs.size()) return;
    settings::DocumentTab& stored = app.tabs[index];
    DocumentTab& tab = view.tab;
    PageKeyInput in;
    in.escape = input.has_press(GLFW_KEY_ESCAPE, 0);
    in.del = input.has_press(GLFW_KEY_DELETE, 0) || input.has_press(GLFW_KEY_BACKSPACE, 0);
    // An open composer answers Escape itself, also while it asks about its typed text.
    in.widget_focused = input.text_input_focused || ImGui::GetIO().WantTextInput ||
                        tab.tools.comments.composer.has_value();
    in.may_change_comments = engine::can_comment(doc);
    in.comment_tool = app.quick_tool.kind == settings::QuickTool::Kind::Comment;
    in.drawing_comment = drawing_at_start || tab.tools.comments.drawing.has_value();
    if (stored.selected_comment) {
        in.comment = engine::CommentRef{stored.selected_comment->first, stored.selected_comment->second};
    }
    using Kind = settings::QuickTool::Kind;
    // Form fields while the form is being prepared or a field tool is current.
    ui::forms::FieldSelection& fields = tab.tools.form.selection;
    in.placing_field = app.quick_tool.kind == Kind::AddField;
    in.form_mode = tab.tools.form.preparing || in.placing_field;
    in.field = fields.primary;
    in.fields = fields.others;
    // An added text box selected with one of the two content tools.
    in.content_mode = app.quick_tool.kind == Kind::EditText || app.quick_tool.kind == Kind::AddText;
    in.text_box_open = tab.tools.text_boxes.box.has_value();
    in.content = tab.tools.text_boxes.selected;
    in.link_tool = app.quick_tool.kind == Kind::Link;
    if (tab.tools.links.selected) {
        in.link = std::pair{tab.tools.links.selected->page, tab.tools.links.selected->link};
    }
    if (!in.escape && !in.del && !(in.link && !in.link_tool)) return;
    PageKeyOutcome out = page_keys(in);
    // The drawing tool ends its own drawing on Escape; only the rest is done here.
    if (out.clear_comment) stored.selected_comment.reset();
    if (out.leave_comment_tool) app.quick_tool = settings::QuickTool{};
    if (out.cancel_field_placement) {
        app.quick_tool = settings::QuickTool{};
        tab.tools.tool_seen.reset();
    }
    if (out.clear_fields) {
        // The field dialogs keep the same selection; both forget it.
        fields = {};
        field_dialogs.selections[doc.id] = {};
    }
    if (out.clear_content) tab.tools.text_boxes.selected.reset();
    if (out.clear_link) tab.tools.links.selected.reset();
    if (out.edit) replace_queued_edit(tab, std::move(*out.edit));
}

std::optional<PagePlacement> drawn_placement(const DocumentTab& tab, const engine::OpenDocument& doc,
                                             std::uint64_t page) {
    if (page >= doc.pages.size()) return std::nullopt;
    const auto shown = std::ranges::find_if(
        tab.page_rects, [&](const auto& entry) { return entry.first == page; });
    if (shown == tab.page_rects.end()) return std::nullopt;
    const engine::PageInfo& info = doc.pages[page];
    return PagePlacement{shown->second, std::max(info.width, 1.0f), std::max(info.height, 1.0f),
                         tab.view_rotation};
}

}  // namespace folionix::ui::canvas
