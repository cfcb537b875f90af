#include "ui/canvas/comment_composer.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "i18n/lookup.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/canvas/overlays/discard_question.hpp"
#include "ui/canvas/overlays/tool_style.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/fill_sign/text_box.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/enter_press.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::canvas {

namespace {

using Tool = settings::CommentToolKind;

const std::vector<settings::CommentStyle>& styles_of(const ComposerPost& post) {
    static const std::vector<settings::CommentStyle> none;
    return post.styles != nullptr ? *post.styles : none;
}

}  // namespace

ComposerTexts composer_texts(std::uint64_t kind) {
    switch (kind) {
    case CommentComposer::Note: return {"Sticky note", "Add a comment"};
    case CommentComposer::TextBox: return {"Text box", "Type text"};
    case CommentComposer::Callout: return {"Callout", "Type text"};
    case CommentComposer::InsertedText: return {"Inserted text", "Text to insert"};
    case CommentComposer::ReplacementText: return {"Replacement text", "Replacement text"};
    case CommentComposer::Reply: return {"Reply", "Add a reply"};
    default: return {"Edit comment", "Add a comment"};
    }
}

bool composer_typed(const CommentComposer& composer) {
    return composer.text != composer.opened_text && composer_can_post(composer);
}

bool composer_can_post(const CommentComposer& composer) {
    return composer.kind == CommentComposer::EditComment ||
           !base::trim_white_space(composer.text).empty();
}

std::string_view without_trailing_space(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return {};
    return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

std::optional<engine::EditOp> composed_comment(const CommentComposer& c, const ComposerPost& post) {
    namespace tool = engine::comment_tool;
    std::string text(without_trailing_space(c.text));
    const auto& styles = styles_of(post);
    const auto add = [&](Tool kind, engine::NewComment::Geometry geometry) {
        return tool_comment_edit(styles, kind, post.author, std::move(geometry), c.page, text);
    };
    switch (c.kind) {
    case CommentComposer::Note: return add(Tool::Note, tool::StickyNote{{c.position.x, c.position.y}, 0});
    case CommentComposer::TextBox: {
        const engine::Rect box = fill_sign::text_box_for(c.position, text, 12, post.page_rotation);
        return add(Tool::FreeText, tool::TextBox{box, 12, text});
    }
    case CommentComposer::Callout: {
        const engine::Rect box = fill_sign::text_box_for(c.position, text, 10, 0);
        const engine::Point target{c.value[0], c.value[1]};
        // The line leaves the box on the side facing its target.
        const double attach = target.x < box.x0   ? box.x0
                              : target.x > box.x1 ? box.x1
                                                  : (box.x0 + box.x1) / 2;
        const engine::Point knee{(attach + target.x) / 2, (box.y0 + box.y1) / 2};
        return add(Tool::Callout, tool::Callout{box, knee, target, 10, 0});
    }
    case CommentComposer::InsertedText: {
        // A caret of no usable height would be invisible: it gets a line's height instead.
        const double h = std::isfinite(c.value[0]) && c.value[0] > 0 ? c.value[0] : 12;
        const engine::Rect r{c.position.x - h / 2, c.position.y - h, c.position.x + h / 2,
                             c.position.y};
        return add(Tool::Caret, tool::InsertedText{r});
    }
    case CommentComposer::ReplacementText: {
        if (!post.replace_quads) return std::nullopt;
        engine::EditOp::ReplaceTextComment op;
        op.strike_style = tool_comment_style(styles, Tool::Replace);
        op.caret_style = tool_comment_style(styles, Tool::Caret);
        op.quads = post.replace_quads->second;
        op.replacement = std::move(text);
        op.author = post.author;
        op.page = c.page;
        return engine::EditOp{std::move(op)};
    }
    case CommentComposer::EditComment:
        return engine::EditOp{engine::EditOp::EditCommentText{std::move(text), c.edited}};
    case CommentComposer::Reply:
        return engine::EditOp{engine::EditOp::ReplyToComment{std::move(text), post.author, c.edited}};
    default: return std::nullopt;
    }
}

namespace {

// Where the composer goes: right of and below the point; with the size it had last frame, to
// its left or above it where it would cross the window's right or bottom edge (a composer
// opened near the bottom keeps its buttons on screen), never over the point itself, where the
// click that opened it still lies.
ImVec2 composer_place(const CommentComposer& c, ScreenPoint at) {
    constexpr float beside = 12, margin = 8;
    ImVec2 place(at.x + beside, at.y);
    if (!c.shown) return place;
    const ImGuiViewport& view = *ImGui::GetMainViewport();
    const float right = view.WorkPos.x + view.WorkSize.x - margin;
    const float bottom = view.WorkPos.y + view.WorkSize.y - margin;
    if (place.x + c.shown->width() > right) place.x = at.x - beside - c.shown->width();
    if (place.y + c.shown->height() > bottom) place.y = at.y - beside - c.shown->height();
    place.x = std::max(place.x, view.WorkPos.x + margin);
    place.y = std::max(place.y, view.WorkPos.y + margin);
    return place;
}

}  // namespace

std::string composer_window_name(std::uint64_t window_id) {
    return fmt::format("##comment-composer-{}", window_id);
}

void entry_header(std::string_view author, std::string_view caption, std::uint32_t caption_colour) {
    // Without an author the first label stays empty, so the caption keeps its place and look.
    // A Hebrew or Arabic name is put in display order, each line taking its direction from its
    // first letter, then turned for the toolkit, which draws every stretch left to right.
    const std::string shown_author =
        bidi::display_as_drawn(bidi::to_visual_multiline(author));
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 13));
    ImGui::TextUnformatted(shown_author.data(), shown_author.data() + shown_author.size());
    ImGui::PopFont();
    ImGui::SameLine();
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 11.5f));
    ImGui::PushStyleColor(ImGuiCol_Text, caption_colour);
    const std::string_view title = i18n::tr(caption);
    ImGui::TextUnformatted(title.data(), title.data() + title.size());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

ComposerAnswer comment_composer_window(CommentComposer& c, ScreenPoint at,
                                       std::uint64_t window_id, FrameInput& input,
                                       std::string_view author) {
    ComposerAnswer answer;
    constexpr float content_width = 260;
    const ComposerTexts texts = composer_texts(c.kind);
    const theme::Palette p = theme::palette();
    const std::string id = composer_window_name(window_id);
    ImGui::SetNextWindowPos(composer_place(c, at));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 12));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::packed(p.popup_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, theme::packed(p.border));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, theme::packed(p.input_bg));
    const bool shown =
        ImGui::Begin(id.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoFocusOnAppearing);
    if (shown) {
        // Kept in front of the page view, which is drawn before it every frame.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImGui::Dummy(ImVec2(content_width, 0));
        entry_header(author, texts.title, theme::packed(p.text_secondary));
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
        // Ctrl+Enter is taken before the field: the field itself would end editing on it, and
        // after drawing it no longer counts as active.
        const bool submit = widgets::take_enter_press(input, ImGui::GetID("##comment-text"), false);
        if (c.focus_requested) {
            ImGui::SetKeyboardFocusHere();
            c.focus_requested = false;
        }
        const std::string hint(i18n::tr(texts.hint));
        const float field_height =
            ImGui::GetTextLineHeight() * 3 + ImGui::GetStyle().FramePadding.y * 2;
        // The field keeps its own frame: the window's fill alone would hide where it is.
        // Escape makes the toolkit's field put back the text it was given: kept here, so the
        // question below has something to keep.
        const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
        const std::string before_escape = escape ? c.text : std::string();
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
        ImGui::InputTextMultiline("##comment-text", &c.text, ImVec2(content_width, field_height));
        ImGui::PopStyleVar();
        if (escape) c.text = before_escape;
        if (c.text.empty()) {
            // The multi-line field has no hint of its own: it is drawn inside the empty field.
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 pad = ImGui::GetStyle().FramePadding;
            ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + pad.x, min.y + pad.y),
                                                theme::packed(p.text_secondary), hint.c_str());
        }
        const bool can_post = composer_can_post(c);
        if (submit && can_post) answer.post = true;
        if (escape) {
            switch (on_escape(has_typed_text(c.opened_text, c.text), c.asking_discard)) {
            case LeaveTyped::close: answer.cancel = true; break;
            case LeaveTyped::ask: c.asking_discard = true; break;
            default:
                c.asking_discard = false;
                c.focus_requested = true;
                break;
            }
        }
        ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
        if (c.asking_discard) {
            const DiscardAnswer reply = discard_question_row(content_width);
            if (reply == DiscardAnswer::discard) answer.cancel = true;
            if (reply == DiscardAnswer::keep_editing) {
                c.asking_discard = false;
                c.focus_requested = true;
            }
        } else {
            comment_popup_buttons(content_width, can_post, answer);
        }
        const ImVec2 min = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        c.shown = ScreenRect{{min.x, min.y}, {min.x + size.x, min.y + size.y}};
    }
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
    if (answer.cancel) answer.post = false;
    return answer;
}

void open_note_composer(DocumentTab& tab, std::uint64_t page, geom::Point at) {
    CommentComposer composer;
    composer.kind = CommentComposer::Note;
    composer.page = page;
    composer.position = at;
    tab.tools.comments.composer = std::move(composer);
}

void open_edit_composer(DocumentTab& tab, std::uint64_t page, std::uint64_t index,
                        std::string text, geom::Point top_left) {
    CommentComposer composer;
    composer.kind = CommentComposer::EditComment;
    composer.opened_text = text;
    composer.text = std::move(text);
    composer.page = page;
    composer.position = top_left;
    composer.edited = engine::CommentRef{page, index};
    tab.tools.comments.composer = std::move(composer);
}

void comment_popup_buttons(float width, bool can_post, ComposerAnswer& answer) {
    const std::string post_label(i18n::tr("Post"));
    const std::string cancel_label(i18n::tr("Cancel"));
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float row = widgets::pill_width(post_label) + spacing + widgets::pill_width(cancel_label);
    // The toolkit lays rows out left to right only: start where the right-aligned pair begins,
    // so Post, the accent pill, ends the row.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(width - row, 0.0f));
    if (widgets::pill_button("composer-cancel", cancel_label, false)) answer.cancel = true;
    ImGui::SameLine();
    ImGui::BeginDisabled(!can_post);
    if (widgets::pill_button("composer-post", post_label, true) && can_post) answer.post = true;
    ImGui::EndDisabled();
}

}  // namespace folionix::ui::canvas
