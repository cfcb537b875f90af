/*
 * Tests the helpers behind signature validation, on documents built in memory where that is enough
 * and on corpus files where real signatures or certificates are needed. Documents pass through
 * saved and opened when a test needs file bytes, for the cache or for a scan. The cache tests read
 * entry counts to tell whether a digest or a revision was stored anew. The scan and string helpers
 * keep their place in an argument that they advance, so the order of calls in those tests matters.
 */
#include <gtest/gtest.h>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/pdf/certificate_checks.hpp"
#include "sign/pdf/document_scan.hpp"
#include "sign/pdf/dss_streams.hpp"
#include "sign/pdf/fingerprint.hpp"
#include "sign/pdf/report_notes.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/signature_report.hpp"
#include "sign/x509/pem.hpp"
#include "sign_test_support.hpp"

namespace folionix::sign::pdf {
namespace {

Bytes saved(const cos::Document& document) {
    return document.save(cos::SaveOptions{}).value();
}

cos::Document opened(const Bytes& bytes) {
    return cos::Document::open(cos::make_buffer(bytes), cos::Credentials{}).value();
}

// A small file whose catalog carries a marker, so that each marker gives other bytes.
Bytes small_file(int marker) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId root = *document.root_id();
    // This dictionary is a copy, so the marker reaches the document only when replace_object puts
    // it back under the same number and generation.
    cos::Dictionary catalog = *document.resolve_dict(cos::Object(root));
    catalog.set("Marker", cos::Object(marker));
    document.replace_object(root.number, root.generation, catalog);
    return saved(document);
}

TEST(SampleFingerprint, StandsForLengthAndSamples) {
    const Bytes big(100'000, 7);
    Bytes sampled = big, unsampled = big;
    sampled[0] = 8;
    unsampled[1300] = 8;  // between the first two samples, [0, 1024) and [1571, 2595)
    EXPECT_NE(sample_fingerprint(sampled), sample_fingerprint(big));
    // Bytes outside the samples don't count, so equal fingerprints don't prove equal files. The
    // bounds above fit 64 samples of 1024 bytes spread from end to end: (100000 - 1024) / 63 =
    // 1571.
    EXPECT_EQ(sample_fingerprint(unsampled), sample_fingerprint(big));
    EXPECT_NE(sample_fingerprint(ByteView(big).first(99'999)), sample_fingerprint(big));
    // A short string is hashed whole 64 times, then its length.
    const Bytes short_bytes = {1, 2, 3};
    // 64 views of the same three bytes, then the length as eight big-endian bytes, which makes 64
    // * 3 + 8 = 200 bytes to hash.
    std::vector<ByteView> slices(64, ByteView(short_bytes));
    const Bytes length = {0, 0, 0, 0, 0, 0, 0, 3};
    slices.push_back(length);
    const Bytes expected = digest(DigestAlgorithm::Sha256, slices);
    const Fingerprint got = sample_fingerprint(short_bytes);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin(), expected.end()));
}

TEST(ValidationCache, DigestsOncePerKeyAndClearsWhenFull) {
    ValidationCache cache;
    const Bytes file(5000, 0x41);
    const ByteView view(file);
    // The numbers 100, 200, 500 below mean that bytes 0 to 99 and 200 to 499 are hashed and the
    // gap is left out, hence 300 as the second length here.
    const Bytes expected = digest(DigestAlgorithm::Sha256,
                                  std::vector<ByteView>{view.first(100), view.subspan(200, 300)});
    EXPECT_EQ(byte_range_digest(cache, DigestAlgorithm::Sha256, file, 100, 200, 500), expected);
    EXPECT_EQ(byte_range_digest(cache, DigestAlgorithm::Sha256, file, 100, 200, 500), expected);
    EXPECT_EQ(cache.digest_count(), 1u);
    byte_range_digest(cache, DigestAlgorithm::Sha384, file, 100, 200, 500);
    byte_range_digest(cache, DigestAlgorithm::Sha256, file, 100, 201, 500);
    EXPECT_EQ(cache.digest_count(), 3u);
    // Each new end is a new key, so this fills the cache to kMaxCachedDigests + 1 entries. The
    // next new key empties it before being stored, which leaves a count of 1.
    for (std::uint64_t end = 600; cache.digest_count() < kMaxCachedDigests + 1; ++end) {
        byte_range_digest(cache, DigestAlgorithm::Sha256, file, 100, 200, end);
    }
    byte_range_digest(cache, DigestAlgorithm::Sha256, file, 10, 20, 30);
    EXPECT_EQ(cache.digest_count(), 1u);
}

// Each map hashes under keys of its own: the same key lands differently in two caches and in
// the two maps of one cache, so a file cannot be written to make its keys collide.
TEST(ValidationCache, EachMapHashesUnderKeysOfItsOwn) {
    const ValidationCache first;
    const ValidationCache second;
    const DigestKey digest_key{100, 200, 500, DigestAlgorithm::Sha256, {}};
    const DocumentKey document_key{500, {}};
    // The same key object goes to both caches, so a different hash can only come from what each
    // cache brings to it.
    EXPECT_NE(first.digest_hash()(digest_key), second.digest_hash()(digest_key));
    EXPECT_NE(first.document_hash()(document_key), second.document_hash()(document_key));
    const CacheKeyHash a = first.digest_hash();
    const CacheKeyHash b = first.document_hash();
    EXPECT_FALSE(a.k0 == b.k0 && a.k1 == b.k1);
    // Within one map every field of the key counts.
    DigestKey other = digest_key;
    other.algorithm = DigestAlgorithm::Sha384;
    EXPECT_NE(a(digest_key), a(other));
    other = digest_key;
    // Byte 31 is the last of the fingerprint, so a hash that stopped short of it would be caught.
    other.fingerprint[31] = 1;
    EXPECT_NE(a(digest_key), a(other));
}

TEST(ValidationCache, OpensEachRevisionOnceAndRetriesFailures) {
    ValidationCache cache;
    const Bytes first = small_file(1);
    const cos::Document current = opened(first);
    // A revision that fails to open leaves no entry, so the next call tries again instead of
    // repeating a stored failure.
    EXPECT_FALSE(open_cached_document(cache, current, as_bytes("not a PDF"), 9));
    EXPECT_EQ(cache.document_count(), 0u);
    const auto revision = open_cached_document(cache, current, first, first.size());
    ASSERT_TRUE(revision);
    EXPECT_TRUE(revision->root_id());
    ASSERT_TRUE(open_cached_document(cache, current, first, first.size()));
    EXPECT_EQ(cache.document_count(), 1u);
    // Eight more files make nine entries with the first, which has to equal kMaxCachedDocuments +
    // 1. If the limit changes, the end of this loop must change with it.
    for (int marker = 2; marker <= 9; ++marker) {
        const Bytes other = small_file(marker);
        ASSERT_TRUE(open_cached_document(cache, current, other, other.size()));
    }
    ASSERT_EQ(cache.document_count(), kMaxCachedDocuments + 1);
    // The tenth file finds the cache over its limit, so the old revisions are dropped and it is
    // stored alone.
    const Bytes last = small_file(100);
    ASSERT_TRUE(open_cached_document(cache, current, last, last.size()));
    EXPECT_EQ(cache.document_count(), 1u);
}

TEST(SignatureReport, FindingsMakeInvalidUnsupportedUnknown) {
    SignatureReport report;
    EXPECT_EQ(report.status, SignatureStatus::Unknown);
    report.status = SignatureStatus::Valid;
    report.add_message(Message("The signature could not be read ({})."));
    EXPECT_EQ(report.status, SignatureStatus::Invalid);

    FOLIONIX_REQUIRE_CORPUS();
    const test::TempFolder folder("sign-report");
    const auto pdf = std::filesystem::absolute(testing::kCorpus / "signatures/pyhanko-ed448.pdf");
    ASSERT_TRUE(test::run("cd " + folder.path().string() + " && pdfsig -dump " + pdf.string()));
    const auto parsed =
        cms::parse_signed_data(test::read_bytes(folder.path() / "pyhanko-ed448.pdf.sig0"));
    ASSERT_FALSE(parsed);
    // An algorithm that can't be checked is no finding against the signature: this kind of error
    // goes to add_unsupported, which leaves the status Unknown and not Invalid.
    ASSERT_EQ(parsed.error().kind(), Error::Kind::Unsupported);
    SignatureReport unsupported;
    unsupported.add_unsupported(parsed.error().text());
    EXPECT_EQ(unsupported.status, SignatureStatus::Unknown);
    ASSERT_EQ(unsupported.messages.size(), 1u);
    EXPECT_EQ(unsupported.messages[0].text(),
              "Folionix can't check this signature yet: digest 2.16.840.1.101.3.4.2.12.");
}

TEST(CertificateChecks, BoundsAndTrustByEncoding) {
    // Only the two dates are filled in, as valid_at needs nothing else. Both ends belong to the
    // period: its last second is still valid, one second later is not.
    x509::Certificate dated;
    dated.not_before = {2024, 1, 1, 0, 0, 0};
    dated.not_after = {2025, 1, 1, 0, 0, 0};
    EXPECT_TRUE(valid_at({2024, 1, 1, 0, 0, 0}, dated));
    EXPECT_TRUE(valid_at({2025, 1, 1, 0, 0, 0}, dated));
    EXPECT_FALSE(valid_at({2025, 1, 1, 0, 0, 1}, dated));
    EXPECT_FALSE(valid_at({2023, 12, 31, 23, 59, 59}, dated));

    FOLIONIX_REQUIRE_CORPUS();
    const auto read = [](std::string_view name) {
        return x509::parse_certificates(test::read_bytes(test::kPki / "signing-chain" / name))
            .value()
            .at(0);
    };
    const x509::Certificate alice = read("Alice.cert.pem");
    const std::vector<x509::Certificate> available = {read("Intermediate-CA.cert.pem"),
                                                      read("Root-CA.cert.pem")};
    const der::Time at{2020, 11, 1, 0, 0, 0};
    EXPECT_TRUE(chains_to_trusted(alice, available, at, {available[1]}));
    // Trust may sit at different links: the root, the intermediate or, with no candidates at all,
    // the certificate itself.
    EXPECT_TRUE(chains_to_trusted(alice, available, at, {available[0]}));
    EXPECT_TRUE(chains_to_trusted(alice, {}, at, {alice}));
    // The root is in the trust list but not among the candidates, and the chain fails: the list
    // marks certificates, it doesn't supply them.
    EXPECT_FALSE(chains_to_trusted(alice, {available[0]}, at, {available[1]}));
    EXPECT_FALSE(chains_to_trusted(alice, available, at, {}));
    EXPECT_TRUE(valid_and_trusted_at(at, alice, available, {available[1]}));
    EXPECT_FALSE(valid_and_trusted_at({2100, 1, 1, 0, 0, 0}, alice, available, {available[1]}));
}

TEST(DssStreams, OnlyDecodableStreamsOfAnArray) {
    cos::Document document = cos::Document::new_document();
    const auto plain = cos::Stream::make({}, Bytes{1, 2, 3});
    const auto broken =
        cos::Stream::make({{"Filter", cos::Object::name("NoSuchDecode")}}, Bytes{9, 9, 9});
    const cos::ObjectId plain_id = document.add_object(plain);
    // One good reference, a number, and a stream whose filter can't be decoded: the last two are
    // skipped without failing the whole list.
    const cos::ObjectId list_id =
        document.add_object(cos::Array{cos::Object(plain_id), cos::Object(5), cos::Object(broken)});
    // CRLs is given by reference, OCSPs is empty, Certs is a stream where an array belongs, and
    // VRI is absent. The last three give an empty result and no error.
    const cos::Dictionary dss{
        {"CRLs", cos::Object(list_id)}, {"OCSPs", cos::Array{}}, {"Certs", cos::Object(plain)}};
    // The inner parentheses are needed: without them the macro would split its arguments at the
    // commas of 1, 2, 3.
    EXPECT_EQ(dss_streams(dss, document, "CRLs"), std::vector<Bytes>{(Bytes{1, 2, 3})});
    EXPECT_TRUE(dss_streams(dss, document, "OCSPs").empty());
    EXPECT_TRUE(dss_streams(dss, document, "Certs").empty());
    EXPECT_TRUE(dss_streams(dss, document, "VRI").empty());
}

TEST(DocumentScan, FindsTimeStampsWithByteRanges) {
    cos::Document document = cos::Document::new_document();
    // Both types are found when a ByteRange is present, and a Sig without one is not, so it is
    // SubFilter and ByteRange that decide here.
    const auto stamp = [](std::string_view type, bool with_range) {
        cos::Dictionary dictionary{{"Type", cos::Object::name(type)},
                                   {"SubFilter", cos::Object::name("ETSI.RFC3161")}};
        if (with_range) {
            dictionary.set("ByteRange", cos::Array{cos::Object(0), cos::Object(1)});
        }
        return dictionary;
    };
    const cos::ObjectId no_range = document.add_object(stamp("Sig", false));
    const cos::ObjectId doc_stamp = document.add_object(stamp("DocTimeStamp", true));
    document.add_object(cos::Dictionary{{"Type", cos::Object::name("Sig")},
                                        {"SubFilter", cos::Object::name("adbe.pkcs7.detached")},
                                        {"ByteRange", cos::Array{}}});
    const cos::ObjectId sig_stamp = document.add_object(stamp("Sig", true));
    // Saving keeps what the catalog reaches.
    const cos::ObjectId root = *document.root_id();
    cos::Dictionary catalog = *document.resolve_dict(cos::Object(root));
    cos::Array kept;
    // The four objects were added one after another, so their numbers run without a gap from
    // no_range to sig_stamp.
    for (std::uint32_t n = no_range.number; n <= sig_stamp.number; ++n) {
        kept.push_back(cos::Object(cos::ObjectId{n, 0}));
    }
    catalog.set("Kept", std::move(kept));
    document.replace_object(root.number, root.generation, catalog);
    const cos::Document file = opened(saved(document));
    // The scan remembers where it is, so each call goes on after the previous find and the last
    // one returns nothing.
    TimestampScan scan{file.fork(), cos::object_numbers(file)};
    EXPECT_EQ(next_document_timestamp(scan), doc_stamp);
    EXPECT_EQ(next_document_timestamp(scan), sig_stamp);
    EXPECT_EQ(next_document_timestamp(scan), std::nullopt);
    EXPECT_TRUE(scan.all_loaded);
    EXPECT_NE(no_range, doc_stamp);

    // An object whose entry points at bytes that are no object fails to load and is skipped.
    Bytes damaged = saved(document);
    const std::string text(damaged.begin(), damaged.end());
    const std::string header = fmt::format("{} 0 obj", doc_stamp.number);
    const auto at = text.find(header);
    ASSERT_NE(at, std::string::npos);
    // Overwrites the header with as many characters, so the offsets of the other objects stay
    // right and just this one fails to load.
    std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(at), header.size(), '%');
    const cos::Document broken = opened(damaged);
    TimestampScan partial{broken.fork(), cos::object_numbers(broken)};
    std::vector<cos::ObjectId> found;
    while (const auto next = next_document_timestamp(partial)) {
        found.push_back(*next);
    }
    // The later stamp is still found, and the cleared flag tells that the list may be incomplete.
    EXPECT_FALSE(partial.all_loaded);
    EXPECT_EQ(found, std::vector<cos::ObjectId>{sig_stamp});
}

// The name is found wherever it lies, also after a stretch dense with capital E, where the
// search changes its way, and names that only begin or end like it are not taken.
TEST(DocumentScan, SearchesTheTimeStampNameAnywhere) {
    const std::string name = "/ETSI.RFC3161";
    const std::string filler(5000, 'x');
    const std::string dense(5000, 'E');
    struct Case {
        std::string bytes;
        bool found;
    };
    // A name with text straight after it still counts, so no delimiter is looked for. In
    // /E/ETSI.RFC3161 the first slash is a false start, and the search has to resume early enough
    // to catch the second. With two dense runs, the slash and the rest of the name lie 5000 bytes
    // apart, which is no match.
    const std::vector<Case> cases = {
        {"", false},
        {name, true},
        {name.substr(0, name.size() - 1), false},
        {filler + name, true},
        {name + filler, true},
        {filler + name.substr(1) + filler, false},
        {filler + "/ETSI.RFC3162" + filler + "/XETSI.RFC3161", false},
        {filler + "/E/ETSI.RFC3161", true},
        {dense + name, true},
        {dense + "/" + dense + name.substr(1), false},
        {dense + filler + "/ETSI.RFC31", false},
        {"E" + name, true},
    };
    for (const Case& c : cases) {
        const std::string& text = c.bytes;
        EXPECT_EQ(may_hold_document_timestamp(
                      ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
                  c.found)
            << text.size() << " bytes ending "
            << text.substr(text.size() - std::min<std::size_t>(20, text.size()));
    }
}

TEST(DocumentScan, StringItemsFollowReferences) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId second = document.add_object(cos::Object::string("two"));
    const cos::Array items = {cos::Object(1), cos::Object::string("one"), cos::Object(second),
                              cos::Object::name("x")};
    // The span shrinks with each call, past skipped items too: the number goes by before "one",
    // and the name before the end. It owns nothing, so the array has to outlive it.
    std::span<const cos::Object> rest(items);
    EXPECT_EQ(next_string_item(rest, document), to_bytes(as_bytes("one")));
    EXPECT_EQ(next_string_item(rest, document), to_bytes(as_bytes("two")));
    EXPECT_EQ(next_string_item(rest, document), std::nullopt);
}

// Notes and certificates go after what a report already holds, in their own order.
TEST(ReportNotes, AppendAfterWhatIsThere) {
    std::vector<Message> messages{Message("first")};
    append_note_texts(messages, Notes{"lenient length", "lenient order"});
    push_optional_message(messages, std::nullopt);
    push_optional_message(messages, Message("chain {}", MessageArg{MessageArg::Text{"broken"}}));
    std::vector<std::string> texts;
    for (const Message& message : messages) texts.push_back(message.text());
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments. The absent message has added no entry, not even an empty one.
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "lenient length", "lenient order",
                                               "chain broken"}));

    // One made-up byte per certificate is enough to tell them apart and see their order.
    const auto certificate = [](std::uint8_t tag) {
        x509::Certificate c;
        c.der = {tag};
        return c;
    };
    std::vector<x509::Certificate> list{certificate(1)};
    append_certificate_clones(list, {certificate(2), certificate(3)});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].der, Bytes{2});
    EXPECT_EQ(list[2].der, Bytes{3});
}

}  // namespace
}  // namespace folionix::sign::pdf
