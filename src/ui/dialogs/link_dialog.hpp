#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "annot/links/link_info.hpp"
#include "engine/commands/edit_op.hpp"

// The link dialog's record ("Create Link" / "Link Properties") and the edit its OK makes.
namespace folionix::ui::links {

enum class HighlightStyle : std::uint8_t { None, Invert, Outline, Inset };

struct LinkAppearance {
    std::array<double, 3> color{0, 0, 1};
    double width = 1;
    HighlightStyle highlight = HighlightStyle::Invert;
    bool visible = false;
    bool dashed = false;
    bool underline = false;
};

struct LinkDialogState {
    bool editing = false;
    std::uint64_t link_id = 0;  // position among the page's annotations
    std::string web_address = "https://";
    LinkAppearance appearance;
    std::uint64_t page = 0;
    std::array<double, 4> rect{};  // left, bottom, right, top in PDF units
    std::uint64_t target_page = 1;
    bool keep_action = false;
    bool web_choice = true;
};

// A new link over a rectangle of a page (any corner order).
LinkDialogState new_link_state(std::uint64_t page, const std::array<double, 4>& rect);
// An existing link as the document lists it.
LinkDialogState existing_link_state(const annot::LinkInfo& link);

// Why the typed address can't be used, translated; none when OK may write it. Only complete
// http, https and mailto addresses pass (a bare "www." host gets https://, as the link writer
// does): javascript:, file: and data: addresses would let a document run or open things.
std::optional<std::string> address_problem(std::string_view address);

// The address field starts with "https://" typed in; a user who types or pastes a whole address
// after it gets "https://https://…" or "https://mailto:…". The field's text with that preset
// dropped when another web or e-mail scheme follows it, or the spaces a paste put after it;
// any other text as it stands.
std::string without_doubled_preset(std::string_view address);

// True for an http or https address holding a space after trimming: the browser could not be
// handed it as one address.
bool web_address_with_space(std::string_view address);

bool link_valid(const LinkDialogState& state);

// The thickness the drop-down shows: "Thin" up to 1 point, "Medium" up to 2, else "Thick".
std::string_view thickness_label(double width);
// The line style the drop-down shows: a link both dashed and underlined shows "Dashed".
std::string_view line_style_label(const LinkAppearance& look);

}  // namespace folionix::ui::links

namespace folionix::ui::link_ui {

// The edit OK makes: a new link, or the changed one (its action kept when the dialog can't
// edit it).
engine::EditOp link_edit(const links::LinkDialogState& state);

}  // namespace folionix::ui::link_ui
