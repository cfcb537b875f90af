/*
 * Builds RFC 3161 requests, lets the openssl command line answer them, and checks how the answers
 * are read, verified and judged for trust. The fixture sets up an authority in a temporary folder;
 * its helpers turn a request file into a response, and a response into a bare token.
 * parse_response takes a response with its request, while verify_token takes a token alone. Trust
 * is a separate step that needs the authority's certificate, candidate certificates, a time and a
 * trust list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "crypt/hex.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/der/writer.hpp"
#include "sign/pdf/certificate_checks.hpp"
#include "sign/pdf/hex_text.hpp"
#include "sign/tsa/timestamp.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::tsa {
namespace {

using crypt::test::from_hex;

const std::string kTestingCa = (test::kPki / "testing-ca").string();

x509::Certificate certificate_file(const std::string& path) {
    return x509::parse_certificates(test::read_bytes(path)).value().at(0);
}

// A time-stamp authority answering offline with openssl ts -reply and the corpus PKI's
// authority, and tokens of a certificate without the time-stamping purpose.
class TimestampAuthority : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pfx file has an empty password and -nodes leaves the exported key unencrypted, so
        // openssl ts can read it without asking. The PEM file holds both key and certificate,
        // which is why the configuration can name it three times.
        ASSERT_TRUE(test::run("openssl pkcs12 -in " + kTestingCa + "/root/tsa.pfx -passin pass: " +
                              "-nodes -out " + folder.file("tsa.pem")));
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before openssl opens them. SHA-1 is not among the digests, and the rejection
        // test relies on that.
        std::ofstream(folder.file("tsa.cnf"))
            << "[ tsa ]\ndefault_tsa = tsa_config\n[ tsa_config ]\n"
            << "serial = " << folder.file("serial") << "\n"
            << "signer_cert = " << folder.file("tsa.pem") << "\n"
            << "signer_key = " << folder.file("tsa.pem") << "\n"
            << "certs = " << folder.file("tsa.pem") << "\n"
            << "signer_digest = sha256\ndefault_policy = 1.2.3.4.1\n"
            << "digests = sha256, sha384\ness_cert_id_alg = sha256\n";
        std::ofstream(folder.file("serial")) << "007F\n";  // answers with serial 80, as 00 80
        std::ofstream(folder.file("data")) << "signature value";
        data_digest = digest(DigestAlgorithm::Sha256, test::read_bytes(folder.file("data")));
    }

    // The authority's answer to a request file.
    Bytes reply(const std::string& request) {
        const std::string out = folder.file("reply.tsr");
        // The exit status below is not checked, so an old answer left in place could pass for the
        // reply to a new request.
        std::filesystem::remove(out);
        test::run("openssl ts -reply -config " + folder.file("tsa.cnf") + " -queryfile " + request +
                  " -out " + out);
        return test::read_bytes(out);
    }

    // The answer to a request that openssl writes for the data with `options`.
    Bytes reply_to_query(const std::string& options) {
        const std::string request = folder.file("query.tsq");
        EXPECT_TRUE(test::run("openssl ts -query -data " + folder.file("data") + " " + options +
                              " -out " + request));
        return reply(request);
    }

    // Has openssl cut the token out of a granted response, as an independent check on the bytes
    // parse_response returns. The file names are reused, so a later call overwrites the earlier
    // token.
    Bytes token_of(const Bytes& response) {
        test::write_bytes(folder.path() / "token.tsr", response);
        EXPECT_TRUE(test::run("openssl ts -reply -in " + folder.file("token.tsr") +
                              " -token_out -out " + folder.file("token.der")));
        return test::read_bytes(folder.file("token.der"));
    }

    test::TempFolder folder{"sign-tsa"};
    // SHA-256 of the data file, the same imprint that openssl writes for a -sha256 query.
    Bytes data_digest;
};

TEST(TimestampRequest, EncodesOnlyWhatIsSet) {
    const Bytes imprint(32, 0xAB);
    auto request = TimestampRequest::create(DigestAlgorithm::Sha256, imprint).value();
    // The algorithm identifier is 11 bytes (0B), the object identifier alone with no NULL
    // parameters after it.
    const Bytes imprint_field = der::encode_sequence(
        {from_hex("300B0609608648016503040201"), der::encode_element(0x04, imprint)});
    // A new request asks for the certificate (0101FF) and has neither policy nor nonce.
    EXPECT_EQ(request.encode().value(),
              der::encode_sequence({from_hex("020101"), imprint_field, from_hex("0101FF")}));

    // A false flag is left out, as DER requires for a default value. The last 020101 is the nonce,
    // equal in bytes to the version in front and told apart by its position.
    request.cert_req = false;
    request.nonce = 1;
    EXPECT_EQ(request.encode().value(),
              der::encode_sequence({from_hex("020101"), imprint_field, from_hex("020101")}));
    // The top bit is set, so the integer needs a leading zero byte to stay positive and takes 9
    // bytes. The policy goes before the nonce; 1.2.3 becomes 2A 03, as 1 * 40 + 2 = 42 = 0x2A.
    request.nonce = 0x8000000000000001;
    request.policy = "1.2.3";
    EXPECT_EQ(request.encode().value(),
              der::encode_sequence({from_hex("020101"), imprint_field, from_hex("06022A03"),
                                    from_hex("0209008000000000000001")}));
    request.policy = "1..2";
    EXPECT_FALSE(request.encode());

    EXPECT_EQ(TimestampRequest::create(DigestAlgorithm::Sha256, Bytes(20)).error().to_string(),
              "malformed data: RFC 3161 imprint length does not match its digest algorithm");
}

// Our request goes to openssl's authority, and its answer is read back against it.
TEST_F(TimestampAuthority, AnswerToOurRequestChecks) {
    const auto request = TimestampRequest::create(DigestAlgorithm::Sha256, data_digest).value();
    test::write_bytes(folder.path() / "ours.tsq", request.encode().value());
    const Bytes response = reply(folder.file("ours.tsq"));
    const auto info = parse_response(response, request);
    ASSERT_TRUE(info) << info.error().to_string();
    EXPECT_EQ(info->imprint, data_digest);
    EXPECT_EQ(info->algorithm, DigestAlgorithm::Sha256);
    EXPECT_EQ(info->policy, "1.2.3.4.1");
    // The leading zero is DER's sign byte and is dropped from the reported serial.
    EXPECT_EQ(info->serial, Bytes{0x80});
    EXPECT_EQ(info->token, token_of(response));
    EXPECT_GE(info->generation_time.year, 2024u);

    // The same answer to another digest, or the same digest named by another algorithm.
    Bytes other_digest = data_digest;
    // One flipped bit keeps the length at 32, so create still accepts the digest and
    // parse_response has to find the mismatch.
    other_digest[0] ^= 1;
    const auto other = TimestampRequest::create(DigestAlgorithm::Sha256, other_digest).value();
    EXPECT_EQ(parse_response(response, other).error().to_string(),
              "malformed data: RFC 3161: message imprint does not match the requested digest");
    // SHA3-256 digests are 32 bytes long too, so the length can't give the change away: the
    // algorithm has to be compared along with the digest.
    auto renamed = request;
    renamed.algorithm = DigestAlgorithm::Sha3_256;
    EXPECT_EQ(parse_response(response, renamed).error().to_string(),
              "malformed data: RFC 3161: message imprint does not match the requested digest");
}

TEST_F(TimestampAuthority, ResponsesThatDoNotCheck) {
    const auto request = TimestampRequest::create(DigestAlgorithm::Sha256, data_digest).value();
    // SHA-1 is not among the authority's digests: status 2, no token.
    EXPECT_EQ(parse_response(reply_to_query("-sha1 -cert"), request).error().to_string(),
              "malformed data: RFC 3161: TSA rejected the request (status 2)");
    // Without certReq the token carries no certificate to check it with.
    const Bytes bare = reply_to_query("-sha256");
    EXPECT_EQ(parse_response(bare, request).error().to_string(),
              "malformed data: RFC 3161: TSA certificate is missing");

    const Bytes response = reply_to_query("-sha256 -cert");
    ASSERT_TRUE(parse_response(response, request));
    Bytes trailing = response;
    trailing.push_back(0);
    EXPECT_EQ(parse_response(trailing, request).error().to_string(),
              "malformed data: trailing bytes after DER element");
    const std::string limit =
        "malformed data: RFC 3161: response is empty or exceeds the 4 MiB limit";
    EXPECT_EQ(parse_response({}, request).error().to_string(), limit);
    // The limit itself is allowed: one byte more gives the size error, while exactly
    // kMaxResponseSize zero bytes fail for another reason.
    EXPECT_EQ(parse_response(Bytes(kMaxResponseSize + 1), request).error().to_string(), limit);
    EXPECT_NE(parse_response(Bytes(kMaxResponseSize), request).error().to_string(), limit);
    // DER written by hand, getting further each time: an empty response, an empty status sequence,
    // then status 1, which counts as granted but has no token after it.
    EXPECT_EQ(parse_response(from_hex("3000"), request).error().to_string(),
              "malformed data: RFC 3161: missing status");
    EXPECT_EQ(parse_response(from_hex("30023000"), request).error().to_string(),
              "malformed data: RFC 3161: missing status value");
    EXPECT_EQ(parse_response(from_hex("30053003020101"), request).error().to_string(),
              "malformed data: RFC 3161: granted response has no time-stamp token");

    // A changed TSTInfo no longer has the digest that was signed.
    const Bytes token = token_of(response);
    const auto parsed = cms::parse_signed_data(token).value();
    const Bytes& tstinfo = *parsed.content;
    const auto at = std::search(token.begin(), token.end(), tstinfo.begin(), tstinfo.end());
    ASSERT_NE(at, token.end());
    Bytes changed = token;
    // Flips one bit in the byte before the last of the TSTInfo. The token keeps its size and still
    // parses, so the digest comparison is what catches the change.
    changed[static_cast<std::size_t>(at - token.begin()) + tstinfo.size() - 2] ^= 1;
    EXPECT_EQ(verify_token(changed).error().to_string(),
              "malformed data: RFC 3161: token signed message digest does not match TSTInfo");
    EXPECT_EQ(verify_token({}).error().to_string(),
              "malformed data: RFC 3161: token is empty or exceeds the 2 MiB limit");
}

// The authority is trusted through its chain only because it is a time-stamping authority: a
// token signed by an ordinary end entity under the same trusted root checks, but sets no trusted
// time.
TEST_F(TimestampAuthority, OnlyTimeStampingCertificatesAreTrusted) {
    const std::vector<x509::Certificate> trusted = {
        certificate_file(kTestingCa + "/root/root.cert.pem")};
    const Bytes token = token_of(reply_to_query("-sha256 -cert"));
    const TimestampInfo info = verify_token(token).value();
    const auto authority = authority_certificate(token);
    ASSERT_TRUE(authority);
    EXPECT_TRUE(authority_trusted_at(*authority, info.generation_time, cms::certificates_of(token),
                                     trusted));

    // The genuine TSTInfo is signed again with another key. Its content, and with it the
    // generation time, stays the same, so a different verdict has to come from the signer's side.
    const auto content = cms::parse_signed_data(token).value().content.value();
    test::write_bytes(folder.path() / "tstinfo.der", content);
    // -nodetach keeps the content inside the token, -binary stops openssl from converting line
    // ends in the DER, and -certfile adds the chain that certificates_of later offers as
    // candidates.
    ASSERT_TRUE(test::run(
        "openssl pkcs12 -in " + kTestingCa + "/interm/signer1-long.pfx -passin pass: -nodes " +
        "-out " + folder.file("signer.pem") + " && openssl cms -sign -nodetach -binary " +
        "-econtent_type id-smime-ct-TSTInfo -md sha256 -outform DER -in " +
        folder.file("tstinfo.der") + " -signer " + folder.file("signer.pem") + " -certfile " +
        kTestingCa + "/ca-chain.cert.pem -out " + folder.file("signer-token.der")));
    const Bytes forged = test::read_bytes(folder.file("signer-token.der"));
    const auto forged_info = verify_token(forged);
    ASSERT_TRUE(forged_info) << forged_info.error().to_string();
    const auto signer = authority_certificate(forged);
    ASSERT_TRUE(signer);
    const std::vector<x509::Certificate> candidates = cms::certificates_of(forged);
    // The general check accepts this signer at that time, so the refusal that follows is not due
    // to expiry or a broken chain.
    EXPECT_TRUE(
        pdf::valid_and_trusted_at(forged_info->generation_time, *signer, candidates, trusted));
    EXPECT_FALSE(authority_trusted_at(*signer, forged_info->generation_time, candidates, trusted));
    // The chain alone vouches for both; only the purpose tells them apart.
    EXPECT_TRUE(
        authority_chain_trusted(*signer, candidates, forged_info->generation_time, trusted));
    EXPECT_TRUE(authority_chain_trusted(*authority, cms::certificates_of(token),
                                        info.generation_time, trusted));
    EXPECT_FALSE(authority_chain_trusted(*authority, cms::certificates_of(token),
                                         info.generation_time, {}));
}

// The document time stamp and the token inside the signature of a PAdES file.
TEST(TimestampCorpus, TokensOfLongTermFileCheck) {
    FOLIONIX_REQUIRE_CORPUS();
    const test::TempFolder folder("sign-tsa-corpus");
    const auto pdf =
        std::filesystem::absolute(testing::kCorpus / "signatures/pyhanko-pades-lta-dss.pdf");
    // pdfsig -dump writes the signatures into the working directory as the PDF's name plus .sig0
    // and .sig1, hence the cd and the absolute path.
    ASSERT_TRUE(test::run("cd " + folder.path().string() + " && pdfsig -dump " + pdf.string()));
    const Bytes signature = test::read_bytes(folder.path() / "pyhanko-pades-lta-dss.pdf.sig0");
    const Bytes document_stamp = test::read_bytes(folder.path() / "pyhanko-pades-lta-dss.pdf.sig1");
    const auto embedded = cms::parse_signed_data(signature).value().signer.timestamp_token;
    ASSERT_TRUE(embedded);
    const std::vector<x509::Certificate> trusted = {
        certificate_file((test::kPki / "signing-chain/Root-CA.cert.pem").string())};
    for (const Bytes& token : {*embedded, document_stamp}) {
        const auto info = verify_token(token);
        ASSERT_TRUE(info) << info.error().to_string();
        EXPECT_EQ(info->algorithm, DigestAlgorithm::Sha256);
        EXPECT_EQ(info->token, token);
        const auto authority = authority_certificate(token);
        ASSERT_TRUE(authority);
        EXPECT_TRUE(authority_trusted_at(*authority, info->generation_time,
                                         cms::certificates_of(token), trusted));
    }
    const TimestampInfo stamp = verify_token(*embedded).value();
    EXPECT_EQ(stamp.generation_time.to_string(), "2020.11.01 00:00:00 UTC");
    // The embedded token stamps the signature value.
    const auto signer = cms::parse_signed_data(signature).value().signer;
    // Hashes the raw signature value, not the signed document, with the algorithm that the stamp
    // names.
    EXPECT_EQ(stamp.imprint, digest(stamp.algorithm, signer.signature));
}

TEST(HexText, UpperCasePairs) {
    EXPECT_EQ(pdf::hex_upper(Bytes{0x00, 0xAB}), "00AB");
    EXPECT_EQ(pdf::hex_upper({}), "");
}

}  // namespace
}  // namespace folionix::sign::tsa
