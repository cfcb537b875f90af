/*
 * Decides whether a signer's signature fits a key when the structure may name two different
 * hashes. Ed25519 is checked once over the attributes themselves; other schemes are tried with one
 * candidate hash after another until one verifies. An error from a check ends the search at once,
 * without trying the next candidate.
 */
#include "sign/cms/signer_check.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "sign/verify.hpp"

namespace folionix::sign::cms {
namespace {

void add_once(Notes& notes, std::string_view note) {
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) {
        notes.push_back(note);
    }
}

}  // namespace

Result<bool> verify_signer_info(const SignerInfo& signer, const KeyAlgorithm& key,
                                ByteView content_digest, Notes& notes) {
    const SignatureAlgorithm& algorithm = signer.signature_algorithm;
    if (algorithm.scheme.kind == SignatureScheme::Kind::Ed25519) {
        // Ed25519 takes the message, not a digest of it, and without attributes only the content's
        // digest is at hand.
        if (!signer.signed_attributes) {
            return std::unexpected(
                Error::unsupported("Ed25519 signature without signed attributes"));
        }
        return verify_ed25519(key, algorithm, *signer.signed_attributes, signer.signature);
    }
    // The signature algorithm's own hash comes first and the SignerInfo's second if it differs:
    // SHA-256 with SHA-512 gives two tries, SHA-256 twice gives one.
    std::vector<DigestAlgorithm> candidates = {algorithm.digest.value_or(signer.digest_algorithm)};
    if (signer.digest_algorithm != candidates[0]) {
        candidates.push_back(signer.digest_algorithm);
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const DigestAlgorithm hash = candidates[i];
        // Without signed attributes both tries use the same given digest, and only the hash named
        // to the check changes.
        const Bytes hashed = signer.signed_attributes ? digest(hash, *signer.signed_attributes)
                                                      : Bytes(content_digest.begin(),
                                                              content_digest.end());
        // Collected apart, so that a failed try leaves no notes with the caller.
        Notes fresh;
        const bool valid =
            FOLIONIX_TRY(verify_signature(key, algorithm, hash, hashed, signer.signature, fresh));
        if (!valid) {
            continue;
        }
        notes.insert(notes.end(), fresh.begin(), fresh.end());
        for (const DigestAlgorithm used : {signer.digest_algorithm, hash}) {
            if (used == DigestAlgorithm::Sha1) {
                add_once(notes, kSha1Note);
            } else if (used == DigestAlgorithm::Ripemd160) {
                add_once(notes, kRipemd160Note);
            }
        }
        // Index 1 exists only when the two hashes differ, and is reached only after the first did
        // not verify.
        if (i > 0) {
            notes.push_back(kHashMismatchNote);
        }
        return true;
    }
    return false;
}

}  // namespace folionix::sign::cms
