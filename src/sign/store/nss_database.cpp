// FOLIONIX_ALONE: NSS's headers are kept out of the other files' batches.
#include "sign/store/nss_database.hpp"

#include <secerr.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/try.hpp"
#include "sign/pdf/hex_text.hpp"
#include "sign/rsa.hpp"
#include "sign/store/nss_api.hpp"
#include "sign/store/signature_form.hpp"

namespace folionix::sign::store {
namespace {

// An NSS error code and the plain sentence that describe_error puts in front of its name.
struct KnownError {
    int code;
    std::string_view sentence;
};

// The count has to match the rows. A larger one would add an entry with code 0 and no sentence,
// which would then match code 0.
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
    return nss().port_get_error();
}

// This and the next three deleters call through nss(), so they suit only objects that the loaded
// libraries gave out. A unique_ptr does not call them for null.
struct PrivateKeyFree {
    void operator()(SECKEYPrivateKey* key) const { nss().destroy_private_key(key); }
};

struct CertListFree {
    void operator()(CERTCertList* list) const { nss().destroy_cert_list(list); }
};

struct CertificateFree {
    void operator()(CERTCertificate* certificate) const { nss().destroy_certificate(certificate); }
};

struct CertificateListFree {
    void operator()(CERTCertificateList* list) const { nss().destroy_certificate_list(list); }
};

// NSS asks for a token's password through one process-wide function, handed the context that
// the key lookup was given: a StoreKey's prompt when signing, nothing while listing, so that a
// listing never asks.
char* ask_password(PK11SlotInfo* slot, PRBool retry, void* context) {
    // The cast holds because each key lookup here passes either a PinPrompt or null as its
    // context. Returning null tells NSS that there is no password to try.
    const auto* prompt = static_cast<const PinPrompt*>(context);
    if (prompt == nullptr || !*prompt) {
        return nullptr;
    }
    const char* token = nss().token_name(slot);
    // The retry flag is set when NSS asks again after a password was refused. A token without a
    // name is passed as an empty string.
    const std::optional<crypt::SecretBytes> answer =
        (*prompt)(token != nullptr ? token : "", retry == PR_TRUE);
    if (!answer) {
        return nullptr;
    }
    // NSS wipes and frees the copy once it has tried it.
    char* copy = static_cast<char*>(nss().port_alloc(answer->size() + 1));
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, answer->data(), answer->size());
    // NSS takes the password as a C string, while the answer is counted bytes, hence the one extra
    // byte: a PIN of 4 octets takes 5.
    copy[answer->size()] = '\0';
    return copy;
}

// The SHA-256 of the certificate as 32 upper-case pairs separated by spaces.
std::string fingerprint_text(ByteView der) {
    const std::string hex = pdf::hex_upper(digest(DigestAlgorithm::Sha256, der));
    std::string out;
    // Two digits at a time turn 64 hex digits into 95 characters, with 31 spaces between the
    // pairs.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (i > 0) {
            out += ' ';
        }
        out.append(hex, i, 2);
    }
    return out;
}

// The key kinds that scan lets through. key_mismatch relies on this, because it takes any
// certificate key that is neither RSA nor P-256 for P-384.
bool signs_with(KeyAlgorithm::Kind kind) {
    using Kind = KeyAlgorithm::Kind;
    return kind == Kind::Rsa || kind == Kind::EcdsaP256 || kind == Kind::EcdsaP384;
}

// Why the opened private key cannot be the certificate's, or nothing when it matches.
std::optional<std::string> key_mismatch(const KeyAlgorithm& certificate_key,
                                        SECKEYPrivateKey* key) {
    const bool rsa_certificate = certificate_key.kind == KeyAlgorithm::Kind::Rsa;
    const KeyType type = nss().private_key_type(key);
    // Any other type is refused before the families are compared, since the comparison below takes
    // whatever is not rsaKey for ECDSA.
    if (type != rsaKey && type != ecKey) {
        return std::string(
            "its private key's algorithm couldn't be read: Unsupported key algorithm group");
    }
    const KeyFamily certificate_family = rsa_certificate ? KeyFamily::Rsa : KeyFamily::Ecdsa;
    const KeyFamily key_family = type == rsaKey ? KeyFamily::Rsa : KeyFamily::Ecdsa;
    if (certificate_family != key_family) {
        return fmt::format("its certificate holds {} key but the store's private key is {} key",
                           with_article(certificate_family), with_article(key_family));
    }
    // For RSA the matching family is enough; the sizes are not compared.
    if (rsa_certificate) {
        return std::nullopt;
    }
    // An ECDSA signature is r and s, each as wide as the curve's field.
    const int length = nss().signature_len(key);
    if (length <= 0) {
        return "its private key's size couldn't be read: " + describe_error(last_error());
    }
    const int curve_bits = certificate_key.kind == KeyAlgorithm::Kind::EcdsaP256 ? 256 : 384;
    // Half of the signature's octets belong to each number, so the bits are length * 8 / 2. A
    // P-256 key gives 64 octets and 256 bits, P-384 gives 96 and 384, and P-521 gives 132 and 528,
    // which matches neither.
    const int key_bits = length * 4;
    if (key_bits != curve_bits) {
        return fmt::format(
            "its certificate holds a P-{} key but the store's private key has {} bits", curve_bits,
            key_bits);
    }
    return std::nullopt;
}

}  // namespace

// Joins the sentence for a known code with the NSS name, as in "access to the key was denied (NSS
// error SEC_ERROR_BAD_PASSWORD)". A code without a sentence gives the name alone, and one without
// a name gives its number. Callers pass the code in, so it is read before the first call here
// registers the names.
std::string describe_error(int code) {
    // The names are registered when a database opens; a text asked for before that has them too.
    static const bool names = [] {
        // Has to come before nss() is used. When loading failed, this stays false for the process
        // and errors are described by number.
        if (nss_api() == nullptr) return false;
        nss().initialize_error_table();
        return true;
    }();
    const char* name = names ? nss().error_to_name(code) : nullptr;
    const std::string named =
        name != nullptr ? fmt::format("NSS error {}", name) : fmt::format("NSS error {}", code);
    for (const KnownError& known : kKnownErrors) {
        if (known.code == code) {
            return fmt::format("{} ({})", known.sentence, named);
        }
    }
    return named;
}

// Takes its own reference to the certificate, so the list it came from may be freed. The shared
// pointer keeps the database open for as long as the key exists.
StoreKey::StoreKey(std::shared_ptr<const Database> database, CERTCertificateStr* certificate,
                   KeyAlgorithm public_key, PinPrompt prompt)
    : database_(std::move(database)),
      certificate_(nss().dup_certificate(certificate)),
      public_key_(std::move(public_key)),
      prompt_(std::move(prompt)) {}

// The body runs before the members are destroyed, so the certificate is released while database_
// still holds the NSS context open.
StoreKey::~StoreKey() {
    nss().destroy_certificate(certificate_);
}

// Hashes the message, opens the private key afresh, lets the token sign and converts the result.
// The key handle is freed on every return, so none is kept between signatures.
Result<Bytes> StoreKey::sign(DigestAlgorithm algorithm, ByteView message) const {
    const Bytes digest_bytes = digest(algorithm, message);
    // The address of prompt_ is the context that ask_password receives, which may happen during
    // this call. The const_cast only fits the untyped parameter; the callback reads the prompt as
    // const.
    const std::unique_ptr<SECKEYPrivateKey, PrivateKeyFree> key(
        nss().find_key_by_any_cert(certificate_, const_cast<PinPrompt*>(&prompt_)));
    if (!key) {
        return std::unexpected(Error::crypto(
            "the certificate database key couldn't be opened for signing (is the smart card or "
            "token connected?): " +
            describe_error(last_error())));
    }
    // RSA keys pad what they are given, so they get the DigestInfo; ECDSA keys sign the digest.
    Bytes input = public_key_.kind == KeyAlgorithm::Kind::Rsa
                      ? rsa::digest_info(algorithm, digest_bytes, true)
                      : digest_bytes;
    // This is the room the signature may need. A length of zero or less is an error and gives an
    // empty buffer, which the test below keeps from reaching the signing call.
    const int length = nss().signature_len(key.get());
    Bytes signature(length > 0 ? static_cast<std::size_t>(length) : 0);
    // The length goes in as the size of the buffer and comes back as the number of octets written.
    SECItem out{siBuffer, signature.data(), static_cast<unsigned int>(signature.size())};
    SECItem in{siBuffer, input.data(), static_cast<unsigned int>(input.size())};
    if (length <= 0 || nss().sign(key.get(), &out, &in) != SECSuccess) {
        return std::unexpected(Error::crypto(
            "the certificate database didn't sign (key use may have been cancelled): " +
            describe_error(last_error())));
    }
    // Cut to what was written before the conversion, which takes the whole buffer as the
    // signature.
    signature.resize(out.len);
    return signature_to_cms(public_key_, signature);
}

// The library check comes first, because every later step, the error texts included, works through
// the loaded functions.
Result<std::shared_ptr<Database>> Database::open(std::string_view location) {
    // NSS needs a terminated string, which a view does not promise.
    const std::string folder(location);
    if (nss_api() == nullptr) {
        return std::unexpected(Error::crypto(fmt::format(
            "the certificate database {} couldn't be opened: its library couldn't be loaded ({})",
            folder, nss_failure())));
    }
    // The database is opened read-only and without loading the built-in root certificates.
    NSSInitContext* context =
        nss().init_context(folder.c_str(), "", "", "", nullptr,
                           NSS_INIT_READONLY | NSS_INIT_NOROOTINIT | NSS_INIT_OPTIMIZESPACE);
    if (context == nullptr) {
        return std::unexpected(
            Error::crypto(fmt::format("the certificate database {} couldn't be opened: {}", folder,
                                      describe_error(last_error()))));
    }
    static std::once_flag password_function;
    // One registration serves all databases, since the context of each key lookup tells the
    // callback which prompt to use.
    std::call_once(password_function, [] { nss().set_password_func(ask_password); });
    // A shared pointer has to own the database, because scan calls shared_from_this() for the keys
    // it makes.
    return std::shared_ptr<Database>(new Database(context));
}

// Each StoreKey shares ownership, so the context is shut down only after the last key has released
// its certificate.
Database::~Database() {
    nss().shutdown_context(static_cast<NSSInitContext*>(context_));
}

// Puts each certificate into the usable or the unusable list, with the first reason found:
// unreadable, wrong kind of key, no private key, a key that cannot be opened or does not match,
// then the certificate's own limits. Failing entries do not stop the scan.
StoreListing Database::scan(PinPrompt prompt) const {
    StoreListing out;
    const std::unique_ptr<CERTCertList, CertListFree> list(
        nss().list_certs(PK11CertListUnique, nullptr));
    // A failed listing gives empty lists, not an error.
    if (!list) {
        return out;
    }
    for (CERTCertListNode* node = CERT_LIST_HEAD(list.get()); !CERT_LIST_END(node, list.get());
         node = CERT_LIST_NEXT(node)) {
        CERTCertificate* entry = node->cert;
        const ByteView der(entry->derCert.data, entry->derCert.len);
        UnusableCertificate unusable{"", fingerprint_text(der), "", false};
        auto certificate = x509::parse_certificate(der);
        if (!certificate) {
            // The subject is tried on its own, so that a certificate that fails to parse can still
            // be shown by name.
            const auto subject = x509::subject_of(der);
            unusable.name = subject ? subject->display_name() : "(unreadable certificate)";
            unusable.reason = "the certificate can't be read: " + certificate.error().to_string();
            out.unusable.push_back(std::move(unusable));
            continue;
        }
        unusable.name = certificate->subject.display_name();
        const KeyAlgorithm& public_key = certificate->public_key;
        std::optional<std::string> reason;
        // Tested before the store is asked for a key, so a certificate of another kind gets this
        // reason even if it has no private key either.
        if (!signs_with(public_key.kind)) {
            reason = fmt::format(
                "its {} key can't sign through Folionix yet (RSA, P-256 and P-384 only)",
                public_key.name());
        } else if (entry->slot == nullptr || nss().is_user_cert(entry) != PR_TRUE) {
            reason = "it has no private key in the store";
            unusable.no_private_key = true;
        } else if (!nss().need_login(entry->slot) || nss().is_logged_in(entry->slot, nullptr)) {
            // Only a key that opens without a password is checked against its certificate.
            const std::unique_ptr<SECKEYPrivateKey, PrivateKeyFree> key(
                nss().find_key_by_any_cert(entry, nullptr));
            if (!key) {
                // Read at once, before another NSS call can replace it. A code of 0, a failure
                // without a stated cause, is treated as a missing key.
                const int code = last_error();
                if (code == 0 || code == SEC_ERROR_NO_KEY) {
                    reason = "it has no private key in the store";
                    unusable.no_private_key = true;
                } else {
                    reason = "its private key can't be opened: " + describe_error(code);
                }
            } else {
                reason = key_mismatch(public_key, key.get());
            }
        }
        // A locked token leaves no reason so far, so its certificate can be listed as usable
        // without its key having been compared.
        if (!reason) {
            reason = x509::signing_unusable_reason(*certificate);
        }
        if (reason) {
            unusable.reason = std::move(*reason);
            out.unusable.push_back(std::move(unusable));
            continue;
        }
        auto signer =
            std::make_shared<const StoreKey>(shared_from_this(), entry, public_key, prompt);
        // The key is built before the certificate is moved below, because public_key refers into
        // that certificate.
        PrivateKey key = PrivateKey::external(signer, public_key);
        out.usable.push_back({entry->nickname != nullptr ? entry->nickname : "",
                              std::move(*certificate), std::move(key)});
    }
    return out;
}

// Looks the certificate up by its DER bytes and lets NSS build the chain. A certificate that is
// not found, or has no chain, gives an empty list and not an error.
std::vector<x509::Certificate> Database::issuers_of(const x509::Certificate& certificate) const {
    std::vector<x509::Certificate> out;
    SECItem der{siBuffer, const_cast<unsigned char*>(certificate.der.data()),
                static_cast<unsigned int>(certificate.der.size())};
    const std::unique_ptr<CERTCertificate, CertificateFree> found(
        nss().find_cert_by_der_cert(nss().default_cert_db(), &der));
    if (!found) {
        return out;
    }
    // The last argument asks NSS to leave the root out of the chain.
    const std::unique_ptr<CERTCertificateList, CertificateListFree> chain(
        nss().cert_chain_from_cert(found.get(), certUsageEmailSigner, PR_FALSE));
    if (!chain) {
        return out;
    }
    for (int i = 0; i < chain->len; ++i) {
        const ByteView item(chain->certs[i].data, chain->certs[i].len);
        // The chain includes the certificate itself, which is dropped by comparing bytes: a signer
        // and one intermediate give just the intermediate.
        if (std::ranges::equal(item, ByteView(certificate.der))) {
            continue;
        }
        // An issuer that cannot be parsed is left out and the rest are still returned.
        if (auto parsed = x509::parse_certificate(item)) {
            out.push_back(std::move(*parsed));
        }
    }
    return out;
}

}  // namespace folionix::sign::store
