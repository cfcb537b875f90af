/*
 * Checks signatures by picking the verifier that fits the key's kind and the scheme, and brings
 * ECDSA signatures to fixed-width r and s. Schemes over a digest go through verify_signature;
 * Ed25519 signs the message itself and so has its own entry point. Results keep three cases apart:
 * true, false for a signature or scheme that does not fit, and an error, for instance for an
 * unsupported key kind.
 */
#include "sign/verify.hpp"

#include "sign/der/element.hpp"
#include "sign/ecdsa_verify.hpp"
#include "sign/ed25519.hpp"
#include "sign/rsa_verify.hpp"

namespace folionix::sign {

using KeyKind = KeyAlgorithm::Kind;
using SchemeKind = SignatureScheme::Kind;

Result<bool> verify_signature(const KeyAlgorithm& key, const SignatureAlgorithm& algorithm,
                              DigestAlgorithm hash, ByteView digest, ByteView signature,
                              Notes& notes) {
    switch (key.kind) {
        case KeyKind::Rsa:
            if (algorithm.scheme.kind == SchemeKind::RsaPkcs1v15) {
                return verify_rsa_pkcs1(key, hash, digest, signature, notes);
            }
            if (algorithm.scheme.kind == SchemeKind::RsaPss) {
                return verify_rsa_pss(key, algorithm.scheme, hash, digest, signature, notes);
            }
            return false;
        case KeyKind::EcdsaP256:
        case KeyKind::EcdsaP384:
        case KeyKind::EcdsaP521:
        case KeyKind::EcdsaBrainpoolP256r1:
        case KeyKind::EcdsaBrainpoolP384r1:
        case KeyKind::EcdsaBrainpoolP512r1:
            if (algorithm.scheme.kind != SchemeKind::Ecdsa) {
                return false;
            }
            return verify_ecdsa(key, digest, signature, notes);
        case KeyKind::Ed25519:
            return std::unexpected(Error::unsupported("Ed25519 signs the message, not a digest"));
        case KeyKind::Unsupported:
            break;
    }
    return std::unexpected(Error::unsupported(key.description));
}

Result<bool> verify_ed25519(const KeyAlgorithm& key, const SignatureAlgorithm& algorithm,
                            ByteView message, ByteView signature) {
    if (key.kind == KeyKind::Unsupported) {
        return std::unexpected(Error::unsupported(key.description));
    }
    if (key.kind != KeyKind::Ed25519 || algorithm.scheme.kind != SchemeKind::Ed25519) {
        return false;
    }
    return verify_ed25519_strict(key.key, message, signature);
}

std::optional<Bytes> fixed_width_unsigned(ByteView value, std::size_t width) {
    // Leading zeros carry no value, so they go before the width is tested: with width 4, 00 01 02
    // becomes 00 00 01 02, and a 33-octet value starting with 00 still fits width 32. An empty
    // value gives all zeros.
    while (!value.empty() && value[0] == 0) {
        value = value.subspan(1);
    }
    if (value.size() > width) {
        return std::nullopt;
    }
    Bytes out(width - value.size(), 0);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

std::optional<Bytes> decode_ecdsa_signature(ByteView signature, std::size_t width, Notes& notes) {
    const auto read = der::read_element(signature, false);
    const auto only_zeros = [](ByteView bytes) {
        for (const std::uint8_t b : bytes) {
            if (b != 0) {
                return false;
            }
        }
        return true;
    };
    // Zero octets after the sequence are tolerated, but they cost the signature its canonical
    // status below. Anything that is not a sequence of two INTEGERs falls through to the raw form,
    // since a raw r may happen to start with 0x30.
    if (read && read->element.tag == 0x30 && only_zeros(read->rest)) {
        const auto parts = der::children(read->element);
        if (parts && parts->size() == 2 && (*parts)[0].tag == 0x02 && (*parts)[1].tag == 0x02) {
            bool canonical = read->rest.empty();
            for (const der::Element& integer : *parts) {
                const ByteView c = integer.content;
                // An INTEGER is canonical here when it is not empty, not negative and not padded:
                // 00 80 needs its zero as a sign octet, while 00 7F does not.
                canonical = canonical && !c.empty() && c[0] < 0x80 &&
                            !(c.size() >= 2 && c[0] == 0 && c[1] < 0x80);
            }
            if (!canonical) {
                notes.push_back(kEcdsaNotCanonicalNote);
            }
            const auto r = fixed_width_unsigned((*parts)[0].content, width);
            const auto s = fixed_width_unsigned((*parts)[1].content, width);
            // Once the DER shape has matched, a value that is too wide ends the attempt; the raw
            // form is not tried.
            if (!r || !s) {
                return std::nullopt;
            }
            Bytes out = *r;
            out.insert(out.end(), s->begin(), s->end());
            return out;
        }
    }
    if (signature.size() == 2 * width) {
        notes.push_back(kEcdsaRawNote);
        return Bytes(signature.begin(), signature.end());
    }
    return std::nullopt;
}

}  // namespace folionix::sign
