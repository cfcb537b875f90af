#include "ui/window/files/combine_files.hpp"

#include <chrono>
#include <set>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/whole_file.hpp"
#include "ui/combine/unlocking.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/named_file.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::files {

namespace {

std::optional<std::chrono::system_clock::time_point> modified_time(
    const std::filesystem::path& path) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(time));
}

}  // namespace

bool combine_showing(const App& app) {
    return app.combine.open && app.combine.active && !app.active_tab;
}

void show_combine_workspace(App& app) {
    app.combine.open = true;
    app.combine.active = true;
    app.active_tab.reset();
}

void add_combine_files(App& app, std::vector<combine::AddInput> inputs) {
    if (auto message = combine::add_files(app.combine, std::move(inputs), app.engine.clock))
        app.set_status(std::move(*message));
    show_combine_workspace(app);
}

namespace {

// Reads each file for the combine list in path order. With `all_or_none`, the first file that
// can't be read stops the reading and nothing is kept, so a pick is never half applied; without
// it (a folder's walk) that file is named and the others are read on.
std::optional<std::vector<combine::AddInput>> read_combine_inputs(
    App& app, const std::vector<std::filesystem::path>& paths, bool all_or_none) {
    std::vector<combine::AddInput> inputs;
    for (const std::filesystem::path& path : paths) {
        const std::string name = picked_file_name(path);
        auto bytes = jobs::read_whole_file_shared(path, jobs::kInterfaceReadLimit);
        if (!bytes) {
            app.set_status_with("Couldn't read {name}: {e}",
                                {{"name", name}, {"e", bytes.error().to_string()}});
            if (all_or_none) return std::nullopt;
            continue;
        }
        combine::AddInput input;
        input.name = name;
        input.bytes = std::move(*bytes);
        input.modified = modified_time(path);
        inputs.push_back(std::move(input));
    }
    return inputs;
}

}  // namespace

void add_picked_combine_files(App& app, const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return;
    auto inputs = read_combine_inputs(app, paths, true);
    if (!inputs || inputs->empty()) return;
    add_combine_files(app, std::move(*inputs));
}

void add_open_documents(App& app, const std::vector<std::size_t>& tabs) {
    // The documents are added as the user sees them: typed text and queued gestures go in
    // first. Once they are in, the same documents are looked for again by their ids, since
    // tabs may have closed or moved meanwhile.
    std::vector<std::uint64_t> ids;
    for (const std::size_t index : tabs)
        if (index < app.tabs.size()) ids.push_back(app.tabs[index].document_id);
    const auto again = [ids](AppCore& core) {
        std::vector<std::size_t> still;
        for (const std::uint64_t id : ids)
            for (std::size_t i = 0; i < core.tabs.size(); ++i)
                if (core.tabs[i].document_id == id) still.push_back(i);
        add_open_documents(core.whole(), still);
    };
    for (const std::uint64_t id : ids)
        if (commands::settle_document(app, id, again) != commands::Settled::Ready) return;
    std::set<std::uint64_t> listed;
    for (const combine::CombineEntry& entry : app.combine.files) {
        if (entry.source.kind == combine::EntrySource::Kind::OpenDocument)
            listed.insert(entry.source.document_id);
    }
    std::vector<combine::AddInput> inputs;
    for (const std::size_t index : tabs) {
        if (index >= app.tabs.size())
            continue;
        const engine::OpenDocument* doc = app.engine.find(app.tabs[index].document_id);
        if (doc == nullptr || !listed.insert(doc->id).second)
            continue;
        auto bytes = doc->current_bytes();
        if (!bytes)
            continue;
        combine::AddInput input;
        input.source = {combine::EntrySource::Kind::OpenDocument, doc->id};
        input.name = files::ends_with_pdf(doc->name) ? doc->name : doc->name + ".pdf";
        if (doc->modified)
            input.note = std::string(i18n::tr("Includes unsaved changes"));
        input.bytes = std::move(*bytes);
        if (!doc->modified && doc->path)
            input.modified = modified_time(*doc->path);
        inputs.push_back(std::move(input));
    }
    add_combine_files(app, std::move(inputs));
}

void add_scanned_folder(App& app, const std::filesystem::path& folder, bool subfolders) {
    const combine::FolderFiles found = combine::scan_combine_folder(folder, subfolders);
    const std::string name = combine::folder_display_name(folder);
    if (found.paths.empty()) {
        app.set_status_with("No PDFs, images or text files found in {folder}", {{"folder", name}});
        show_combine_workspace(app);
        return;
    }
    // A file of the walk that can't be read is named and the others are still added.
    if (auto inputs = read_combine_inputs(app, found.paths, false); inputs && !inputs->empty())
        add_combine_files(app, std::move(*inputs));
    else
        show_combine_workspace(app);
    if (found.cut_short) {
        app.set_status_with("Added the first {n} files in {folder}",
                            {{"n", std::to_string(found.paths.size())}, {"folder", name}});
    }
}

void pick_combine_folder(App& app, bool subfolders) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Folder;
    request.title = std::string(i18n::tr(subfolders ? "Add folder and subfolders" : "Add folder"));
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [subfolders](AppCore& target, jobs::PickedPaths paths) {
                     if (!paths.empty())
                         add_scanned_folder(target.whole(), paths.front(), subfolders);
                 });
}

void pick_combine_files(App& app) { pick_documents(app, PickPurpose::Combine, true); }

void discard_combine_workspace(App& app) {
    const bool was_showing = combine_showing(app);
    app.combine.reset();
    if (was_showing && !app.tabs.empty())
        app.active_tab = app.tabs.size() - 1;
}

void run_combine(App& app) {
    if (app.combine.files.empty())
        return;
    const std::optional<combine::CombinePlan> plan = combine::combine_plan(app.combine);
    if (!plan)
        return;
    auto combined =
        engine::combine_files(app.engine, plan->inputs, plan->source_ids, plan->passwords);
    if (!combined) {
        app.set_status_with("Couldn't combine files: {e}", {{"e", combined.error().to_string()}});
        return;
    }
    const std::string message = i18n::fill_placeholders(i18n::tr("Combined {n} files"),
                                                        {{"n", std::to_string(plan->file_count)}});
    // The list goes only once the result has its tab: a result that cannot be opened leaves the
    // user's list as it was. The message is already translated and filled: it passes through
    // as its own text.
    if (!open_result(app, "Combined.pdf", std::move(*combined), "{m}"))
        return;
    discard_combine_workspace(app);
    app.set_status(message);
}

void combine_undo_redo(App& app, bool undo) {
    if (app.combine.undo_redo(undo))
        return;
    if (!app.combine.unlock)
        app.set_status_tr(undo ? "Nothing to undo" : "Nothing to redo");
}

}  // namespace folionix::ui::files
