#pragma once

#include "crypt/secret_bytes.hpp"
#include "sign/error.hpp"

namespace folionix::sign::pkcs12 {

// The DER of a digital-ID file given in any of its three forms: binary (the bytes from the first
// SEQUENCE octet on, trailing white space allowed after the element), base64 text, or base64
// inside PEM armour of any label. The element is not read here.
struct FileBody {
    crypt::SecretBytes decoded;  // base64 and PEM forms: plain key bags may be inside
    ByteView binary;  // the binary form, into the caller's bytes
    bool is_binary = false;
    ByteView der() const { return is_binary ? binary : decoded.view(); }
};
Result<FileBody> file_body(ByteView bytes);

// Strict base64 (RFC 4648 section 4) with white space removed first: padding required and
// canonical. Errors are "base64: " and the decoder's words, under the PKCS #12 prefix.
Result<Bytes> decode_base64(ByteView text);

// The bytes tab, line feed, form feed, carriage return and space.
bool is_file_white_space(std::uint8_t byte);

}  // namespace folionix::sign::pkcs12
