#include "ui/window/dialogs/document/certificate_actions.hpp"

#include <algorithm>
#include <cstring>

#include "base/utf8.hpp"
#include "engine/session/open_options.hpp"
#include "i18n/lookup.hpp"
#include "jobs/file_dialog.hpp"
#include "platform/atomic_writer.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/window/app.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::dialogs {

void trust_certificate(App& app, const sign::x509::Certificate& certificate) {
    if (!sign_ui::add_trusted(app.settings.trusted, certificate))
        return;
    app.engine.set_trusted_certificates(engine::trusted_from_pem(app.settings.trusted));
    for (settings::DocumentTab& tab : app.tabs)
        tab.invalidate_renders();
}

void export_certificate(App& app, const sign::x509::Certificate& certificate) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.title = std::string(i18n::tr("Export certificate"));
    request.file_name = sign_ui::export_file_name(certificate);
    const std::string pem = certificate.to_pem();
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [pem](App& target, jobs::PickedPaths paths) {
                     const std::filesystem::path* path = jobs::first_path(paths);
                     if (path == nullptr)
                         return;
                     if (auto written = platform::write_file_atomic(*path, pem); !written)
                         target.set_status("Could not save: " + written.error().to_string());
                 });
}

std::string signed_version_name(std::string_view document_name) {
    std::string_view stem = document_name;
    while (stem.ends_with(".pdf"))
        stem.remove_suffix(4);
    while (stem.ends_with(".PDF"))
        stem.remove_suffix(4);
    return std::string(stem) + " (signed version).pdf";
}

void open_signed_version(App& app, std::uint64_t signed_length) {
    const engine::OpenDocument* source = app.current_document();
    if (source == nullptr)
        return;
    const cos::ByteView file = source->file_bytes->bytes();
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(signed_length, file.size()));
    const std::string name = signed_version_name(source->name);
    // A tab already showing exactly these bytes under this name is shown again.
    for (std::size_t t = 0; t < app.tabs.size(); ++t) {
        const engine::OpenDocument* shown = app.engine.find(app.tabs[t].document_id);
        if (shown == nullptr || shown->path || shown->name != name)
            continue;
        const cos::ByteView bytes = shown->file_bytes->bytes();
        if (bytes.size() == length && std::memcmp(bytes.data(), file.data(), length) == 0) {
            app.active_tab = t;
            return;
        }
    }
    cos::SharedBuffer prefix = cos::make_buffer(cos::Bytes(file.begin(), file.begin() + length));
    auto opened = engine::Engine::open(app.engine.open_options(), name, std::nullopt,
                                       std::move(prefix), engine::view_of(source->password));
    if (!opened) {
        app.set_status_with("Couldn't open the signed version: {e}",
                            {{"e", opened.error().to_string()}});
        return;
    }
    app.install_document(std::move(*opened));
}

}  // namespace folionix::ui::dialogs
