#include <imgui.h>

#include <fmt/format.h>

#include <utility>

#include "base/white_space.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "sign/pdf/pdf_date.hpp"
#include "ui/sign_ui/digital_ids.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/sign_ui/sign_request.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/signature_graphic_choices.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/sign/sign_dialog.hpp"
#include "ui/window/widgets/dialog_heading.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/saved_mark_preview.hpp"

// The three pages of the Sign dialog. Each frame draws the page of the dialog's record, then
// acts on what was pressed; the record outlives the frames until the dialog closes.
namespace folionix::ui::sign_ui {

namespace {

using namespace ui::dialogs;

constexpr float kListHeight = 220;
constexpr float kRowHeight = 52;
constexpr float kRowRadius = 6;
constexpr std::uint32_t kErrorColour = 0xd7373fff;

std::string ided(std::string_view english, std::string_view scope) {
    return fmt::format("{}##sign:{}:{}", i18n::tr(english), scope, english);
}

// A one-line field that automation finds by `name`; a masked one never reports its text.
bool text_field(std::string_view name, std::string_view scope, std::string& text, float width,
                std::string_view hint = {}, bool masked = false, std::size_t max_chars = 0) {
    const std::string id = fmt::format("##sign-field:{}:{}", scope, name);
    const ImGuiID widget = ImGui::GetID(id.c_str());
    if (widgets::registry().take_action(WidgetAction::Focus, widget))
        ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(width);
    struct Limit {
        std::string* text;
        std::size_t max_chars;
    } limit{&text, max_chars};
    auto callback = [](ImGuiInputTextCallbackData* data) {
        auto* held = static_cast<Limit*>(data->UserData);
        if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
            held->text->resize(static_cast<std::size_t>(data->BufTextLen));
            data->Buf = held->text->data();
        } else if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
            // Typed or pasted text past the limit is cut off, however much came in one frame.
            const std::string_view all(data->Buf, static_cast<std::size_t>(data->BufTextLen));
            const std::size_t keep = widgets::first_code_points(all, held->max_chars).size();
            if (keep < all.size())
                data->DeleteChars(static_cast<int>(keep), static_cast<int>(all.size() - keep));
        }
        return 0;
    };
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize;
    if (masked)
        flags |= ImGuiInputTextFlags_Password;
    if (max_chars)
        flags |= ImGuiInputTextFlags_CallbackEdit;
    const std::string shown_hint(hint.empty() ? std::string_view() : hint);
    const bool changed = ImGui::InputTextWithHint(id.c_str(), shown_hint.c_str(), text.data(),
                                                  text.capacity() + 1, flags, callback, &limit);
    WidgetNode node;
    node.id = widget;
    node.role = "TextInput";
    node.label = std::string(name);
    node.clickable = node.focusable = true;
    if (!masked)
        node.value = text;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    node.bounds = WidgetRect{min.x, min.y, max.x, max.y};
    widgets::outline_drawn_frame(node.role);
    widgets::registry().add(std::move(node));
    if (ImGui::IsItemActive())
        widgets::registry().set_focus(widget);
    return changed;
}

void grid_label(std::string_view english) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::TableNextColumn();
}

bool begin_grid(const char* id) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));
    const bool open = ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit);
    if (!open)
        ImGui::PopStyleVar();
    return open;
}

void end_grid() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

void error_line(const std::optional<std::string>& error) {
    if (!error || error->empty())
        return;
    // Shown as it was put: a message may begin with a file name as the user typed it.
    message(std::string(i18n::tr(*error)), kErrorColour);
    gap(4);
}

enum class RowChoice { None, Primary, Cancel };

// The right-hand group of a page's closing row: the page's own action at the row's right end,
// Cancel left of it.
std::vector<RowButton> action_cancel_buttons(std::string_view action) {
    return {{action}, {"Cancel"}};
}

// A page's closing row: Back to the list of IDs at the left where there is one, then the
// right-hand group.
RowChoice closing_row(SignDialogState& state, std::vector<RowButton> row, bool with_back) {
    if (with_back)
        row.push_back({.label = "Back", .at_left = true});
    const auto pressed = button_row(row);
    if (!pressed)
        return RowChoice::None;
    if (*pressed == 0)
        return RowChoice::Primary;
    if (*pressed == 1)
        return RowChoice::Cancel;
    state.page = SignPage::Choose;
    state.error.reset();
    return RowChoice::None;
}

std::string second_line(const settings::DigitalIdEntry& entry) {
    std::string line(i18n::tr(source_prefix(entry.path)));
    if (entry.unusable)
        return line + *entry.unusable;
    if (!entry.email.empty())
        line += entry.email + "  \u00b7  ";
    line += std::string(i18n::tr("Issued by: ")) + entry.issuer +
            std::string(i18n::tr(", Expires: ")) + entry.expires;
    return line;
}

// A row's text cut to the room beside the icon, and whether it lost its end.
struct RowText {
    std::string shown;
    bool cut = false;
};

RowText fit_row_text(std::string_view text, theme::FontFamily family, float points,
                     float width) {
    RowText row{widgets::elide_to_width(text, std::max(width, 0.0f),
                                        [&](std::string_view s) {
                                            return widgets::text_width(s, family, points);
                                        }),
                false};
    row.cut = row.shown != text;
    return row;
}

void draw_row_text(ImDrawList& draw, theme::FontFamily family, float points, ImVec2 at,
                   std::uint32_t colour, const std::string& text) {
    if (!text.empty())
        draw.AddText(theme::font(family, points), points, at, colour, text.c_str());
}

void digital_id_row(SignDialogState& state, const settings::DigitalIdEntry& entry,
                    std::size_t i) {
    const theme::Palette& palette = theme::palette();
    const bool usable = !entry.unusable;
    const std::string id = fmt::format("{}##sign-id-{}", entry.name, i);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    ImGui::BeginDisabled(!usable);
    // The row's own label only names it for automation, where the rows are one choice among
    // several: radio buttons, the chosen one selected. Its two lines are drawn below. The
    // toolkit's selectable paints square corners, so its fills are left out and the row paints
    // its own rounded one.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    for (const ImGuiCol fill : {ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_HeaderActive})
        ImGui::PushStyleColor(fill, IM_COL32(0, 0, 0, 0));
    const bool selected = state.selection == i;
    const bool clicked =
        widgets::selectable(id.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick,
                            ImVec2(0, kRowHeight), 40, "RadioButton");
    ImGui::PopStyleColor(4);
    ImGui::EndDisabled();
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    if (selected || (usable && ImGui::IsItemHovered()))
        draw.AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                           theme::packed(selected ? palette.selection_bg : palette.hover_bg),
                           kRowRadius);
    const float text_width = ImGui::GetItemRectSize().x - 50;
    const std::string second = second_line(entry);
    const RowText title = fit_row_text(entry.name, theme::FontFamily::Semibold, 13, text_width);
    const RowText detail =
        fit_row_text(second, theme::FontFamily::Proportional, 11.5f, text_width);
    const std::uint32_t muted = theme::packed(palette.text_secondary);
    icons::paint_icon(draw, ImVec2(top.x + 10, top.y + 15), ImVec2(top.x + 30, top.y + 35),
                      "badge-check", 18, usable ? theme::packed(palette.accent) : muted);
    draw_row_text(draw, theme::FontFamily::Semibold, 13, ImVec2(top.x + 40, top.y + 9),
                  usable ? theme::packed(palette.text) : muted, title.shown);
    draw_row_text(draw, theme::FontFamily::Proportional, 11.5f, ImVec2(top.x + 40, top.y + 28),
                  muted, detail.shown);
    if ((title.cut || detail.cut) && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        widgets::tooltip(entry.name + "\n" + second);
    if (clicked && usable) {
        state.selection = i;
        state.pending_removal.reset();
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            state.page = SignPage::Sign;
            state.error.reset();
        }
    }
}

void digital_id_list(SignDialogState& state, const DigitalIds& ids) {
    if (ids.empty()) {
        message(i18n::tr("No digital IDs yet."), theme::rgba(theme::palette().text_secondary));
        return;
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        digital_id_row(state, ids[i], i);
}

// The question's answer, from the left: Remove, then Cancel.
std::optional<std::size_t> confirm_removal_buttons(SignDialogState& state) {
    // Its Cancel has an identity of its own: the button row's Cancel, drawn in the same frame,
    // closes the dialog.
    const RowButton confirm[] = {
        {.label = "Remove", .at_left = true},
        {.label = "Cancel removal", .shown = std::string(i18n::tr("Cancel")), .at_left = true}};
    const auto pressed = button_row(confirm);
    if (pressed && *pressed == 0)
        return state.pending_removal;
    if (pressed)
        state.pending_removal.reset();
    return std::nullopt;
}

// The right-hand group: Continue at the row's right end, Cancel left of it.
void continue_cancel_buttons(std::vector<RowButton>& row, const SignDialogState& state) {
    row.push_back({.label = "Continue", .enabled = state.selection.has_value()});
    row.push_back({.label = "Cancel"});
}

// The list page's own buttons at the left, then the right-hand group; true on Cancel.
bool choose_page_buttons(SignDialogState& state, std::optional<std::size_t> removable) {
    std::vector<RowButton> row;
    continue_cancel_buttons(row, state);
    row.push_back({.label = "Configure New Digital ID", .at_left = true});
    if (!state.pending_removal)
        row.push_back({.label = "Remove", .enabled = removable.has_value(), .at_left = true});
    const auto pressed = button_row(row);
    if (!pressed)
        return false;
    const std::string_view label = row[*pressed].label;
    if (label == "Continue") {
        state.page = SignPage::Sign;
        state.error.reset();
    } else if (label == "Configure New Digital ID") {
        state.page = SignPage::Configure;
        state.error.reset();
    } else if (label == "Remove") {
        state.pending_removal = removable;
    }
    return label == "Cancel";
}

bool choose_page(App& app, SignDialogState& state) {
    const DigitalIds ids = app.settings.digital_ids;
    dialog_heading("Sign with a Digital ID");
    widgets::label(i18n::tr("Choose the digital ID that you want to use for signing:"));
    gap(6);
    const float list_height =
        std::min(kListHeight, std::max<float>(1, ids.size()) * (kRowHeight + 4) + 4);
    if (widgets::begin_child("##sign-id-list", ImVec2(0, list_height)))
        digital_id_list(state, ids);
    widgets::end_child();
    gap(10);
    std::optional<std::size_t> confirmed;
    if (state.pending_removal && *state.pending_removal < ids.size()) {
        message(i18n::fill_placeholders(
            i18n::tr("Remove \"{name}\" from this list? The file itself is not deleted."),
            {i18n::Placeholder("name", ids[*state.pending_removal].name)}));
        confirmed = confirm_removal_buttons(state);
        gap(10);
    }
    std::optional<std::size_t> removable;
    if (state.selection && *state.selection < ids.size() &&
        !is_store_path(ids[*state.selection].path))
        removable = state.selection;
    const bool cancel = choose_page_buttons(state, removable);
    if (confirmed)
        remove_digital_id(app.settings.digital_ids, &state, *confirmed);
    return cancel;
}

// The combo box's list: the four key choices, labelled as written; choosing one closes it.
void key_algorithm_options(std::uint64_t& key_algorithm) {
    for (std::size_t i = 0; i < std::size(KEY_ALGORITHMS); ++i) {
        const std::string label = fmt::format("{}##sign-key-{}", KEY_ALGORITHMS[i].label, i);
        if (widgets::selectable(label.c_str(), key_algorithm == i))
            key_algorithm = i;
    }
}

// The eight rows of a new self-signed ID.
void new_id_fields(SignForm& form) {
    grid_label("Name");
    text_field("Name", "new", form.name, 260);
    grid_label("Organizational Unit");
    text_field("Organizational Unit", "new", form.organizational_unit, 260);
    grid_label("Organization Name");
    text_field("Organization Name", "new", form.organization, 260);
    grid_label("Email Address");
    text_field("Email Address", "new", form.email, 260);
    grid_label("Country/Region");
    text_field("Country/Region", "new", form.country, 60, "US", false, 2);
    grid_label("Key Algorithm");
    const std::size_t shown =
        std::min<std::uint64_t>(form.key_algorithm, std::size(KEY_ALGORITHMS) - 1);
    if (widgets::begin_combo("##sign-key", i18n::tr("Key Algorithm"), KEY_ALGORITHMS[shown].label,
                             200)) {
        key_algorithm_options(form.key_algorithm);
        widgets::end_combo();
    }
    grid_label("Password");
    text_field("Password", "new", form.password, 200, {}, true);
    grid_label("Confirm Password");
    text_field("Confirm Password", "new", form.confirm_password, 200, {}, true);
}

// The file's path, typed or chosen with "Browse…", which sets `browse`.
void id_file_row(std::string& file_path, std::string_view label, bool& browse) {
    text_field(label, "file", file_path, 220);
    ImGui::SameLine();
    if (widgets::button(ided("Browse\u2026", "file").c_str()))
        browse = true;
}

// The two rows of an existing digital-ID file.
void id_file_fields(SignForm& form, bool& browse) {
    grid_label("File (.p12, .pfx)");
    id_file_row(form.file, "File (.p12, .pfx)", browse);
    grid_label("Password");
    text_field("Password", "file", form.file_password, 200, {}, true);
}

// "Save" makes a new ID, "Continue" takes the file's.
std::vector<RowButton> save_cancel_buttons(bool create) {
    return action_cancel_buttons(create ? "Save" : "Continue");
}

// Back only where there is a list of IDs to go back to.
RowChoice configure_page_buttons(SignDialogState& state, const DigitalIds& ids) {
    return closing_row(state, save_cancel_buttons(state.form.create_new), !ids.empty());
}

bool configure_page(App& app, SignDialogState& state) {
    SignForm& form = state.form;
    dialog_heading("Configure a Digital ID for Signing");
    if (widgets::radio_button(ided("Use a Digital ID from a file", "config").c_str(),
                              !form.create_new))
        form.create_new = false;
    if (widgets::radio_button(
            ided("Create a new Digital ID (self-signed, saved to a password-protected file)",
                 "config")
                .c_str(),
            form.create_new))
        form.create_new = true;
    gap(8);
    bool browse = false;
    if (form.create_new) {
        if (begin_grid("##sign-new-id")) {
            new_id_fields(form);
            end_grid();
        }
        message(i18n::tr("Valid for 5 years, for digital signatures. Self-signed IDs are usually "
                         "not trusted by others."),
                theme::rgba(theme::palette().text_secondary));
    } else if (begin_grid("##sign-id-file")) {
        id_file_fields(form, browse);
        end_grid();
    }
    gap(6);
    error_line(state.error);
    const RowChoice choice = configure_page_buttons(state, app.settings.digital_ids);
    const bool cancel = choice == RowChoice::Cancel;
    if (choice == RowChoice::Primary)
        form.create_new ? create_digital_id(app) : import_digital_id(app);
    if (browse)
        pick_digital_id_file(app);
    return cancel;
}

std::vector<std::string> preview_lines(const SignDialogState& state,
                                       const settings::DigitalIdEntry& entry,
                                       const sign::AppearanceLabels& labels,
                                       const std::string& date) {
    std::vector<std::string> lines;
    if (state.show_name) {
        if (state.show_labels)
            lines.push_back(labels.signed_by);
        lines.push_back(entry.name);
    }
    const auto labelled = [&](bool shown, const std::string& label, std::string_view value) {
        const std::string trimmed(base::trim_white_space(value));
        if (!shown || trimmed.empty())
            return;
        lines.push_back(state.show_labels ? label + trimmed : trimmed);
    };
    labelled(state.show_reason, labels.reason, state.reason);
    labelled(state.show_location, labels.location, state.location);
    labelled(state.show_date, labels.date, date);
    return lines;
}

// The mark the appearance draws beside its text: the saved Fill & Sign signature or the chosen
// picture; none for the signer's name (or a Fill & Sign choice with nothing saved).
std::optional<settings::SavedSignature> graphic_mark(const App& app,
                                                     const SignDialogState& state) {
    if (state.graphic.kind == GraphicChoice::Kind::FillSign && app.settings.signature)
        return *app.settings.signature;
    if (state.graphic.kind == GraphicChoice::Kind::Image && state.graphic.picture.rgba)
        return settings::Image{state.graphic.picture};
    return std::nullopt;
}

void preview(App& app, const SignDialogState& state, const settings::DigitalIdEntry& entry,
             const sign::AppearanceLabels& labels) {
    const theme::Palette& palette = theme::palette();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + 96);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, palette.dark ? IM_COL32(0xF4, 0xF4, 0xF4, 0xFF) : IM_COL32_WHITE,
                        4);
    draw->AddRect(min, max, theme::packed(palette.border), 4);
    const ImVec2 inner_min(min.x + 10, min.y + 10);
    const ImVec2 inner_max(max.x - 10, max.y - 10);
    const float middle = inner_min.x + (inner_max.x - inner_min.x) / 2 - 6;
    const std::vector<std::string> lines =
        preview_lines(state, entry, labels, sign::pdf::format_pdf_date(app.engine.signing_time()));
    bool graphic = false;
    if (const auto mark = graphic_mark(app, state)) {
        // Beside the text lines the mark takes the left half; alone, the whole inner area.
        const ImRect room(inner_min, lines.empty() ? inner_max : ImVec2(middle, inner_max.y));
        fill_sign::paint_saved_preview(*draw, room, *mark, app.signature_textures.sign_graphic,
                                       "sign-graphic");
        graphic = true;
    } else if (state.show_name) {
        ImGui::PushClipRect(inner_min, ImVec2(middle, inner_max.y), true);
        draw->AddText(theme::font(theme::FontFamily::Proportional, 22), 22,
                      ImVec2(inner_min.x, (inner_min.y + inner_max.y) / 2 - 13),
                      IM_COL32(0, 0, 0, 0xFF), entry.name.c_str(), nullptr, middle - inner_min.x);
        ImGui::PopClipRect();
        graphic = true;
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    const float left = graphic ? middle + 12 : inner_min.x;
    ImFont* font = theme::font(theme::FontFamily::Proportional, 11);
    const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, inner_max.x - left, text.c_str());
    ImGui::PushClipRect(inner_min, inner_max, true);
    draw->AddText(font, 11, ImVec2(left, (inner_min.y + inner_max.y - size.y) / 2),
                  IM_COL32(0x20, 0x20, 0x20, 0xFF), text.c_str(), nullptr, inner_max.x - left);
    ImGui::PopClipRect();
    ImGui::Dummy(ImVec2(width, 96));
}

// The next item of a row that wraps: beside the last one while it fits the room left on the
// line, else at the start of the next line.
void wrap_before(float width) {
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width <= right)
        ImGui::SameLine();
}

// The width of a check box or radio option with this label.
float choice_width(std::string_view english) {
    return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
           ImGui::CalcTextSize(std::string(i18n::tr(english)).c_str()).x;
}

// What the visible signature shows, as six check boxes in a row that wraps.
void signature_detail_options(SignDialogState& state) {
    const std::pair<std::string_view, bool*> flags[] = {
        {"Name", &state.show_name},
        {"Date", &state.show_date},
        {"Reason", &state.show_reason},
        {"Location", &state.show_location},
        {"Distinguished name", &state.show_distinguished_name},
        {"Labels", &state.show_labels}};
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        if (i > 0)
            wrap_before(choice_width(flags[i].first));
        widgets::checkbox(ided(flags[i].first, "show").c_str(), flags[i].second);
    }
}

// The signature's graphic, in a row that wraps; true when "Choose image…" was pressed.
bool graphic_options(bool saved_signature, SignDialogState& state) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Graphic"));
    wrap_before(choice_width("Signer's name"));
    if (widgets::radio_button(ided("Signer's name", "graphic").c_str(),
                              state.graphic.kind == GraphicChoice::Kind::Name))
        state.graphic = GraphicChoice{};
    wrap_before(choice_width("Fill & Sign signature"));
    widgets::fill_sign_graphic_choice(saved_signature, state.graphic);
    wrap_before(choice_width("Image"));
    widgets::image_graphic_choice(state.picture, state.graphic);
    const std::string choose(i18n::tr("Choose image\u2026"));
    wrap_before(widgets::pill_width(choose));
    return widgets::pill_button("sign-choose-image", choose, false);
}

// The permissions combo box's list: the three levels in order.
void certify_level_options(std::uint8_t& level) {
    for (std::uint8_t i = 1; i <= 3; ++i) {
        if (widgets::selectable(ided(kCertifyLevelTexts[i - 1], "level").c_str(), level == i))
            level = i;
    }
}

// The details grid; true when Enter left the password field, which signs as "Sign" does.
bool sign_fields(SignDialogState& state, const settings::DigitalIdEntry& entry) {
    if (!begin_grid("##sign-details"))
        return false;
    bool sign_now = false;
    if (state.certify) {
        grid_label("Permitted actions after certifying");
        std::uint8_t level =
            *state.certify >= 1 && *state.certify <= 3 ? *state.certify : kDefaultCertifyLevel;
        if (widgets::begin_combo("##sign-certify", i18n::tr("Permitted actions after certifying"),
                                 i18n::tr(kCertifyLevelTexts[level - 1]), 300)) {
            const std::uint8_t shown = level;
            certify_level_options(level);
            if (level != shown)
                state.certify = level;
            widgets::end_combo();
        }
    }
    grid_label("Reason");
    text_field("Reason", "sign", state.reason, 260, i18n::tr("Optional"));
    grid_label("Location");
    text_field("Location", "sign", state.location, 260, i18n::tr("Optional"));
    if (is_store_path(entry.path)) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
        ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_secondary));
        widgets::label(i18n::tr(entry.path.starts_with("keychain:")
                                    ? "The key is in the macOS Keychain, which may ask to allow "
                                      "Quib Pro to use it."
                                    : "The key is in your certificate database."));
        ImGui::PopStyleColor();
    }
    grid_label(is_store_path(entry.path) ? "Database password" : "Digital ID password");
    text_field("Digital ID password", "sign", state.password, 200, {}, true);
    if (ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGuiKey_Enter))
        sign_now = true;
    end_grid();
    return sign_now;
}

// "Sign" at the row's right end, also when certifying; Cancel left of it.
std::vector<RowButton> sign_cancel_buttons() { return action_cancel_buttons("Sign"); }

// Back to the list at the left, then the right-hand group.
RowChoice details_page_buttons(SignDialogState& state) {
    return closing_row(state, sign_cancel_buttons(), true);
}

// The Sign page; true when the dialog is to close.
bool sign_page(App& app, SignDialogState& state) {
    const DigitalIds& ids = app.settings.digital_ids;
    if (!state.selection || *state.selection >= ids.size()) {
        state.page = SignPage::Choose;
        return false;
    }
    const settings::DigitalIdEntry entry = ids[*state.selection];
    const theme::Palette& palette = theme::palette();
    dialog_heading(i18n::fill_placeholders(
        i18n::tr("{verb} as \"{name}\""),
        {i18n::Placeholder("verb", std::string(i18n::tr(state.certify ? "Certify" : "Sign"))),
         i18n::Placeholder("name", entry.name)}));
    bool choose_image = false;
    if (state.visible()) {
        const auto [labels, english] = appearance_labels(i18n::current_language());
        heading(i18n::tr("Appearance"), 12.5f);
        preview(app, state, entry, labels);
        if (state.show_labels && english)
            message(i18n::tr("The labels are in English: the signature's font can't draw them in "
                             "this language."),
                    theme::rgba(palette.text_secondary));
        signature_detail_options(state);
        choose_image = graphic_options(app.settings.signature.has_value(), state);
        gap(6);
    } else {
        message(i18n::tr("The signature will be invisible."), theme::rgba(palette.text_secondary));
    }
    bool sign_now = sign_fields(state, entry);
    gap(6);
    error_line(state.error);
    const RowChoice choice = details_page_buttons(state);
    const bool cancel = choice == RowChoice::Cancel;
    if (choice == RowChoice::Primary)
        sign_now = true;
    if (choose_image)
        pick_signature_picture(app);
    if (sign_now && start_signing(app))
        return true;
    return cancel;
}

}  // namespace

}  // namespace folionix::ui::sign_ui

namespace folionix::ui::dialogs {

void signing_dialog(App& app, DialogOutcome& outcome) {
    using namespace sign_ui;
    if (auto opening = std::exchange(app.sign_opening, std::nullopt)) {
        open_sign_dialog(app, opening->page_index, std::move(opening->target),
                         std::move(opening->field_name), opening->certify);
    }
    // Openers that only name the dialog (a launch option) sign invisibly on the current page.
    if (!app.sign_dialog) {
        std::optional<std::uint8_t> certify;
        if (app.sign_request && app.sign_request->certify)
            certify = app.sign_request->mode;
        app.sign_request.reset();
        open_invisible_sign_dialog(app, certify);
    }
    SignDialogState& state = *app.sign_dialog;
    bool close = false;
    switch (state.page) {
        case SignPage::Choose:
            close = choose_page(app, state);
            break;
        case SignPage::Configure:
            close = configure_page(app, state);
            break;
        case SignPage::Sign:
            close = sign_page(app, state);
            break;
    }
    if (close) {
        outcome.close = true;
        app.sign_dialog.reset();
    }
}

}  // namespace folionix::ui::dialogs
