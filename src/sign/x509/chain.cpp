/*
 * Grows a chain one issuer at a time, from the end certificate upwards, by searching the caller's
 * candidates. A candidate must match by name and signature before the CA, path length and validity
 * rules are tried; failing one of those leaves a message and the search moves on. The first
 * candidate to pass is taken and never undone, so the order of the candidates can decide the
 * chain.
 */
#include "sign/x509/chain.hpp"

#include <algorithm>

namespace folionix::sign::x509 {
namespace {

constexpr std::string_view kNotCaMessage =
    "The certificate of {} is not a CA certificate that may issue certificates, so it is not used "
    "to vouch for {}.";
constexpr std::string_view kPathLengthMessage =
    "The certificate of {} does not allow this many CA certificates below it (path length), so it "
    "is not used to vouch for {}.";
constexpr std::string_view kValidityMessage =
    "The certificate of {} was not valid at the time of signing, so it is not used to vouch for "
    "{}.";

Message chain_message(std::string_view templ, const Certificate& issuer,
                      const Certificate& issued) {
    return Message(templ, MessageArg{MessageArg::Pair{issuer.subject.display_name(),
                                                      issued.subject.display_name()}});
}

// Version 1 and 2 certificates without basic constraints count as CAs only as self-signed roots.
bool counts_as_ca(const Certificate& p) {
    // `version` is the encoded number, so below 2 means version 1 or 2. For version 3 the answer
    // rests on `is_ca` alone.
    if (p.version < 2 && !p.has_basic_constraints) {
        return p.issuer.der == p.subject.der && p.is_signed_by(p.public_key);
    }
    return p.is_ca;
}

}  // namespace

Chain build_chain(const Certificate& end, const std::vector<Certificate>& candidates,
                  const std::optional<der::Time>& time) {
    Chain chain;
    chain.certificates.push_back(&end);
    while (chain.certificates.size() < kMaxChainLength) {
        const Certificate& c = *chain.certificates.back();
        if (c.issuer.der == c.subject.der) {
            break;
        }
        const Certificate* accepted = nullptr;
        for (const Certificate& p : candidates) {
            if (p.subject.der != c.issuer.der) {
                continue;
            }
            // Compares whole certificates, not addresses, so a duplicate among the candidates or a
            // loop of CAs that signed each other cannot add the same one twice.
            const bool already = std::any_of(chain.certificates.begin(), chain.certificates.end(),
                                             [&](const Certificate* in) { return *in == p; });
            if (already || !c.is_signed_by(p.public_key)) {
                continue;
            }
            if (!counts_as_ca(p) || (p.key_usage && (*p.key_usage & kKeyCertSign) == 0)) {
                chain.problem = chain_message(kNotCaMessage, p, c);
                continue;
            }
            // The chain so far, less the end certificate, is the CAs below p. With the end and one
            // CA in it, 2 - 1 = 1, so a path length of 0 is refused and 1 passes.
            if (p.path_len && *p.path_len < chain.certificates.size() - 1) {
                chain.problem = chain_message(kPathLengthMessage, p, c);
                continue;
            }
            if (time && !p.valid_at(*time)) {
                chain.problem = chain_message(kValidityMessage, p, c);
                continue;
            }
            accepted = &p;
            break;
        }
        if (accepted == nullptr) {
            break;
        }
        // A message from a candidate turned down in this round no longer applies once another is
        // accepted.
        chain.problem.reset();
        chain.certificates.push_back(accepted);
    }
    return chain;
}

}  // namespace folionix::sign::x509
