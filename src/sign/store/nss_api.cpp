// FOLIONIX_ALONE: NSS's headers are kept out of the other files' batches.
#include "sign/store/nss_api.hpp"

#include "base/shared_library.hpp"

namespace folionix::sign::store {
namespace {

// The outcome of the one loading attempt; complete is true exactly when failure is empty.
struct Loaded {
    NssApi api;
    bool complete = false;
    std::string failure;
};

// Binds every pointer by name without looking at single results, then asks each library whether it
// got all it was asked for.
Loaded load_api() {
    Loaded loaded;
    // The first brings the other two with it; each is asked for its own functions.
    base::SharedLibrary nss("libnss3.so");
    base::SharedLibrary util("libnssutil3.so");
    base::SharedLibrary nspr("libnspr4.so");
    NssApi& api = loaded.api;
    nss.bind(api.init_context, "NSS_InitContext");
    nss.bind(api.shutdown_context, "NSS_ShutdownContext");
    util.bind(api.initialize_error_table, "NSS_InitializePRErrorTable");
    // The headers rename the portable allocator and error functions to these.
    util.bind(api.port_alloc, "PORT_Alloc_Util");
    util.bind(api.port_get_error, "PORT_GetError_Util");
    nspr.bind(api.error_to_name, "PR_ErrorToName");
    nss.bind(api.set_password_func, "PK11_SetPasswordFunc");
    nss.bind(api.token_name, "PK11_GetTokenName");
    nss.bind(api.find_key_by_any_cert, "PK11_FindKeyByAnyCert");
    nss.bind(api.signature_len, "PK11_SignatureLen");
    nss.bind(api.sign, "PK11_Sign");
    nss.bind(api.list_certs, "PK11_ListCerts");
    nss.bind(api.need_login, "PK11_NeedLogin");
    nss.bind(api.is_logged_in, "PK11_IsLoggedIn");
    nss.bind(api.destroy_private_key, "SECKEY_DestroyPrivateKey");
    nss.bind(api.private_key_type, "SECKEY_GetPrivateKeyType");
    nss.bind(api.dup_certificate, "CERT_DupCertificate");
    nss.bind(api.destroy_certificate, "CERT_DestroyCertificate");
    nss.bind(api.destroy_cert_list, "CERT_DestroyCertList");
    nss.bind(api.destroy_certificate_list, "CERT_DestroyCertificateList");
    nss.bind(api.is_user_cert, "CERT_IsUserCert");
    nss.bind(api.find_cert_by_der_cert, "CERT_FindCertByDERCert");
    nss.bind(api.default_cert_db, "CERT_GetDefaultCertDB");
    nss.bind(api.cert_chain_from_cert, "CERT_CertChainFromCert");
    // The libraries stay loaded for the process.
    for (const base::SharedLibrary* library : {&nss, &util, &nspr}) {
        // This has to follow the binds, so that a missing function counts as well as a missing
        // library. The first failure in the order of the list is the one kept.
        if (!library->complete()) {
            loaded.failure = library->failure();
            break;
        }
    }
    // Completeness is read from the text, so a library that fails has to give a reason that is not
    // empty.
    loaded.complete = loaded.failure.empty();
    return loaded;
}

// The static loads on first use, once, even when several threads arrive together. A failed load is
// remembered and not tried again.
const Loaded& loaded() {
    static const Loaded libraries = load_api();
    return libraries;
}

}  // namespace

const NssApi* nss_api() {
    return loaded().complete ? &loaded().api : nullptr;
}

// Makes no check of its own: after a failed load the pointers may be null, so nss_api() must have
// given a pointer before this is used.
const NssApi& nss() {
    return loaded().api;
}

// Loads the libraries if nothing has done so yet.
const std::string& nss_failure() {
    return loaded().failure;
}

}  // namespace folionix::sign::store
