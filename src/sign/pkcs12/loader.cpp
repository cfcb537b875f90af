/*
 * Opens a PKCS #12 file and picks one signing identity out of it. load unwraps the outer
 * structure, checks the MAC if there is one, and walks the content infos; each readable one goes
 * through read_safe_contents and read_bag, which append records to bags_. identity then pairs the
 * first key with its certificate. Records hold views, so decrypted and joined bytes are parked in
 * the Loader until the identity is built. The MAC check must come first, since it also settles how
 * an empty password is encoded for later decryption. All derivations draw on one budget.
 */
#include <openssl/crypto.h>

#include <fmt/format.h>

#include <deque>

#include "base/try.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/pkcs12/armour.hpp"
#include "sign/pkcs12/budget.hpp"
#include "sign/pkcs12/derivation.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/pkcs12/encryption.hpp"
#include "sign/pkcs12/oids.hpp"
#include "sign/pkcs12/part_error.hpp"
#include "sign/pkcs12/password.hpp"
#include "sign/x509/pem.hpp"

namespace folionix::sign::pkcs12 {
namespace {

// Element adapters: the readers of bags and attributes skip what does not read.
std::optional<std::vector<der::Element>> children_or_none(const der::Element& element) {
    auto parts = der::children(element);
    return parts ? std::optional(std::move(*parts)) : std::nullopt;
}

std::optional<std::string> oid_or_none(const der::Element& element) {
    auto oid = der::oid_to_string(element);
    return oid ? std::optional(std::move(*oid)) : std::nullopt;
}

// Exactly one element in the content of a wrapper ([0] EXPLICIT and the like).
std::optional<der::Element> single_inside(const der::Element& element) {
    auto inner = der::read_single_element(element.content, element.ber);
    return inner ? std::optional(*inner) : std::nullopt;
}

// One key or certificate that was found. For a key, value is the whole PKCS #8 element, already
// decrypted; for a certificate it is the certificate's DER. The attributes are held as values of
// their own, but value is valid only as long as the Loader and the file body are.
struct BagRecord {
    enum class Kind : std::uint8_t { Key, Certificate };
    Kind kind;
    ByteView value;  // into the file or a kept plaintext
    std::optional<Bytes> local_key_id;
    std::optional<std::string> friendly_name;
};

// One load: the file's bytes, plaintexts and joined strings that the records point into, and
// the derivation budget of the file.
class Loader {
  public:
    // The password is held as a view, so the caller's string must outlive the load.
    explicit Loader(std::string_view password) : password_(password) {}

    Result<DigitalId> load(ByteView file);

  private:
    // The view is taken from the stored object, not from the argument, because an OctetString can
    // own its bytes. A deque leaves its elements in place when it grows at the end; a vector would
    // move them and could leave earlier views dangling.
    ByteView keep(der::OctetString bytes) {
        kept_strings_.push_back(std::move(bytes));
        return kept_strings_.back().bytes();
    }
    ByteView keep(crypt::SecretBytes bytes) {
        kept_secrets_.push_back(std::move(bytes));
        return kept_secrets_.back().view();
    }

    Result<void> check_mac(const der::Element& mac_data, ByteView auth_safe);
    Result<void> read_content_info(const der::Element& content_info);
    Result<ByteView> encrypted_content(const der::Element& content);
    Result<void> read_safe_contents(ByteView bytes);
    Result<void> read_bag(const der::Element& bag);
    Result<void> read_attributes(const der::Element& set, BagRecord& record);
    Result<DigitalId> identity();

    std::string_view password_;
    // Shared by the MAC, the encrypted contents and the shrouded keys, so many small derivations
    // count together just as one large one does.
    std::uint64_t budget_ = kKdfBudget;
    // Set by check_mac when only the form without bytes matched, and read by later decrypt calls.
    // It stays false for a file without a MAC.
    bool bare_empty_password_ = false;
    std::deque<der::OctetString> kept_strings_;
    std::deque<crypt::SecretBytes> kept_secrets_;
    // In file order, which identity relies on to take the first key. identity points into this
    // vector, so nothing may be added once it runs.
    std::vector<BagRecord> bags_;
};

Result<DigitalId> Loader::load(ByteView file) {
    // Has to live until identity returns: for PEM and base64 files the DER, and with it some
    // record values, lies inside this object.
    const FileBody body = FOLIONIX_TRY(file_body(file));
    const ByteView der = body.der();
    const auto read = der::read_element(der, true);
    const auto not_pkcs12 = [](const Error& error) {
        return part_error(fmt::format("not a PKCS #12 file: {}", error.text()));
    };
    if (!read) {
        return std::unexpected(not_pkcs12(read.error()));
    }
    // White space may follow a binary element because file_body leaves it in place. Decoded text
    // had its white space removed already, so there a byte after the element is an error.
    const bool rest_allowed =
        body.is_binary && std::all_of(read->rest.begin(), read->rest.end(), is_file_white_space);
    if (!read->rest.empty() && !rest_allowed) {
        return std::unexpected(not_pkcs12(Error::malformed("trailing bytes after DER element")));
    }
    const auto pfx = der::children(read->element);
    if (!pfx) {
        return std::unexpected(not_pkcs12(pfx.error()));
    }
    // The first element, the version, is not looked at.
    if (pfx->size() < 2) {
        return std::unexpected(part_error("authSafe"));
    }
    const auto auth_safe = children_or_none((*pfx)[1]);
    // A content type other than plain data, or one that cannot be read, is reported as the
    // public-key protected kind.
    if (!auth_safe || auth_safe->empty() || oid_or_none((*auth_safe)[0]) != kDataOid) {
        return std::unexpected(Error::unsupported("public-key protected PKCS #12 files"));
    }
    if (auth_safe->size() < 2) {
        return std::unexpected(part_error("authSafe content"));
    }
    const der::Element content =
        FOLIONIX_TRY(der::read_single_element((*auth_safe)[1].content, (*auth_safe)[1].ber));
    // Kept, because the elements read below, and the records made from them, may point into these
    // bytes.
    const ByteView safe_bytes = keep(FOLIONIX_TRY(der::octet_string_bytes(content, "authSafe")));

    // The MAC is checked before anything is decrypted: a wrong password costs one derivation.
    if (pfx->size() >= 3) {
        FOLIONIX_TRY_VOID(check_mac((*pfx)[2], safe_bytes));
    }
    const der::Element safe = FOLIONIX_TRY(der::read_single_element(safe_bytes, true));
    for (const der::Element& content_info : FOLIONIX_TRY(der::children(safe))) {
        FOLIONIX_TRY_VOID(read_content_info(content_info));
    }
    return identity();
}

// Recomputes the MAC over the authSafe bytes and compares it with the stored one. MacData holds
// the digest info (algorithm and MAC), the salt and an optional iteration count. The parts are
// taken in order, each presence test coming before the access it guards.
Result<void> Loader::check_mac(const der::Element& mac_data, ByteView auth_safe) {
    const auto parts = children_or_none(mac_data);
    if (!parts || parts->empty()) {
        return std::unexpected(part_error("MacData"));
    }
    const auto digest_info = children_or_none((*parts)[0]);
    const auto algorithm =
        digest_info && !digest_info->empty() ? children_or_none((*digest_info)[0]) : std::nullopt;
    if (!algorithm || algorithm->empty()) {
        return std::unexpected(part_error("MAC algorithm"));
    }
    const std::string oid = FOLIONIX_TRY(der::oid_to_string((*algorithm)[0]));
    const auto digest = digest_from_oid(oid);
    // The comparison relies on the order of the DigestAlgorithm enumerators: those declared after
    // Sha512 are refused.
    if (!digest || *digest > DigestAlgorithm::Sha512) {
        return std::unexpected(Error::unsupported(fmt::format("MAC digest {}", oid)));
    }
    if (digest_info->size() < 2) {
        return std::unexpected(part_error("MAC"));
    }
    const der::OctetString stored = FOLIONIX_TRY(der::octet_string_bytes((*digest_info)[1], "MAC"));
    if (parts->size() < 2) {
        return std::unexpected(part_error("MAC salt"));
    }
    const der::OctetString salt = FOLIONIX_TRY(der::octet_string_bytes((*parts)[1], "MAC salt"));
    // The count may be absent from the file; the format's default is 1.
    const std::uint64_t asked =
        parts->size() >= 3 ? FOLIONIX_TRY(der::read_small_uint((*parts)[2])) : 1;
    const std::size_t length = digest_output_len(*digest);
    // Each attempt is charged in full. The MAC key is one digest long, so an attempt costs its
    // iteration count: 2048 iterations take 2048 from the budget, and an empty password that needs
    // the second attempt takes 4096.
    const auto mac_matches = [&](ByteView password) -> Result<bool> {
        const std::uint32_t iterations =
            FOLIONIX_TRY(charge_kdf_budget(budget_, *digest, asked, length));
        const crypt::SecretBytes key =
            derive_key(*digest, password, salt.bytes(), kMacId, iterations, length);
        const Bytes mac = hmac(*digest, key.view(), auth_safe);
        // Sizes are compared first because CRYPTO_memcmp reads mac.size() bytes from both sides.
        // Its running time does not depend on where the bytes differ.
        return mac.size() == stored.bytes().size() &&
               CRYPTO_memcmp(mac.data(), stored.bytes().data(), mac.size()) == 0;
    };
    if (FOLIONIX_TRY(mac_matches(kdf_password(password_).view()))) {
        return {};
    }
    // Some writers derive the keys of an empty password from no bytes at all rather than from
    // the terminator 00 00; such files open with an empty password everywhere else too.
    if (password_.empty() && FOLIONIX_TRY(mac_matches({}))) {
        bare_empty_password_ = true;
        return {};
    }
    return std::unexpected(Error::password_incorrect());
}

Result<void> Loader::read_content_info(const der::Element& content_info) {
    const auto parts = children_or_none(content_info);
    if (!parts || parts->empty()) {
        return std::unexpected(part_error("ContentInfo"));
    }
    if (parts->size() < 2) {
        return std::unexpected(part_error("ContentInfo content"));
    }
    // Read before the type is known, so a content that is not a single element fails the load even
    // for a kind that would be skipped below.
    const der::Element content =
        FOLIONIX_TRY(der::read_single_element((*parts)[1].content, (*parts)[1].ber));
    const std::optional<std::string> type = oid_or_none((*parts)[0]);
    if (type == kDataOid) {
        const ByteView bytes = keep(FOLIONIX_TRY(der::octet_string_bytes(content, "SafeContents")));
        return read_safe_contents(bytes);
    }
    if (type == kEncryptedDataOid) {
        return read_safe_contents(FOLIONIX_TRY(encrypted_content(content)));
    }
    return {};  // envelopedData and other kinds are not ours to open
}

// Returns the decrypted SafeContents as a view into kept storage. The first element of
// EncryptedData, its version, is not checked; the second holds content type, algorithm and
// ciphertext.
Result<ByteView> Loader::encrypted_content(const der::Element& content) {
    const auto encrypted_data = children_or_none(content);
    if (!encrypted_data || encrypted_data->size() < 2) {
        return std::unexpected(part_error("EncryptedContentInfo"));
    }
    const auto info = children_or_none((*encrypted_data)[1]);
    if (!info || info->size() < 2) {
        return std::unexpected(part_error("content encryption algorithm"));
    }
    if (info->size() < 3) {
        return std::unexpected(part_error("encryptedContent"));
    }
    const der::Element& encrypted = (*info)[2];
    ByteView ciphertext;
    // Ciphertext comes either in segments under a constructed [0] or directly in a primitive one.
    // Segments need not be whole cipher blocks, so they are joined before decryption: 1000 and 24
    // bytes make 1024, which is 64 AES blocks.
    if (encrypted.tag == 0xA0) {
        Bytes joined;
        for (const der::Element& segment : FOLIONIX_TRY(der::children(encrypted))) {
            const der::OctetString part =
                FOLIONIX_TRY(der::octet_string_bytes(segment, "encryptedContent"));
            joined.insert(joined.end(), part.bytes().begin(), part.bytes().end());
        }
        ciphertext = keep(der::OctetString::owned(std::move(joined)));
    } else if (encrypted.tag == 0x80) {
        // Here the ciphertext is one piece and is used in place, without a copy.
        ciphertext = encrypted.content;
    } else {
        return std::unexpected(part_error("encryptedContent"));
    }
    return keep(
        FOLIONIX_TRY(decrypt((*info)[1], password_, ciphertext, budget_, bare_empty_password_)));
}

Result<void> Loader::read_safe_contents(ByteView bytes) {
    const der::Element contents = FOLIONIX_TRY(der::read_single_element(bytes, true));
    for (const der::Element& bag : FOLIONIX_TRY(der::children(contents))) {
        FOLIONIX_TRY_VOID(read_bag(bag));
    }
    return {};
}

// Adds a record for a key or an X.509 certificate. Bags of other types, and certificates that do
// not read, are passed over without an error, but a damaged shrouded key or attribute set ends the
// load.
Result<void> Loader::read_bag(const der::Element& bag) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(bag));
    if (parts.size() < 2 || parts[1].tag != 0xA0) {
        return {};
    }
    const std::optional<std::string> type = oid_or_none(parts[0]);
    const std::optional<der::Element> value = single_inside(parts[1]);
    if (!type || !value) {
        return {};
    }
    BagRecord record{BagRecord::Kind::Key, {}, std::nullopt, std::nullopt};
    // Attributes are read before the bag type is examined, so a malformed set is an error even in
    // a bag that would then be skipped.
    if (parts.size() >= 3) {
        FOLIONIX_TRY_VOID(read_attributes(parts[2], record));
    }
    if (*type == kKeyBagOid) {
        // The whole element with its tag and length, not just its content, which is also the form
        // that decrypting a shrouded key gives.
        record.value = value->encoding;
    } else if (*type == kShroudedKeyBagOid) {
        const std::vector<der::Element> shrouded = FOLIONIX_TRY(der::children(*value));
        if (shrouded.size() != 2) {
            return std::unexpected(part_error("EncryptedPrivateKeyInfo"));
        }
        const der::OctetString ciphertext =
            FOLIONIX_TRY(der::octet_string_bytes(shrouded[1], "encrypted private key"));
        // Every shrouded key is decrypted and charged to the budget, although identity uses only
        // the first key.
        record.value = keep(FOLIONIX_TRY(
            decrypt(shrouded[0], password_, ciphertext.bytes(), budget_, bare_empty_password_)));
    } else if (*type == kCertBagOid) {
        const std::vector<der::Element> cert_bag = FOLIONIX_TRY(der::children(*value));
        if (cert_bag.size() < 2 || oid_or_none(cert_bag[0]) != kX509CertificateOid) {
            return {};
        }
        const std::optional<der::Element> inner = single_inside(cert_bag[1]);
        // A wrapper that does not hold exactly one element is turned into a failed result, so one
        // test below covers both failures.
        auto certificate = inner ? der::octet_string_bytes(*inner, "certificate")
                                 : Result<der::OctetString>(std::unexpected(Error::malformed("")));
        if (!certificate) {
            return {};
        }
        record.kind = BagRecord::Kind::Certificate;
        record.value = keep(std::move(*certificate));
    } else {
        return {};  // CRL, secret and nested SafeContents bags
    }
    bags_.push_back(std::move(record));
    return {};
}

// Fills in the local key ID and the friendly name; other attributes are ignored. If a type occurs
// twice the later one counts, and an unreadable later key ID clears an earlier one.
Result<void> Loader::read_attributes(const der::Element& set, BagRecord& record) {
    for (const der::Element& attribute : FOLIONIX_TRY(der::children(set))) {
        const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(attribute));
        const std::optional<std::string> type =
            parts.empty() ? std::nullopt : oid_or_none(parts[0]);
        const auto values = parts.size() >= 2 ? children_or_none(parts[1]) : std::nullopt;
        if (!type || !values || values->empty()) {
            continue;
        }
        // An attribute carries a SET of values; only the first is used.
        const der::Element& value = values->front();
        if (*type == kLocalKeyIdOid) {
            const auto id = der::octet_string_bytes(value, "local key id");
            record.local_key_id = id ? std::optional(id->to_bytes()) : std::nullopt;
        } else if (*type == kFriendlyNameOid) {
            record.friendly_name = der::decode_string(value);
        }
    }
    return {};
}

// Chooses the key, finds its certificate first by local key ID and then by public key, and puts
// the remaining certificates in the chain.
Result<DigitalId> Loader::identity() {
    const BagRecord* key_bag = nullptr;
    std::vector<x509::Bag> certificate_bags;
    std::vector<const BagRecord*> certificate_records;
    for (const BagRecord& bag : bags_) {
        if (bag.kind == BagRecord::Kind::Key) {
            key_bag = key_bag != nullptr ? key_bag : &bag;
        } else {
            // Both vectors grow together, so a bag and its record share an index. record_of
            // depends on this.
            certificate_bags.push_back({x509::Bag::Kind::Certificate, to_bytes(bag.value)});
            certificate_records.push_back(&bag);
        }
    }
    if (key_bag == nullptr) {
        return std::unexpected(part_error("no private key"));
    }
    PrivateKey key = FOLIONIX_TRY(PrivateKey::from_pkcs8(key_bag->value));
    auto certificates = x509::certificates_of_bags(certificate_bags);
    // Each parsed certificate comes with a pointer to its bag, and the distance from the first bag
    // is the record's index. If certificates[0] points at the third bag, record 2 is returned.
    // certificate_bags must therefore not change after the parse.
    const auto record_of = [&](std::size_t i) {
        return certificate_records[static_cast<std::size_t>(certificates[i].second -
                                                            certificate_bags.data())];
    };
    std::optional<std::size_t> signer;
    // Skipped when the key has no ID; otherwise two absent IDs would compare equal and pick an
    // unrelated certificate.
    if (key_bag->local_key_id) {
        for (std::size_t i = 0; i < certificates.size() && !signer; ++i) {
            if (record_of(i)->local_key_id == key_bag->local_key_id) {
                signer = i;
            }
        }
    }
    // Runs only if no ID matched, as !signer is part of the loop condition.
    for (std::size_t i = 0; i < certificates.size() && !signer; ++i) {
        if (certificates[i].first.public_key == key.public_key()) {
            signer = i;
        }
    }
    if (!signer) {
        return std::unexpected(part_error("no certificate for the private key"));
    }
    // The key's own name wins over the certificate's; if neither has one, the result has none.
    std::optional<std::string> friendly_name =
        key_bag->friendly_name ? key_bag->friendly_name : record_of(*signer)->friendly_name;
    x509::Certificate certificate = std::move(certificates[*signer].first);
    std::vector<x509::Certificate> chain;
    // The signer was moved from above, and the index test keeps that emptied entry out of the
    // chain. The order of the others is preserved.
    for (std::size_t i = 0; i < certificates.size(); ++i) {
        if (i != *signer) {
            chain.push_back(std::move(certificates[i].first));
        }
    }
    // A match by local key ID says nothing about the key itself, so the public keys are compared
    // here. An ID that names the wrong certificate is thus an error and does not lead to a search
    // by public key.
    if (!(certificate.public_key == key.public_key())) {
        return std::unexpected(part_error("the certificate does not match the private key"));
    }
    return DigitalId{std::move(key), std::move(certificate), std::move(chain),
                     std::move(friendly_name)};
}

}  // namespace

Result<DigitalId> load_digital_id(ByteView bytes, std::string_view password) {
    // A new Loader for each call gives each file a full budget and releases the kept plaintexts
    // when the call ends.
    return Loader(password).load(bytes);
}

}  // namespace folionix::sign::pkcs12
