// FOLIONIX_ALONE: NSS's headers are kept out of the other files' batches.
#include "sign/store/nss_database.hpp"

#include <cert.h>
#include <keyhi.h>
#include <nss.h>
#include <nssutil.h>
#include <pk11pub.h>
#include <prerror.h>
#include <secerr.h>

#include <fmt/format.h>

#include <array>
#include <utility>

#include "base/try.hpp"
#include "sign/rsa.hpp"
#include "sign/store/signature_form.hpp"

namespace folionix::sign::store {
namespace {

struct KnownError {
    int code;
    std::string_view sentence;
};

constexpr std::array<KnownError, 8> kKnownErrors = {{
    {SEC_ERROR_NO_KEY, "the certificate has no private key"},
    {SEC_ERROR_BAD_PASSWORD, "access to the key was denied"},
    {SEC_ERROR_TOKEN_NOT_LOGGED_IN, "the key needs a password or PIN to open"},
    {SEC_ERROR_NO_TOKEN, "the smart card or token isn't available"},
    {SEC_ERROR_NO_MODULE, "its key provider isn't available (its PKCS #11 module isn't loaded)"},
    {SEC_ERROR_INVALID_ALGORITHM, "its key provider doesn't support the operation"},
    {SEC_ERROR_UNSUPPORTED_KEYALG, "its key provider doesn't support the operation"},
    {SEC_ERROR_BAD_DATABASE, "the certificate database can't be read"},
}};

// NSS keeps its error code per thread; it is read right after the failing call.
int last_error() {
    return PORT_GetError();
}

struct PrivateKeyFree {
    void operator()(SECKEYPrivateKey* key) const { SECKEY_DestroyPrivateKey(key); }
};

struct CertListFree {
    void operator()(CERTCertList* list) const { CERT_DestroyCertList(list); }
};

}  // namespace

std::string describe_error(int code) {
    // The names are registered when a database opens; a text asked for before that has them too.
    static const bool names = [] {
        NSS_InitializePRErrorTable();
        return true;
    }();
    (void)names;
    const char* name = PR_ErrorToName(code);
    const std::string named =
        name != nullptr ? fmt::format("NSS error {}", name) : fmt::format("NSS error {}", code);
    for (const KnownError& known : kKnownErrors) {
        if (known.code == code) {
            return fmt::format("{} ({})", known.sentence, named);
        }
    }
    return named;
}

StoreKey::StoreKey(std::shared_ptr<const Database> database, CERTCertificateStr* certificate,
                   KeyAlgorithm public_key)
    : database_(std::move(database)),
      certificate_(CERT_DupCertificate(certificate)),
      public_key_(std::move(public_key)) {}

StoreKey::~StoreKey() {
    CERT_DestroyCertificate(certificate_);
}

Result<Bytes> StoreKey::sign(DigestAlgorithm algorithm, ByteView message) const {
    const Bytes digest_bytes = digest(algorithm, message);
    const std::unique_ptr<SECKEYPrivateKey, PrivateKeyFree> key(
        PK11_FindKeyByAnyCert(certificate_, nullptr));
    if (!key) {
        return std::unexpected(Error::crypto(
            "the certificate database key couldn't be opened for signing (is the smart card or "
            "token connected?): " +
            describe_error(last_error())));
    }
    // RSA keys pad what they are given, so they get the DigestInfo; ECDSA keys sign the digest.
    Bytes input = public_key_.kind == KeyAlgorithm::Kind::Rsa
                      ? rsa_digest_info(algorithm, digest_bytes, true)
                      : digest_bytes;
    const int length = PK11_SignatureLen(key.get());
    Bytes signature(length > 0 ? static_cast<std::size_t>(length) : 0);
    SECItem out{siBuffer, signature.data(), static_cast<unsigned int>(signature.size())};
    SECItem in{siBuffer, input.data(), static_cast<unsigned int>(input.size())};
    if (length <= 0 || PK11_Sign(key.get(), &out, &in) != SECSuccess) {
        return std::unexpected(Error::crypto(
            "the certificate database didn't sign (key use may have been cancelled): " +
            describe_error(last_error())));
    }
    signature.resize(out.len);
    return signature_to_cms(public_key_, signature);
}

Result<std::shared_ptr<Database>> Database::open(std::string_view location) {
    const std::string folder(location);
    NSSInitContext* context =
        NSS_InitContext(folder.c_str(), "", "", "", nullptr,
                        NSS_INIT_READONLY | NSS_INIT_NOROOTINIT | NSS_INIT_OPTIMIZESPACE);
    if (context == nullptr) {
        return std::unexpected(
            Error::crypto(fmt::format("the certificate database {} couldn't be opened: {}", folder,
                                      describe_error(last_error()))));
    }
    return std::shared_ptr<Database>(new Database(context));
}

Database::~Database() {
    NSS_ShutdownContext(static_cast<NSSInitContext*>(context_));
}

Result<std::vector<StoreIdentity>> Database::identities() const {
    const std::unique_ptr<CERTCertList, CertListFree> list(
        PK11_ListCerts(PK11CertListUser, nullptr));
    std::vector<StoreIdentity> out;
    if (!list) {
        return out;
    }
    for (CERTCertListNode* node = CERT_LIST_HEAD(list.get()); !CERT_LIST_END(node, list.get());
         node = CERT_LIST_NEXT(node)) {
        const SECItem& der = node->cert->derCert;
        auto certificate = x509::parse_certificate(ByteView(der.data, der.len));
        if (!certificate) {
            continue;
        }
        auto signer = std::make_shared<const StoreKey>(shared_from_this(), node->cert,
                                                       certificate->public_key);
        PrivateKey key = PrivateKey::external(signer, certificate->public_key);
        out.push_back({node->cert->nickname != nullptr ? node->cert->nickname : "",
                       std::move(*certificate), std::move(key)});
    }
    return out;
}

}  // namespace folionix::sign::store
