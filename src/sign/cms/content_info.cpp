/*
 * Opens the ContentInfo wrapper and finds the signerInfos among the members inside. The index is a
 * position in the vector that signed_data_members returns, so that call comes first.
 */
#include "sign/cms/content_info.hpp"

#include "base/try.hpp"
#include "sign/cms/cms_error.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/der/oid.hpp"

namespace folionix::sign::cms {

Result<std::vector<der::Element>> signed_data_members(ByteView bytes, bool ber) {
    // Bytes behind the ContentInfo are ignored, while the [0] wrapper inside must hold exactly one
    // element.
    const der::ReadResult read = FOLIONIX_TRY(der::read_element(bytes, ber));
    const der::Element info = FOLIONIX_TRY(der::expect_tag(read.element, 0x30, "ContentInfo"));
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(info));
    if (parts.size() != 2) {
        return std::unexpected(cms_error("ContentInfo"));
    }
    if (FOLIONIX_TRY(der::oid_to_string(parts[0])) != kSignedDataOid) {
        return std::unexpected(cms_error("not SignedData"));
    }
    const der::Element content = FOLIONIX_TRY(der::expect_tag(parts[1], 0xA0, "content"));
    const der::Element signed_data = FOLIONIX_TRY(der::read_single_element(content.content, ber));
    return der::children(signed_data);
}

Result<std::size_t> signer_infos_index(const std::vector<der::Element>& members) {
    // Counts down from the end and stops after index 3: five members are tried at 4, then 3, and
    // three or fewer not at all.
    for (std::size_t i = members.size(); i-- > 3;) {
        if (members[i].tag == 0x31) {
            return i;
        }
    }
    return std::unexpected(cms_error("no signerInfos"));
}

}  // namespace folionix::sign::cms
