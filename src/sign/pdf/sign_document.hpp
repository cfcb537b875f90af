#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "sign/error.hpp"
#include "sign/pdf/appearance.hpp"
#include "sign/pkcs12/digital_id.hpp"

namespace folionix::sign {

// What a signing is asked to do.
struct SignRequest {
    std::optional<std::array<double, 4>> rect;  // a new field's widget; none: invisible
    std::string signing_time;                   // the /M date, written as it is
    std::optional<std::string> field_name;      // an existing field to sign; none: a new field
    std::optional<std::string> new_field_name;  // none: "Signature1", "Signature2" ...
    std::optional<std::string> reason;
    std::optional<std::string> location;
    std::optional<std::string> contact_info;
    std::uint64_t page = 0;  // of a new field, from 0
    bool certify = false;
    std::uint8_t certify_level = 1;  // 1 no changes, 2 forms and signing, 3 also comments
    AppearanceOptions appearance;
    // Mixed into the identifier the save gives a file that has none. The document session
    // hands in the seed its own saves of the document use, so the signed file's identifier is
    // the one a save of it would have given.
    std::uint64_t id_seed = 0x5175'6962'5369'676E;
};

namespace pdf {

// Why a signed document that can only be written anew is not changed: every signature of it
// would break.
inline constexpr std::string_view kSignedRewriteRefusal =
    "this document is signed: rewriting it would invalidate its signatures (save it "
    "incrementally instead)";

// A time-stamp authority as signing reaches it: the DER of an RFC 3161 TimeStampReq in, the DER
// of its TimeStampResp out. Called at most once per signing, on the signing thread.
using TimestampProvider = std::function<Result<Bytes>(ByteView request)>;

// The bytes of the document signed as asked: an incremental update holding the signature
// dictionary, its field and appearance, with a detached CMS signature (ETSI.CAdES.detached) in
// /Contents, time-stamped by the provider when one is given. The document itself is not changed.
// A document that holds signatures and would be written anew (repaired, or never saved) is
// refused with kSignedRewriteRefusal.
Result<Bytes> sign_document(const cos::Document& document, const DigitalId& identity,
                            const SignRequest& request,
                            const TimestampProvider* provider = nullptr);

}  // namespace pdf
}  // namespace folionix::sign
