#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/menus/menu_entry.hpp"

// The context menus of the page canvas: which one a secondary click gets, and the rows of each
// for the facts of that click. The drawing and the effects live with the window.
namespace folionix::ui::menus {

enum class ContextMenuKind : std::uint8_t {
    FormField,  // form preparation, with a field widget under the click
    Link,       // a link targeted with the link tool
    Comment,    // a top-level comment
    // The selected comment is a reply or is gone: only the note and panel rows of the page menu.
    CommentNotListed,
    Page,
};

struct ContextChoice {
    bool form_preparation = false;
    bool has_primary_widget = false;
    bool has_context_link = false;
    bool has_selected_comment = false;
    bool selected_comment_listed = false;  // found, and not a reply
};

ContextMenuKind choose_context_menu(const ContextChoice& choice);

// What the document's permissions allow that the menus consult (all of it when not encrypted or
// opened with the owner password).
struct MenuPermissions {
    bool may_modify = true;          // bit 4, value 8
    bool copy_allowed = true;        // bit 5, value 16
    bool commenting_allowed = true;  // bit 6, value 32
};

namespace context_action {
inline constexpr std::string_view copy = "context.copy";
inline constexpr std::string_view copy_image = "context.copy_image";
inline constexpr std::string_view copy_image_original = "context.copy_image_original";
inline constexpr std::string_view sticky_note = "context.sticky_note";
inline constexpr std::string_view comments_panel = "context.comments_panel";
inline constexpr std::string_view save_attachment = "context.save_attachment";
inline constexpr std::string_view open_attachment = "context.open_attachment";
inline constexpr std::string_view edit_text = "context.edit_text";
inline constexpr std::string_view reply = "context.reply";
inline constexpr std::string_view set_status = "context.set_status";
inline constexpr std::string_view colour = "context.colour";
inline constexpr std::string_view fill_colour = "context.fill_colour";
inline constexpr std::string_view checkmark = "context.checkmark";
inline constexpr std::string_view copy_text = "context.copy_text";
inline constexpr std::string_view delete_comment = "context.delete_comment";
inline constexpr std::string_view comment_properties = "context.comment_properties";
inline constexpr std::string_view make_default = "context.make_default";
inline constexpr std::string_view link_properties = "context.link_properties";
inline constexpr std::string_view delete_link = "context.delete_link";
inline constexpr std::string_view remove_all_links = "context.remove_all_links";
inline constexpr std::string_view align = "context.align";
inline constexpr std::string_view distribute = "context.distribute";
inline constexpr std::string_view same_size = "context.same_size";
inline constexpr std::string_view field_properties = "context.field_properties";
inline constexpr std::string_view duplicate_field = "context.duplicate_field";
inline constexpr std::string_view delete_fields = "context.delete_fields";
}  // namespace context_action

// Page menu.
struct PageMenuFacts {
    bool has_selected_text = false;
    bool has_point = false;    // the click fell inside a page
    bool image_found = false;  // a picture lies under the click
    bool reduced = false;      // the comment case without a listed comment
};
MenuEntries page_menu_entries(const PageMenuFacts& facts, const MenuPermissions& permissions);

// Comment menu.
struct CommentMenuFacts {
    bool locked = false;
    // The comment is a file attachment whose embedded file is in the document: its file name.
    std::optional<std::string> attachment_name;
    bool has_tool = false;  // a comment tool makes comments of this kind
    bool marked = false;    // the newest marking reply says "Marked"
    bool fillable = false;  // its kind has an inside to fill (rectangles, ovals, polygons, text boxes)
};
MenuEntries comment_menu_entries(const CommentMenuFacts& facts, const MenuPermissions& permissions);

// Whether the comment carries a checkmark: the newest of its replies whose state is "Marked" or
// "Unmarked" decides; review states between them do not count. A comment without a name has
// no replies to look at.
bool comment_marked(const annot::Comment& comment, std::span<const annot::Comment> all);
// An embedded file that opens in a new tab: its name ends in ".pdf", in any letter case.
bool opens_as_pdf(std::string_view file_name);

// The "Set status" submenu: review states in their shown order with their stored codes.
struct StatusChoice {
    std::string_view label;
    std::uint8_t code = 0;
};
std::span<const StatusChoice> status_choices();
engine::EditOp status_edit(const annot::Comment& comment, std::string author, std::uint8_t code);
engine::EditOp checkmark_edit(const annot::Comment& comment, std::string author, bool marked);

// Link menu.
MenuEntries link_menu_entries(const MenuPermissions& permissions);

// Page card menu of the page grid: the rows run these registry commands on the selected pages.
MenuEntries page_card_menu_entries(bool may_organize);

// Form-field menu.
struct FieldWidgetRef {
    std::string field;  // full name
    std::uint64_t widget = 0;
    bool operator==(const FieldWidgetRef&) const = default;
};
MenuEntries form_field_menu_entries(bool has_selection, const MenuPermissions& permissions);

// The arrange choices of the Align, Distribute and equal-size submenus, in shown order.
struct ArrangeChoice {
    std::string_view submenu;
    std::string_view label;
    std::uint8_t value = 0;
};
std::span<const ArrangeChoice> arrange_choices();

// Deleting the primary widget's field and the fields of the selected widgets, each field once,
// the primary's first: one delete, or a batch named for the number of fields.
engine::EditOp delete_fields_edit(const FieldWidgetRef& primary,
                                  std::span<const FieldWidgetRef> selected);

}  // namespace folionix::ui::menus

namespace folionix::ui {

// The comment-tool kind (the tool strip's numbering, 0 sticky note … 18 eraser) that makes
// comments of this subtype and intent; none for kinds no comment tool makes.
std::optional<std::uint8_t> comment_tool_for_subtype(const annot::Comment& comment);

}  // namespace folionix::ui
