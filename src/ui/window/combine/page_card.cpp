/*
 * Draws one card of the grid, for a whole file or a single page, and the larger page preview.
 * page_card first works out what to show in card_shown, which looks the picture up in the
 * thumbnail cache and queues a request when it is missing. It then places the hover bar, the
 * card's own widget, the paint, the tooltip and the menu in that order, and returns at most one
 * action for the frame. The widget yields to an action from the bar, while a menu choice replaces
 * whatever came before. Nothing here changes the files; the thumbnail store is the shared state it
 * adds to.
 */
#include "ui/window/combine/page_card.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/combine/card_rules.hpp"
#include "ui/combine/label_fits.hpp"
#include "ui/menus/popup_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::combine {

namespace {

// Fixed state colours, the same in both themes.
constexpr ImU32 kGrey = IM_COL32(0x5e, 0x5e, 0x66, 0xff);
constexpr ImU32 kRed = IM_COL32(0xd7, 0x37, 0x3f, 0xff);
constexpr ImU32 kOrange = IM_COL32(0xe6, 0x86, 0x19, 0xff);
constexpr ImU32 kWhite = IM_COL32(0xff, 0xff, 0xff, 0xff);
// The space between the cell's top and the thumbnail box. Paper that fills the box starts at 32,
// and the hover bar reaches 25.5 above it, to 6.5, which is still inside the card's 4-point inset.
constexpr float kBoxTop = 32;
constexpr float kBarButton = 26;

ImU32 colour(theme::Color c) { return chrome::straight_colour(c); }

// What the paper shows instead of the page, when anything.
struct Content {
    // Points at a string literal and owns nothing; a name built at run time would have to be kept
    // alive elsewhere.
    const char* icon = nullptr;
    ImU32 tint = kGrey;
    std::string message;
};

// The first case that applies wins: a lock, then a problem with the file, then a bad page range,
// then a missing page. An empty answer also promises that the page has a size, which card_shown
// relies on.
std::optional<Content> state_content(const CardView& view, const CombineEntry& entry,
                                     bool has_size, std::uint64_t page) {
    if (entry.lock == LockState::NeedsOpenPassword)
        return Content{"lock", kGrey, std::string(i18n::tr("Password-protected"))};
    if (entry.lock == LockState::NeedsPermissionsPassword)
        return Content{"lock", kGrey,
                       std::string(i18n::tr("Its security settings don't allow copying pages"))};
    if (entry.problem) return Content{"circle-x", kRed, *entry.problem};
    // A bad range concerns the file's card. A page card has its own page and does not look at it.
    if (!view.page_card) {
        if (const auto* failed = std::get_if<std::string>(&view.selection))
            return Content{"circle-x", kRed, *failed};
    }
    // Pages count from zero, so a file of 5 pages has 0 to 4, and page 5 already falls under this.
    if (!has_size || page >= entry.page_count)
        return Content{"eye-off", kGrey, std::string(i18n::tr("No preview"))};
    return std::nullopt;
}

void centred_text(ImDrawList& painter, ImFont* font, float points, float cx, float cy, ImU32 ink,
                  const std::string& text) {
    // The turned text is measured, as that is what gets drawn.
    const std::string shown = bidi::as_drawn(text);
    const ImVec2 size = font->CalcTextSizeA(points, FLT_MAX, 0, shown.c_str());
    // Rounded to whole points to keep the letters crisp: text 41 wide around 100 would start at
    // 79.5 and starts at 80.
    painter.AddText(font, points, ImVec2(std::round(cx - size.x / 2), std::round(cy - size.y / 2)),
                    ink, shown.c_str());
}

std::string short_name(const std::string& name, ImFont* font, float points, float width) {
    // The lambda merely answers whether a candidate fits the width; which part of the name is
    // given up is left to shortened_name.
    return shortened_name(name, [&](std::string_view text) {
        return combine_grid::label_fits(text, *font, points, width);
    });
}

// A line under the card that is not a name: cut at its end.
std::string short_line(std::string_view text, ImFont* font, float points, float width) {
    return widgets::elide_to_width(text, width, [&](std::string_view s) {
        // Measured in the form centred_text will draw, so that the cut matches the width on
        // screen.
        return widgets::text_width(bidi::as_drawn(s), *font, points);
    });
}

// Serves the hover bar and the context menu alike: the text is tip, label and menu entry, and the
// action is handed on as it is when chosen.
struct BarButton {
    std::string text;
    const char* icon;
    ListAction action;
};

std::vector<BarButton> bar_buttons(const CardView& view, const CombineEntry& entry,
                                   bool has_message) {
    std::vector<BarButton> buttons;
    // A page card can be folded back or lose its page. Preview is left out whenever the paper
    // shows a message, since there would be no page to look at.
    if (view.page_card) {
        buttons.push_back({std::string(i18n::tr("Collapse")), "minimize-2",
                           action::SetExpanded{entry.id, false}});
        // The page is named by its entry and its position in the card list, not by its page
        // number.
        buttons.push_back({std::string(i18n::tr("Remove page")), "trash-2",
                           action::RemovePage{PageKey{entry.id, view.position}}});
        if (!has_message)
            buttons.push_back({std::string(i18n::tr("Preview")), "search",
                               action::PreviewPage{entry.id, view.position}});
        return buttons;
    }
    // The rule takes a list of cards; here it is given one that holds just this card.
    if (settings::card_can_expand(std::array{card_facts(entry, view.selection)}, entry.id))
        buttons.push_back({std::string(i18n::tr("Expand")), "maximize-2",
                           action::SetExpanded{entry.id, true}});
    buttons.push_back(
        {i18n::fill_placeholders(i18n::tr("Remove {name}"), {{"name", entry.name}}), "trash-2",
         action::RemoveFile{entry.id}});
    if (!has_message)
        buttons.push_back(
            {std::string(i18n::tr("Preview")), "search", action::PreviewFile{entry.id}});
    return buttons;
}

// Draws the page picture for the key, or records a request for it; the blank paper meanwhile.
ThumbnailLookup picture(Thumbnails& thumbnails, const ThumbnailKey& key, const CombineEntry& entry,
                        std::uint64_t page, std::pair<float, float> size, ImVec2 drawn,
                        float pixels_per_point, float longest_side, bool visible) {
    // May come back empty when no picture can be sized. The lookup still runs then, with a zero
    // size, but nothing is requested.
    const auto wanted = picture_size(size, drawn.x, drawn.y, pixels_per_point, longest_side);
    // Names the exact content wanted: the bytes by address, their revision and the page. A picture
    // made from an earlier state of the file can be told apart by it.
    const ThumbnailSource source{entry.bytes.get(), entry.revision, page};
    const PixelSize pixels = wanted ? wanted->pixels : PixelSize{};
    ThumbnailLookup found = cached_thumbnail(thumbnails, key, source, pixels);
    // Requests are made just for a missing picture, so one that has failed is not asked for again
    // on each frame.
    if (found.state == LookupState::Missing && wanted) {
        ThumbnailRequest request;
        // Shares ownership of the file's bytes, so they live on for the request even if the entry
        // is removed meanwhile.
        request.bytes = entry.bytes;
        request.key = key;
        request.source = source;
        request.size = pixels;
        // The password is copied into a string of the request's own, so it does not depend on the
        // entry either.
        if (entry.password) request.password = std::make_shared<const std::string>(*entry.password);
        request.scale = wanted->scale;
        request.visible = visible;
        thumbnails.requests.push_back(std::move(request));
    }
    return found;
}

void draw_texture(ImDrawList& painter, const canvas::TextureRef& texture, ImVec2 min, ImVec2 max) {
    // An empty texture draws nothing, which leaves the white paper beneath in view while a picture
    // is on its way.
    if (texture) painter.AddImage(reinterpret_cast<ImTextureID>(texture->id), min, max);
}

// What a card shows, worked out before anything is drawn: its page, texts, paper and picture.
struct CardShown {
    // Points into the view's selection, so a CardShown must not outlive the CardView it came from.
    // Null when the selection is an error.
    const SelectionSummary* summary = nullptr;
    std::uint64_t shown_page = 0;
    bool selection_failed = false;
    std::optional<std::pair<float, float>> size;
    std::optional<Content> content;
    std::string title;
    std::string subtitle;
    std::string click_label;
    ImVec2 p_min;
    ImVec2 p_max;
    ImVec2 p_centre;
    // Set by a state such as a lock or by a failed picture. While it is set, the card offers no
    // Preview button.
    std::optional<std::string> message;
    ThumbnailLookup found;
};

CardShown card_shown(const CardView& view, const CombineEntry& entry, Thumbnails& thumbnails) {
    CardShown shown;
    const float cx = (view.cell_min.x + view.cell_max.x) / 2;
    shown.summary = std::get_if<SelectionSummary>(&view.selection);
    // A page card shows its own page, a file card the first page its range takes, or page 0 if the
    // range is not valid.
    shown.shown_page = view.page_card ? view.page : shown.summary ? shown.summary->first : 0;
    shown.selection_failed = !view.page_card && shown.summary == nullptr;
    // Without a valid range there is no page to measure; the paper then takes the shape of
    // kLetterPage.
    shown.size = shown.selection_failed
                     ? std::nullopt
                     : card_page_size(entry, shown.shown_page, view.box.x, view.box.y);
    shown.content = state_content(view, entry, shown.size.has_value(), shown.shown_page);
    // The page counts from zero and the reader from one, so page 2 reads as 3.
    shown.title = i18n::fill_placeholders(i18n::tr("Page {label}"),
                                          {{"label", std::to_string(shown.shown_page + 1)}});
    shown.subtitle = card_subtitle(view.page_card, shown.shown_page, entry.page_count);
    shown.click_label = view.page_card ? shown.title + " \u00b7 " + entry.name : entry.name;

    // The paper, standing on the bottom of the thumbnail box.
    const auto [pw, ph] = fitted_size(shown.size.value_or(kLetterPage), view.box.x, view.box.y);
    const float box_bottom = view.cell_min.y + kBoxTop + view.box.y;
    // Set 3 points to the left because the sheets behind stick out by 6 on the right. With a
    // centre of 100 and paper 90 wide, the paper runs from 52 to 142 and the sheets to 148, so the
    // stack as a whole is centred.
    shown.p_min = ImVec2(std::round(cx - 3 - pw / 2), std::round(box_bottom - ph));
    // The width is rounded by itself, so the paper keeps the same width wherever the cell lies.
    shown.p_max = ImVec2(shown.p_min.x + std::round(pw), box_bottom);
    shown.p_centre = ImVec2((shown.p_min.x + shown.p_max.x) / 2, (shown.p_min.y + shown.p_max.y) / 2);
    if (shown.content) {
        shown.message = shown.content->message;
    } else {
        // Reached just when state_content found nothing to say, so the size is known to be there.
        // It also means that a locked or faulty file never asks for a picture.
        shown.found = picture(thumbnails, ThumbnailKey{entry.file_key, shown.shown_page}, entry,
                              shown.shown_page, *shown.size, ImVec2(pw, ph), view.pixels_per_point,
                              kThumbnailLongestSide, view.visible);
        // A failed picture becomes a message too, which reaches the tooltip and the description as
        // well.
        if (shown.found.state == LookupState::Failed)
            shown.message = i18n::fill_placeholders(i18n::tr("Preview unavailable: {e}"),
                                                    {{"e", shown.found.error}});
    }
    return shown;
}

// The hover bar over the paper, on the painter's current channel. Answers whether the pointer
// is over it; a pressed button's action goes to `result`.
bool hover_bar(ImDrawList& painter, const theme::Palette& palette, const CardShown& shown,
               const std::vector<BarButton>& buttons, ImVec2 pointer,
               std::optional<ListAction>& result) {
    const float n = static_cast<float>(buttons.size());
    // Three buttons give 26 * 3 + 2 * 2 + 8 = 90: the buttons, the gaps of 2 between them and a
    // margin of 4 at each end. There is at least one button, as Collapse or Remove is always
    // there.
    const float bar_w = kBarButton * n + 2 * (n - 1) + 8;
    // The bar straddles the paper's upper edge, 25.5 above and 8.5 below. That makes 34 in height,
    // a 26-point button and two margins of 4.
    const ImVec2 bar_min(std::round(shown.p_centre.x - bar_w / 2), shown.p_min.y - 25.5f);
    const ImVec2 bar_max(bar_min.x + bar_w, shown.p_min.y + 8.5f);
    painter.AddRectFilled(bar_min, bar_max, colour(palette.input_bg), 8);
    painter.AddRect(bar_min, bar_max, colour(palette.border), 8);
    // Tested by position against the whole bar, so the gaps between the buttons count as well.
    const bool over_bar = pointer.x >= bar_min.x && pointer.x < bar_max.x &&
                          pointer.y >= bar_min.y && pointer.y < bar_max.y;
    float x = bar_min.x + 4;
    for (const BarButton& button : buttons) {
        // Placed at absolute positions, which leaves the cursor moved; card_widget sets it again
        // for itself.
        ImGui::SetCursorScreenPos(ImVec2(x, bar_min.y + 4));
        // The tip is drawn, so a right-to-left file name in it is turned; readers keep the
        // text as written.
        if (icons::icon_button(button.text, button.icon, kBarButton,
                               bidi::as_drawn(button.text), false, button.text))
            result = button.action;
        x += kBarButton + 2;
    }
    return over_bar;
}

// What the later steps need from the widget: its id names the menu, hovered lights the card, and
// context tells of a right click in this frame.
struct CardWidget {
    std::string id;
    bool hovered = false;
    bool context = false;
};

// The card's widget: the cell inset by 4 points, with its node for the automation channel; a
// click (unless a bar button was pressed) selects the card.
CardWidget card_widget(const CardView& view, const CombineEntry& entry, const CardShown& shown,
                       ImVec2 item_min, ImVec2 item_max, bool over_bar_inside,
                       const std::function<void()>& drag, std::optional<ListAction>& result) {
    CardWidget card;
    ImGui::SetCursorScreenPos(item_min);
    // Built from the entry's id and not its index, so a card stays the same widget when the files
    // are reordered. The page form adds the position, which keeps cards of one file apart.
    card.id = view.page_card ? fmt::format("page-{}-{}", entry.id, view.position)
                             : fmt::format("combine-card-{}", entry.id);
    const bool pressed = ImGui::InvisibleButton(
        card.id.c_str(), ImVec2(item_max.x - item_min.x, item_max.y - item_min.y));
    // Kept now, because the callback below may place items of its own and the id is needed again
    // after it.
    const ImGuiID widget = ImGui::GetItemID();
    // The bar's buttons were placed first and take the hover from this widget; without the second
    // test the card would go dark as the pointer reached them.
    card.hovered = ImGui::IsItemHovered() || over_bar_inside;
    card.context = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    {
        WidgetNode node;
        node.id = widget;
        node.role = "ListItem";
        node.clickable = node.focusable = true;
        node.label = shown.click_label;
        node.selected = view.selected;
        // A message, when there is one, follows the subtitle, so readers learn why there is no
        // picture.
        node.description = shown.message ? shown.subtitle + ". " + *shown.message : shown.subtitle;
        widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    }
    // Runs while the card is still the last item, which is what an ImGui drag source attaches to.
    // An empty function means that the card cannot be dragged.
    if (drag) drag();
    // A click sent by the automation channel counts like a real one. If a bar button has already
    // set a result, the card leaves it alone.
    if ((pressed || widgets::driver_clicked(widget)) && !result) {
        const ImGuiIO& io = ImGui::GetIO();
        if (view.page_card)
            result = action::PageClicked{entry.id, view.position, io.KeyShift, io.KeyCtrl};
        else
            result = action::RowClicked{view.entry_index, io.KeyShift, io.KeyCtrl};
    }
    return card;
}

void paint_highlight(ImDrawList& painter, const theme::Palette& palette, const CardView& view,
                     bool hovered) {
    const ImVec2 hi_min(view.cell_min.x + 6, view.cell_min.y + 6);
    const ImVec2 hi_max(view.cell_max.x - 6, view.cell_max.y - 6);
    if (view.selected) {
        painter.AddRectFilled(hi_min, hi_max, colour(palette.accent_soft), 8);
        // The outline is 1.5 thick and drawn around its own middle, so moving it in by 0.75 keeps
        // it within the filled area.
        painter.AddRect(ImVec2(hi_min.x + 0.75f, hi_min.y + 0.75f),
                        ImVec2(hi_max.x - 0.75f, hi_max.y - 0.75f), colour(palette.accent), 8, 0,
                        1.5f);
    } else if (hovered) {
        painter.AddRectFilled(hi_min, hi_max, colour(palette.hover_bg), 8);
    }
}

// Sheets behind a file of several pages, the shadow, the paper and what it shows, and the
// warning badge of a file card.
void paint_paper(ImDrawList& painter, const theme::Palette& palette, const CardView& view,
                 const CombineEntry& entry, const CardShown& shown, std::uint64_t taken) {
    const ImVec2 p_min = shown.p_min;
    const ImVec2 p_max = shown.p_max;
    // A card for one page, or a file of which one page is taken, has no sheets behind it.
    if (!view.page_card && taken > 1) {
        // The farther sheet is painted first, so that the nearer one and then the paper cover it.
        for (const float shift : {6.0f, 3.0f}) {
            const ImVec2 a(p_min.x + shift, p_min.y - shift);
            const ImVec2 b(p_max.x + shift, p_max.y - shift);
            painter.AddRectFilled(a, b, kWhite);
            // Borders lie half a point outside, so a one-point line does not eat into the white.
            painter.AddRect(ImVec2(a.x - 0.5f, a.y - 0.5f), ImVec2(b.x + 0.5f, b.y + 0.5f),
                            colour(palette.border));
        }
    }
    painter.AddRectFilled(ImVec2(p_min.x, p_min.y + 1.5f), ImVec2(p_max.x, p_max.y + 1.5f),
                          colour(palette.shadow), 1);
    painter.AddRectFilled(p_min, p_max, kWhite);
    // A box of 28 by 28 points around the paper's middle, for the icon that stands in for the
    // page.
    const ImVec2 icon_min(shown.p_centre.x - 14, shown.p_centre.y - 14);
    const ImVec2 icon_max(shown.p_centre.x + 14, shown.p_centre.y + 14);
    if (shown.content) {
        icons::paint_icon(painter, icon_min, icon_max, shown.content->icon, 28, shown.content->tint);
    } else if (shown.found.state == LookupState::Failed) {
        icons::paint_icon(painter, icon_min, icon_max, "triangle-alert", 28, kOrange);
    } else {
        draw_texture(painter, shown.found.texture, p_min, p_max);
    }
    painter.AddRect(ImVec2(p_min.x - 0.5f, p_min.y - 0.5f), ImVec2(p_max.x + 0.5f, p_max.y + 0.5f),
                    colour(palette.border));

    // Compared as text through string_view; comparing the bare pointers would depend on where the
    // literals are stored.
    const bool no_preview_only = shown.content && shown.content->icon == std::string_view("eye-off");
    // The badge is left out when the paper already shows a lock, an error or a failed picture, but
    // a plain "No preview" does not hide it.
    if (!view.page_card && (!entry.warnings.empty() || view.duplicate || !view.collisions.empty()) &&
        (!shown.message || no_preview_only)) {
        const ImVec2 c(p_max.x - 2, p_min.y + 2);
        painter.AddCircleFilled(c, 10, colour(palette.input_bg));
        icons::paint_icon(painter, ImVec2(c.x - 9, c.y - 9), ImVec2(c.x + 9, c.y + 9),
                          "triangle-alert", 15, kOrange);
    }
}

// Two lines under the paper.
void paint_card_lines(ImDrawList& painter, const theme::Palette& palette, const CardView& view,
                      const CombineEntry& entry, const CardShown& shown, std::uint64_t taken) {
    const float cx = (view.cell_min.x + view.cell_max.x) / 2;
    // The first line is centred 16 points below the thumbnail box and the second 17 below that, so
    // they line up across cards whatever the shape of the paper.
    const float line1 = view.cell_min.y + kBoxTop + view.box.y + 16;
    // Leaves 10 points free at each side of the cell.
    const float name_width = view.cell_max.x - view.cell_min.x - 20;
    ImFont* plain = theme::font(theme::FontFamily::Proportional, 11.5f);
    // For a page the number comes first and the file name second; a file card has its name on top
    // and uses the second line just for a typed range.
    if (view.page_card) {
        ImFont* semibold = theme::font(theme::FontFamily::Semibold, 12.5f);
        centred_text(painter, semibold, 12.5f, cx, line1, colour(palette.text),
                     short_line(shown.title, semibold, 12.5f, name_width));
        centred_text(painter, plain, 11.5f, cx, line1 + 17, colour(palette.text_secondary),
                     short_name(entry.name, plain, 11.5f, name_width));
        return;
    }
    ImFont* medium = theme::font(theme::FontFamily::Medium, 12.5f);
    centred_text(painter, medium, 12.5f, cx, line1, colour(palette.text),
                 short_name(entry.name, medium, 12.5f, name_width));
    // Spaces and tabs alone count as nothing typed, and the second line then stays empty.
    const bool typed = entry.pages.find_first_not_of(" \t") != std::string::npos;
    // A valid range tells how much it takes: 3 pages out of a file of 10 fill the text with 3 and
    // 10. A range that is not valid gets the red line instead.
    if (typed && !shown.selection_failed) {
        const std::string pages = i18n::fill_placeholders(
            i18n::tr("Pages: {k} of {n}"),
            {{"k", std::to_string(taken)}, {"n", std::to_string(entry.page_count)}});
        centred_text(painter, plain, 11.5f, cx, line1 + 17, colour(palette.text_secondary),
                     short_line(pages, plain, 11.5f, name_width));
    } else if (typed) {
        centred_text(painter, plain, 11.5f, cx, line1 + 17, kRed,
                     short_line(i18n::tr("Check the pages"), plain, 11.5f, name_width));
    }
}

// Adds a line for each thing that applies, from the name down to the advice. It also lists the
// warnings on cards where the badge is not drawn, page cards among them.
void card_tooltip(const CardView& view, const CombineEntry& entry, const CardShown& shown) {
    std::string tip = entry.name;
    tip += "\n";
    tip += view.page_card ? shown.title
                          : shown.subtitle + " \u00b7 " + menus::attachment_size_text(entry.size());
    if (shown.message) tip += "\n" + *shown.message;
    for (const std::string& warning : entry.warnings) tip += "\n" + warning;
    if (view.duplicate) tip += "\n" + std::string(i18n::tr("Added more than once"));
    if (!view.collisions.empty()) tip += "\n" + view.collisions;
    // A card has no field for the range, so the tip sends the user to the view that has one.
    if (shown.selection_failed)
        tip += "\n" + std::string(i18n::tr("Switch to List view to change the pages it takes."));
    widgets::tooltip(tip);
}

// The context menu lists the bar's buttons the other way round, then unlocking.
void card_menu(const CardView& view, const CombineEntry& entry, const CardWidget& card,
               const std::vector<BarButton>& buttons, ImVec2 item_min, ImVec2 item_max,
               std::optional<ListAction>& result) {
    // The card's id makes the menu's name, so each card opens its own. OpenPopup and BeginPopup
    // must be given the same name.
    const std::string menu = "##card-menu-" + card.id;
    if (card.context) ImGui::OpenPopup(menu.c_str());
    if (ImGui::BeginPopup(menu.c_str())) {
        // Kept apart from the result, so an open menu in which nothing was chosen does not wipe
        // out a click from this frame.
        std::optional<ListAction> chosen;
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            if (widgets::icon_menu_entry(it->icon, it->text)) chosen = it->action;
        }
        // Unlock is offered for a locked file whatever the bar holds, with the card's lower left
        // corner as its place.
        if (entry.lock != LockState::Open &&
            widgets::icon_menu_entry("lock-open", i18n::tr("Unlock…")))
            chosen = action::Unlock{view.entry_index, item_min.x, item_max.y};
        if (chosen) {
            result = std::move(chosen);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

}  // namespace

std::optional<ListAction> page_card(const CardView& view, const theme::Palette& palette,
                                    const CombineEntry& entry, Thumbnails& thumbnails,
                                    const std::function<void()>& drag) {
    std::optional<ListAction> result;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Comes before any painting, because the bar's buttons depend on whether there is a message.
    const CardShown shown = card_shown(view, entry, thumbnails);

    // The hover bar comes before the card's own widget, so that its buttons take the pointer,
    // and is painted above the card on a second channel.
    const ImVec2 item_min(view.cell_min.x + 4, view.cell_min.y + 4);
    const ImVec2 item_max(view.cell_max.x - 4, view.cell_max.y - 4);
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // The same inset as the card's widget, with the far edges left out, so neighbouring cards do
    // not both claim the pointer.
    const bool inside = pointer.x >= item_min.x && pointer.x < item_max.x &&
                        pointer.y >= item_min.y && pointer.y < item_max.y;
    // While anything is being dragged, neither the bar nor the tooltip appears to cover the place
    // it is carried to.
    const bool dragging = ImGui::GetDragDropPayload() != nullptr;
    const std::vector<BarButton> buttons = bar_buttons(view, entry, shown.message.has_value());
    bool over_bar = false;
    // Channel 0 takes the card and channel 1 the bar. The split lasts until ChannelsMerge below,
    // so no path in between may return.
    painter.ChannelsSplit(2);
    painter.ChannelsSetCurrent(1);
    // The flag for an active item keeps the bar in place while one of its buttons is held down;
    // otherwise it would vanish before the release that makes the click.
    if (inside && !dragging && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                                                    ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
        over_bar = hover_bar(painter, palette, shown, buttons, pointer, result);
    }
    // Back to the lower channel: the highlight, the paper and the lines come later in the code but
    // end up under the bar.
    painter.ChannelsSetCurrent(0);

    const CardWidget card =
        card_widget(view, entry, shown, item_min, item_max, inside && over_bar, drag, result);
    paint_highlight(painter, palette, view, card.hovered);
    // Without a valid summary the whole file is counted, so such a card still shows the sheets of
    // a file of several pages.
    const std::uint64_t taken = shown.summary ? shown.summary->count : entry.page_count;
    paint_paper(painter, palette, view, entry, shown, taken);
    paint_card_lines(painter, palette, view, entry, shown, taken);
    painter.ChannelsMerge();

    // The tooltip, away from the bar.
    if (card.hovered && !over_bar && !dragging) card_tooltip(view, entry, shown);
    // Called in every frame and not just on a right click, since an open menu has to be submitted
    // again each time.
    card_menu(view, entry, card, buttons, item_min, item_max, result);
    return result;
}

void preview_content(float width, float height, const CombineEntry& entry, std::uint64_t page,
                     const theme::Palette& palette, float pixels_per_point,
                     std::uint32_t max_texture_side, Thumbnails& thumbnails) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 box_min = ImGui::GetCursorScreenPos();
    // Reserves the area in the layout; the rest is painted at absolute positions within it.
    ImGui::Dummy(ImVec2(width, height));
    // Taking 8 off both sides leaves at least 4 points around the page. The size is empty when the
    // page cannot be measured, which leads to the icon below.
    const auto size = card_page_size(entry, page, width - 8, height - 8);
    const auto [pw, ph] = fitted_size(size.value_or(kLetterPage), width - 8, height - 8);
    const ImVec2 p_min(std::round(box_min.x + (width - pw) / 2),
                       std::round(box_min.y + (height - ph) / 2));
    const ImVec2 p_max(p_min.x + std::round(pw), p_min.y + std::round(ph));
    const ImVec2 c((p_min.x + p_max.x) / 2, (p_min.y + p_max.y) / 2);
    // The shadow is the paper's own shape, 2 points lower, painted first so that just its lower
    // edge shows.
    painter.AddRectFilled(ImVec2(p_min.x, p_min.y + 2), ImVec2(p_max.x, p_max.y + 2),
                          colour(palette.shadow), 1);
    painter.AddRectFilled(p_min, p_max, kWhite);
    if (!size) {
        icons::paint_icon(painter, ImVec2(c.x - 18, c.y - 18), ImVec2(c.x + 18, c.y + 18),
                          "eye-off", 36, kGrey);
    } else {
        // The preview uses the same key whatever page it shows, so the source that goes with it
        // tells which page is wanted. It may be as large as a texture can be, and is always
        // requested as visible.
        const ThumbnailLookup found =
            picture(thumbnails, kPreviewKey, entry, page, *size, ImVec2(pw, ph), pixels_per_point,
                    static_cast<float>(max_texture_side), true);
        // The reason is written on the paper itself, as no tooltip is placed here to carry it.
        if (found.state == LookupState::Failed) {
            centred_text(painter, theme::font(theme::FontFamily::Proportional, 13), 13, c.x, c.y,
                         kGrey,
                         i18n::fill_placeholders(i18n::tr("Preview unavailable: {e}"),
                                                 {{"e", found.error}}));
        } else if (found.texture) {
            draw_texture(painter, found.texture, p_min, p_max);
        } else {
            // Until the large picture is there, the card's small one is stretched over the paper,
            // so the page is seen at once, if less sharp.
            const auto thumb = thumbnails.cache.find(ThumbnailKey{entry.file_key, page});
            // The small picture is used if its bytes, revision and page all match; one left from
            // before a change to the file is passed over and the paper stays white.
            if (thumb != thumbnails.cache.end() &&
                thumb->second.source == ThumbnailSource{entry.bytes.get(), entry.revision, page})
                draw_texture(painter, thumb->second.texture, p_min, p_max);
        }
    }
    // Comes last, so the frame lies over the edge of whatever was drawn on the paper.
    painter.AddRect(ImVec2(p_min.x - 0.5f, p_min.y - 0.5f), ImVec2(p_max.x + 0.5f, p_max.y + 0.5f),
                    colour(palette.border));
}

}  // namespace folionix::ui::combine
