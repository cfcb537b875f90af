#pragma once

#include <optional>
#include <string>

#include "crypt/encryption_dict.hpp"

namespace folionix::crypt::test {

// What qpdf, run as an oracle, reports about an encrypted corpus file opened with a password.
struct CorpusEncryption {
    EncryptionDict dict;
    Bytes id0;
    Bytes file_key;              // "Encryption key"
    bool owner = false;          // "Supplied password is owner password"
    std::string user_password;   // "User password" (revisions 2 to 4, when owner)
};

// A shell command's standard output; none when it fails (qpdf's exit code 3, warnings, counts
// as success).
std::optional<std::string> run(const std::string& command);

// The text as one shell word.
std::string quoted(const std::string& text);

// Reads the file's /Encrypt values and first /ID string through `qpdf --json`, and the key and
// role through `qpdf --show-encryption-key`. None, with a test failure, when qpdf refuses.
std::optional<CorpusEncryption> read_corpus_encryption(const std::string& path,
                                                       const std::string& password);

}  // namespace folionix::crypt::test
