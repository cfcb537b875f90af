#include <algorithm>
#include <utility>

#include "engine/document/document_facts.hpp"
#include "engine/output/file_to_pdf.hpp"
#include "i18n/lookup.hpp"
#include "organize/outline_reader.hpp"
#include "organize/view_settings.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::files {

namespace {


struct LayoutFlags {
    bool two_page = false;
    bool continuous = true;
    bool cover_page = false;
};

std::optional<LayoutFlags> layout_flags(organize::PageLayout layout) {
    using L = organize::PageLayout;
    switch (layout) {
    case L::Default: break;
    case L::SinglePage: return LayoutFlags{false, false, false};
    case L::OneColumn: return LayoutFlags{false, true, false};
    case L::TwoPageLeft: return LayoutFlags{true, false, false};
    case L::TwoColumnLeft: return LayoutFlags{true, true, false};
    case L::TwoPageRight: return LayoutFlags{true, false, true};
    case L::TwoColumnRight: return LayoutFlags{true, true, true};
    }
    return std::nullopt;
}

// The layout goes to the stored record and to the page view alike: the view starts from the
// user's default layout, which a record left as a fresh one would not override.
void apply_page_layout(settings::DocumentTab& tab, DocumentTab& view,
                       organize::PageLayout layout) {
    const std::optional<LayoutFlags> flags = layout_flags(layout);
    if (!flags) return;
    tab.two_page = flags->two_page;
    tab.continuous = flags->continuous;
    tab.cover_page = tab.cover_page || flags->cover_page;
    view.set_two_page(flags->two_page, flags->continuous);
    view.cover_page = tab.cover_page;
}

// The zoom the opening action asks for. A fit is a mode of the page view, kept as the window
// resizes; a fixed zoom (actual size included) is set on the view itself, since the stored
// record starts at 100 % and a change to 100 % would not read as a change there.
void apply_magnification(settings::DocumentTab& tab, DocumentTab& view,
                         const organize::Magnification& zoom) {
    using K = organize::Magnification::Kind;
    const auto fixed = [&](float factor) {
        tab.zoom_about_centre(factor);
        view.zoom_about_centre(factor);
    };
    switch (zoom.kind) {
    case K::Default: return;
    case K::ActualSize: fixed(1.0f); return;
    case K::Percent:
        if (zoom.percent > 0) fixed(static_cast<float>(zoom.percent / 100.0));
        return;
    case K::FitWidth: view.fit_mode = FitMode::FitWidth; return;
    case K::FitHeight: view.fit_mode = FitMode::FitHeight; return;
    case K::FitPage:
    case K::FitVisible: view.fit_mode = FitMode::FitPage; return;
    }
}

// The view a document asks for when it opens.
void apply_initial_view(settings::DocumentTab& tab, DocumentTab& view,
                        const organize::ViewSettings& wanted) {
    apply_page_layout(tab, view, wanted.page_layout);
    apply_magnification(tab, view, wanted.magnification);
    // Page 0 is where every document starts anyway; a page past the end is ignored.
    if (wanted.open_page > 0 && wanted.open_page < tab.page_count &&
        wanted.open_page != tab.current_page) {
        if (tab.back_history.empty() || tab.back_history.back() != tab.current_page)
            tab.go_to_page(wanted.open_page);
        else {
            tab.current_page = wanted.open_page;
            tab.scroll_to_current();
        }
    }
}

settings::WorkspaceMode effective_default_mode(const AppCore& app) {
    return app.mode_choice.value_or(app.settings.default_mode);
}

void choose_right_panel(AppCore& app, settings::SidePanel panel) {
    app.settings.docking_right = panel;
    app.panels_to_reveal.push_back(settings::docking::PanelId::Inspector);
}

// A document with comments opens on them, else on its bookmarks, unless the user closed the
// right-hand area or reads by default. On a large document whose annotations are not read yet
// the comments would be counted on this frame: only the bookmarks decide then, and the comment
// count comes with the first frames as the panel reads it.
void right_panel_from_content(AppCore& app, const engine::OpenDocument& doc) {
    // Another document's page mode is no choice of the user's.
    const std::optional<settings::SidePanel> asked = std::exchange(app.page_mode_panel, {});
    const bool chosen = app.settings.docking_right && app.settings.docking_right != asked;
    if (chosen || app.settings.right_panel_closed ||
        effective_default_mode(app) == settings::WorkspaceMode::Read)
        return;
    const std::optional<engine::ContentFacts> facts = engine::content_facts_now(doc);
    if (facts && facts->comments > 0) return choose_right_panel(app, settings::SidePanel::Comments);
    if (doc.document && !organize::outline::read_outline(*doc.document, 0, 0, 1).items.empty())
        choose_right_panel(app, settings::SidePanel::Bookmarks);
}

std::optional<settings::SidePanel> panel_of_page_mode(organize::PageMode mode) {
    using M = organize::PageMode;
    switch (mode) {
    case M::UseNone: return std::nullopt;
    case M::UseOutlines: return settings::SidePanel::Bookmarks;
    case M::UseThumbs: return settings::SidePanel::Pages;
    case M::UseOC: return settings::SidePanel::Layers;
    case M::UseAttachments: return settings::SidePanel::Attachments;
    }
    return std::nullopt;
}

void right_panel_from_page_mode(AppCore& app, organize::PageMode mode) {
    const std::optional<settings::SidePanel> panel = panel_of_page_mode(mode);
    if (!panel) return;
    choose_right_panel(app, *panel);
    app.page_mode_panel = panel;
}

// The workspace takes the default mode with each document shown; a mode given on the command
// line stands instead. The tools panel stays shown or hidden as it was.
void enter_default_mode(AppCore& app) {
    if (app.mode_choice) {
        app.mode = *app.mode_choice;
        return;
    }
    if (app.settings.default_mode == app.mode) return;
    const bool tools_shown = app.settings.docking_left_open;
    const std::size_t requests = app.panels_to_reveal.size();
    app.enter_workspace_tool(app.settings.default_mode);
    if (tools_shown) return;
    app.settings.docking_left_open = false;
    app.panels_to_reveal.resize(requests);
}

std::string stem_of(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

void remember_recent_file(AppCore& app, const std::string& name, const std::string& path,
                          std::uint64_t pages, std::uint64_t size) {
    auto& recent = app.settings.recent;
    // Exact bytes: two spellings of one file keep their own entries, as the user typed them.
    std::erase_if(recent, [&](const settings::RecentFile& entry) { return entry.path == path; });
    recent.insert(recent.begin(), settings::RecentFile{name, path, pages, size});
    if (recent.size() > kMaxRecentFiles) recent.resize(kMaxRecentFiles);
}

std::uint64_t add_opened_document(AppCore& app, const std::string& name,
                                  const std::optional<std::string>& path, std::uint64_t size,
                                  engine::OpenDocument document, bool activate) {
    document.name = name;
    document.path = path;
    const std::uint64_t pages = document.page_count();
    const organize::ViewSettings wanted = document.document
                                              ? organize::read_view_settings(*document.document)
                                              : organize::ViewSettings{};
    // A document that arrived ends any password question still open.
    app.prompts.open_password_prompt.reset();
    const std::optional<std::size_t> shown = app.active_tab;
    const std::uint64_t id = app.install_document(std::move(document));
    if (const engine::OpenDocument* added = app.engine.find(id); added != nullptr && activate)
        right_panel_from_content(app, *added);
    const std::size_t index = app.tabs.size() - 1;
    canvas::TabView& view = canvas::tab_view_for(app, index);
    apply_initial_view(app.tabs[index], view.tab, wanted);
    if (!activate && shown && *shown < app.tabs.size()) app.active_tab = shown;
    if (activate) {
        right_panel_from_page_mode(app, wanted.page_mode);
        if (wanted.full_screen) app.prompts.full_screen_prompt = id;
        if (app.settings.docking_left_open && app.tool_group == "organize")
            app.tabs[index].enter_organize_view();
        enter_default_mode(app);
    }
    if (path) remember_recent_file(app, name, *path, pages, size);
    // What its opening scripts asked for is acted on as it is shown; one opened behind keeps it.
    if (activate) js::take_script_effects(app.whole());
    return id;
}

std::expected<void, std::string> open_converted(AppCore& app, const std::string& name,
                                                cos::SharedBuffer bytes) {
    auto made = engine::file_to_pdf(name, std::move(bytes), app.engine.clock);
    if (!made) return std::unexpected(made.error().to_string());
    cos::SharedBuffer pdf = std::move(made->bytes);
    const std::string pdf_name = stem_of(name) + ".pdf";
    auto opened = engine::Engine::open(app.engine.open_options(), pdf_name, std::nullopt,
                                       std::move(pdf), std::nullopt);
    if (!opened) return std::unexpected(opened.error().to_string());
    // Made here, never saved: closing asks and Save asks for a name.
    opened->modified = true;
    ++opened->change_counter;
    app.install_document(std::move(*opened));
    return {};
}

}  // namespace folionix::ui::files
