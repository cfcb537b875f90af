/*
 * Checks how CRLs and OCSP responses are parsed and turned into a revocation status for one
 * certificate, its issuer and a moment in time. The fixture writes a small openssl CA database,
 * and its tests obtain DER from crl() or ocsp(), parse it, then ask crl_status or ocsp_status.
 * Some tests alter the decoded structure between those two steps, so that a single condition
 * decides the outcome. The parsing tests build DER by hand and compare exact error texts, while a
 * status that cannot be established shows up as Kind::Unknown. The last test takes its revocation
 * data from the security store of a corpus PDF.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cos/document.hpp"
#include "crypt/hex.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/pdf/dss_streams.hpp"
#include "sign/revocation/crl.hpp"
#include "sign/revocation/ocsp.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::revocation {
namespace {

using crypt::test::from_hex;
using Kind = RevocationStatus::Kind;

// Kept as strings rather than paths because they are joined into shell commands as well as file
// names. kPki is defined earlier, in the support header, so it is initialised before these two.
const std::string kInterm = (test::kPki / "testing-ca/interm").string();
const std::string kRoot = (test::kPki / "testing-ca/root").string();

// Takes the first certificate of the PEM file and ignores further ones.
x509::Certificate certificate_file(const std::string& path) {
    return x509::parse_certificates(test::read_bytes(path)).value().at(0);
}

// Going through Unix seconds lets a shift carry across minutes, days and months. 2020-11-01
// 00:00:00 is day 18567, or 1604188800 seconds; shifted by -1 it becomes 2020-10-31 23:59:59.
der::Time shifted(const der::Time& time, std::int64_t seconds) {
    const std::int64_t days = der::days_from_civil(time.year, time.month, time.day);
    return der::Time::from_unix_seconds(days * 86400 + time.hour * 3600 + time.minute * 60 +
                                        time.second + seconds);
}

// The corpus's intermediate CA as an openssl CA that has revoked signer1 since 2020-01-01 and
// knows signer2 as valid; decrypter1 is in no list. Its CRLs come from openssl ca -gencrl, its
// OCSP answers from openssl ocsp, signed by the CA's delegated responder unless told otherwise.
class RevokingCa : public ::testing::Test {
  protected:
    // Runs after the certificate members below are constructed, which it relies on for the serial
    // numbers in the index.
    void SetUp() override {
        // Each output PEM receives both the certificate and its private key, so one file can later
        // serve as certificate and key alike. -nodes leaves the key unencrypted, so the openssl
        // runs that sign with it need no passphrase.
        for (const auto& [pfx, pem] : {std::pair{kRoot + "/interm.pfx", "ca.pem"},
                                       std::pair{kInterm + "/interm-ocsp.pfx", "ocsp.pem"},
                                       std::pair{kInterm + "/signer2.pfx", "signer2.pem"}}) {
            ASSERT_TRUE(test::run("openssl pkcs12 -in " + pfx + " -passin pass: -nodes -out " +
                                  folder.file(pem)));
        }
        // The tab-separated columns are status, expiry, revocation date, serial, file name and
        // subject. The V row leaves the revocation date empty but keeps its tab, otherwise the
        // later columns would shift. The stream is a temporary, so the file is closed, and
        // complete, before openssl reads it.
        std::ofstream(folder.file("index.txt"))
            << "R\t300101000000Z\t200101000000Z\t" << revoked.serial_hex() << "\tunknown\t/CN=1\n"
            << "V\t300101000000Z\t\t" << good.serial_hex() << "\tunknown\t/CN=2\n";
        // openssl reads the next CRL number from here and advances it with every -gencrl.
        std::ofstream(folder.file("crlnumber")) << "01\n";
        // default_crl_days gives each list a nextUpdate two days after its thisUpdate, the upper
        // bound that the CRL test probes.
        std::ofstream(folder.file("ca.cnf")) << "[ ca ]\ndefault_ca = own\n[ own ]\n"
                                             << "database = " << folder.file("index.txt") << "\n"
                                             << "crlnumber = " << folder.file("crlnumber") << "\n"
                                             << "certificate = " << folder.file("ca.pem") << "\n"
                                             << "private_key = " << folder.file("ca.pem") << "\n"
                                             << "default_md = sha256\ndefault_crl_days = 2\n";
    }

    // openssl ca writes PEM, so a second command converts the list to the DER that parse_crl
    // takes. EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns
    // a value.
    Bytes crl() {
        EXPECT_TRUE(test::run("openssl ca -gencrl -config " + folder.file("ca.cnf") + " -out " +
                              folder.file("crl.pem") + " && openssl crl -in " +
                              folder.file("crl.pem") + " -outform DER -out " +
                              folder.file("crl.der")));
        return test::read_bytes(folder.file("crl.der"));
    }

    // An answer about signer1, signer2 and decrypter1, in that order.
    Bytes ocsp(const std::string& options, const std::string& signer = "ocsp.pem") {
        // The answer goes to the same file on every call, and one test may call this several
        // times. Removing it first keeps a failed run from passing off the previous answer as the
        // new one.
        const std::string out = folder.file("response.der");
        std::filesystem::remove(out);
        // The first command builds the request, where -issuer has to come before the -cert options
        // it applies to. The second acts as the responder, working from the index file without a
        // network. The extra options land on that second command, and -ndays 1 gives the answers
        // the nextUpdate that the tests require.
        EXPECT_TRUE(test::run(
            "openssl ocsp -issuer " + kRoot + "/interm.cert.pem -cert " + kInterm +
            "/signer1.cert.pem -cert " + kInterm + "/signer2.cert.pem -cert " + kInterm +
            "/decrypter1.cert.pem -no_nonce -reqout " + folder.file("request.der") +
            " && openssl ocsp -index " + folder.file("index.txt") + " -CA " + kRoot +
            "/interm.cert.pem -rsigner " + folder.file(signer) + " -rkey " + folder.file(signer) +
            " -reqin " + folder.file("request.der") + " -ndays 1 -respout " + out + " " + options));
        return test::read_bytes(out);
    }

    test::TempFolder folder{"sign-revocation"};
    const x509::Certificate issuer = certificate_file(kRoot + "/interm.cert.pem");
    const x509::Certificate root = certificate_file(kRoot + "/root.cert.pem");
    // The serials of this certificate and the next are written into the index, so they tie the
    // files on disk to the expected statuses.
    const x509::Certificate revoked = certificate_file(kInterm + "/signer1.cert.pem");
    const x509::Certificate good = certificate_file(kInterm + "/signer2.cert.pem");
    const x509::Certificate unlisted = certificate_file(kInterm + "/decrypter1.cert.pem");
    // Must equal the revocation column of the R row in the index, 200101000000Z.
    const der::Time revoked_since{2020, 1, 1, 0, 0, 0};
};

TEST_F(RevokingCa, CrlAnswersWithinItsUpdates) {
    const auto parsed = parse_crl(crl());
    ASSERT_TRUE(parsed) << parsed.error().to_string();
    ASSERT_TRUE(parsed->next_update);
    // Only the R row of the index enters the list; the valid certificate leaves no trace in it.
    ASSERT_EQ(parsed->revoked.size(), 1u);
    EXPECT_EQ(parsed->revoked[0].revocation_date, revoked_since);
    const der::Time first = parsed->this_update, last = *parsed->next_update;
    // Both ends of the validity period are inclusive.
    for (const der::Time& at : {first, last}) {
        EXPECT_EQ(crl_status(*parsed, revoked, issuer, at),
                  RevocationStatus::revoked(revoked_since));
        EXPECT_EQ(crl_status(*parsed, good, issuer, at), RevocationStatus::good());
        // A CRL names only what is revoked, so a certificate its CA has no record of still counts
        // as good here. OCSP answers differently for the same certificate.
        EXPECT_EQ(crl_status(*parsed, unlisted, issuer, at), RevocationStatus::good());
    }
    // One second outside the period even a listed certificate is Unknown: a list that is not
    // current proves neither state.
    for (const der::Time& outside : {shifted(first, -1), shifted(last, 1)}) {
        EXPECT_EQ(crl_status(*parsed, revoked, issuer, outside).kind, Kind::Unknown);
    }
    // Another issuer's certificate, the list checked as another issuer's, a broken signature.
    const auto tsa = certificate_file(kRoot + "/tsa.cert.pem");
    EXPECT_EQ(crl_status(*parsed, tsa, issuer, first).kind, Kind::Unknown);
    EXPECT_EQ(crl_status(*parsed, revoked, root, first).kind, Kind::Unknown);
    Crl broken = *parsed;
    // Flipping one bit keeps the length and every decoded field as they were, leaving the
    // signature check as the only thing that can change the result.
    broken.signature.back() ^= 1;
    EXPECT_EQ(crl_status(broken, revoked, issuer, first).kind, Kind::Unknown);
    // The first of two entries for a certificate gives the date.
    Crl twice = *parsed;
    // The entry is added to the decoded list only; the signed bytes in tbs_der stay untouched.
    twice.revoked.insert(twice.revoked.begin(),
                         RevokedEntry{revoked.serial, {2021, 2, 3, 4, 5, 6}});
    // Confirms that the signature still verifies, so the date below results from the order of
    // entries and not from a rejected list.
    EXPECT_EQ(verify_issuer_signature(twice.tbs_der, twice.signature_algorithm_der, twice.signature,
                                      issuer),
              true);
    EXPECT_EQ(crl_status(twice, revoked, issuer, first).revocation_time,
              (der::Time{2021, 2, 3, 4, 5, 6}));
}

// Hand-made lists for the structure: their signatures are never checked by the parser.
Bytes crl_of(const std::vector<Bytes>& tbs_members) {
    // Wraps the given members as tbsCertList, followed by the signature algorithm and a two-byte
    // signature, the three parts of a CertificateList.
    return der::encode_sequence({der::encode_sequence(tbs_members),
                                 der::encode_algorithm_identifier("1.2.840.113549.1.1.11"),
                                 der::encode_bit_string(Bytes{1, 2})});
}

TEST(CrlParsing, StructureAndLimits) {
    const Bytes algorithm = der::encode_algorithm_identifier("1.2.840.113549.1.1.11");
    const Bytes issuer = der::encode_sequence({});
    // Tag 0x17 is UTCTime with a two-digit year: 200912000000Z is 2020-09-12 00:00:00.
    const Bytes this_update = der::encode_element(0x17, as_bytes("200912000000Z"));
    const Bytes next_update = der::encode_element(0x17, as_bytes("201211000000Z"));
    const Bytes extensions = der::encode_element(0xA0, der::encode_sequence({}));
    // The serial goes in as raw INTEGER content, so a caller decides about leading zero octets.
    const auto entry = [](const Bytes& serial) {
        return der::encode_sequence({der::encode_element(0x02, serial),
                                     der::encode_element(0x17, as_bytes("200101000000Z"))});
    };
    // 00 80 is the DER form of 128, whose zero octet only keeps the number positive, and it is
    // expected back as 80. A lone 00 is the number zero and must keep its one octet.
    const Bytes entries = der::encode_sequence({entry({0x00, 0x80}), entry({0x00})});

    const Crl v1 =
        parse_crl(crl_of({algorithm, issuer, this_update, next_update, entries})).value();
    // The leading 020101 is the optional version field, INTEGER 1, which stands for v2.
    const Crl v2 = parse_crl(crl_of({from_hex("020101"), algorithm, issuer, this_update,
                                     next_update, entries}))
                       .value();
    EXPECT_NE(v1.tbs_der, v2.tbs_der);
    // The version integer makes the signed bytes differ. Once those are equalised the two lists
    // must compare equal, so the optional field shifts none of the members after it.
    Crl same = v2;
    same.tbs_der = v1.tbs_der;
    EXPECT_EQ(same, v1);
    ASSERT_EQ(v1.revoked.size(), 2u);
    EXPECT_EQ(v1.revoked[0].serial, Bytes{0x80});
    EXPECT_EQ(v1.revoked[1].serial, Bytes{0x00});
    EXPECT_EQ(v1.issuer_der, issuer);
    EXPECT_EQ(v1.signature, (Bytes{1, 2}));

    // Neither nextUpdate nor the entries are present, so the [0] element directly after thisUpdate
    // must be recognised as the extensions.
    const Crl no_next = parse_crl(crl_of({algorithm, issuer, this_update, extensions})).value();
    EXPECT_FALSE(no_next.next_update);
    EXPECT_TRUE(no_next.revoked.empty());
    const Crl no_entries =
        parse_crl(crl_of({algorithm, issuer, this_update, next_update, extensions})).value();
    EXPECT_TRUE(no_entries.next_update);
    EXPECT_TRUE(no_entries.revoked.empty());

    Bytes trailing = crl_of({algorithm, issuer, this_update});
    trailing.push_back(0);
    // Reaches the size limit exactly in two passes: build with a guessed payload, measure the
    // difference, then correct by it. If the first try came out 7 bytes over, the second payload
    // would be 7 bytes shorter. The DER length fields keep their width at this size, so the
    // correction is exact.
    Bytes padded = crl_of({algorithm, issuer, this_update,
                           der::encode_element(0xA0, Bytes(kMaxRevocationDataSize - 60, 0))});
    padded = crl_of({algorithm, issuer, this_update,
                     der::encode_element(0xA0, Bytes(kMaxRevocationDataSize - 60 -
                                                         (padded.size() - kMaxRevocationDataSize),
                                                     0))});
    // The limit itself is still accepted; the table below holds the case of one byte more.
    ASSERT_EQ(padded.size(), kMaxRevocationDataSize);
    EXPECT_TRUE(parse_crl(padded));
    const std::string limit = "malformed data: revocation: CRL is empty or exceeds the 2 MiB limit";
    // Each input breaks one layer: overall size, the end of the outer element, the number of outer
    // members, the mandatory tbs members, and an entry that has a serial but no date.
    const std::vector<std::pair<Bytes, std::string>> failures = {
        {{}, limit},
        {Bytes(kMaxRevocationDataSize + 1), limit},
        {trailing, "malformed data: trailing bytes after DER element"},
        {der::encode_sequence({der::encode_sequence({}), algorithm}),
         "malformed data: revocation: CertificateList"},
        {crl_of({algorithm, issuer}), "malformed data: revocation: tbsCertList"},
        {crl_of({from_hex("020101")}), "malformed data: revocation: tbsCertList"},
        {crl_of({algorithm, issuer, this_update,
                 der::encode_sequence({der::encode_sequence({from_hex("020105")})})}),
         "malformed data: revocation: revoked entry"},
    };
    for (const auto& [bytes, text] : failures) {
        SCOPED_TRACE(text);
        const auto parsed = parse_crl(bytes);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().to_string(), text);
    }
}

TEST_F(RevokingCa, OcspAnswersGoodRevokedUnknownAtBounds) {
    // The responder is identified by name by default and by key hash with -resp_key_id; both forms
    // must lead to the same statuses.
    for (const std::string& options : {std::string(), std::string("-resp_key_id")}) {
        SCOPED_TRACE(options);
        const auto parsed = parse_ocsp_response(ocsp(options));
        ASSERT_TRUE(parsed) << parsed.error().to_string();
        ASSERT_EQ(parsed->responses.size(), 3u);
        ASSERT_TRUE(parsed->responder_certificate);
        EXPECT_EQ(std::holds_alternative<ResponderByKey>(parsed->responder_id), !options.empty());
        const SingleResponse& single = parsed->responses[0];
        ASSERT_TRUE(single.next_update);
        for (const der::Time& at : {single.this_update, *single.next_update}) {
            EXPECT_EQ(ocsp_status(*parsed, revoked, issuer, at),
                      RevocationStatus::revoked(revoked_since));
            EXPECT_EQ(ocsp_status(*parsed, good, issuer, at), RevocationStatus::good());
            // An OCSP responder says outright that it does not know a certificate, where the CRL's
            // silence about the same one counts as good.
            EXPECT_EQ(ocsp_status(*parsed, unlisted, issuer, at).kind, Kind::Unknown);
        }
        for (const der::Time& outside :
             {shifted(single.this_update, -1), shifted(*single.next_update, 1)}) {
            EXPECT_EQ(ocsp_status(*parsed, good, issuer, outside).kind, Kind::Unknown);
        }
        OcspResponse broken = *parsed;
        broken.signature.back() ^= 1;
        EXPECT_EQ(ocsp_status(broken, good, issuer, single.this_update).kind, Kind::Unknown);
        // The first answer for the certificate decides, though a later one would fit.
        OcspResponse stale = *parsed;
        // Index 1 is signer2's answer, since the responses follow the order of the -cert options
        // in the request.
        SingleResponse old = stale.responses[1];
        // Ends ten seconds before it begins, so this copy is out of date at the moment asked
        // about, while the original behind it is still current.
        old.next_update = shifted(single.this_update, -10);
        stale.responses.insert(stale.responses.begin(), old);
        // The delegated responder signed this answer, so its certificate, not the CA's, verifies
        // the untouched signed bytes.
        EXPECT_EQ(verify_issuer_signature(stale.tbs_der, stale.signature_algorithm_der,
                                          stale.signature, *stale.responder_certificate),
                  true);
        EXPECT_EQ(ocsp_status(stale, good, issuer, single.this_update).kind, Kind::Unknown);
    }
}

TEST_F(RevokingCa, OcspSignerMustBeTheCaOrItsResponder) {
    // The CA itself, by name, without any certificate in the response.
    const auto by_ca = parse_ocsp_response(ocsp("-resp_no_certs", "ca.pem")).value();
    // With no certificate in the answer, the issuer passed to ocsp_status is the only key source
    // for checking the signature.
    EXPECT_FALSE(by_ca.responder_certificate);
    const der::Time at = by_ca.responses[0].this_update;
    EXPECT_EQ(ocsp_status(by_ca, good, issuer, at), RevocationStatus::good());
    // An end entity of the CA without the OCSP-signing purpose.
    const auto by_signer = parse_ocsp_response(ocsp("", "signer2.pem")).value();
    EXPECT_EQ(ocsp_status(by_signer, good, issuer, at).kind, Kind::Unknown);
    // The delegated responder's answer asked about the root's certificates.
    const auto delegated = parse_ocsp_response(ocsp("")).value();
    EXPECT_EQ(ocsp_status(delegated, good, root, at).kind, Kind::Unknown);
}

// Every certs field is taken apart to its end: a damaged list after the responder's certificate
// fails the response; a certificate that does not parse is only dropped, the next one kept.
TEST_F(RevokingCa, OcspCertsFieldsAreReadToTheirEnd) {
    const Bytes response = ocsp("");
    // OCSPResponse → responseBytes [0] → ResponseBytes → OCTET STRING → BasicOCSPResponse.
    const auto outer = der::read_single_element(response, false).value();
    const auto outer_children = der::children(outer).value();
    const auto bytes_field = der::children(outer_children[1]).value();
    const auto response_bytes = der::children(bytes_field[0]).value();
    const auto basic = der::read_single_element(response_bytes[1].content, false).value();
    const auto basic_children = der::children(basic).value();
    // The optional fourth member is the certs field; the rebuilding below needs it to be there.
    ASSERT_EQ(basic_children.size(), 4u);
    // Keeps the first three members, the signed data, its algorithm and the signature, byte for
    // byte and appends the given certs fields. Every enclosing element is encoded anew so that its
    // length fits the changed content.
    const auto rebuilt = [&](const std::vector<Bytes>& certs_fields) {
        std::vector<Bytes> members;
        for (std::size_t i = 0; i < 3; ++i) members.push_back(to_bytes(basic_children[i].encoding));
        for (const Bytes& field : certs_fields) members.push_back(field);
        const Bytes inner = der::encode_sequence(
            {to_bytes(response_bytes[0].encoding), der::encode_element(0x04, der::encode_sequence(members))});
        return der::encode_sequence({to_bytes(outer_children[0].encoding), der::encode_element(0xA0, inner)});
    };
    const Bytes good_field = to_bytes(basic_children[3].encoding);
    // The inner sequence announces three octets of content but only 02 01 follow, while the [0]
    // wrapper around it has a correct length. The damage therefore shows only when the list itself
    // is read.
    const Bytes damaged_list = der::encode_element(0xA0, from_hex("30030201"));
    // Well-formed DER whose single list item is a sequence holding just a NULL, so reading the
    // list succeeds and only parsing the certificate fails.
    const Bytes unparsable_first =
        der::encode_element(0xA0, der::encode_sequence({der::encode_sequence({from_hex("0500")})}));
    EXPECT_TRUE(parse_ocsp_response(rebuilt({good_field})));
    // The usable certificate comes first, so stopping as soon as a responder is found would miss
    // the damage.
    const auto damaged = parse_ocsp_response(rebuilt({good_field, damaged_list}));
    EXPECT_FALSE(damaged);
    const auto second = parse_ocsp_response(rebuilt({unparsable_first, good_field}));
    ASSERT_TRUE(second) << second.error().to_string();
    EXPECT_TRUE(second->responder_certificate);
}

TEST(OcspParsing, Failures) {
    // A successful status, 0A0100, around a response type of the caller's choice. The OCTET STRING
    // is empty, yet the expected error is about the type, so the type has to be judged before the
    // content.
    const auto response_bytes = [](std::string_view type) {
        return der::encode_sequence(
            {from_hex("0A0100"),
             der::encode_element(0xA0, der::encode_sequence({der::encode_oid(type),
                                                             der::encode_element(0x04, {})}))});
    };
    const std::string limit =
        "malformed data: revocation: OCSP response is empty or exceeds the 2 MiB limit";
    // In the nine-octet status, 01 followed by eight zero octets is 2 to the power of 64, whose
    // low 64 bits are all zero; cut to that width it would equal the code for success. The 020100
    // row has the right value but is an INTEGER instead of an ENUMERATED.
    const std::vector<std::pair<Bytes, std::string>> failures = {
        {{}, limit},
        {Bytes(kMaxRevocationDataSize + 1), limit},
        {from_hex("3000"), "malformed data: revocation: missing responseStatus"},
        {from_hex("30030A0103"),
         "malformed data: revocation: responder reported an error (status 3)"},
        {from_hex("30030A0100"),
         "malformed data: revocation: successful response has no responseBytes"},
        {from_hex("3003020100"),
         "malformed data: revocation: responseStatus is not a small ENUMERATED"},
        // Nine octets whose top one is set do not fit the status: never read as "successful".
        {from_hex("300B0A09010000000000000000"),
         "malformed data: revocation: responseStatus is not a small ENUMERATED"},
        {response_bytes("1.3.6.1.5.5.7.48.1.2"),
         "malformed data: revocation: unsupported response type"},
    };
    for (const auto& [bytes, text] : failures) {
        SCOPED_TRACE(text);
        const auto parsed = parse_ocsp_response(bytes);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().to_string(), text);
    }
}

// The document security store of a long-term signature holds a delegated responder's answer for
// Alice, good from exactly the signing time on, and a root CA list that is not Alice's issuer's.
TEST(RevocationCorpus, StoreOfLongTermFile) {
    FOLIONIX_REQUIRE_CORPUS();
    const Bytes file = test::read_bytes(testing::kCorpus / "signatures/pyhanko-pades-lta-dss.pdf");
    const cos::Document document =
        cos::Document::open(cos::make_buffer(file), cos::Credentials{}).value();
    // The store hangs off the document catalog under DSS, and both steps resolve indirect
    // references.
    const auto catalog = document.resolve_dict(cos::Object(*document.root_id())).value();
    const auto dss = document.resolve_dict(*catalog.get("DSS")).value();
    const std::vector<Bytes> answers = pdf::dss_streams(dss, document, "OCSPs");
    const std::vector<Bytes> lists = pdf::dss_streams(dss, document, "CRLs");
    // Exactly one of each, checked before the first elements are used below.
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(pdf::dss_streams(dss, document, "Certs").size() > 0);
    // By the PDF standard VRI is a dictionary and not an array of streams, so asking for it this
    // way yields an empty list.
    EXPECT_TRUE(pdf::dss_streams(dss, document, "VRI").empty());

    const auto chain = test::kPki / "signing-chain";
    const auto alice = certificate_file((chain / "Alice.cert.pem").string());
    const auto intermediate = certificate_file((chain / "Intermediate-CA.cert.pem").string());
    // Makes sure the certificate on disk is the expected one, serial 0x1001, before statuses are
    // read for it.
    ASSERT_EQ(alice.serial, from_hex("1001"));
    const auto answer = parse_ocsp_response(answers[0]);
    ASSERT_TRUE(answer) << answer.error().to_string();
    const der::Time signing_time{2020, 11, 1, 0, 0, 0};
    EXPECT_EQ(ocsp_status(*answer, alice, intermediate, signing_time), RevocationStatus::good());
    EXPECT_EQ(ocsp_status(*answer, alice, intermediate, shifted(signing_time, -1)).kind,
              Kind::Unknown);
    const auto list = parse_crl(lists[0]);
    ASSERT_TRUE(list) << list.error().to_string();
    // Alice's absence from a list counts as good only when her own issuer published it; from
    // another CA's list the result is Unknown.
    EXPECT_EQ(crl_status(*list, alice, intermediate, signing_time).kind, Kind::Unknown);
}

}  // namespace
}  // namespace folionix::sign::revocation
