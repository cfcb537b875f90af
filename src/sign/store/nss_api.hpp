#pragma once

#include <cert.h>
#include <keyhi.h>
#include <nss.h>
#include <nssutil.h>
#include <pk11pub.h>
#include <prerror.h>

#include <string>

namespace folionix::sign::store {

// NSS, loaded when a certificate database is first opened or an NSS error is first described.
// Its five libraries would otherwise be loaded and bound at every start of the program, though
// most runs never sign.
struct NssApi {
    decltype(&NSS_InitContext) init_context = nullptr;
    decltype(&NSS_ShutdownContext) shutdown_context = nullptr;
    decltype(&NSS_InitializePRErrorTable) initialize_error_table = nullptr;
    decltype(&PORT_Alloc) port_alloc = nullptr;
    decltype(&PORT_GetError) port_get_error = nullptr;
    decltype(&PR_ErrorToName) error_to_name = nullptr;
    decltype(&PK11_SetPasswordFunc) set_password_func = nullptr;
    decltype(&PK11_GetTokenName) token_name = nullptr;
    decltype(&PK11_FindKeyByAnyCert) find_key_by_any_cert = nullptr;
    decltype(&PK11_SignatureLen) signature_len = nullptr;
    decltype(&PK11_Sign) sign = nullptr;
    decltype(&PK11_ListCerts) list_certs = nullptr;
    decltype(&PK11_NeedLogin) need_login = nullptr;
    decltype(&PK11_IsLoggedIn) is_logged_in = nullptr;
    decltype(&SECKEY_DestroyPrivateKey) destroy_private_key = nullptr;
    decltype(&SECKEY_GetPrivateKeyType) private_key_type = nullptr;
    decltype(&CERT_DupCertificate) dup_certificate = nullptr;
    decltype(&CERT_DestroyCertificate) destroy_certificate = nullptr;
    decltype(&CERT_DestroyCertList) destroy_cert_list = nullptr;
    decltype(&CERT_DestroyCertificateList) destroy_certificate_list = nullptr;
    decltype(&CERT_IsUserCert) is_user_cert = nullptr;
    decltype(&CERT_FindCertByDERCert) find_cert_by_der_cert = nullptr;
    decltype(&CERT_GetDefaultCertDB) default_cert_db = nullptr;
    decltype(&CERT_CertChainFromCert) cert_chain_from_cert = nullptr;
};

// The libraries, loaded once for the process; null when one of them or of their functions
// cannot be found.
const NssApi* nss_api();
// The loaded libraries: for code that holds what only loaded libraries give (a database, a
// certificate, a key).
const NssApi& nss();
// Why the libraries could not be loaded; empty when they were.
const std::string& nss_failure();

}  // namespace folionix::sign::store
