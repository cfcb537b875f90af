#include "ui/window/dialogs/pages/page_tool_actions.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/output/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "jobs/whole_file.hpp"
#include "organize/page_tree.hpp"
#include "ui/dialogs/page_tool_dialogs.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/native/file_pickers.hpp"

// The pickers that come before Replace Pages and Create PDF from images, and the openers that
// hand those dialogs what was picked.
namespace folionix::ui::dialogs {

namespace {

// Image files larger than this are refused before reading: a picture that big would not decode
// into a page anyway, and reading it would stall the window.
constexpr std::uint64_t max_image_file_bytes = 256ull << 20;

}  // namespace

void prepare_replace_pages(App& app, std::string name, cos::Bytes bytes) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr)
        return;
    auto buffer = cos::make_buffer(std::move(bytes));
    auto parsed = engine::open_pdf_bytes_named(name, buffer, std::nullopt);
    std::optional<std::uint64_t> pages;
    std::string error;
    if (!parsed) {
        error = parsed.error().to_string();
    } else if (auto count = organize::page_count(*parsed); !count) {
        error = count.error().to_string();
    } else {
        pages = *count;
    }
    if (!pages) {
        app.set_status_with("Couldn't use {name}: {e}", {{"name", name}, {"e", error}});
        return;
    }
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    std::optional<std::uint64_t> revision;
    if (doc != nullptr)
        revision = doc->revision();
    app.page_tools.replace_request =
        make_replace_request(tab->document_id, revision, std::move(name),
                             cos::shared_vector(buffer),
                             *pages, page_scope(app));
    app.dialog.open(Dialog::ReplacePages);
}

void choose_replacement(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) {
        app.set_status_tr("Open a document first");
        return;
    }
    // The generic picker binds the answer to the document as it is now (pages chosen on a
    // document that has since changed would replace the wrong ones) and reads the file as every
    // picked file is read; the frame then offers it to the dialog.
    jobs::DialogRequest request;
    request.filters = {{"PDF", {"pdf"}}};
    files::pick_files_for(app, files::PickPurpose::ReplacePages, 0, std::move(request), false);
}

void open_create_images(App& app, ImageFileList files) {
    if (take_images_for_pdf(app.page_tools.create_images, std::move(files)))
        app.dialog.open(Dialog::CreateImages);
}

namespace {

// Reads every picked image whole; one that can't be read stops the whole creation (a PDF
// silently missing a page is worse than asking again), otherwise the images go to the dialog.
void read_picked_images(AppCore& target, jobs::PickedPaths paths) {
    ImageFileList files;
    for (const std::filesystem::path& path : paths) {
        std::string name = path.filename().string();
        if (name.empty())
            name = path.string();
        auto bytes = jobs::read_whole_file(path, max_image_file_bytes);
        if (!bytes) {
            target.set_status_with("Couldn't read {name}: {e}",
                                   {{"name", path.string()}, {"e", bytes.error().to_string()}});
            return;
        }
        files.push_back({std::move(name), engine::share_bytes(std::move(*bytes))});
    }
    open_create_images(target.whole(), std::move(files));
}

}  // namespace

void pick_images_for_pdf(App& app) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenMany;
    request.title = std::string(i18n::tr("Choose images"));
    request.filters = {{std::string(i18n::tr("Images")),
                        {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}}};
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [](AppCore& target, jobs::PickedPaths paths) {
                     read_picked_images(target, std::move(paths));
                 });
}

}  // namespace folionix::ui::dialogs
