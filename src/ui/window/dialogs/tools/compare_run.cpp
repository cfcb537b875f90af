#include "ui/window/dialogs/tools/compare_run.hpp"

#include <optional>
#include <string>
#include <vector>

#include "engine/output/compare_documents.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/compare/compare_results.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/page_view/compare_view.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::compare {

namespace {

std::optional<std::size_t> compare_tab_of(const App& app, std::uint64_t document) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i)
        if (app.tabs[i].document_id == document) return i;
    return std::nullopt;
}

void set_highlights(App& app, std::uint64_t document,
                    const std::vector<canvas::CompareHighlight>& marks) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i)
        if (app.tabs[i].document_id == document)
            canvas::tab_view_for(app, i).tab.compare_highlights = marks;
}

void clear_comparison(App& app) {
    if (!app.compare) return;
    set_highlights(app, app.compare->old_document, {});
    set_highlights(app, app.compare->new_document, {});
    app.compare.reset();
}

}  // namespace

void run_compare(App& app, std::uint64_t old_document, float window_width) {
    const settings::DocumentTab* tab = app.current_document_tab();
    if (tab == nullptr) return;
    const std::uint64_t new_document = tab->document_id;
    const auto pages = render::mupdf::mupdf_engine();
    auto text = engine::compare_text(app.engine, old_document, new_document, pages);
    if (!text) {
        app.set_status_error(std::move(text).error());
        return;
    }
    // One pixel a point; a failure only means no visual regions.
    std::vector<engine::VisualDifference> visual =
        engine::compare_pages_visually(app.engine, old_document, new_document, 72, pages)
            .value_or(std::vector<engine::VisualDifference>{});
    clear_comparison(app);
    set_highlights(app, new_document, new_file_highlights(text->changes, visual));
    set_highlights(app, old_document, old_file_highlights(text->changes, visual));
    start_comparison(app, old_document, new_document, window_width);
    CompareSession& session = *app.compare;
    session.side_by_side = session.side_by_side && compare_tab_of(app, old_document).has_value();
    session.changes = std::move(text->changes);
    session.visual = std::move(visual);
    commands::show_side_panel(app, settings::SidePanel::Compare);
    app.set_status(differences_found(session.changes.size()));
}

void act_on_comparison(App& app, CompareAction action, std::size_t value) {
    if (!app.compare) return;
    CompareSession& session = *app.compare;
    switch (action) {
    case CompareAction::Select: {
        if (value >= session.changes.size()) return;
        session.selected = value;
        const std::optional<std::size_t> tab = compare_tab_of(app, session.new_document);
        if (tab) canvas::tab_view_for(app, *tab).tab.go_to_page(session.changes[value].new_side.page);
        return;
    }
    case CompareAction::MarkAsComments: {
        const std::uint64_t newer = session.new_document;
        auto marked = engine::mark_differences(app.engine, session.old_document, newer,
                                               render::mupdf::mupdf_engine());
        if (!marked) {
            app.set_status_error(std::move(marked).error());
            return;
        }
        if (const std::optional<std::size_t> tab = compare_tab_of(app, newer))
            editing::clamp_tab_to_document(app, *tab);
        app.set_status(*marked == 1 ? std::string(i18n::tr("Added 1 comment"))
                                    : i18n::fill_placeholders(i18n::tr("Added {n} comments"),
                                                              {{"n", std::to_string(*marked)}}));
        return;
    }
    case CompareAction::Report: {
        auto report = engine::compare_report(app.engine, session.old_document,
                                             session.new_document, render::mupdf::mupdf_engine());
        if (!report) {
            app.set_status_error(std::move(report).error());
            return;
        }
        files::open_result(app, "Compare Report.pdf", cos::make_buffer(std::move(*report)),
                           "Opened the compare report");
        return;
    }
    case CompareAction::Clear:
        clear_comparison(app);
        return;
    case CompareAction::SetSideBySide:
        session.side_by_side = value == 1;
        return;
    }
}

}  // namespace folionix::ui::compare
