#include "engine/commands/edit_op.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "create/input_kind.hpp"
#include "jobs/file_continuations.hpp"
#include "jobs/path_text.hpp"
#include "jobs/channel.hpp"
#include "jobs/whole_file.hpp"
#include "jobs/worker.hpp"
#include "render/attachment_extraction.hpp"
#include "ui/files/attachments.hpp"
#include "ui/files/file_names.hpp"
#include "ui/wait/wait_work.hpp"
#include "ui/window/commands/comment_defaults.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/file_actions.hpp"

// Files carried inside documents: opened in a tab, saved out, and new ones attached.
namespace folionix::ui::files {

namespace {

using AttachPairs = std::vector<std::pair<std::string, std::string>>;

// Bytes already in memory opened in a new current tab: pictures and text are converted, a
// protected PDF leaves the password prompt behind. Errors as text for "Couldn't open".
std::expected<void, std::string> open_bytes_in_tab(AppCore& app, const std::string& name,
                                                   cos::SharedBuffer bytes) {
    const auto kind = create::detect_input_kind(name, bytes->bytes());
    if (kind == create::InputKind::Image || kind == create::InputKind::Text)
        return open_converted(app, name, std::move(bytes));
    auto opened =
        engine::Engine::open(app.engine.open_options(), name, std::nullopt, bytes, std::nullopt);
    if (!opened) {
        const auto error = opened.error().kind();
        if (error == engine::OpenError::Kind::PasswordRequired ||
            error == engine::OpenError::Kind::WrongPassword) {
            PasswordPrompt prompt;
            prompt.name = name;
            prompt.source = std::move(bytes);
            prompt.show_panel = true;
            app.prompts.open_password_prompt = std::move(prompt);
            return {};
        }
        return std::unexpected(opened.error().to_string());
    }
    add_opened_document(app, name, std::nullopt, bytes->size(), std::move(*opened), true);
    return {};
}

void save_attachment_bytes(AppCore& app, const std::string& file_name, cos::SharedBuffer bytes) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.file_name = sanitize_file_name(file_name);
    // The bytes travel with the answer: closing the document meanwhile loses nothing.
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 jobs::save_attachment_continuation<AppCore>(
                     std::move(bytes),
                     [](AppCore& target, std::string text) { target.set_status(std::move(text)); }));
}

// The bytes of an attachment, or why they could not be read.
using AttachmentBytes = std::expected<cos::Bytes, std::string>;

// Where read bytes go: the save picker, or a new tab.
void deliver_attachment(AppCore& app, const std::string& name, bool open_in_tab,
                        AttachmentBytes bytes) {
    if (!bytes) {
        app.set_status_with("Couldn't read {name}: {e}",
                            AttachPairs{{"name", name}, {"e", bytes.error()}});
        return;
    }
    cos::SharedBuffer shared = cos::make_buffer(std::move(*bytes));
    if (!open_in_tab) {
        save_attachment_bytes(app, name, std::move(shared));
        return;
    }
    app.opening.open_started = true;
    if (auto opened = open_bytes_in_tab(app, sanitize_file_name(name), std::move(shared));
        !opened) {
        app.set_status_with("Couldn't open {name}: {e}",
                            AttachPairs{{"name", name}, {"e", opened.error()}});
    }
}

}  // namespace

struct AttachmentRead {
    std::string name;
    bool open_in_tab = false;
    std::shared_ptr<jobs::Receiver<AttachmentBytes>> result;
};

namespace {

void poll_attachment_reads(AppCore& app) {
    auto& reads = app.file_state.attachment_reads;
    while (!reads.empty()) {
        auto received = reads.front()->result->try_recv();
        if (!received && received.error() == jobs::RecvError::Empty) return;
        const std::shared_ptr<AttachmentRead> read = std::move(reads.front());
        reads.pop_front();
        deliver_attachment(app, read->name, read->open_in_tab,
                           received ? std::move(*received)
                                    : AttachmentBytes(std::unexpected(std::string(
                                          "reading the attachment stopped unexpectedly"))));
    }
}

}  // namespace

void open_attachment(AppCore& app, std::uint64_t document, std::size_t index, bool open_in_tab) {
    const engine::OpenDocument* doc = app.engine.find(document);
    const auto report = doc != nullptr ? doc->report() : nullptr;
    if (!report || !doc->document) return;
    if (index >= report->attachments.size()) return;
    const render::inspect::AttachmentInfo attachment = report->attachments[index];
    // Decoding an attachment takes as long as it is large: a worker reads it out of a clone
    // that shares the document's bytes, so closing the tab meanwhile takes nothing from it.
    auto source = std::make_shared<const cos::Document>(doc->document->clone());
    if (!app.run_waiting) {
        deliver_attachment(app, attachment.name, open_in_tab,
                           render::inspect::extract_attachment(*source, attachment));
        return;
    }
    if (!app.file_state.attachment_poll_installed) {
        app.file_state.attachment_poll_installed = true;
        app.job_polls.push_back([](AppCore& target) { poll_attachment_reads(target); });
    }
    auto [sender, receiver] = jobs::make_channel<AttachmentBytes>();
    auto read = std::make_shared<AttachmentRead>(AttachmentRead{
        attachment.name, open_in_tab,
        std::make_shared<jobs::Receiver<AttachmentBytes>>(std::move(receiver))});
    auto started = jobs::start_worker(
        "folionix-attachment", [source, attachment, sender = std::move(sender),
                                wake = app.wake]() mutable {
            sender.send(render::inspect::extract_attachment(*source, attachment));
            if (wake) wake();
        });
    if (!started) {
        app.set_status_with("Couldn't read {name}: {e}",
                            AttachPairs{{"name", attachment.name}, {"e", started.error().to_string()}});
        return;
    }
    app.file_state.attachment_reads.push_back(std::move(read));
}

void open_comment_attachment(AppCore& app, std::size_t page, std::size_t annotation,
                             bool open_in_tab) {
    if (const engine::OpenDocument* doc = app.current_document())
        open_comment_attachment_of(app, doc->id, page, annotation, open_in_tab);
}

void open_comment_attachment_of(AppCore& app, std::uint64_t document, std::size_t page,
                                std::size_t annotation, bool open_in_tab) {
    const engine::OpenDocument* doc = app.engine.find(document);
    const auto report = doc != nullptr ? doc->report() : nullptr;
    if (!report) return;
    if (const auto index = comment_attachment_index(*report, page, annotation))
        open_attachment(app, doc->id, *index, open_in_tab);
}

bool attach_file(AppCore& app, std::uint64_t page, double x, double y,
                 const std::filesystem::path& path) {
    const std::string name = jobs::file_name_text(path);
    // A file of hundreds of megabytes takes seconds to read and to embed: the window waits for
    // both behind a card, answering meanwhile, instead of freezing inside one frame.
    WaitCard card;
    card.job = "attach";
    card.title = i18n::fill_placeholders(i18n::tr("Attaching {name}"), {{"name", name}});
    // Only regular files, and a bounded size: a FIFO or a device would never end.
    std::expected<cos::Bytes, platform::Error> read;
    app.wait_for_work(card, [&](WaitProgress&) {
        read = jobs::read_whole_file(path, kMaxAttachedFileBytes);
    });
    if (!read) {
        // The whole path: the same name may be in many folders.
        app.set_status_with("Couldn't read {name}: {e}",
                            AttachPairs{{"name", jobs::path_text(path)},
                                        {"e", read.error().to_string()}});
        return false;
    }
    return comments::add_attachment_comment(
        app, page, engine::Point{x, y}, name,
        std::make_shared<const std::vector<std::uint8_t>>(std::move(*read)), card);
}

void pick_file_to_attach(AppCore& app, std::uint64_t page, double x, double y) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) {
        app.set_status_tr("Open a document first");
        return;
    }
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::string(i18n::tr("Attach a file"));
    // Bound to the document as it is now: the place was chosen on the pages as they were.
    launch_picker(app, std::move(request), tab->document_id,
                  [page, x, y](AppCore& target, jobs::PickedPaths paths) {
                      if (!paths.empty()) attach_file(target, page, x, y, paths.front());
                  });
}

}  // namespace folionix::ui::files

namespace folionix::ui::files {

std::optional<std::string> comment_attachment_name(const AppCore& app, std::size_t page,
                                                   std::size_t annotation) {
    const engine::OpenDocument* doc = app.current_document();
    const auto report = doc != nullptr ? doc->report_now() : nullptr;
    if (!report) return std::nullopt;
    const auto index = comment_attachment_index(*report, page, annotation);
    if (!index) return std::nullopt;
    return report->attachments[*index].name;
}

}  // namespace folionix::ui::files
