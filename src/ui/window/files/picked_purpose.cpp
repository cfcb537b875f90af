#include <memory>

#include "engine/output/combine.hpp"
#include "engine/output/file_to_pdf.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/whole_file.hpp"
#include "ui/files/named_file.hpp"
#include "ui/dialogs/redact_rules.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/convert_files.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/recognition_runs.hpp"
#include "ui/window/files/insert_support.hpp"
#include "ui/window/files/loaded_font.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"

// Files picked for a purpose: read, then handed to what the purpose needs.
namespace folionix::ui::files {

namespace {

using PickPairs = std::vector<std::pair<std::string, std::string>>;

// Every file read, or none at all: a file that can't be read stops the whole pick, so nothing
// is applied from half of what the user chose.
std::optional<std::vector<ReadFile>> read_all(App& app, PickPurpose purpose,
                                              const std::vector<std::filesystem::path>& paths) {
    std::vector<ReadFile> files;
    for (const std::filesystem::path& path : paths) {
        const std::string name = picked_file_name(path);
        if (purpose == PickPurpose::WordList) {
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(path, ec);
            if (!ec && size > kMaxWordListBytes) {
                app.set_status_with("{name} is too large for a word list (at most 1 MB).",
                                    PickPairs{{"name", name}});
                return std::nullopt;
            }
        }
        auto bytes = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
        if (!bytes) {
            app.set_status_with("Couldn't read {name}: {e}",
                                PickPairs{{"name", name}, {"e", bytes.error().to_string()}});
            return std::nullopt;
        }
        files.push_back({name, std::move(*bytes)});
    }
    return files;
}

std::string stem_of(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// One PDF of every convertible file, in path order; the others are named in the message.
void create_pdf(App& app, std::vector<ReadFile> files) {
    std::vector<engine::CombineInput> inputs;
    std::vector<std::string> left_out;
    for (ReadFile& file : files) {
        auto pdf = engine::file_to_pdf(file.name, cos::make_buffer(std::move(file.bytes)),
                                       app.engine.clock);
        if (!pdf) {
            left_out.push_back(file.name);
            continue;
        }
        inputs.push_back({stem_of(file.name), std::move(pdf->bytes), std::nullopt});
    }
    if (inputs.empty()) {
        app.set_status_tr(
            "None of those files can be made into a PDF; use PDFs, images or .txt files");
        return;
    }
    std::vector<std::uint64_t> sources;
    for (std::uint64_t i = 0; i < inputs.size(); ++i) sources.push_back(i + 1);
    const std::vector<std::optional<std::string>> passwords(inputs.size());
    auto combined = engine::combine_files(app.engine, inputs, sources, passwords);
    if (!combined) {
        app.set_status_with("Couldn't create a PDF: {e}",
                            PickPairs{{"e", combined.error().to_string()}});
        return;
    }
    const std::string count = std::to_string(inputs.size());
    std::string message;
    if (left_out.empty()) {
        message = i18n::fill_placeholders(i18n::tr("Created a PDF from {n} files"), {{"n", count}});
    } else {
        std::string names;
        for (const std::string& name : left_out) names += (names.empty() ? "" : ", ") + name;
        message = i18n::fill_placeholders(i18n::tr("Created a PDF from {n} files; left out: {names}"),
                                          {{"n", count}, {"names", names}});
    }
    const std::size_t tabs_before = app.tabs.size();
    // The message is already translated and filled: it passes through as its own text.
    if (!open_result(app, "Combined.pdf", std::move(*combined), "{m}")) return;
    app.set_status(std::move(message));
    if (app.tabs.size() > tabs_before) {
        if (settings::DocumentTab* tab = app.current_tab()) tab->enter_organize_view();
    }
}

void apply_word_list(App& app, const ReadFile& file) {
    if (file.bytes.size() > kMaxWordListBytes) {
        app.set_status_with("{name} is too large for a word list (at most 1 MB).",
                            PickPairs{{"name", file.name}});
        return;
    }
    dialogs::RedactSearchForm& form = app.tool_dialogs.redact.search;
    form.word_list = dialogs::imported_word_list(file.bytes);
    form.mode = dialogs::RedactSearchMode::WordList;
}

// The font becomes the font of the paragraph open on that page, if one is; it is committed with
// the paragraph's text as one edit.
void use_for_open_paragraph(App& app, std::uint64_t page, const std::string& resource) {
    if (!app.active_tab || app.current_tab() == nullptr) return;
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    if (!view.text_edit || view.text_edit->page != page) return;
    view.text_edit->font_key = resource;
}

// A font file for the text editor: embedded on the page being edited, so its paragraphs can be
// set in it, unless the page already holds that very font, whose resource is then used again.
// A file above the font size limit is read one byte past it, so the edit refuses it with its own
// message.
void load_document_font(App& app, std::uint64_t page, const std::filesystem::path& path) {
    auto bytes = jobs::read_whole_file(path, kFontReadBytes);
    if (!bytes) {
        app.set_status_with("Couldn't read {name}: {e}",
                            PickPairs{{"name", picked_file_name(path)},
                                      {"e", bytes.error().to_string()}});
        return;
    }
    const auto font = std::make_shared<const cos::Bytes>(std::move(*bytes));
    const auto current_document = [&]() -> const engine::OpenDocument* {
        const settings::DocumentTab* tab = app.current_tab();
        return tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
    };
    std::optional<std::string> resource = find_loaded_font(current_document(), page, *font);
    if (!resource) {
        if (!editing::apply_edit(app, engine::EditOp{engine::EditOp::LoadDocumentFont{font, page}}))
            return;
        resource = find_loaded_font(current_document(), page, *font);
    }
    if (resource) use_for_open_paragraph(app, page, *resource);
}

}  // namespace

bool purpose_binds_document(PickPurpose purpose) {
    return purpose == PickPurpose::Font || purpose == PickPurpose::InsertPages ||
           purpose == PickPurpose::ReplacePages;
}

void apply_picked_files(App& app, PickPurpose purpose, std::uint64_t data,
                        const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return;
    switch (purpose) {
    case PickPurpose::InsertPages:
        // Read whole first, with the insertion's own size check.
        insert_picked_files(app, paths, std::nullopt);
        return;
    case PickPurpose::Font:
        load_document_font(app, data, paths.front());
        return;
    case PickPurpose::ConvertToPdfs:
        pick_folder_and_convert(app, paths);
        return;
    case PickPurpose::RecognizeText:
        // Read one by one on the recognition worker, after the folder is chosen.
        ocr_ui::choose_folder_for_files(app, paths);
        return;
    case PickPurpose::Combine:
        add_picked_combine_files(app, paths);
        return;
    case PickPurpose::ReplacePages:
    case PickPurpose::CreatePdf:
    case PickPurpose::WordList: break;
    }
    std::optional<std::vector<ReadFile>> files = read_all(app, purpose, paths);
    if (files) apply_read_files(app, purpose, data, std::move(*files));
}

void apply_read_files(App& app, PickPurpose purpose, std::uint64_t /*data*/,
                      std::vector<ReadFile> files) {
    if (files.empty()) return;
    switch (purpose) {
    case PickPurpose::ReplacePages:
        app.page_tools.picked_replacement =
            dialogs::PickedReplacement{std::move(files.front().name), std::move(files.front().bytes)};
        return;
    case PickPurpose::CreatePdf:
        create_pdf(app, std::move(files));
        return;
    case PickPurpose::WordList:
        apply_word_list(app, files.front());
        return;
    // These read their files themselves: see apply_picked_files.
    case PickPurpose::InsertPages:
    case PickPurpose::Font:
    case PickPurpose::ConvertToPdfs:
    case PickPurpose::RecognizeText:
    case PickPurpose::Combine: return;
    }
}

void pick_files_to_open(AppCore& app) {
    app.opening.open_started = true;
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenMany;
    // "PDF" is the format's name in every language.
    request.filters = {
        {"PDF", {"pdf"}},
        {std::string(i18n::tr("Images and text (converted to PDF)")),
         {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx", "txt", "text"}},
    };
    // The files open whatever is shown by the time the answer comes: no document is bound.
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [](AppCore& target, jobs::PickedPaths paths) {
                     pickers::apply_picked(target.whole(), std::nullopt, 0, paths);
                 });
}

void pick_files_for(App& app, PickPurpose purpose, std::uint64_t data, jobs::DialogRequest request,
                    bool several) {
    request.kind = several ? jobs::DialogKind::OpenMany : jobs::DialogKind::OpenOne;
    std::optional<std::uint64_t> bound;
    if (purpose_binds_document(purpose)) {
        const settings::DocumentTab* tab = app.current_tab();
        if (tab != nullptr) bound = tab->document_id;
    }
    launch_picker(app, std::move(request), bound,
                  [purpose, data](AppCore& target, jobs::PickedPaths paths) {
                      pickers::apply_picked(target.whole(), purpose, data, paths);
                  });
}

namespace {

// The filters a documents picker offers for its purpose; "PDF" is the format's name in every
// language.
std::vector<jobs::FileFilter> document_filters(PickPurpose purpose) {
    switch (purpose) {
    // A picked PDF is offered to the conversion too; it is left out there with its reason.
    case PickPurpose::Combine:
    case PickPurpose::InsertPages:
    case PickPurpose::CreatePdf:
    case PickPurpose::ConvertToPdfs:
        return {{std::string(i18n::tr("PDF, images and text")),
                 {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx",
                  "txt", "text"}},
                {"PDF", {"pdf"}}};
    case PickPurpose::WordList: return {{std::string(i18n::tr("Text")), {"txt"}}};
    case PickPurpose::Font:
    case PickPurpose::ReplacePages:
    case PickPurpose::RecognizeText: return {};
    }
    return {};
}

}  // namespace

void pick_documents(App& app, PickPurpose purpose, bool several) {
    jobs::DialogRequest request;
    request.filters = document_filters(purpose);
    pick_files_for(app, purpose, 0, std::move(request), several);
}

}  // namespace folionix::ui::files

namespace folionix::ui::pickers {

void apply_picked(App& app, std::optional<files::PickPurpose> purpose, std::uint64_t data,
                  const std::vector<std::filesystem::path>& paths) {
    if (purpose) {
        files::apply_picked_files(app, *purpose, data, paths);
        return;
    }
    for (const std::filesystem::path& path : paths)
        app.open_path(path.string());
}

}  // namespace folionix::ui::pickers
