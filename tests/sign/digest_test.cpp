/*
 * Runs the algorithms of one table through digest() and compares them with fixed answers for "abc"
 * and with the openssl command line on a longer message. A message can be passed as one view or as
 * a list of slices, and the result must not depend on where it is cut. The lookups between
 * algorithms, names and OIDs are checked last. An openssl that knows each listed algorithm has to
 * be on the path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crypt/hex.hpp"
#include "sign/digest.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::sign {
namespace {

using crypt::test::to_hex;

struct DigestCase {
    DigestAlgorithm algorithm;
    // Serves as the option of openssl dgst, without its dash, and as the label on failures.
    const char* openssl_name;
    const char* abc;  // the digest of "abc" from the standard's examples
};

// The first two tests see just the algorithms listed here, while the last one counts up to
// kDigestAlgorithmCount; a new algorithm needs a row of its own.
const DigestCase kCases[] = {
    {DigestAlgorithm::Sha1, "sha1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {DigestAlgorithm::Sha224, "sha224", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {DigestAlgorithm::Sha256, "sha256",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {DigestAlgorithm::Sha384, "sha384",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {DigestAlgorithm::Sha512, "sha512",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
     "454d4423643ce80e2a9ac94fa54ca49f"},
    {DigestAlgorithm::Sha512_224, "sha512-224",
     "4634270f707b6a54daae7530460842e20e37ed265ceee9a43e8924aa"},
    {DigestAlgorithm::Sha512_256, "sha512-256",
     "53048e2681941ef99b2e29b76b4c7dabe4c2d0c634fc6d46e0e2f13107e7af23"},
    {DigestAlgorithm::Sha3_224, "sha3-224",
     "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
    {DigestAlgorithm::Sha3_256, "sha3-256",
     "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
    {DigestAlgorithm::Sha3_384, "sha3-384",
     "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25"},
    {DigestAlgorithm::Sha3_512, "sha3-512",
     "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057"
     "340b4cf408d5a56592f8274eec53f0"},
    {DigestAlgorithm::Ripemd160, "ripemd160", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
};

TEST(Digests, PublishedVectorsAndSplitSlices) {
    const std::string abc = "abc";
    const ByteView a = as_bytes("a");
    const ByteView bc = as_bytes("bc");
    // The empty slice in the middle must add nothing and must not end the message early.
    const std::vector<ByteView> split = {a, {}, bc};
    for (const DigestCase& c : kCases) {
        SCOPED_TRACE(c.openssl_name);
        EXPECT_EQ(to_hex(digest(c.algorithm, as_bytes(abc))), c.abc);
        EXPECT_EQ(to_hex(digest(c.algorithm, split)), c.abc);
        EXPECT_EQ(digest(c.algorithm, as_bytes(abc)).size(), digest_output_len(c.algorithm));
        // No slices, empty slices and one empty slice are all the empty message.
        const Bytes empty = digest(c.algorithm, std::vector<ByteView>{});
        EXPECT_EQ(empty, digest(c.algorithm, std::vector<ByteView>{{}, {}}));
        EXPECT_EQ(empty, digest(c.algorithm, ByteView{}));
    }
}

// A message of many blocks in uneven slices digests as `openssl dgst` digests the whole file.
TEST(Digests, EqualTheCommandLineOverUnevenSlices) {
    Bytes data(100000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // i * 7 alone repeats every 256 bytes. Adding i >> 8 makes neighbouring stretches differ,
        // so blocks taken in the wrong order change the digest.
        data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    const auto path = testing::unique_temp_path("sign-digest.bin");
    // The stream is a temporary that closes at the end of this statement, so the data is in the
    // file before openssl opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    const ByteView all(data);
    // The cuts fall at 1, 128 and 4224, leaving 95776 bytes for the last slice. The single first
    // byte has to be buffered, and the second slice then completes 128 bytes, one block of SHA-512
    // or two of SHA-256.
    const std::vector<ByteView> slices = {all.first(1), all.subspan(1, 127), all.subspan(128, 4096),
                                          all.subspan(4224)};
    for (const DigestCase& c : kCases) {
        // With -r openssl prints the digest first, then a space and the file name, so the text up
        // to the first space is the digest.
        const std::string answer = testing::command_output(
            "openssl dgst -" + std::string(c.openssl_name) + " -r " + path.string());
        ASSERT_FALSE(answer.empty()) << c.openssl_name;
        EXPECT_EQ(to_hex(digest(c.algorithm, slices)), answer.substr(0, answer.find(' ')))
            << c.openssl_name;
    }
    std::filesystem::remove(path);
}

TEST(Digests, NamesAndIdentifiers) {
    // Casting from plain numbers pins the order of the enum: inserting a value before these shifts
    // them and fails here.
    EXPECT_EQ(digest_name(static_cast<DigestAlgorithm>(5)), "SHA-512/224");
    EXPECT_EQ(digest_name(static_cast<DigestAlgorithm>(11)), "RIPEMD-160");
    EXPECT_EQ(digest_from_oid("2.16.840.1.101.3.4.2.10"), DigestAlgorithm::Sha3_512);
    EXPECT_EQ(digest_from_oid("1.3.14.3.2.26"), DigestAlgorithm::Sha1);
    // This OID stands for RSA signing with SHA-256, not for a digest. In the next one the last arc
    // is 01, which must not pass for the 1 of SHA-256.
    EXPECT_EQ(digest_from_oid("1.2.840.113549.1.1.11"), std::nullopt);
    EXPECT_EQ(digest_from_oid("2.16.840.1.101.3.4.2.01"), std::nullopt);
    // The way there and back works for each algorithm only if no two share an OID.
    for (std::size_t i = 0; i < kDigestAlgorithmCount; ++i) {
        const auto algorithm = static_cast<DigestAlgorithm>(i);
        EXPECT_EQ(digest_from_oid(digest_oid(algorithm)), algorithm);
    }
}

}  // namespace
}  // namespace folionix::sign
