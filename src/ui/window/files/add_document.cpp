#include <algorithm>

#include "engine/output/file_to_pdf.hpp"
#include "i18n/lookup.hpp"
#include "organize/view_settings.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui::files {

namespace {


void apply_page_layout(settings::DocumentTab& tab, organize::PageLayout layout) {
    using L = organize::PageLayout;
    switch (layout) {
    case L::Default: return;
    case L::SinglePage: tab.two_page = false, tab.continuous = false; return;
    case L::OneColumn: tab.two_page = false, tab.continuous = true; return;
    case L::TwoPageLeft: tab.two_page = true, tab.continuous = false; return;
    case L::TwoColumnLeft: tab.two_page = true, tab.continuous = true; return;
    case L::TwoPageRight: tab.two_page = true, tab.continuous = false, tab.cover_page = true; return;
    case L::TwoColumnRight: tab.two_page = true, tab.continuous = true, tab.cover_page = true; return;
    }
}

// The view a document asks for when it opens. Fits are left to the tab's own default zoom.
void apply_initial_view(settings::DocumentTab& tab, const organize::ViewSettings& view) {
    apply_page_layout(tab, view.page_layout);
    using K = organize::Magnification::Kind;
    if (view.magnification.kind == K::ActualSize) {
        tab.zoom_about_centre(1.0f);
    } else if (view.magnification.kind == K::Percent && view.magnification.percent > 0) {
        tab.zoom_about_centre(static_cast<float>(view.magnification.percent / 100.0));
    }
    // Page 0 is where every document starts anyway; a page past the end is ignored.
    if (view.open_page > 0 && view.open_page < tab.page_count &&
        view.open_page != tab.current_page) {
        if (tab.back_history.empty() || tab.back_history.back() != tab.current_page)
            tab.go_to_page(view.open_page);
        else {
            tab.current_page = view.open_page;
            tab.scroll_to_current();
        }
    }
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
    const organize::ViewSettings view = document.document
                                            ? organize::read_view_settings(*document.document)
                                            : organize::ViewSettings{};
    // A document that arrived ends any password question still open.
    app.prompts.open_password_prompt.reset();
    const std::optional<std::size_t> shown = app.active_tab;
    const std::uint64_t id = app.install_document(std::move(document));
    settings::DocumentTab& tab = app.tabs.back();
    apply_initial_view(tab, view);
    if (!activate && shown && *shown < app.tabs.size()) app.active_tab = shown;
    if (activate && view.full_screen)
        app.prompts.full_screen_prompt = id;
    if (path) remember_recent_file(app, name, *path, pages, size);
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
