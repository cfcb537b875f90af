#include "ui/window/docking/comments_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "annot/edit/comment_style.hpp"
#include "base/white_space.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/comments/comment_kinds.hpp"
#include "ui/dialogs/comment_props.hpp"
#include "ui/files/attachments.hpp"
#include "ui/menus/context_menus.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/bidi_text_item.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/docking/comment_typed_box.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/menus/attachment_rows.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/comment_card_pieces.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/panel_fields.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::comments {

void review_status_menu(std::optional<engine::EditOp>& edit, const annot::Comment& comment,
                        const std::string& author) {
    for (const menus::StatusChoice& choice : menus::status_choices()) {
        const std::string label = fmt::format("{}##status", i18n::tr(choice.label));
        if (widgets::menu_item(label.c_str())) edit = menus::status_edit(comment, author, choice.code);
    }
}

void review_status_item_list(std::optional<engine::EditOp>& edit, const annot::Comment& comment,
                             const std::string& author) {
    review_status_menu(edit, comment, author);
}

}  // namespace folionix::ui::comments

namespace folionix::ui::panels {
namespace {

namespace cm = comments;

constexpr float badge_side = 26;
constexpr float body_indent = 34;
constexpr std::string_view more_menu_id = "##comments-more";
constexpr std::string_view filter_menu_id = "##comments-filter";

ImU32 colour_of(theme::Color c) { return theme::packed(c); }

// The card's colour: the comment's, or the accent without one.
ImU32 card_colour(const annot::Comment& comment, const theme::Palette& p) {
    if (!comment.colour) return colour_of(p.accent);
    const auto channel = [&](std::size_t i) {
        return static_cast<int>(std::lround(std::clamp((*comment.colour)[i], 0.0f, 1.0f) * 255));
    };
    return IM_COL32(channel(0), channel(1), channel(2), 255);
}

// The author in reading order, for assistive tools; "Unknown author" without one.
std::string author_spoken(const annot::Comment& comment) {
    if (!comment.author || comment.author->empty()) return std::string(i18n::tr("Unknown author"));
    return *comment.author;
}

// The author as the toolkit must draw it: a Hebrew or Arabic name turned, as the composer and
// the reply header draw it.
std::string author_shown(const annot::Comment& comment) {
    return bidi::lines_as_drawn(author_spoken(comment));
}

void muted_label(std::string_view text, theme::Color colour, std::string_view spoken) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(colour_of(colour)));
    widgets::label(text, spoken);
    ImGui::PopStyleColor();
}

void muted_label(std::string_view text, theme::Color colour) { muted_label(text, colour, text); }

void heading(std::string_view text) {
    muted_label(i18n::tr(text), theme::palette().text_muted);
}

std::optional<std::string> more_options_menu(CommentsPageData page, bool comments_hidden) {
    std::optional<std::string> command;
    ImGui::Dummy(ImVec2(220, 0));
    heading("Sort by");
    static constexpr std::array<std::pair<std::string_view, cm::SortKey>, 5> keys{{
        {"Page", cm::SortKey::Page},
        {"Author", cm::SortKey::Author},
        {"Date", cm::SortKey::Date},
        {"Type", cm::SortKey::Type},
        {"Colour", cm::SortKey::Colour},
    }};
    for (const auto& [label, key] : keys) {
        const std::string item = fmt::format("{}##sort", i18n::tr(label));
        if (widgets::menu_item(item.c_str(), nullptr, page.state.sort_key == key)) {
            page.state.sort_key = key;
        }
    }
    if (page.state.sort_key == cm::SortKey::Page) {
        ImGui::Separator();
        if (widgets::menu_item(std::string(i18n::tr("Collapse all pages")).c_str())) {
            page.state.collapsed_pages = cm::commented_pages(page.table.comments);
        }
        if (widgets::menu_item(std::string(i18n::tr("Expand all pages")).c_str())) {
            page.state.collapsed_pages.clear();
        }
    }
    ImGui::Separator();
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> commands{{
        {"Create PDF comment summary…", "comment.summarize"},
        {"Export all to data file…", "comment.export"},
        {"Import comments…", "comment.import"},
    }};
    const std::string_view hide = comments_hidden ? "Show all comments" : "Hide all comments";
    if (widgets::menu_item(std::string(i18n::tr(hide)).c_str())) command = "comment.hide_all";
    for (const auto& [label, id] : commands) {
        if (widgets::menu_item(std::string(i18n::tr(label)).c_str())) command = std::string(id);
    }
    return command;
}

void filter_menu(CommentsPageData page, bool was_active) {
    ImGui::Dummy(ImVec2(200, 0));
    cm::CommentFilter& f = page.state.filter;
    const cm::FilterChoices choices = cm::filter_choices(page.table);
    heading("Type");
    for (const std::string& kind : choices.kinds) comments::filter_toggle_item(i18n::tr(kind), kind, f.hidden_kinds);
    ImGui::Separator();
    heading("Author");
    for (const std::string& author : choices.authors) {
        if (author.empty())
            comments::filter_toggle_item(i18n::tr("Unknown author"), author, f.hidden_authors);
        else
            comments::filter_toggle_item(bidi::lines_as_drawn(author), author,
                                         f.hidden_authors, author);
    }
    ImGui::Separator();
    heading("Status");
    for (std::string_view status : {"None", "Accepted", "Rejected", "Cancelled", "Completed"}) {
        comments::filter_toggle_item(i18n::tr(status), std::string(status), f.hidden_statuses);
    }
    ImGui::Separator();
    heading("Colour");
    for (const auto& [key, colour] : choices.colours) comments::colour_filter_item(key, colour, f.hidden_colours);
    ImGui::Separator();
    heading("Checkmark");
    for (std::string_view state : {"Checked", "Unchecked"}) {
        comments::filter_toggle_item(i18n::tr(state), std::string(state), f.hidden_check_states);
    }
    if (was_active && widgets::button(std::string(i18n::tr("Show all")).c_str())) cm::show_all(f);
}

// The outcome of one card: its edit and what its clicks asked.
struct CardOutcome {
    std::optional<engine::EditOp> edit;
    bool clicked = false;
    bool deleted = false;
};

// "Save attachment…" and, for a PDF, "Open in a new tab" on a file-attachment comment whose file
// the document holds, then a separator; nothing for any other comment.
void attachment_menu(const render::inspect::StructureReport* report, const annot::Comment& comment,
                        cm::PanelState& state) {
    if (comment.subtype != "FileAttachment") return;
    if (report == nullptr) return;
    const std::optional<std::size_t> index =
        files::comment_attachment_index(*report, comment.page, comment.index);
    if (!index) return;
    const cm::CommentKey key{comment.page, comment.index};
    if (widgets::menu_item(std::string(i18n::tr("Save attachment…")).c_str())) {
        state.attachment_request = {key, false};
    }
    if (menus::opens_as_pdf(report->attachments[*index].name) &&
        widgets::menu_item(std::string(i18n::tr("Open in a new tab")).c_str())) {
        state.attachment_request = {key, true};
    }
    ImGui::Separator();
}

void card_menu(const Authoring& authoring, const render::inspect::StructureReport* report,
               const CommentsPageData& page, const annot::Comment& comment, bool marked,
               CardOutcome& out) {
    ImGui::Dummy(ImVec2(160, 0));
    const std::string& author = authoring.author;
    const cm::CommentKey key{comment.page, comment.index};
    attachment_menu(report, comment, page.state);
    if (widgets::menu_item(std::string(i18n::tr_ctx("comment menu", "Edit")).c_str())) {
        page.state.editing = {key, comment.contents.value_or("")};
    }
    if (widgets::begin_menu(std::string(i18n::tr("Set status")).c_str())) {
        comments::review_status_item_list(out.edit, comment, author);
        widgets::end_menu();
    }
    const std::string_view check = marked ? "Remove checkmark" : "Mark with checkmark";
    if (widgets::menu_item(std::string(i18n::tr(check)).c_str())) {
        out.edit = menus::checkmark_edit(comment, author, !marked);
    }
    if (widgets::menu_item(std::string(i18n::tr("Copy text")).c_str())) {
        ImGui::SetClipboardText(comment.contents.value_or("").c_str());
    }
    if (widgets::menu_item(std::string(i18n::tr("Properties…")).c_str())) page.state.properties_request = key;
    if (widgets::menu_item(std::string(i18n::tr("Make Current Properties Default")).c_str(), nullptr,
                           false, comment_tool_for_subtype(comment).has_value())) {
        page.state.make_default_request = key;
    }
    ImGui::Separator();
    if (widgets::menu_item(std::string(i18n::tr("Delete")).c_str(), nullptr, false, !comment.locked)) {
        out.edit = engine::EditOp{engine::EditOp::DeleteComment{{comment.page, comment.index}}};
        out.deleted = true;
    }
}

std::optional<engine::EditOp> composed(const Authoring& authoring, canvas::CommentComposer::Kind kind,
                                       const annot::Comment& comment, std::string text) {
    canvas::CommentComposer composer;
    composer.kind = kind;
    composer.text = std::move(text);
    composer.page = comment.page;
    composer.edited = {comment.page, comment.index};
    canvas::ComposerPost post;
    post.author = authoring.author;
    post.styles = &authoring.comment_styles;
    return canvas::composed_comment(composer, post);
}

// A press this frame outside a card's box that was being typed in: its typed text is saved or
// posted, an untouched box just closes.
std::optional<engine::EditOp> left_typed_boxes(const Authoring& authoring, const CommentsPageData& page,
                                               std::uint64_t document) {
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return std::nullopt;
    const ImVec2 at = ImGui::GetIO().MousePos;
    std::optional<engine::EditOp> edit;
    for (auto it = typed_boxes().begin(); it != typed_boxes().end();) {
        const TypedBox box = it->second;
        if (box.document != document || box.area.Contains(at)) {
            ++it;
            continue;
        }
        it = typed_boxes().erase(it);
        const auto found = std::find_if(page.table.comments.begin(), page.table.comments.end(),
                                        [&](const annot::Comment& c) {
                                            return cm::CommentKey{c.page, c.index} == box.card;
                                        });
        if (found == page.table.comments.end()) continue;
        cm::PanelState& state = page.state;
        if (box.reply) {
            if (canvas::on_click_outside(canvas::has_typed_text({}, state.reply_text)) ==
                canvas::LeaveTyped::commit)
                edit = composed(authoring, canvas::CommentComposer::Reply, *found,
                                std::exchange(state.reply_text, {}));
            state.reply_text.clear();
        } else if (state.editing.key == box.card && state.editing.text) {
            if (canvas::on_click_outside(canvas::has_typed_text(found->contents.value_or(""),
                                                                *state.editing.text)) ==
                canvas::LeaveTyped::commit)
                edit = composed(authoring, canvas::CommentComposer::EditComment, *found,
                                *state.editing.text);
            state.editing.text.reset();
        }
    }
    return edit;
}

// What the parts of one card share.
struct CardParts {
    const Authoring& authoring;
    FrameInput& input;
    const engine::OpenDocument& doc;
    const CommentsPageData& page;
    const annot::Comment& c;
    cm::CommentKey key;
    bool marked;
    bool selected;
    bool may_annotate;
    const theme::Palette& p;
    ImDrawList& draw;
    float inner;  // the card's width inside its padding
    CardOutcome& out;
    bool focus_reply = false;  // the reply box takes the keyboard this frame
    // Where the card menu opens: beneath the More button when the header drew one.
    std::optional<ImVec2> menu_anchor;
};

// The header's icons from the right edge leftwards: More and the checkmark while the card can be
// edited, else a plain mark when it is marked, then the lock. Returns the left edge they reach.
float card_header_actions(CardParts& card, ImVec2 row) {
    const annot::Comment& c = card.c;
    const theme::Palette& p = card.p;
    ImDrawList& draw = card.draw;
    float buttons_x = row.x + card.inner;
    const auto action = [&](std::string_view id, std::string_view icon, std::string_view tip, bool on) {
        buttons_x -= 24;
        ImGui::SetCursorScreenPos(ImVec2(buttons_x, row.y + 2));
        return icons::icon_button(id, icon, 22, i18n::tr(tip), on);
    };
    // A plain image with its hover text, `side` points square and centred on the row.
    const auto indicator = [&](std::string_view icon, float side, theme::Color tint,
                               std::string_view tip) {
        buttons_x -= side + 8;
        const ImVec2 from(buttons_x, row.y + (badge_side - side) / 2);
        const ImVec2 to(from.x + side, from.y + side);
        icons::paint_icon(draw, from, to, icon, side, colour_of(tint));
        if (ImGui::IsMouseHoveringRect(from, to) && ImGui::IsWindowHovered()) widgets::tooltip(i18n::tr(tip));
    };
    if (card.selected && card.may_annotate) {
        if (action("more", "ellipsis", "More", false)) ImGui::OpenPopup("card-menu");
        card.menu_anchor = ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
        if (action("check", "circle-check", card.marked ? "Remove checkmark" : "Mark with checkmark",
                   card.marked)) {
            card.out.edit = menus::checkmark_edit(c, card.authoring.author, !card.marked);
        }
    } else if (card.marked) {
        indicator("circle-check", 14, p.accent, "Marked");
    }
    if (c.locked) indicator("lock", 13, p.text_muted, "Locked");
    return buttons_x;
}

// Header row: a click area under the badge, the author and the action buttons.
void card_header(CardParts& card, const std::string& kind) {
    const annot::Comment& c = card.c;
    const theme::Palette& p = card.p;
    ImDrawList& draw = card.draw;
    const std::string row_label =
        fmt::format("{}: {}##card", kind, c.contents ? c.contents->substr(0, 60) : author_spoken(c));
    const ImVec2 row = ImGui::GetCursorScreenPos();
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ImVec4(0, 0, 0, 0));
    if (widgets::selectable(row_label.c_str(), card.selected, ImGuiSelectableFlags_AllowItemOverlap |
                                                              ImGuiSelectableFlags_AllowDoubleClick,
                            ImVec2(card.inner, badge_side))) {
        card.out.clicked = true;
        if (card.may_annotate && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            card.page.state.editing = {card.key, c.contents.value_or("")};
        }
    }
    ImGui::PopStyleColor(4);
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        widgets::tooltip(i18n::fill_placeholders(i18n::tr("{kind} — click to show it on the page"),
                                                 {{"kind", kind}})
                             .c_str());
    }
    ImGui::SetCursorScreenPos(row);
    comments::kind_icon_badge(colour_of(p.text), p.dark, comments::card_kind_icon(c.subtype), std::nullopt,
                              card_colour(c, p));
    ImFont* semibold = theme::font(theme::FontFamily::Semibold, 12.5f);
    const std::string author = author_shown(c);
    const float author_y = row.y + (badge_side - 12.5f) / 2 - 1;
    draw.AddText(semibold, 12.5f, ImVec2(row.x + body_indent, author_y), colour_of(p.text),
                 author.c_str());
    if (c.modified) {
        // The date as the file gives it, after the author in the small muted style.
        const float author_width =
            semibold ? semibold->CalcTextSizeA(12.5f, 1e6f, 0, author.c_str()).x
                     : ImGui::CalcTextSize(author.c_str()).x;
        ImGui::SetCursorScreenPos(ImVec2(row.x + body_indent + author_width + 6, author_y + 1));
        ImFont* small = theme::font(theme::FontFamily::Proportional, 11);
        if (small) ImGui::PushFont(small);
        muted_label(*c.modified, p.text_muted);
        if (small) ImGui::PopFont();
    }
    card_header_actions(card, row);
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + badge_side));
}

struct EditChoice {
    bool save = false;
    bool cancel = false;
};

// The corners of the card's Save and Post buttons.
constexpr float card_button_rounding = 12;
// The inner margins of the card's text and reply editors.
const ImVec2 card_editor_padding(10, 6);

// Save and Cancel under the card's text editor; Enter in the editor counts as Save. Save is the
// card's main action: white on the accent.
EditChoice edit_buttons(const theme::Palette& p, bool save_request) {
    EditChoice choice;
    const ImVec4 accent = ImGui::ColorConvertU32ToFloat4(colour_of(p.accent));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, card_button_rounding);
    ImGui::PushStyleColor(ImGuiCol_Button, accent);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, accent);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, accent);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    choice.save = widgets::button(std::string(i18n::tr("Save")).c_str()) || save_request;
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar();
    ImGui::SameLine();
    choice.cancel = widgets::button(std::string(i18n::tr("Cancel")).c_str());
    return choice;
}

// The editor of the card's text: Save or Enter stores it, Cancel or leaving it untouched
// closes it.
void comment_card_editor(CardParts& card) {
    const annot::Comment& c = card.c;
    cm::PanelState& state = card.page.state;
    std::string& text = *state.editing.text;
    const TypedBoxFrame frame = begin_typed_box("##comment-edit", text);
    // The editor takes the keys whenever no widget holds them.
    if (ImGui::GetActiveID() == 0) ImGui::SetKeyboardFocusHere();
    // The card's own text is what is edited: the box needs no hint, only its name.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, card_editor_padding);
    const bool enter = hinted_text_box("##comment-edit", "Comment text", text,
                                       card.inner - body_indent, card.input, false, false, false);
    ImGui::PopStyleVar();
    auto [save, cancel] = edit_buttons(card.p, enter);
    const auto leave = end_typed_box(frame, text, c.contents.value_or(""), card.inner - body_indent,
                                     {card.doc.id, card.key, false});
    if (leave == canvas::LeaveTyped::close) cancel = true;
    if (save && !cancel) {
        card.out.edit = composed(card.authoring, canvas::CommentComposer::EditComment, c, text);
        state.editing.text.reset();
    }
    if (cancel) state.editing.text.reset();
}

// A reply's author and date (as stored) over its text, 2 px apart.
void reply_column(const annot::Comment& reply, const theme::Palette& p) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
    comments::reply_header(
        {reply.author && !reply.author->empty() ? reply.author : std::nullopt, reply.modified}, p);
    widgets::bidi_text_item(reply.contents.value_or(""), theme::FontFamily::Proportional, 12.5f,
                            ImGui::GetColorU32(ImGuiCol_Text), false);
    ImGui::PopStyleVar();
}

// One reply under its card: the thread line, the author's initials and the reply's column.
void reply_row(CardParts& card, const annot::Comment& reply) {
    const theme::Palette& p = card.p;
    ImGui::Dummy(ImVec2(0, 8));
    const ImVec2 reply_at = ImGui::GetCursorScreenPos();
    card.draw.AddLine(ImVec2(reply_at.x + 12, reply_at.y - 14),
                      ImVec2(reply_at.x + 12, reply_at.y - 2), colour_of(p.border), 1.5f);
    comments::kind_icon_badge(colour_of(p.text), p.dark, std::nullopt,
                              cm::author_initials(reply.author.value_or("")), 0);
    ImGui::SetCursorScreenPos(ImVec2(reply_at.x + body_indent, reply_at.y));
    ImGui::BeginGroup();
    reply_column(reply, p);
    ImGui::EndGroup();
    ImGui::SetCursorScreenPos(ImVec2(reply_at.x, std::max(ImGui::GetCursorScreenPos().y,
                                                            reply_at.y + badge_side)));
}

bool post_button(bool enabled) {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, card_button_rounding);
    const bool clicked = widgets::button(std::string(i18n::tr("Post")).c_str(), enabled);
    ImGui::PopStyleVar();
    return clicked;
}

// The reply box of the current card: Post or Enter posts a reply with some text.
void reply_editor(CardParts& card) {
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::Indent(body_indent);
    std::string& reply = card.page.state.reply_text;
    const TypedBoxFrame frame = begin_typed_box("##comment-reply", reply);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, card_editor_padding);
    const bool enter = hinted_text_box("##comment-reply", "Add a reply", reply,
                                       card.inner - body_indent, card.input, true,
                                       card.focus_reply, true, 1);
    ImGui::PopStyleVar();
    // Post under the editor, at the card's right edge.
    const float post_width =
        ImGui::CalcTextSize(i18n::tr("Post").data()).x + ImGui::GetStyle().FramePadding.x * 2;
    const float row_left = ImGui::GetCursorScreenPos().x;
    ImGui::SetCursorScreenPos(ImVec2(std::max(row_left, row_left + card.inner - body_indent -
                                                            post_width),
                                     ImGui::GetCursorScreenPos().y));
    const bool post = post_button(!base::trim_white_space(reply).empty());
    const auto leave =
        end_typed_box(frame, reply, {}, card.inner - body_indent, {card.doc.id, card.key, true});
    if (leave == canvas::LeaveTyped::close) {
        reply.clear();
    } else if ((enter || post) && !base::trim_white_space(reply).empty()) {
        card.out.edit =
            composed(card.authoring, canvas::CommentComposer::Reply, card.c, std::exchange(reply, {}));
    }
    ImGui::Unindent(body_indent);
}

// The card's text, or its editor while the card is being edited, then its review status.
void card_body(CardParts& card, std::string_view kind_label, const std::string& status) {
    const annot::Comment& c = card.c;
    const theme::Palette& p = card.p;
    ImGui::Indent(body_indent);
    ImGui::Dummy(ImVec2(0, 4));
    if (card.page.state.editing.key == card.key && card.page.state.editing.text) {
        comment_card_editor(card);
    } else if (c.contents && !c.contents->empty()) {
        // One line on the other cards; the selected card shows the whole text.
        widgets::bidi_text_item(*c.contents, theme::FontFamily::Proportional, 13,
                                colour_of(p.text), !card.selected);
    } else {
        widgets::bidi_text_item(i18n::tr(kind_label), theme::FontFamily::Proportional, 13,
                                colour_of(p.text_muted), !card.selected);
    }
    if (const auto style = comments::status_style(status)) {
        ImGui::Dummy(ImVec2(0, 4));
        comments::status_row(*style, status);
    }
    ImGui::Unindent(body_indent);
}

// Under the card's contents: the selected card's fill and blue edge, then the separator.
void comment_card_background(ImDrawList& draw, const theme::Palette& p, ImVec2 top, float width,
                             bool selected) {
    const float bottom = ImGui::GetCursorScreenPos().y + 10;
    draw.ChannelsSetCurrent(0);
    if (selected) {
        // The hover fill at 0.7 of each channel, alpha included.
        const ImU32 hover = colour_of(p.hover_bg);
        const auto scaled = [&](int shift) {
            return static_cast<ImU32>(((hover >> shift) & 0xFF) * 0.7f + 0.5f) << shift;
        };
        draw.AddRectFilled(top, ImVec2(top.x + width, bottom),
                           scaled(0) | scaled(8) | scaled(16) | scaled(24), 6);
        draw.AddRectFilled(top, ImVec2(top.x + 4, bottom), IM_COL32(0x01, 0x65, 0xdd, 255), 6,
                           ImDrawFlags_RoundCornersLeft);
    }
    draw.ChannelsMerge();
    draw.AddLine(ImVec2(top.x + 10, bottom + 2), ImVec2(top.x + width - 10, bottom + 2),
                 colour_of(p.separator), 1);
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom + 2));
    ImGui::Dummy(ImVec2(width, 5));
}

// Below the header row of a card that is not the current one, the rest of its box selects it
// too; on the current card only the header does, so that clicks in its reply box stay there.
void card_body_click_area(ImVec2 top, float width, float bottom, CardOutcome& out) {
    const float below_header = top.y + 10 + badge_side;
    if (bottom <= below_header) return;
    const ImVec2 kept = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(top.x, below_header));
    if (ImGui::InvisibleButton("card-body", ImVec2(width, bottom - below_header))) out.clicked = true;
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::SetCursorScreenPos(kept);
}

// One card: header row, text or its editor, status, replies and, on the current card, the reply
// box. Draws at the cursor across the available width.
CardOutcome comment_card(const Authoring& authoring, const render::inspect::StructureReport* report,
                         FrameInput& input, const engine::OpenDocument& doc,
                         const CommentsPageData& page, std::size_t at, bool selected,
                         bool may_annotate, bool focus_reply) {
    const theme::Palette p = theme::palette();
    const cm::CommentTable& table = page.table;
    const annot::Comment& c = table.comments[at];
    const cm::CommentKey key{c.page, c.index};
    const bool marked = table.index.check_states[at] == "Checked";
    const std::string& status = table.index.statuses[at];
    CardOutcome out;

    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.ChannelsSplit(2);
    draw.ChannelsSetCurrent(1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PushID(static_cast<int>(c.page));
    ImGui::PushID(static_cast<int>(c.index));
    ImGui::SetCursorScreenPos(ImVec2(top.x + 10, top.y + 10));
    ImGui::BeginGroup();
    CardParts card{authoring, input, doc,  page,        c, key, marked, selected, may_annotate, p,
                   draw,      width - 18, out, focus_reply, std::nullopt};
    card_header(card, std::string(i18n::tr(table.views[at].kind_label)));

    card_body(card, table.views[at].kind_label, status);

    for (std::size_t r : cm::text_replies(table, at)) reply_row(card, table.comments[r]);
    if (selected && may_annotate) reply_editor(card);
    ImGui::EndGroup();
    if (!selected) card_body_click_area(top, width, ImGui::GetItemRectMax().y + 10, out);

    if (card.menu_anchor) ImGui::SetNextWindowPos(*card.menu_anchor, ImGuiCond_Appearing);
    if (ImGui::BeginPopup("card-menu")) {
        card_menu(authoring, report, page, c, marked, out);
        ImGui::EndPopup();
    }
    ImGui::PopID();
    ImGui::PopID();
    comment_card_background(draw, p, top, width, selected);
    return out;
}

void comments_empty_state(bool may_annotate) {
    const theme::Palette p = theme::palette();
    empty_state("message-square-text", i18n::tr("No comments yet."), 30);
    if (!may_annotate) return;
    const std::string_view hint = i18n::tr("Pick a tool in the quick bar, or type above.");
    // The hint in the small text style the cards give their dates.
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 11));
    const float width = ImGui::GetContentRegionAvail().x;
    const float text = ImGui::CalcTextSize(hint.data(), hint.data() + hint.size()).x;
    if (text < width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - text) / 2);
    muted_label(hint, p.text_muted);
    ImGui::PopFont();
}

// The header of a page's group, folding it on a click.
void page_group_header(cm::PanelState& state, const engine::OpenDocument& doc, std::uint64_t page,
                       std::size_t count) {
    const theme::Palette p = theme::palette();
    const bool expanded = std::find(state.collapsed_pages.begin(), state.collapsed_pages.end(), page) ==
                          state.collapsed_pages.end();
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushID(static_cast<int>(page));
    bool clicked = icons::icon_button("fold", expanded ? "chevron-down" : "chevron-right", 18,
                                      i18n::tr(expanded ? "Collapse" : "Expand"));
    ImGui::SameLine();
    const std::string label = page < doc.pages.size() && !doc.pages[page].label.empty()
                                  ? doc.pages[page].label
                                  : std::to_string(page + 1);
    const std::string text =
        i18n::fill_placeholders(i18n::tr("Page {label}"), {{"label", label}}) + "##group";
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 12.5f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(colour_of(p.text_secondary)));
    const float text_width = ImGui::CalcTextSize(widgets::shown_label(text.c_str()).data()).x;
    clicked = widgets::selectable(text.c_str(), false, 0, ImVec2(text_width, 0)) || clicked;
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::SameLine();
    comments::group_count_label(count, p);
    ImGui::PopID();
    ImGui::Dummy(ImVec2(0, 2));
    if (!clicked) return;
    if (expanded) {
        state.collapsed_pages.push_back(page);
    } else {
        std::erase(state.collapsed_pages, page);
    }
}

}  // namespace

CommentsPageData comments_page_data(AppCore& app, widgets::SidePanelsState& side_panels,
                                    const engine::OpenDocument& doc) {
    std::erase_if(side_panels.comments,
                  [&](const auto& entry) { return app.engine.find(entry.first) == nullptr; });
    widgets::CommentsPanelTab& tab = side_panels.comments[doc.id];
    if (tab.read_at != doc.revision()) {
        const auto view = app.tab_views.find(doc.id);
        const auto listed = view != app.tab_views.end() && view->second
                                ? comments_soon(*view->second, doc, app.wake)
                                : comments_now(nullptr, doc);
        if (!listed) {
            // Cards of an earlier revision would name comments by places that may have moved.
            tab.table = {};
            tab.read_at.reset();
            return {tab.table, tab.state, true};
        }
        tab.table = cm::comment_table(*listed);
        tab.read_at = doc.revision();
    }
    return {tab.table, tab.state};
}

namespace {

// The list's single-line fields: rounded and outlined in the palette's border colour on the hover
// fill, outlined in the secondary text colour under the pointer and in the accent while typing,
// with 10 by 6 points of inner margin and never lower than 30 points.
constexpr float list_field_min_height = 30;

bool list_text_field(const char* id, std::string_view name, std::string& text, float width,
                   bool focus = false) {
    const theme::Palette p = theme::palette();
    const auto colour = [](theme::Color c) { return ImGui::ColorConvertU32ToFloat4(theme::packed(c)); };
    const float pad_y =
        std::max(6.0f, (list_field_min_height - ImGui::GetFontSize()) / 2);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, pad_y));
    ImGui::PushStyleColor(ImGuiCol_Border, colour(p.border));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, colour(p.hover_bg));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, colour(p.hover_bg));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, colour(p.hover_bg));
    bool enter = false;
    {
        const widgets::FrameOutlinesScope outlines({p.text_secondary, p.accent});
        enter = hinted_field(id, name, text, width, focus);
        widgets::outline_drawn_frame("TextInput");
    }
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(3);
    return enter;
}

}  // namespace

std::optional<std::string> header_menus(CommentsPageData page, bool comments_hidden) {
    std::optional<std::string> command;
    const bool active = cm::filter_active(page.state.filter);
    // Each menu opens beneath its button, wherever on the button the click landed.
    const auto below = [] { return ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y); };
    if (icons::icon_button("comments-more", "ellipsis", 26, i18n::tr("More options"))) {
        ImGui::OpenPopup(more_menu_id.data());
    }
    const ImVec2 below_more = below();
    ImGui::SameLine(0, 2);
    if (icons::icon_button("comments-filter", "filter", 26, i18n::tr("Filter comments"), active)) {
        ImGui::OpenPopup(filter_menu_id.data());
    }
    const ImVec2 below_filter = below();
    ImGui::SetNextWindowPos(below_more, ImGuiCond_Appearing);
    if (ImGui::BeginPopup(more_menu_id.data())) {
        command = more_options_menu(page, comments_hidden);
        ImGui::EndPopup();
    }
    ImGui::SetNextWindowPos(below_filter, ImGuiCond_Appearing);
    if (ImGui::BeginPopup(filter_menu_id.data())) {
        filter_menu(page, active);
        ImGui::EndPopup();
    }
    return command;
}

CommentsPageResult comment_list(AppCore& app, widgets::SidePanelsState& side_panels,
                                const Authoring& authoring,
                                const render::inspect::StructureReport* report, FrameInput& input,
                                const engine::OpenDocument& doc,
                                CommentsPageData page, std::optional<cm::CommentKey>& current,
                                bool& scroll_to_current, bool& reply_request, bool may_annotate) {
    CommentsPageResult result;
    const theme::Palette p = theme::palette();
    cm::PanelState& state = page.state;
    const float width = ImGui::GetContentRegionAvail().x;
    // The add field's text while its comment is the list's edit.
    std::optional<std::string> submitted;
    if (state.filter.search) {
        list_text_field("##comment-search", "Search comments", *state.filter.search, width,
                     std::exchange(state.focus_search, false));
        ImGui::Dummy(ImVec2(0, 6));
    }
    if (may_annotate) {
        widgets::CommentsPanelTab& tab = side_panels.comments[doc.id];
        const bool enter =
            list_text_field("##add-comment", "Add a comment", tab.new_comment_text, width);
        const std::string_view text = base::trim_white_space(tab.new_comment_text);
        if (enter && !text.empty() && !doc.pages.empty()) {
            const std::uint64_t shown = app.active_tab && *app.active_tab < app.tabs.size()
                                            ? app.tabs[*app.active_tab].current_page
                                            : 0;
            const std::uint64_t on = std::min<std::uint64_t>(shown, doc.pages.size() - 1);
            const engine::PageInfo& info = doc.pages[on];
            const auto at = cm::new_note_point({info.x0, info.y0, info.x1, info.y1}, info.width,
                                               info.height, info.rotation);
            canvas::CommentComposer composer;
            composer.kind = canvas::CommentComposer::Note;
            composer.text = std::string(text);
            composer.page = on;
            composer.position = {at[0], at[1]};
            canvas::ComposerPost post;
            post.author = authoring.author;
            post.styles = &authoring.comment_styles;
            result.edit = canvas::composed_comment(composer, post);
            submitted = std::exchange(tab.new_comment_text, {});
        }
        ImGui::Dummy(ImVec2(0, 8));
    }
    if (page.reading) {
        muted_label(i18n::tr("Reading comments…"), p.text_secondary);
        return result;
    }
    // Kept until the current card is drawn: a card the filter hides still scrolls into view once
    // the filter lets it through.
    const bool reveal = scroll_to_current;
    // Asked once: a selected card filtered out of the list does not take the keyboard later.
    const bool focus_reply = std::exchange(reply_request, false) && may_annotate;
    const cm::CommentTable& table = page.table;
    if (table.comments.empty()) {
        comments_empty_state(may_annotate);
        return result;
    }
    // Before any card takes the press: a card click below would drop the reply being typed. It
    // goes out beside the list's own edit, which a card's would otherwise replace.
    result.left_typed = left_typed_boxes(authoring, page, doc.id);
    const std::vector<std::size_t> shown = cm::shown_cards(table, state);
    if (shown.empty()) {
        muted_label(i18n::tr("No comments match."), p.text_secondary);
        return result;
    }
    // Its page unfolds only while its card is listed: one the filter hides would spring the page
    // open again each frame the reader folds it.
    const auto lists_current = [&] {
        return std::ranges::any_of(shown, [&](std::size_t at) {
            return current == cm::CommentKey{table.comments[at].page, table.comments[at].index};
        });
    };
    if (reveal && current && lists_current()) std::erase(state.collapsed_pages, current->first);
    std::optional<std::uint64_t> group_page;
    std::optional<std::string> group;
    for (std::size_t at : shown) {
        const annot::Comment& c = table.comments[at];
        if (state.sort_key == cm::SortKey::Page) {
            if (c.page != group_page) {
                group_page = c.page;
                page_group_header(state, doc, c.page, cm::top_level_on_page(table.comments, c.page));
            }
            if (std::find(state.collapsed_pages.begin(), state.collapsed_pages.end(), c.page) !=
                state.collapsed_pages.end()) {
                continue;
            }
        } else if (auto text = cm::group_text(table, at, state.sort_key); text && text != group) {
            group = text;
            ImGui::Dummy(ImVec2(0, 6));
            ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 12.5f));
            const bool author = state.sort_key == cm::SortKey::Author && table.views[at].author &&
                                !table.views[at].author->empty();
            const std::string spoken = author ? *text : std::string(i18n::tr(*text));
            muted_label(author ? bidi::lines_as_drawn(spoken) : spoken, p.text_secondary, spoken);
            ImGui::PopFont();
        }
        const cm::CommentKey key{c.page, c.index};
        const bool selected = current == key;
        CardOutcome card =
            comment_card(authoring, report, input, doc, page, at, selected, may_annotate, selected && focus_reply);
        if (selected && reveal) {
            ImGui::SetScrollHereY(0.5f);
            scroll_to_current = false;
        }
        if (card.clicked) {
            // The cards after this one already draw it as the current one.
            current = key;
            result.go_to = CommentGoTo{c.page, c.rect};
            state.reply_text.clear();
        }
        if (card.deleted) current.reset();
        // The last card's edit wins, over a comment the add field gave in this frame too.
        if (card.edit) {
            result.edit = std::move(card.edit);
            // A comment replaced that way is not lost: its text goes back into the field.
            if (submitted) side_panels.comments[doc.id].new_comment_text = *std::exchange(submitted, {});
        }
    }
    return result;
}

}  // namespace folionix::ui::panels
