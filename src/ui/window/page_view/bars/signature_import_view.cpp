/*
 * Brings a picture or a photo into the open signature editor, from a file picker or from a drop.
 * Both ways end in one loader, which decodes the bytes and passes either a result or an error text
 * to the handler for pictures or for photos. The handlers put the result into the editor, or show
 * the error in the status line and leave the editor's earlier content alone. As the picker answers
 * later, its request is compared with the editor's present state before the file is read.
 */
#include "ui/window/page_view/bars/signature_import_view.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "base/exception_text.hpp"
#include "engine/camera/photo.hpp"
#include "i18n/lookup.hpp"
#include "signature_image/limits.hpp"
#include "ui/fill_sign/signature_import.hpp"
#include "ui/window/app.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::fill_sign {

namespace {

constexpr std::uint8_t signature_scan_sensitivity = 50;

// The picked file still belongs to the editor that asked: same dialog opening, same mark and
// source.
bool still_wanted(const App& app, const SignaturePickRequest& asked) {
    // The dialog and the editor are checked first, as the comparison below reads the editor. The
    // generation tells a dialog that was closed and opened again from the one that asked, even
    // when mark and source are equal.
    if (app.dialog.id != static_cast<std::uint8_t>(settings::Dialog::Signature)) return false;
    if (!app.signature_editor) return false;
    const SignatureEditor& editor = *app.signature_editor;
    const SignaturePickRequest now{app.dialog_generation,
                                   editor.for_initials,
                                   editor.photo};
    return now == asked;
}

// The system's own words for the last failure ("No such file or directory"), so the status line
// tells a missing file from one the user may not read.
std::string system_error_text(int error, const char* otherwise) {
    // Zero means that the system gave no reason, so the caller's own words are used.
    return error != 0 ? std::generic_category().message(error) : std::string(otherwise);
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> read_signature_file(
    const std::filesystem::path& path) {
    // Cleared so that an error left by an earlier call is not reported as this file's.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(system_error_text(errno, "the file could not be opened"));
    // One byte more than the limit: a larger file comes back longer than the limit and can be told
    // from one that just fits, while no more than that is ever read.
    std::vector<std::uint8_t> bytes(signature_image::kMaxFileBytes + 1);
    errno = 0;
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Only `bad` counts as a failure. A file shorter than the buffer also sets the fail bit when
    // it ends, which is the normal case here.
    if (in.bad()) return std::unexpected(system_error_text(errno, "the file could not be read"));
    // Cut to what was really read; an empty file gives an empty vector, not an error.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

namespace {

// Decodes a photo or a picture file and hands the outcome to its handler. A decoder that fails
// on a malformed file in a way it did not foresee fails that file only.
void load_signature_bytes(App& app, bool from_photo,
                          std::expected<std::vector<std::uint8_t>, std::string> bytes) {
    if (from_photo) {
        if (!bytes) {
            signature_photo_loaded(
                app, std::unexpected(engine::PhotoError{
                         engine::PhotoError::Kind::Read, bytes.error()}
                                         .to_string()));
            return;
        }
        std::expected<std::shared_ptr<const canvas::ScanPhoto>, std::string> photo =
            std::unexpected(std::string());
        // Only the decoding is inside the `try`; the handler is called after it, so whatever
        // happens the outcome is delivered once.
        try {
            auto loaded = engine::camera::load_signature_image(*bytes);
            if (loaded)
                photo = std::move(*loaded);
            else
                photo = std::unexpected(loaded.error().to_string());
        } catch (...) {
            photo = std::unexpected(base::exception_text(std::current_exception(), "unknown error"));
        }
        signature_photo_loaded(app, std::move(photo));
        return;
    }
    if (!bytes) {
        signature_image_loaded(
            app, std::unexpected(
                     signature_image::Error(signature_image::Error::Kind::Read, bytes.error())
                         .to_string()));
        return;
    }
    std::expected<signature_image::Picture, std::string> outcome = std::unexpected(std::string());
    try {
        auto picture = signature_picture_from_file(*bytes);
        if (picture) {
            outcome = std::move(*picture);
        } else {
            outcome = std::unexpected(picture.error().to_string());
        }
    } catch (...) {
        outcome = std::unexpected(base::exception_text(std::current_exception(), "unknown error"));
    }
    signature_image_loaded(app, std::move(outcome));
}

void take_picked_file(App& app, const SignaturePickRequest& asked,
                      const std::filesystem::path& path) {
    if (!still_wanted(app, asked)) return;
    load_signature_bytes(app, asked.from_photo, read_signature_file(path));
}

}  // namespace

void pick_signature_file(App& app) {
    if (!app.signature_editor) return;
    const SignatureEditor& editor = *app.signature_editor;
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::string(i18n::tr(editor.photo ? "Photo" : "Image"));
    request.filters = {{request.title, {"png", "jpg", "jpeg"}}};
    // Copied into the callback by value, because the editor may be closed or switched to another
    // source before the user has picked a file.
    const SignaturePickRequest asked{app.dialog_generation,
                                     editor.for_initials,
                                     editor.photo};
    launch_picker(app, std::move(request), std::nullopt,
                  [asked](AppCore& target, jobs::PickedPaths paths) {
                      // No path means that nothing was picked: editor and status line stay as they
                      // are.
                      if (paths.empty()) return;
                      take_picked_file(target.whole(), asked, paths.front());
                  });
}

// Drops count only while the dialog is open on its Image or Scan tab. The check for an editor must
// come before `tab()` is called on it.
bool signature_editor_takes_drops(const App& app) {
    if (app.dialog.id != static_cast<std::uint8_t>(settings::Dialog::Signature)) return false;
    if (!app.dialog.is_open() || !app.signature_editor) return false;
    const SignatureEditor::Tab tab = app.signature_editor->tab();
    return tab == SignatureEditor::Tab::Image || tab == SignatureEditor::Tab::Scan;
}

void take_dropped_signature_file(App& app, const std::optional<std::string>& path,
                                 std::optional<std::vector<std::uint8_t>> bytes) {
    if (!signature_editor_takes_drops(app)) return;
    const SignatureEditor::Tab tab = app.signature_editor->tab();
    std::expected<std::vector<std::uint8_t>, std::string> read =
        std::unexpected(std::string("the file could not be opened"));
    // Bytes that came with the drop win over a path. With neither, or with an empty path, the
    // error set above goes on to the handler.
    if (bytes) {
        read = std::move(*bytes);
    } else if (path && !path->empty()) {
        read = read_signature_file(*path);
    }
    // The tab that is showing decides how the file is decoded: Scan treats it as a photo, Image as
    // a picture.
    load_signature_bytes(app, tab == SignatureEditor::Tab::Scan, std::move(read));
}

void signature_image_loaded(App& app,
                            std::expected<signature_image::Picture, std::string> outcome) {
    if (!app.signature_editor) return;
    if (!outcome) {
        app.set_status(image_import_failed(outcome.error()));
        return;
    }
    app.signature_editor->picture = std::move(*outcome);
    app.status_text.reset();
}

void signature_photo_loaded(App& app,
                            std::expected<std::shared_ptr<const canvas::ScanPhoto>, std::string> outcome) {
    if (!app.signature_editor) return;
    if (!outcome) {
        app.set_status(photo_failed(outcome.error()));
        return;
    }
    SignatureEditor& editor = *app.signature_editor;
    try {
        // The ink is searched before the framing, which takes over the photo; after that move
        // `outcome` no longer holds it.
        const std::optional<InkRegion> ink = find_ink_region(**outcome);
        PhotoFraming framed = frame_signature_photo(std::move(*outcome), ink);
        auto scan = std::make_shared<canvas::SignatureScan>(
            std::move(framed.photo),
            engine::signature_scan::scan_signature);
        // Frame and sensitivity are set before the request, so that it works with these values.
        scan->frame = framed.frame;
        scan->sensitivity = signature_scan_sensitivity;
        // Without a wake function an empty one stands in, so the scan is given something it can
        // call.
        std::function<void()> repaint = app.wake ? app.wake : std::function<void()>([] {});
        scan->request(editor.scanned, true, repaint);
        // The editor gets the new scan last: if a step above throws, it keeps the one it had.
        editor.scan = std::move(scan);
        app.status_text.reset();
    } catch (const std::exception& e) {
        // The photo work may run out of memory on a large photo: said, never fatal.
        const std::string what = e.what();
        app.set_status(photo_failed(what.empty() ? "unknown error" : what));
    } catch (...) {
        app.set_status(photo_failed("unknown error"));
    }
}

}  // namespace folionix::ui::fill_sign
