#pragma once

#include <cstddef>
#include <vector>

#include "sign/der/element.hpp"

namespace folionix::sign::cms {

// The members of the SignedData that a ContentInfo at the front of the bytes holds (version,
// digestAlgorithms, encapContentInfo, then the optional certificates and CRLs and the
// signerInfos), read in BER mode when `ber` is set. Views into the bytes.
Result<std::vector<der::Element>> signed_data_members(ByteView bytes, bool ber);

// The position of the signerInfos SET among the members: the last SET after encapContentInfo.
Result<std::size_t> signer_infos_index(const std::vector<der::Element>& members);

}  // namespace folionix::sign::cms
