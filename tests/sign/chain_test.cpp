/*
 * Checks which issuers build_chain accepts for a certificate, given a pool of candidates and an
 * optional time. The first test uses stored certificates and has openssl confirm that they form a
 * chain. The fixture makes its own: root() writes a self-signed certificate, issue() signs further
 * ones with an earlier one's key, and load() reads them back, so an issuer has to be made before
 * what it issues. A chain starts with the certificate asked about, so a size of 1 means that no
 * issuer was accepted.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sign/x509/chain.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::x509 {
namespace {

Certificate read_pem(const std::filesystem::path& path) {
    return parse_certificates(test::read_bytes(path)).value().front();
}

TEST(Chains, CorpusSigningChain) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto dir = test::kPki / "signing-chain";
    const Certificate alice = read_pem(dir / "Alice.cert.pem");
    const Certificate intermediate = read_pem(dir / "Intermediate-CA.cert.pem");
    const Certificate root = read_pem(dir / "Root-CA.cert.pem");
    // As `openssl verify -CAfile Root-CA -untrusted Intermediate-CA Alice` builds it.
    ASSERT_TRUE(test::run("openssl verify -no_check_time -CAfile " + (dir / "Root-CA.cert.pem").string() +
                          " -untrusted " + (dir / "Intermediate-CA.cert.pem").string() + " " +
                          (dir / "Alice.cert.pem").string()));
    // One round has the root first, the other has the intermediate twice. Neither the order nor
    // the duplicate may change the chain Alice, intermediate, root.
    for (const std::vector<Certificate>& candidates :
         {std::vector<Certificate>{root, intermediate}, std::vector<Certificate>{intermediate, intermediate, root}}) {
        const Chain chain = build_chain(alice, candidates, der::Time{2021, 6, 1, 0, 0, 0});
        // Asserted because entries 1 and 2 are dereferenced next, while candidates is still alive.
        // The calls below that pass a temporary list look at the size alone.
        ASSERT_EQ(chain.certificates.size(), 3u);
        EXPECT_EQ(*chain.certificates[1], intermediate);
        EXPECT_EQ(*chain.certificates[2], root);
        EXPECT_FALSE(chain.problem);
    }
    // The intermediate's end is a bound; a second later it no longer vouches for Alice.
    const Chain late = build_chain(alice, {root, intermediate}, intermediate.not_after);
    EXPECT_EQ(late.certificates.size(), 3u);
    der::Time after = intermediate.not_after;
    after.second += 1;
    const Chain expired = build_chain(alice, {root, intermediate}, after);
    // Alice alone is left: once the intermediate is refused, the root does not follow, as it did
    // not issue her certificate.
    EXPECT_EQ(expired.certificates.size(), 1u);
    ASSERT_TRUE(expired.problem);
    EXPECT_EQ(expired.problem->text(),
              "The certificate of Intermediate CA was not valid at the time of signing, so it is "
              "not used to vouch for Alice.");
    // Without a time the chain is complete again. The self-signed root ends its own chain although
    // it is in the pool, and a pool without the intermediate leaves Alice alone.
    EXPECT_EQ(build_chain(alice, {root, intermediate}, std::nullopt).certificates.size(), 3u);
    EXPECT_EQ(build_chain(root, {root, intermediate}, std::nullopt).certificates.size(), 1u);
    EXPECT_EQ(build_chain(alice, {root}, std::nullopt).certificates.size(), 1u);
}

// Certificates made by the command line with the properties each case needs.
class ChainChecks : public ::testing::Test {
protected:
    test::TempFolder folder_{"sign-chain"};
    // googletest makes a new fixture object for each test, so serials start at 1 there and issue()
    // counts them up.
    int serial_ = 1;

    // A self-signed CA (or any self-signed certificate) with the given extensions.
    std::string root(const std::string& name, const std::string& extensions,
                     const std::string& file = {}) {
        // The file name can differ from the subject, so two certificates with the same CN can lie
        // in one folder.
        const std::string base = folder_.file(file.empty() ? name : file);
        EXPECT_TRUE(test::run("openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 "
                              "-nodes -keyout " + base + ".key -subj /CN=" + name +
                              " -days 3650 " + extensions + " -out " + base + ".pem"));
        return base;
    }
    // A certificate for `name` issued by `issuer` with an extension section.
    std::string issue(const std::string& name, const std::string& issuer,
                      const std::string& extensions) {
        const std::string base = folder_.file(name);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before openssl reads its section e.
        std::ofstream(base + ".cnf") << "[e]\n" << extensions << "\n";
        EXPECT_TRUE(test::run("openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes "
                              "-keyout " + base + ".key -subj /CN=" + name + " -out " + base +
                              ".csr"));
        EXPECT_TRUE(test::run("openssl x509 -req -in " + base + ".csr -CA " + issuer +
                              ".pem -CAkey " + issuer + ".key -set_serial " +
                              std::to_string(serial_++) + " -days 3650 -extfile " + base +
                              ".cnf -extensions e -out " + base + ".pem"));
        return base;
    }
    Certificate load(const std::string& base) { return read_pem(base + ".pem"); }
};

TEST_F(ChainChecks, CaStatusKeyUsageAndPathLength) {
    const std::string ca = "-addext basicConstraints=critical,CA:TRUE,pathlen:0";
    const std::string r = root("Root", ca);
    const std::string leaf_ext = "basicConstraints=CA:FALSE";
    const std::string not_ca = issue("NotCA", r, "basicConstraints=CA:FALSE");
    const std::string under_not_ca = issue("Leaf1", not_ca, leaf_ext);
    // Root is in the pool too, but the refused NotCA is not put in the chain, so Root does not
    // follow.
    const Chain stopped = build_chain(load(under_not_ca), {load(r), load(not_ca)}, std::nullopt);
    EXPECT_EQ(stopped.certificates.size(), 1u);
    ASSERT_TRUE(stopped.problem);
    EXPECT_EQ(stopped.problem->text(),
              "The certificate of NotCA is not a CA certificate that may issue certificates, so it "
              "is not used to vouch for Leaf1.");

    // CA:TRUE is not enough: a keyUsage without keyCertSign also rules a candidate out.
    const std::string crl_only =
        issue("CrlOnly", r, "basicConstraints=critical,CA:TRUE\nkeyUsage=cRLSign");
    const Chain crl = build_chain(load(issue("Leaf2", crl_only, leaf_ext)), {load(crl_only)},
                                  std::nullopt);
    ASSERT_TRUE(crl.problem);
    // templ() is the message before the names are filled in. Its first 30 characters end right
    // after "not a".
    EXPECT_EQ(crl.problem->templ().substr(0, 30), "The certificate of {} is not a");

    // The root allows no CA below it: fine for its own leaf, not for an intermediate's.
    const std::string intermediate = issue("Inter", r, "basicConstraints=critical,CA:TRUE");
    const std::string leaf = issue("Leaf3", intermediate, leaf_ext);
    // pathlen:0 limits the CA certificates below Root. Leaf4 is no CA, so the count is 0 and Root
    // is accepted; with Inter in between the count is 1, so the deep chain stops at Leaf3 and
    // Inter.
    const Chain direct = build_chain(load(issue("Leaf4", r, leaf_ext)), {load(r)}, std::nullopt);
    EXPECT_EQ(direct.certificates.size(), 2u);
    const Chain deep = build_chain(load(leaf), {load(r), load(intermediate)}, std::nullopt);
    EXPECT_EQ(deep.certificates.size(), 2u);
    ASSERT_TRUE(deep.problem);
    EXPECT_EQ(deep.problem->text(),
              "The certificate of Root does not allow this many CA certificates below it (path "
              "length), so it is not used to vouch for Inter.");

    // A candidate with the right name but another key is passed over without a problem, and a
    // problem of an earlier candidate is cleared when a later one is accepted.
    const std::string impostor = root("Inter", "-addext basicConstraints=critical,CA:TRUE", "Impostor");
    const Chain chosen =
        build_chain(load(leaf), {load(impostor), load(intermediate)}, std::nullopt);
    // Leaf3 and Inter. Root is not in the pool this time, and an issuer that is merely absent sets
    // no problem.
    EXPECT_EQ(chosen.certificates.size(), 2u);
    EXPECT_FALSE(chosen.problem);
}

}  // namespace
}  // namespace folionix::sign::x509
