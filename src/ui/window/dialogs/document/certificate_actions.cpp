#include "ui/window/dialogs/document/certificate_actions.hpp"

#include <algorithm>
#include <cstring>

#include "base/utf8.hpp"
#include "engine/session/open_options.hpp"
#include "i18n/lookup.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/window/app_core.hpp"
#include "cos/byte_buffer.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/commands/trusted_certificates.hpp"

namespace folionix::ui::sign_ui {

void trust_certificate(AppCore& app, const sign::x509::Certificate& certificate) {
    // A certificate trusted already leaves the list as it is, but the user asked for the
    // documents to be judged again, so they are.
    add_trusted(app.settings.trusted, certificate);
    apply_trusted_certificates(app, engine::trusted_from_pem(app.settings.trusted));
}

void export_certificate(AppCore& app, const sign::x509::Certificate& certificate) {
    const std::string pem = certificate.to_pem();
    auto view = cos::as_bytes(std::string_view(pem));
    std::vector<jobs::OutputFile> files;
    files.push_back({sign_ui::export_file_name(certificate),
                     cos::make_buffer(cos::Bytes(view.begin(), view.end()))});
    save_bytes_as(app, std::move(files), "Export certificate");
}

}  // namespace folionix::ui::sign_ui
