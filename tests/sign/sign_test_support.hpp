#pragma once

// Shared by the signature library's tests: files of the corpus PKI, and the openssl command line
// as the outside reader that makes keys and signatures and answers for certificates.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "sign/bytes.hpp"
#include "sign/der/element.hpp"
#include "sign/key_algorithm.hpp"
#include "sign/x509/certificate.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_files.hpp"

namespace folionix::sign::test {

inline const std::filesystem::path kPki = testing::kCorpus / "signatures" / "pki";

inline Bytes read_bytes(const std::filesystem::path& path) { return testing::read_file_bytes(path); }

inline void write_bytes(const std::filesystem::path& path, ByteView bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a shell command, a list of commands included, with its output dropped; true when it
// succeeded.
inline bool run(const std::string& command) {
    return std::system(("{ " + command + "; } 2>/dev/null >/dev/null").c_str()) == 0;
}

using folionix::testing::TempFolder;

// A fresh RSA key made by the command line as the PEM file `key`, and its public key as the
// library reads it; nothing when the command line failed.
inline std::optional<KeyAlgorithm> generated_rsa_key(const TempFolder& folder,
                                                     const std::string& key, int bits) {
    const bool made =
        run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + std::to_string(bits) +
            " -out " + key + " && openssl pkey -in " + key + " -pubout -outform DER -out " +
            folder.file("pub.der"));
    if (!made) return std::nullopt;
    const Bytes spki = read_bytes(folder.file("pub.der"));
    return x509::parse_spki(der::read_single_element(spki, false).value()).value();
}

}  // namespace folionix::sign::test
