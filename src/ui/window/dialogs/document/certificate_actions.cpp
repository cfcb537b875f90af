#include "ui/window/dialogs/document/certificate_actions.hpp"

#include <algorithm>
#include <cstring>

#include "base/utf8.hpp"
#include "engine/session/open_options.hpp"
#include "i18n/lookup.hpp"
#include "jobs/file_dialog.hpp"
#include "platform/atomic_writer.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/commands/trusted_certificates.hpp"

namespace folionix::ui::dialogs {

void trust_certificate(AppCore& app, const sign::x509::Certificate& certificate) {
    // A certificate trusted already leaves the list as it is, but the user asked for the
    // documents to be judged again, so they are.
    sign_ui::add_trusted(app.settings.trusted, certificate);
    sign_ui::apply_trusted_certificates(app, engine::trusted_from_pem(app.settings.trusted));
}

void export_certificate(AppCore& app, const sign::x509::Certificate& certificate) {
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.title = std::string(i18n::tr("Export certificate"));
    request.file_name = sign_ui::export_file_name(certificate);
    const std::string pem = certificate.to_pem();
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [pem](AppCore& target, jobs::PickedPaths paths) {
                     const std::filesystem::path* path = jobs::first_path(paths);
                     if (path == nullptr)
                         return;
                     if (auto written = platform::write_file_atomic(*path, pem); !written)
                         target.set_status_with(
                             "Couldn't write {name}: {e}",
                             {{"name", path->filename().string()},
                              {"e", written.error().to_string()}});
                 });
}

}  // namespace folionix::ui::dialogs
