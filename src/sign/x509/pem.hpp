#pragma once

#include <utility>
#include <vector>

#include "sign/x509/certificate.hpp"

namespace folionix::sign::x509 {

// One DER certificate, or PEM text with any number of CERTIFICATE blocks (other blocks and text
// between them are skipped): a non-empty list in the order found.
Result<std::vector<Certificate>> parse_certificates(ByteView bytes);

// One decoded bag of a digital-ID file.
struct Bag {
    enum class Kind : std::uint8_t { Certificate, Other };
    Kind kind = Kind::Other;
    Bytes value;
};

// The certificates of the certificate bags that parse, each with the bag it came from.
std::vector<std::pair<Certificate, const Bag*>> certificates_of_bags(const std::vector<Bag>& bags);

}  // namespace folionix::sign::x509
