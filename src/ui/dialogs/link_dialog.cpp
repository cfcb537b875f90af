/*
 * Fills the state of the link dialog, judges what is typed into it and turns it into an edit.
 * new_link_state or existing_link_state makes the LinkDialogState, link_valid decides whether it
 * can be confirmed, and link_edit builds the edit that adds or changes a link. address_problem and
 * link_edit clean the address in the same way, with without_doubled_preset and then trimming, so
 * both start from the same text. The target page counts from 1 in the state and from 0 in the link
 * and the edit.
 */
#include "ui/dialogs/link_dialog.hpp"

#include <algorithm>
#include <cctype>

#include "base/white_space.hpp"
#include "engine/links/link_safety.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::links {

namespace {

bool link_has_www_prefix(std::string_view address) {
    // The length test guards both address[3] and the three characters read below.
    if (address.size() < 4 || address[3] != '.')
        return false;
    return std::all_of(address.begin(), address.begin() + 3, [](char c) {
        return std::tolower(static_cast<unsigned char>(c)) == 'w';
    });
}

engine::LinkStyle link_style_of(const LinkAppearance& look) {
    engine::LinkStyle style;
    style.colour = {look.color[0], look.color[1], look.color[2]};
    style.width = look.width;
    style.highlight = static_cast<std::uint8_t>(look.highlight);
    style.visible = look.visible;
    style.dashed = look.dashed;
    style.underline = look.underline;
    return style;
}

// Accepts any two opposite corners and orders them: {300, 500, 100, 200} becomes {100, 200, 300,
// 500}.
engine::Rect link_rect_of(const std::array<double, 4>& r) {
    return {std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]), std::max(r[1], r[3])};
}

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_lower(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == p;
           });
}

// The text without the white space it starts with; the end is kept, the user may be typing.
std::string_view leading_space_removed(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return trimmed;
    // The trimmed view points into the same characters, so the distance between the two starts is
    // the number of leading white space characters.
    return text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
}

}  // namespace

std::string without_doubled_preset(std::string_view address) {
    constexpr std::string_view preset = "https://";
    const std::string_view text = base::trim_white_space(address);
    if (text.starts_with(preset)) {
        // A paste after the preset often brings the spaces around the copied address along.
        const std::string_view rest = leading_space_removed(text.substr(preset.size()));
        for (const std::string_view scheme : {"https://", "http://", "mailto:"}) {
            if (starts_with_lower(rest, scheme))
                return std::string(rest);
        }
        // The sizes differ only when white space was dropped after the preset. An empty rest
        // leaves the bare preset alone.
        if (rest.size() + preset.size() != text.size() && !rest.empty())
            return std::string(preset).append(rest);
    }
    return std::string(address);
}

bool web_address_with_space(std::string_view address) {
    const std::string_view text = base::trim_white_space(address);
    return (starts_with_lower(text, "https:") || starts_with_lower(text, "http:")) &&
           text.find(' ') != std::string_view::npos;
}

LinkDialogState new_link_state(std::uint64_t page, const std::array<double, 4>& rect) {
    LinkDialogState state;
    state.page = page;
    const engine::Rect r = link_rect_of(rect);
    state.rect = {r.x0, r.y0, r.x1, r.y1};
    return state;
}

LinkDialogState existing_link_state(const annot::LinkInfo& link) {
    LinkDialogState state;
    state.editing = true;
    state.link_id = link.index;
    state.page = link.page;
    state.rect = link.rect;
    const annot::LinkStyle& s = link.style;
    state.appearance.color = s.colour;
    state.appearance.width = s.width;
    // Highlight numbers above 3 are taken as 3 before the cast.
    state.appearance.highlight = static_cast<HighlightStyle>(std::min<std::uint8_t>(
        static_cast<std::uint8_t>(s.highlight), 3));
    state.appearance.visible = s.visible;
    state.appearance.dashed = s.dashed;
    state.appearance.underline = s.underline;
    state.web_choice = false;
    if (const auto* uri = std::get_if<annot::UriTarget>(&link.target)) {
        state.web_address = uri->address;
        state.web_choice = true;
    } else if (const auto* page = std::get_if<annot::PageTarget>(&link.target)) {
        // link_edit takes this 1 off again, so index 4 is shown as 5 and stored as 4.
        state.target_page = page->index + 1;
    } else {
        // The dialog can edit only web and page targets. For any other, this flag makes link_edit
        // leave the target empty while the look and rectangle can still change.
        state.keep_action = true;
    }
    return state;
}

std::optional<std::string> address_problem(std::string_view address) {
    std::string candidate(base::trim_white_space(without_doubled_preset(address)));
    if (candidate.size() < 4 || candidate == "https://" || candidate == "http://")
        return std::string(i18n::tr("Type the web address."));
    // The scheme is added to this local copy for the check only; the state keeps what was typed.
    if (link_has_www_prefix(candidate))
        candidate = "https://" + candidate;
    const auto checked = engine::check_link_uri(candidate);
    // The browser is handed the address as one word: a space inside would not reach it.
    if (checked && web_address_with_space(candidate))
        return std::string(i18n::tr("A web address can't hold a space: write it as %20."));
    if (checked)
        return std::nullopt;
    using Kind = engine::LinkUriError::Kind;
    // An address that is merely unfinished gets the same prompt as an empty one, not the message
    // about refused kinds.
    if (checked.error().kind() == Kind::Empty || checked.error().kind() == Kind::Incomplete)
        return std::string(i18n::tr("Type the web address."));
    return i18n::fill_placeholders(
        i18n::tr("Links can open only web and email addresses: {reason}."),
        {{"reason", checked.error().to_string()}});
}

bool link_valid(const LinkDialogState& state) {
    // The address counts only when it will be used: with a kept action or a page target, leftover
    // text in the web field does not block the dialog.
    return state.keep_action || !state.web_choice || !address_problem(state.web_address);
}

std::string_view thickness_label(double width) {
    // The limits belong to the thinner label: 1 is Thin, 2 is Medium and 2.5 is Thick.
    if (width <= 1)
        return "Thin";
    return width <= 2 ? "Medium" : "Thick";
}

std::string_view line_style_label(const LinkAppearance& look) {
    // Dashed wins when both flags are set.
    if (look.dashed)
        return "Dashed";
    return look.underline ? "Underline" : "Solid";
}

}  // namespace folionix::ui::links

namespace folionix::ui::link_ui {

using links::link_rect_of;
using links::link_style_of;
using links::without_doubled_preset;

engine::EditOp link_edit(const links::LinkDialogState& state) {
    std::optional<engine::LinkTarget> target;
    // keep_action counts only while editing, so a new link always gets a target and the
    // dereference in the AddLink branch below has a value.
    if (!(state.editing && state.keep_action)) {
        if (state.web_choice) {
            target = engine::LinkTarget{
                engine::LinkTarget::Web{std::string(
                base::trim_white_space(without_doubled_preset(state.web_address)))}};
        } else {
            // The subtraction is unsigned, so 0 has to be caught first or it would wrap to a huge
            // page index.
            const std::uint64_t page = state.target_page == 0 ? 0 : state.target_page - 1;
            target = engine::LinkTarget{engine::LinkTarget::Page{page}};
        }
    }
    const engine::Rect rect = link_rect_of(state.rect);
    if (!state.editing) {
        return engine::EditOp{
            engine::EditOp::AddLink{std::move(*target), link_style_of(state.appearance), state.page, rect}};
    }
    engine::EditOp::ChangeLinkProperties op;
    op.rect = rect;
    // An empty target goes along when the existing action is kept.
    op.target = std::move(target);
    op.look = link_style_of(state.appearance);
    op.page = state.page;
    op.index = state.link_id;
    return engine::EditOp{std::move(op)};
}

}  // namespace folionix::ui::link_ui
