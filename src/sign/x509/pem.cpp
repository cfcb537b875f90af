/*
 * Gets certificates out of files and out of digital-ID bags. File input is either one DER
 * certificate or text scanned line by line, where the lines between the markers are joined,
 * decoded from Base64 and parsed. The two entry points differ on bad data: a broken certificate
 * fails the whole file, but a broken bag is merely left out.
 */
#include "sign/x509/pem.hpp"

#include <array>
#include <optional>
#include <string>

#include "base/base64.hpp"
#include "base/try.hpp"
#include "crypt/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::sign::x509 {
namespace {

constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";

// Standard Base64 with white space and "=" ignored wherever they stand.
Result<Bytes> decode_block(std::string_view text) {
    std::array<int, 256> values;
    values.fill(-1);
    for (std::size_t i = 0; i < base::kBase64Alphabet.size(); ++i) {
        values[static_cast<unsigned char>(base::kBase64Alphabet[i])] = static_cast<int>(i);
    }
    Bytes out;
    std::uint32_t group = 0;
    int count = 0;
    for (const char ch : text) {
        if (ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r' || ch == ' ' || ch == '=') {
            continue;
        }
        const int v = values[static_cast<unsigned char>(ch)];
        if (v < 0) {
            return std::unexpected(Error::malformed("PEM base64"));
        }
        // Each character adds 6 bits, so four fill exactly three octets.
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // A short last group still holds whole octets above some filler bits: three characters give 18
    // bits, so two octets and 2 bits to drop, and two give 12 bits, so one octet and 4 to drop.
    // "TQ==" is 19 and 16, making 1232, and 1232 >> 4 is 77, the letter M.
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    } else if (count == 2) {
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    }
    return out;
}

}  // namespace

Result<std::vector<Certificate>> parse_certificates(ByteView bytes) {
    // 0x30 is the SEQUENCE tag that opens a DER certificate. Input starting with it is never tried
    // as PEM, so a parse error here is the final result.
    if (!bytes.empty() && bytes[0] == 0x30) {
        std::vector<Certificate> one;
        one.push_back(FOLIONIX_TRY(parse_certificate(bytes)));
        return one;
    }
    const std::string text = crypt::utf8_lossy(as_text(bytes));
    std::vector<Certificate> found;
    std::optional<std::string> block;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = text.size();
        }
        // Trimming also removes the CR of CRLF line ends, without which the markers would not
        // compare equal.
        const std::string_view line =
            base::trim_white_space(std::string_view(text).substr(start, end - start));
        if (line == kEnd) {
            if (block) {
                const Bytes der = FOLIONIX_TRY(decode_block(*block));
                found.push_back(FOLIONIX_TRY(parse_certificate(der)));
                block.reset();
            }
        } else if (line == kBegin) {
            // A second begin marker before the end marker drops the lines gathered so far and
            // starts afresh. A block still open at the end of the text adds nothing.
            block.emplace();
        } else if (block) {
            block->append(line);
        }
        if (last) {
            break;
        }
        start = end + 1;
    }
    if (found.empty()) {
        return std::unexpected(Error::malformed("no certificate found (expected DER or PEM)"));
    }
    return found;
}

// The pointers refer to elements of `bags`, so the vector must outlive the result and must not be
// resized meanwhile.
std::vector<std::pair<Certificate, const Bag*>> certificates_of_bags(const std::vector<Bag>& bags) {
    std::vector<std::pair<Certificate, const Bag*>> out;
    for (const Bag& bag : bags) {
        if (bag.kind != Bag::Kind::Certificate) {
            continue;
        }
        if (auto certificate = parse_certificate(bag.value)) {
            out.emplace_back(std::move(*certificate), &bag);
        }
    }
    return out;
}

}  // namespace folionix::sign::x509
