#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "base/white_space.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "jobs/busy_guard.hpp"
#include "jobs/file_dialog.hpp"
#include "platform/atomic_writer.hpp"
#include "settings/recovery_store.hpp"
#include "sign/store/identities.hpp"
#include "signature_image/load.hpp"
#include "ui/fill_sign/signature_graphic.hpp"
#include "ui/fill_sign/signature_import.hpp"
#include "ui/sign_ui/certificate_warning.hpp"
#include "ui/sign_ui/digital_ids.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/sign_ui/sign_request.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/dialogs/sign/sign_dialog.hpp"
#include "ui/window/files/file_state.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/page_view/bars/signature_import_view.hpp"

namespace folionix::ui::sign_ui {

namespace {

std::string database_location(const App& app) {
    return sign::store::database_location(app.settings.certificate_database);
}

std::expected<sign::Bytes, std::string> read_whole_file(const std::string& path) {
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
        return std::unexpected(path + ": " +
                               std::make_error_code(std::errc::is_a_directory).message());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::unexpected(path + ": " +
                               std::error_code(errno, std::generic_category()).message());
    return sign::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page's messages are shown translated; a message of the library stays as it is.
void finish_adding(App& app, std::size_t index) {
    SignDialogState& state = *app.sign_dialog;
    state.selection = index;
    state.page = SignPage::Choose;
    state.error.reset();
    state.form = SignForm{};
}

std::optional<std::size_t> current_tab_page(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return std::nullopt;
    return app.tabs[*app.active_tab].current_page;
}

// The certificate database's identity named by `key`; a failure as the text the page shows.
std::expected<sign::DigitalId, std::string> load_store_id(const std::string& database,
                                                          std::string_view key,
                                                          const std::string& password) {
    // The typed password goes to the database once, for this signing only.
    auto secret = std::make_shared<std::string>(password);
    sign::store::PinPrompt prompt = [secret](std::string_view,
                                             bool retry) -> std::optional<crypt::SecretBytes> {
        if (retry || secret->empty())
            return std::nullopt;
        return crypt::SecretBytes(std::vector<std::uint8_t>(secret->begin(), secret->end()));
    };
    auto found = sign::store::find_identity(database, key, prompt);
    if (!found)
        return std::unexpected(sign_error_text(found.error()));
    return std::move(*found);
}

std::expected<sign::DigitalId, std::string> load_chosen_id(const App& app,
                                                           const settings::DigitalIdEntry& entry,
                                                           const std::string& password) {
    if (entry.path.starts_with("keychain:"))
        return std::unexpected(entry.path + ": Keychain identities are only available on macOS");
    if (is_store_path(entry.path))
        return load_store_id(database_location(app), entry.path, password);
    auto bytes = read_whole_file(entry.path);
    if (!bytes)
        return std::unexpected(bytes.error());
    auto id = sign::pkcs12::load_digital_id(*bytes, password);
    if (!id)
        return std::unexpected(sign_error_text(id.error()));
    return std::move(*id);
}

// What a signing was asked with in the Sign dialog, kept by value: the file to sign into is
// asked for next, and both may wait for the user's typed text to go into the document, by which
// time the dialog is gone.
struct Signing {
    std::uint64_t document = 0;
    std::shared_ptr<const sign::DigitalId> signer;
    sign::SignRequest request;
    GraphicChoice graphic;
};

// Signs the document into the chosen file, which becomes the document's file. Nothing to say
// (an empty text) when it waits for the document's edits, `again` going on once they are in.
std::optional<std::string> sign_and_save(App& app, const Signing& signing,
                                         const std::filesystem::path& target,
                                         std::function<void(AppCore&)> again) {
    const std::uint64_t document = signing.document;
    const sign::DigitalId& signer = *signing.signer;
    const sign::SignRequest& request = signing.request;
    const GraphicChoice& graphic = signing.graphic;
    if (commands::settle_document(app, document, std::move(again)) != commands::Settled::Ready)
        return std::string();
    // Writing out and hashing a large document takes seconds: the window keeps answering, and
    // a cancel is heeded until the signed file is about to be written.
    std::optional<std::string> failed;
    bool cancelled = false;
    bool written_file = false;
    app.wait_for_work(saving_card(target.filename().string()), [&](WaitProgress& progress) {
        auto signed_bytes = app.engine.sign_document(document, signer, request);
        if (!signed_bytes) {
            failed = signed_bytes.error().to_string();
            return;
        }
        progress.fraction = 0.8f;
        if (progress.stop) {
            cancelled = true;
            return;
        }
        if (auto written = platform::write_file_atomic(target, signed_bytes->get()->bytes());
            !written) {
            failed = "Could not save: " + written.error().to_string();
            return;
        }
        written_file = true;
        progress.fraction = 0.9f;
        if (auto adopted = app.engine.adopt_signed_file(document, *signed_bytes, target.string());
            !adopted)
            failed = adopted.error().to_string();
        progress.fraction = 1;
    });
    if (cancelled) {
        app.set_status_tr("Saving was cancelled; nothing was written.");
        return std::string();
    }
    if (written_file) app.file_state.record(document, files::FileStamp::of_path(target));
    if (failed) return failed;
    if (settings::OpenDocument* mirror = app.find_document(document)) {
        mirror->path = target.string();
        if (const engine::OpenDocument* now = app.engine.find(document))
            mirror->display_name = now->name;
    }
    files::sync_tab_pages(app, document);
    app.settings.sign_graphic = graphic;
    commands::show_side_panel(app, settings::SidePanel::Signatures);
    app.set_status_with("Signed and saved to {path}", {{"path", target.string()}});
    return std::nullopt;
}

// Signs into the chosen file once the document holds what the user typed.
void sign_into(App& app, const std::shared_ptr<const Signing>& signing,
               const std::filesystem::path& target) {
    const auto again = [signing, target](AppCore& core) { sign_into(core.whole(), signing, target); };
    // The session's own text, as every other status line shows it.
    if (auto failed = sign_and_save(app, *signing, target, again); failed && !failed->empty())
        app.set_status(std::move(*failed));
}

jobs::DialogRequest signed_file_request(const std::string& suggested) {
    jobs::DialogRequest save;
    save.kind = jobs::DialogKind::Save;
    save.filters = {{"PDF", {"pdf"}}};
    save.file_name = suggested;
    return save;
}

// The file to sign into when it was given in advance; none while another file dialog is open,
// whose answer comes first.
std::optional<std::filesystem::path> preset_signed_file(App& app, const std::string& suggested) {
    if (!app.dialogs.picker || !jobs::try_mark_busy(app.dialogs.busy)) return std::nullopt;
    auto paths = app.dialogs.picker->preset_paths(signed_file_request(suggested));
    jobs::clear_busy(app.dialogs.busy);
    if (!paths) return std::nullopt;
    return paths->front();
}

// Asks for the file to sign into; false when no picker could be shown.
bool pick_signed_file(App& app, const std::shared_ptr<const Signing>& signing,
                      const std::string& suggested) {
    return launch_picker(app, signed_file_request(suggested), signing->document,
                         [signing](AppCore& target, jobs::PickedPaths paths) {
                             if (const auto* path = jobs::first_path(paths))
                                 sign_into(target.whole(), signing, *path);
                         });
}

// The folder given in advance for folder pickers, where a new digital ID then goes; none while
// another file dialog is open, whose answer comes first.
std::optional<std::filesystem::path> preset_id_folder(App& app) {
    if (!app.dialogs.picker || !jobs::try_mark_busy(app.dialogs.busy)) return std::nullopt;
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Folder;
    auto paths = app.dialogs.picker->preset_paths(request);
    jobs::clear_busy(app.dialogs.busy);
    if (!paths) return std::nullopt;
    return paths->front();
}

}  // namespace

void open_sign_dialog(App& app, std::uint64_t page_index, SignTarget target,
                      std::optional<std::string> field_name, std::optional<std::uint8_t> certify) {
    DigitalIds& ids = app.settings.digital_ids;
    if (app.store_ids_enabled) {
        auto listing = sign::store::list_identities(database_location(app));
        if (listing) {
            replace_store_entries(ids, *listing);
        } else {
            replace_store_entries(ids, {});
            app.set_status_with("The certificate database's digital IDs couldn't be listed: {e}",
                                {{"e", listing.error().to_string()}});
        }
    } else {
        replace_store_entries(ids, {});
    }
    app.sign_dialog = open_state(ids, page_index, std::move(target), std::move(field_name), certify,
                                 app.settings.sign_graphic, app.settings.signature.has_value());
    app.dialog.open(Dialog::Sign);
}

void open_invisible_sign_dialog(App& app, std::optional<std::uint8_t> certify) {
    open_sign_dialog(app, current_tab_page(app).value_or(0), SignTarget{}, std::nullopt, certify);
}

void import_digital_id(App& app) {
    SignDialogState& state = *app.sign_dialog;
    // The path is used as typed: a name may begin or end with spaces.
    auto bytes = read_whole_file(state.form.file);
    if (!bytes) {
        state.error = bytes.error();
        return;
    }
    auto id = sign::pkcs12::load_digital_id(*bytes, state.form.file_password);
    if (!id) {
        state.error = sign_error_text(id.error());
        return;
    }
    const std::size_t index = remember_digital_id(app.settings.digital_ids, state.form.file, *id);
    finish_adding(app, index);
}

void create_digital_id(App& app) {
    SignDialogState& state = *app.sign_dialog;
    const SignForm form = state.form;
    if (auto refusal = new_id_refusal(form)) {
        state.error = std::string(*refusal);
        return;
    }
    auto id = make_self_signed_id(form, app.engine.now_seconds());
    if (!id) {
        state.error = sign_error_text(id.error());
        return;
    }
    auto bytes = sign::pkcs12::write_digital_id(*id, form.password);
    if (!bytes) {
        state.error = sign_error_text(bytes.error());
        return;
    }
    std::optional<std::filesystem::path> folder = preset_id_folder(app);
    if (!folder)
        folder = digital_ids_folder(settings::recovery::recovery_dir());
    if (!folder) {
        state.error = "There is no folder to save the digital ID in.";
        return;
    }
    auto path = save_new_digital_id(*folder, file_name_stem(form.name), *bytes);
    if (!path) {
        state.error = path.error();
        return;
    }
    const std::size_t index =
        remember_digital_id(app.settings.digital_ids, base::to_valid_utf8(path->string()), *id);
    finish_adding(app, index);
}

void pick_digital_id_file(App& app) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::string(i18n::tr("Digital ID"));
    request.filters = {{request.title, {"p12", "pfx"}}};
    const std::uint64_t generation = app.dialog_generation;
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [generation](AppCore& target, jobs::PickedPaths paths) {
                     const std::filesystem::path* first = jobs::first_path(paths);
                     if (first == nullptr || !target.whole().sign_dialog ||
                         target.dialog_generation != generation ||
                         target.dialog.id != static_cast<std::uint8_t>(Dialog::Sign))
                         return;
                     target.whole().sign_dialog->form.file = base::to_valid_utf8(first->string());
                 });
}

void pick_signature_picture(App& app) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::string(i18n::tr("Image"));
    request.filters = {{request.title, {"png", "jpg", "jpeg"}}};
    const std::uint64_t generation = app.dialog_generation;
    start_picker(
        app, std::move(request), jobs::DocumentKey{},
        [generation](AppCore& target, jobs::PickedPaths paths) {
            const std::filesystem::path* first = jobs::first_path(paths);
            if (first == nullptr || !target.whole().sign_dialog || target.dialog_generation != generation ||
                target.dialog.id != static_cast<std::uint8_t>(Dialog::Sign))
                return;
            // Read within the picture limit; the picture's paper is made clear, as a scan of
            // a signature on white paper would otherwise cover the page under it.
            const auto bytes = fill_sign::read_signature_file(*first);
            const auto picture =
                bytes ? fill_sign::signature_picture_from_file(*bytes)
                      : std::unexpected(signature_image::Error(signature_image::Error::Kind::Read,
                                                               bytes.error()));
            // A file it can't use leaves the dialog as it was, its note too.
            if (!picture) {
                target.set_status(fill_sign::image_import_failed(picture.error().to_string()));
                return;
            }
            SignDialogState& dialog = *target.whole().sign_dialog;
            dialog.picture = *picture;
            dialog.graphic = GraphicChoice{GraphicChoice::Kind::Image, *picture};
            dialog.error.reset();
        });
}

bool start_signing(App& app) {
    SignDialogState& state = *app.sign_dialog;
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) {
        state.error = "no document";
        return false;
    }
    const DigitalIds& ids = app.settings.digital_ids;
    if (!state.selection || *state.selection >= ids.size() || ids[*state.selection].unusable) {
        state.error = "Choose a digital ID.";
        return false;
    }
    auto id = load_chosen_id(app, ids[*state.selection], state.password);
    if (!id) {
        state.error = id.error();
        return false;
    }
    const auto now = sign::der::Time::from_unix_seconds(app.engine.clock.now_utc());
    if (auto warning = certificate_warning(id->certificate, now); warning && warning != state.warned) {
        state.warned = warning;
        state.error = std::move(warning);
        return false;
    }
    std::optional<sign::SignatureGraphic> graphic;
    if (state.visible()) {
        std::optional<fill_sign::SignatureGraphic> mark;
        if (state.graphic.kind == GraphicChoice::Kind::FillSign && app.settings.signature) {
            mark = fill_sign::saved_signature_graphic(*app.settings.signature);
            if (!mark) {
                state.error = "The saved signature has nothing to draw.";
                return false;
            }
        } else if (state.graphic.kind == GraphicChoice::Kind::Image) {
            mark = fill_sign::ImageGraphic{state.graphic.picture};
        }
        if (mark)
            graphic = appearance_graphic(*mark);
    }
    sign::SignRequest request =
        make_sign_request(state, appearance_labels(i18n::current_language()).first,
                          std::move(graphic));
    const std::uint64_t document = tab->document_id;
    const engine::OpenDocument* doc = app.engine.find(document);
    const std::string suggested = signed_file_name(doc != nullptr ? doc->name : std::string());
    auto signing = std::make_shared<const Signing>(
        Signing{document, std::make_shared<const sign::DigitalId>(std::move(*id)),
                std::move(request), state.graphic});
    // What the user typed goes into the document first; the dialog closes meanwhile, the file
    // being asked for once it is in.
    const commands::Settled settled =
        commands::settle_document(app, document, [signing, suggested](AppCore& core) {
            pick_signed_file(core.whole(), signing, suggested);
        });
    if (settled == commands::Settled::Later) return true;
    if (settled == commands::Settled::Refused) {
        state.error = std::string();
        return false;
    }
    // A file given in advance is signed into at once, so a failure stays on this page with
    // what was typed; a file asked for is signed into once chosen, the dialog closed by then.
    if (const auto preset = preset_signed_file(app, suggested)) {
        const auto again = [signing, target = *preset](AppCore& core) {
            sign_into(core.whole(), signing, target);
        };
        if (auto failed = sign_and_save(app, *signing, *preset, again); failed && !failed->empty()) {
            state.error = std::move(*failed);
            return false;
        }
        return true;
    }
    if (!pick_signed_file(app, signing, suggested)) {
        state.error = std::string();
        return false;
    }
    return true;
}

}  // namespace folionix::ui::sign_ui
