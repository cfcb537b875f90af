#include "ui/window/dialogs/marks/marks_dialogs.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "annot/edit/comment_style.hpp"
#include "i18n/lookup.hpp"
#include "jobs/path_text.hpp"
#include "jobs/whole_file.hpp"
#include "ui/dialogs/marks_form.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/comment_defaults.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/page_view/document_annotations.hpp"

// What the page marks, link, comment properties and custom stamp dialogs share in the window:
// the multi-line box, the openers and the confirmations.
namespace folionix::ui::dialogs {

bool text_box(const char* id, std::string_view name, std::string& text, ImVec2 size,
              std::string_view hint) {
    const ImGuiID widget = ImGui::GetID(id);
    WidgetRegistry& registry = widgets::registry();
    if (registry.take_action(WidgetAction::Focus, widget) ||
        registry.take_action(WidgetAction::Click, widget))
        ImGui::SetKeyboardFocusHere();
    const bool changed = ImGui::InputTextMultiline(id, &text, size);
    widgets::outline_drawn_frame("TextInput");
    const bool active = ImGui::IsItemActive();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    if (text.empty() && !hint.empty() && !active) {
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + padding.x, min.y + padding.y),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            std::string(hint).c_str());
    }
    WidgetNode node;
    node.id = widget;
    node.role = "TextInput";
    node.label = std::string(i18n::tr(name));
    node.value = text;
    node.clickable = node.focusable = true;
    node.disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
    node.bounds = WidgetRect{min.x, min.y, max.x, max.y};
    registry.add(std::move(node));
    if (active)
        registry.set_focus(widget);
    return changed;
}

void read_stamp_file(App& app, const std::filesystem::path& path) {
    const std::string file = path.filename().string();
    // Read with the cap, so a huge file or a device is refused before anything is held.
    auto bytes = jobs::read_whole_file(path, stamps::max_stamp_file_bytes);
    if (!bytes) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        if (!error) {
            if (auto refusal = stamps::size_refusal(file, size)) {
                app.set_status(*refusal);
                return;
            }
        }
        app.set_status_with("Couldn't read {name}: {e}",
                            {{"name", path.string()}, {"e", bytes.error().to_string()}});
        return;
    }
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    stamps::offer_stamp_image(app, file, std::move(shared));
}

void on_stamp_file_chosen(AppCore& target, jobs::PickedPaths paths) {
    if (!paths.empty())
        read_stamp_file(target.whole(), paths.front());
}

void pick_custom_stamp_file(App& app) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::string(i18n::tr("Select a file for the stamp"));
    request.filters = {{std::string(i18n::tr("PDF or image")),
                        {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}}};
    start_picker(app, std::move(request), jobs::DocumentKey{}, on_stamp_file_chosen);
}

void browse_marks_source(App& app) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.filters = {{std::string(i18n::tr("PDF or image")),
                        {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}}};
    // The answer belongs to this opening of the dialog and this kind: a later one drops it. The
    // count is brought up to date on both sides, since the dialog may have closed or changed
    // earlier in the same frame.
    bump_dialog_generation(app);
    const std::uint64_t generation = app.dialog_generation;
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [generation](AppCore& target, jobs::PickedPaths paths) {
                     if (paths.empty()) return;
                     bump_dialog_generation(target.whole());
                     if (target.dialog_generation != generation) return;
                     load_marks_source(target.whole(), paths.front());
                 });
}

void load_marks_source(App& app, const std::filesystem::path& path) {
    marks::MarksDialogState& s = app.mark_dialogs.marks;
    auto bytes = jobs::read_whole_file(path, marks::max_source_bytes);
    if (!bytes) {
        // A file that cannot be read leaves "No file chosen" to say so. One that could be read
        // but is too large to hold would look the same, so the refusal says why.
        s.source_file.reset();
        if (bytes.error() == jobs::file_over_limit(marks::max_source_bytes))
            app.set_status_with(
                "Couldn't use {name}: {e}",
                {{"name", path.filename().string()}, {"e", bytes.error().to_string()}});
        return;
    }
    s.source_file = marks::SourceFile{
        jobs::file_name_text(path),
        std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes))};
}

void apply_marks_form(App& app, const OpenDialog& shown) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr)
        return;
    const auto kind = static_cast<MarksKind>(std::min<std::uint8_t>(shown.data, 2));
    editing::apply_edit(app, marks::marks_edit(app.mark_dialogs.marks, kind, doc->page_count()));
}

namespace {

void confirm_comment_props(App& app) {
    std::optional<comment_props::CommentPropsForm> form =
        std::exchange(app.mark_dialogs.comment_props, std::nullopt);
    if (!form)
        return;
    if (auto edit = comment_props::confirmed_edit(*form))
        editing::apply_edit(app, std::move(*edit));
    if (!form->make_default || !form->appearance_editable)
        return;
    comments::set_tool_style_from(app, form->comment.page, form->comment.index, form->appearance);
}

void confirm_stamp(App& app) {
    const std::size_t index = stamps::add_custom_stamp(app.mark_dialogs.new_stamp, app.settings.custom_stamps);
    app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::CustomStamp, 0, index};
}

}  // namespace

void act_on_marks_outcome(App& app, DialogOutcome& outcome, const OpenDialog& shown, bool closing) {
    const auto dialog = static_cast<Dialog>(shown.id);
    if (outcome.apply_marks && dialog == Dialog::Marks)
        apply_marks_form(app, shown);
    // The link record lives while its dialog is open; its edit, if any, is in `second_edit`.
    if (dialog == Dialog::LinkProps && closing)
        app.mark_dialogs.link.reset();
}

void act_on_comment_props_outcome(App& app, const DialogOutcome& outcome,
                                  const OpenDialog& shown) {
    if (outcome.apply_comment_properties &&
        shown.id == static_cast<std::uint8_t>(Dialog::CommentProps))
        confirm_comment_props(app);
}

void act_on_stamp_outcome(App& app, const DialogOutcome& outcome, const OpenDialog& shown) {
    if (outcome.create_stamp && shown.id == static_cast<std::uint8_t>(Dialog::CreateStamp))
        confirm_stamp(app);
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::stamps {

void offer_stamp_image(App& app, std::string file,
                       std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    if (auto refusal = size_refusal(file, bytes->size())) {
        app.set_status(*refusal);
        return;
    }
    app.mark_dialogs.new_stamp =
        form_for_file(std::move(file), std::move(bytes), app.settings.custom_stamps);
    app.dialog.open(settings::Dialog::CreateStamp);
}

}  // namespace folionix::ui::stamps

namespace folionix::ui::links {

bool open_link_dialog(App& app, std::uint64_t page, std::optional<std::array<double, 4>> rect,
                      bool existing, std::uint64_t link_index) {
    if (app.current_tab() == nullptr) return false;
    const engine::OpenDocument* doc = app.current_document();
    std::optional<LinkDialogState> state;
    if (existing && doc != nullptr && doc->document) {
        for (const annot::LinkInfo& link : ui::links_on_page(*doc, page)) {
            if (link.index == link_index) state = existing_link_state(link);
        }
    }
    // A link gone since it was clicked becomes a new one over the rectangle given; without one
    // there is nothing to draw it over (a link of no area can't be clicked), so nothing opens.
    if (!state && rect) state = new_link_state(page, *rect);
    if (!state) return false;
    app.mark_dialogs.link = std::move(*state);
    app.mark_dialogs.document = app.current_tab()->document_id;
    app.dialog.open(Dialog::LinkProps);
    return true;
}

}  // namespace folionix::ui::links

namespace folionix::ui::comments {

bool comment_style(App& app, std::uint64_t page, std::uint64_t index) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr || !doc->document)
        return false;
    const auto style = annot::comment_style(*doc->document, page, index);
    if (!style)
        return false;
    app.mark_dialogs.comment_props = comment_props::form_for(*style, engine::CommentRef{page, index});
    app.mark_dialogs.document = doc->id;
    app.dialog.open(Dialog::CommentProps);
    return true;
}

}  // namespace folionix::ui::comments
