/*
 * Applies one named option, given as text, to the running application. parse_option sorts the name
 * into one of four handlers: the current tab, layers, stored settings or interface state. Each
 * handler is a chain of name comparisons whose last branch takes the one name left over, so the
 * name lists and the chains must change together. A refused value comes back as an error text, and
 * the parsing branches check the value before they write it. option_value_text brings a JSON value
 * into the text form the handlers read.
 */
#include "settings/option_parser.hpp"

#include "i18n/language_choices.hpp"
#include "settings/option_lookup.hpp"
#include "settings/services.hpp"
#include "settings/side_panel_choice.hpp"
#include "settings/text_parse.hpp"
#include "settings/ui_scale.hpp"
#include "settings/value_read.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace folionix::settings {

namespace {

using Result = std::expected<void, std::string>;

Result fail(std::string text) { return std::unexpected(std::move(text)); }

// Tool groups of the tools catalogue.
constexpr std::array<std::string_view, 23> kToolGroups = {
    "ai", "accessibility", "stamp", "organize", "compress", "edit", "scan", "form",
    "fill_sign", "standards", "javascript", "export", "create", "redact", "combine", "comment",
    "protect", "measure", "compare", "actions", "search_index", "certificate", "print_production"};

// These names are looked up before kOptions and need an open tab. A name added here also needs a
// branch in apply_document, or it would be read as grid-zoom.
constexpr std::array<std::string_view, 13> kDocumentOptions = {
    "page", "zoom", "find", "cover", "layout", "fields", "rotate", "select", "notice", "comment",
    "organize", "grid-zoom", "continuous"};

// The order carries meaning: the first 20 names, "theme" to "panel", are stored settings, and
// those after them go elsewhere. Inserting a name among the first 20 moves the boundary that
// parse_option tests by number.
constexpr std::array<std::string_view, 41> kOptions = {
    "theme", "scroll_speed", "animation_effects", "default-mode", "default-layout",
    "default-continuous", "default-zoom", "ui-scale", "flatten-fill-sign", "system-title-bar",
    "hide-empty-highlight-hover", "author", "language", "date-format", "date-language",
    "combine-view", "combine-zoom", "tools-side", "left", "panel",
    "mode", "home", "tools", "tool", "quick", "palette", "dialog",
    "page", "zoom", "find", "cover", "layout", "fields", "rotate", "select", "notice", "comment",
    "organize", "grid-zoom", "continuous", "layer"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// A percentage: every trailing "%" removed, nothing trimmed, range checked on the factor.
std::expected<float, std::string> percentage(std::string_view v, float lo, float hi,
                                             std::string_view range_text) {
    // The limits are percentages while the result is a factor: with limits 60 and 200, "150%"
    // gives 1.5. Text that is no number returns the parser's own error, not range_text.
    auto n = text::parse_f32(text::strip_percents(v));
    if (!n) return std::unexpected(n.error());
    const float factor = *n / 100;
    // The finite test is needed for NaN, which would pass both comparisons. The limits are divided
    // by 100 just as the value is, so 60 and 200 themselves are accepted.
    if (!std::isfinite(factor) || factor < lo / 100 || factor > hi / 100) {
        return std::unexpected(std::string(range_text));
    }
    return factor;
}

Result flag(bool& target, std::string_view name, std::string_view v) {
    // Only the exact lower-case words count; on any other text the target keeps its value.
    if (v != "true" && v != "false") return fail(fmt::format("{} must be true or false", name));
    target = v == "true";
    return {};
}

// This handler has no failing path. The tables are tried first, then the names that need work
// before their dialog opens, and About takes the rest.
Result apply_dialog(App& app, std::string_view v) {
    static constexpr std::pair<std::string_view, Dialog> plain[] = {
        {"word-count", Dialog::WordCount}, {"shortcuts", Dialog::Shortcuts},
        {"split", Dialog::Split}, {"protect", Dialog::Protect}, {"page-boxes", Dialog::PageBoxes},
        {"signature", Dialog::Signature}, {"optimize", Dialog::Optimize},
        {"accessibility-options", Dialog::AccessibilityOptions},
        {"recognize-text", Dialog::RecognizeText}, {"js-console", Dialog::JsConsole},
        {"document-js", Dialog::DocumentJs}, {"preferences", Dialog::Preferences},
        {"compare-files", Dialog::CompareFiles}, {"action-wizard", Dialog::ActionWizard},
        {"pdfa", Dialog::PdfA}, {"rotate-pages", Dialog::RotatePages},
        {"extract", Dialog::Extract}, {"revert", Dialog::Revert},
        {"duplicate-field", Dialog::DuplicateField}};
    static constexpr std::pair<std::string_view, PropertiesTab> tabs[] = {
        {"properties", PropertiesTab::Description}, {"security", PropertiesTab::Security},
        {"fonts", PropertiesTab::Fonts}, {"advanced", PropertiesTab::Advanced}};
    static constexpr std::pair<std::string_view, MarksKind> marks[] = {
        {"header-footer", MarksKind::HeaderFooter}, {"watermark", MarksKind::Watermark},
        {"background", MarksKind::Background}};
    static constexpr std::pair<std::string_view, ExportKind> exports[] = {
        {"export-image", ExportKind::Image}, {"export-text", ExportKind::Text},
        {"export-all-images", ExportKind::AllImages}};
    // The comma runs the void call first and then returns an empty success; the one-line branches
    // below use the same form.
    if (v == "none") return app.dialog.close(), Result{};
    // The enum type of each table picks the open overload. The plain one sets only the identifier;
    // the other three also set the data byte, so "security" opens Properties with data 2.
    for (auto [n, d] : plain) if (v == n) return app.dialog.open(d), Result{};
    for (auto [n, t] : tabs) if (v == n) return app.dialog.open(t), Result{};
    for (auto [n, k] : marks) if (v == n) return app.dialog.open(k), Result{};
    for (auto [n, k] : exports) if (v == n) return app.dialog.open(k), Result{};
    if (v == "number-pages") {
        // Without a guarded runner the command name is only recorded in commands_run. The dialog
        // is opened after either path, so it replaces whatever dialog was open by then.
        if (app.run_guarded_command) app.run_guarded_command(app, "page.number");
        else app.commands_run.emplace_back("page.number");
        app.dialog.open(Dialog::NumberPages);
        return {};
    }
    if (v == "sign" || v == "certify") {
        const auto* tab = app.current_tab();
        // The request is stored before the dialog opens. It takes the current tab's page, or 0
        // with no tab, and "certify" differs from "sign" only in the flag.
        app.sign_request = SignRequest{tab ? tab->current_page : 0, v == "certify", 2};
        app.dialog.open(Dialog::Sign);
        return {};
    }
    app.dialog.open(Dialog::About);  // every other value, the empty one included
    return {};
}

// The name must be one of the first 20 in kOptions, because whatever passes all the comparisons is
// handled as "panel".
Result apply_stored(App& app, std::string_view name, std::string_view v) {
    Settings& s = app.settings;
    if (name == "theme") {
        if (v == "light") app.set_theme(ThemePreference::Light);
        else if (v == "dark") app.set_theme(ThemePreference::Dark);
        else if (v == "system") app.set_theme(ThemePreference::System);
        else return fail("theme must be light, dark, or system");
        return {};
    }
    if (name == "scroll_speed") {
        for (std::size_t i = 0; i < 3; ++i) {
            // The position of the matching spelling is cast to the enum, so the spellings must
            // follow the enum's order. Case is ignored here, unlike for theme, so "FAST" is
            // accepted.
            if (text::equals_ignore_ascii_case(v, Spellings<ScrollSpeed>::names[i])) {
                s.scroll_speed = static_cast<ScrollSpeed>(i);
                return {};
            }
        }
        return fail("scroll_speed must be slow, normal, or fast");
    }
    if (name == "animation_effects") {
        const std::optional<std::uint8_t> effects = parse_system_on_off(v);
        if (!effects) return fail("animation_effects must be system, on, or off");
        s.animation_effects = static_cast<AnimationEffects>(*effects);
        return {};
    }
    if (name == "default-mode") {
        auto m = enum_from_name<WorkspaceMode>(v);
        if (!m) return fail("default-mode must be all, read, edit, convert or sign");
        s.default_mode = *m;
        return {};
    }
    if (name == "default-layout") {
        auto flags = parse_page_layout(v);
        if (!flags) return fail("default-layout must be single, continuous, two-up or two-page");
        // One layout word sets both flags, two-page first and continuous second. A later
        // default-continuous then changes only the second.
        std::tie(s.default_two_page, s.default_continuous) = *flags;
        return {};
    }
    if (name == "default-continuous") {
        if (v != "on" && v != "off") return fail("default-continuous must be on or off");
        s.default_continuous = v == "on";
        return {};
    }
    if (name == "default-zoom") {
        auto z = parse_zoom_setting(v);
        if (!z) return fail("default-zoom must be fit-width, fit-page or a percentage from 8 to 6400");
        s.default_zoom = *z;
        return {};
    }
    if (name == "ui-scale") {
        auto scale = parse_ui_scale(v);
        if (!scale) return fail(scale.error());
        // Only a fixed factor is stored as a number; the other outcome of parse_ui_scale is kept
        // as an empty optional.
        const float* fixed = std::get_if<float>(&*scale);
        s.ui_scale = fixed ? std::optional(*fixed) : std::nullopt;
        return {};
    }
    if (name == "flatten-fill-sign") return flag(s.flatten_fill_sign, name, v);
    if (name == "system-title-bar") return flag(s.system_title_bar, name, v);
    if (name == "hide-empty-highlight-hover") return flag(s.hide_empty_highlight_hover, name, v);
    // Any text is accepted, the empty one included.
    if (name == "author") return s.author = std::string(v), Result{};
    if (name == "language") {
        auto lang = canonical_language(v);
        if (!lang) return fail(i18n::language_choices_error());
        // What is stored is the form canonical_language returns, not the text as typed.
        s.language = *lang;
        return {};
    }
    if (name == "date-format") {
        if (auto e = date_format_error(v)) return fail(*e);
        // The default pattern is stored as none, so choosing it explicitly leaves the same setting
        // as having no pattern of one's own.
        s.date_pattern = v == kDefaultDatePattern ? std::nullopt : std::optional(std::string(v));
        return {};
    }
    if (name == "date-language") {
        // "auto" clears the choice and must be caught before the matching below, which looks for a
        // language.
        if (v == "auto") return s.date_language.reset(), Result{};
        auto lang = match_date_language(v);
        if (!lang) return fail(lang.error());
        s.date_language = *lang;
        return {};
    }
    if (name == "combine-view") {
        if (v != "grid" && v != "list") return fail("combine-view must be grid or list");
        s.combine_list_view = v == "list";
        return {};
    }
    if (name == "combine-zoom") {
        auto f = percentage(v, 60, 200, "combine-zoom must be between 60 and 200");
        if (!f) return fail(f.error());
        // The factor is stored, not the percentage: "60" becomes 0.6.
        s.combine_zoom = *f;
        return {};
    }
    if (name == "tools-side") {
        if (v != "left" && v != "right") return fail("tools-side must be left or right");
        // The rule works on a copy and leaves the layout as it was when it refuses.
        if (auto moved = docking::set_tools_panel_side(s.docking, v == "right"); !moved) {
            return fail(std::string(moved.error().to_string()));
        }
        return {};
    }
    if (name == "left") {
        // Every value except "closed" opens the left side, and each opening also queues the Tools
        // panel to be revealed.
        s.docking_left_open = v != "closed";
        if (s.docking_left_open) app.panels_to_reveal.push_back(docking::PanelId::Tools);
        return {};
    }
    // "panel"
    static constexpr std::array<std::string_view, 11> panels = {
        "comments", "bookmarks", "pages", "fields", "layers", "attachments", "signatures",
        "accessibility", "tags", "search", "compare"};
    if (v == "none") return close_side_panel(app), Result{};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (v == panels[i]) {
            // The index becomes the SidePanel value, "comments" being 0 and "compare" 10, so the
            // list above must keep the enum's order.
            open_side_panel(app, static_cast<SidePanel>(i));
            return {};
        }
    }
    return fail(fmt::format("unknown panel {}", v));
}

Result apply_interface(App& app, std::string_view name, std::string_view v) {
    if (name == "mode") {
        // Unlike default-mode, an unknown word is no error here and selects All. Both the mode in
        // force and the recorded choice are set.
        const auto m = enum_from_name<WorkspaceMode>(v).value_or(WorkspaceMode::All);
        app.mode = m;
        app.mode_choice = m;
        return {};
    }
    // The value is ignored; naming the option is enough to leave the active tab.
    if (name == "home") return app.active_tab.reset(), Result{};
    if (name == "tools") return app.tools_list_expanded = v != "collapsed", Result{};
    if (name == "tool") {
        // The name is checked against the catalogue first, so open_tool_panel only receives known
        // groups.
        if (!among(kToolGroups, v)) return fail(fmt::format("unknown tool {}", v));
        app.open_tool_panel(v);
        return {};
    }
    if (name == "quick") {
        auto choice = parse_quick_tool(v, app.settings.custom_stamps.size());
        if (!choice) return fail(choice.error());
        app.quick_tool = choice->tool;
        if (auto k = choice->remembered_comment) {
            // One comment tool is remembered per tool group, so this replaces the entry of its own
            // group and leaves the others alone.
            app.last_comment_tool[static_cast<std::size_t>(tool_group(*k))] = *k;
        }
        return {};
    }
    if (name == "palette") {
        app.palette_open = true;
        app.palette_query = std::string(v);
        return {};
    }
    return apply_dialog(app, v);
}

Result apply_layer(App& app, std::string_view v) {
    // The first "=" splits the text, and the form is checked before the tab, so a malformed value
    // gets the format message even with no document open.
    const auto eq = v.find('=');
    if (eq == std::string_view::npos) return fail("expected NAME=on|off");
    auto* tab = app.current_tab();
    if (tab == nullptr) return fail("`layer` needs an open document");
    const auto name = v.substr(0, eq);
    auto* doc = app.find_document(tab->document_id);
    // With equal names the first layer is taken. A missing document ends in the same "no layer"
    // error as an unknown name.
    const std::optional<std::size_t> layer =
        doc != nullptr ? find_named(name, doc->layers) : std::nullopt;
    if (!layer) return fail(fmt::format("no layer named {}", name));
    // A layer index implies that doc is not null. Anything but "off" shows the layer: "Draft=off"
    // hides it, "Draft=yes" shows it. Renders are dropped only when the call reports true.
    if (app.set_layer_visible(doc->id, *layer, v.substr(eq + 1) != "off")) tab->invalidate_renders();
    return {};
}

Result apply_document(DocumentTab& tab, std::string_view name, std::string_view v) {
    if (name == "page") {
        auto n = text::parse_unsigned(v);
        if (!n) return fail(n.error());
        // Users count pages from 1, the tab from 0: "5" goes to 4. The test for 0 keeps the
        // unsigned subtraction from wrapping and leads to the first page.
        tab.go_to_page(*n == 0 ? 0 : *n - 1);
        return {};
    }
    if (name == "zoom") {
        auto z = parse_zoom_percent(v);
        if (!z) return fail("zoom must be a percentage above 0");
        tab.zoom_about_centre(*z);
        return {};
    }
    if (name == "find") {
        // An existing search state is reused, so only its open flag and query change. Both are set
        // before the search restarts.
        if (!tab.find) tab.find.emplace();
        tab.find->open = true;
        tab.find->query = std::string(v);
        tab.restart_search();
        return {};
    }
    if (name == "layout") {
        auto flags = parse_page_layout(v);
        if (!flags) return fail("layout must be single, continuous, two-up or two-page");
        tab.set_two_page(flags->first, flags->second);
        return {};
    }
    if (name == "continuous") {
        if (v != "on" && v != "off") return fail("continuous must be on or off");
        // Scrolling back to the current page happens only on a real change; repeating the present
        // value does nothing.
        if (tab.continuous != (v == "on")) {
            tab.continuous = v == "on";
            tab.scroll_to_current();
        }
        return {};
    }
    if (name == "cover") {
        if (v != "on" && v != "off") return fail("cover must be on or off");
        // Only turning the cover on needs two-page view; "off" is accepted in any view.
        if (v == "on" && !tab.two_page) return fail("switch to two-page view first to show the cover page");
        if (tab.cover_page != (v == "on")) {
            tab.cover_page = v == "on";
            tab.scroll_to_current();
        }
        return {};
    }
    if (name == "rotate") {
        auto n = text::parse_unsigned(v, UINT16_MAX);
        if (!n || *n % 90 != 0) return fail("rotate: 0, 90, 180 or 270");
        // Any multiple of 90 up to the 16-bit limit is accepted and reduced to one turn: 450 is
        // stored as 90, 360 as 0.
        tab.rotation = static_cast<std::uint16_t>(*n % 360);
        return {};
    }
    if (name == "fields") return tab.highlight_fields = v != "off", Result{};
    // The flag is the reverse of the option: "off" hides the notice and any other value lets it
    // show.
    if (name == "notice") return tab.fields_notice_hidden = v == "off", Result{};
    if (name == "select") {
        auto pages = parse_page_selection(v, tab.page_count);
        if (!pages) return fail(pages.error());
        tab.select_pages(*pages);
        return {};
    }
    if (name == "comment") {
        const auto colon = v.find(':');
        if (colon == std::string_view::npos) return fail("comment: PAGE:INDEX");
        auto page = text::parse_unsigned(text::trim(v.substr(0, colon)));
        auto index = text::parse_unsigned(text::trim(v.substr(colon + 1)));
        if (!page || !index) return fail("comment: PAGE:INDEX");
        // Both numbers are given from 1 and stored from 0: "3:2" becomes page 2, index 1. A 0 on
        // either side stays 0 instead of wrapping.
        tab.selected_comment = std::pair{*page == 0 ? 0 : *page - 1, *index == 0 ? 0 : *index - 1};
        tab.scroll_to_comment = true;
        return {};
    }
    if (name == "organize") {
        // Leaving only clears the flag, while every other value enters the view through its own
        // method.
        if (v == "off") tab.organize = false;
        else tab.enter_organize_view();
        return {};
    }
    // "grid-zoom"
    auto f = percentage(v, 50, 300, "grid-zoom must be between 50 and 300");
    if (!f) return fail(f.error());
    tab.grid_zoom = *f;
    return {};
}

}  // namespace

std::expected<void, std::string> parse_option(App& app, std::string_view name,
                                              std::string_view value) {
    // This test comes first so that a document option without an open tab gets its own message and
    // the handler can take the tab by reference.
    if (among(kDocumentOptions, name)) {
        auto* tab = app.current_tab();
        if (tab == nullptr) return fail(fmt::format("`{}` needs an open document", name));
        return apply_document(*tab, name, value);
    }
    if (!among(kOptions, name)) return fail(fmt::format("unknown option {}", name));
    // Layers are split off here because apply_layer looks up the tab itself, after checking the
    // form of the value.
    if (name == "layer") return apply_layer(app, value);
    const auto index = std::find(kOptions.begin(), kOptions.end(), name) - kOptions.begin();
    // The name is known to be in the list, so the index is valid: 19, "panel", is the last stored
    // one and 20, "mode", the first for the interface.
    if (index < 20) return apply_stored(app, name, value);
    return apply_interface(app, name, value);
}

std::string option_value_text(const Json& value) {
    // Strings lose their quotes so they compare equal to option words; other values use their
    // compact JSON, so true becomes "true".
    return value.is_string() ? value.get<std::string>() : to_compact_text(value);
}

std::optional<std::uint8_t> parse_system_on_off(std::string_view word) {
    for (std::uint8_t i = 0; i < 3; ++i) {
        // The returned position is cast to AnimationEffects by apply_stored, so the spellings must
        // follow that enum's order. Case is ignored, but blanks around the word are not removed
        // here.
        if (text::equals_ignore_ascii_case(word, Spellings<AnimationEffects>::names[i])) return i;
    }
    return std::nullopt;
}

}  // namespace folionix::settings
