// The signature library beside the openssl command line: digesting big.pdf of make-perf-files.sh
// against `openssl dgst -sha256`, and RSA-2048 and P-256 verifications against `openssl speed`;
// and validating big.pdf, signed here, beside `pdfsig`, first with an empty validation cache and
// then again from the filled one. Each benchmark reports the peer's figure and the ratio
// peer / ours (above 1: we are faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cos/document.hpp"
#include "perf_files.hpp"
#include "sign/der/element.hpp"
#include "sign/digest.hpp"
#include "sign/pdf/sign_document.hpp"
#include "sign/pdf/validate_signatures.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/verify.hpp"
#include "sign/x509/certificate.hpp"
#include "support/command_output.hpp"

namespace {

using namespace folionix;
using folionix::testing::command_output;

// Reads the whole file into memory. A file that cannot be opened raises no error here but gives
// empty bytes, which is why callers test for empty() before they use the result.
sign::Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return sign::Bytes((std::istreambuf_iterator<char>(in)), {});
}

// Runs the callable once and returns its wall time on a clock that is never set back. Callers that
// want a time per run put the benchmark loop inside the callable and divide by the number of
// iterations.
template <typename F>
double seconds_of(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times our digest over bytes already in memory, then one run of openssl as a process, whose
// figure also holds starting the program and reading the file from disk.
void BM_Sha256OfBigFile(benchmark::State& state) {
    const sign::Bytes file = read_file(bench::big_file());
    if (file.empty()) {
        state.SkipWithError("big.pdf is missing: run make-perf-files.sh");
        return;
    }
    // Two signed byte ranges around a gap, as a signature digests them.
    const sign::ByteView all(file);
    // The gap is the 4,096 bytes just before the middle. For a file of 1,000,000 bytes the slices
    // are 0 to 495,904 and 500,000 to the end. The file must have at least 8,192 bytes for the
    // first length to be valid.
    const sign::ByteView slices[2] = {all.first(file.size() / 2 - 4096),
                                      all.subspan(file.size() / 2)};
    const double ours =
        seconds_of([&] {
            for (auto _ : state) {
                benchmark::DoNotOptimize(sign::digest(sign::DigestAlgorithm::Sha256, slices));
            }
        }) /
        static_cast<double>(state.iterations());
    const double peer =
        seconds_of([] { command_output("openssl dgst -sha256 " + bench::big_file().string()); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["ours_s"] = ours;
    state.counters["openssl_s"] = peer;
    // Both figures are times, so the peer goes on top: 0.30 s for openssl and 0.20 s for us give
    // 1.5.
    state.counters["ratio"] = peer / ours;
}

// The last number of the line of `openssl speed` naming `what`: its verifications per second.
double openssl_verifications(const std::string& algorithm, const std::string& what) {
    // One second per measurement keeps the run short, and the error stream is dropped so that only
    // the result table is parsed.
    std::istringstream lines(
        command_output("openssl speed -seconds 1 " + algorithm + " 2>/dev/null"));
    double last = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(what) == std::string::npos || line.find('s') == std::string::npos) {
            continue;
        }
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            char* end = nullptr;
            const double value = std::strtod(word.c_str(), &end);
            // Only a word that is a number to its last character counts, so a time such as
            // "0.000015s" is passed over because of its unit. In "rsa 2048 bits 0.0005s 0.000015s
            // 2000.0 66000.0" the values taken are 2048, 2000 and 66000, each replacing the one
            // before, and 66000 is left.
            if (end != word.c_str() && *end == '\0') {
                last = value;
            }
        }
    }
    // Still 0 when no line matched, for instance when openssl is absent; the caller then reports a
    // ratio of 0 instead of dividing by it.
    return last;
}

// Lets openssl make a key and a signature, then measures how often our library verifies that
// signature. Key, signature and hash are prepared before the loop, so that neither parsing nor
// digesting enters the figure. The key options in `genpkey` must suit `algorithm`.
void verifications(benchmark::State& state, const std::string& genpkey,
                   const sign::SignatureAlgorithm& algorithm, const std::string& speed_name,
                   const std::string& speed_line) {
    const auto dir = std::filesystem::temp_directory_path() / "folionix-sign-bench";
    std::filesystem::create_directories(dir);
    const std::string key = (dir / "key.pem").string();
    const std::string data = (dir / "data").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // openssl signs it.
    std::ofstream(data) << "The signed attributes of a signature";
    // The steps are joined with &&, so a failure in any of them gives a non-zero status. The
    // signature is made over SHA-256, which must stay the same as the digest computed and passed
    // below.
    if (std::system(("openssl genpkey " + genpkey + " -out " + key +
                     " 2>/dev/null && openssl pkey -in " + key + " -pubout -outform DER -out " +
                     (dir / "pub.der").string() + " && openssl dgst -sha256 -sign " + key +
                     " -out " + (dir / "sig").string() + " " + data)
                        .c_str()) != 0) {
        state.SkipWithError("openssl could not make the key");
        return;
    }
    const sign::Bytes spki = read_file(dir / "pub.der");
    const auto public_key =
        sign::x509::parse_spki(sign::der::read_single_element(spki, false).value());
    const sign::Bytes signature = read_file(dir / "sig");
    const sign::Bytes hash = sign::digest(sign::DigestAlgorithm::Sha256, read_file(data));
    const double seconds = seconds_of([&] {
        for (auto _ : state) {
            sign::Notes notes;
            benchmark::DoNotOptimize(sign::verify_signature(
                *public_key, algorithm, sign::DigestAlgorithm::Sha256, hash, signature, notes));
        }
    });
    // These are rates, not times, so ours goes on top in the ratio: 60,000 against 40,000 per
    // second gives 1.5, and above 1 still means that we are faster.
    const double ours = static_cast<double>(state.iterations()) / seconds;
    const double peer = openssl_verifications(speed_name, speed_line);
    state.counters["verify_per_s"] = ours;
    state.counters["openssl_verify_per_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
    std::filesystem::remove_all(dir);
}

// big.pdf signed at its end with the testing CA's signer: the whole file is digested once per
// validation, and the signed version opened once.
void BM_ValidateSignedBigFile(benchmark::State& state) {
    const auto big = bench::big_bytes();
    const sign::Bytes pfx =
        read_file("../shared/corpus/signatures/pki/testing-ca/interm/signer1-long.pfx");
    if (!big || pfx.empty()) {
        state.SkipWithError("big.pdf or the corpus is missing");
        return;
    }
    const auto identity = sign::pkcs12::load_digital_id(pfx, "");
    sign::SignRequest request;
    request.signing_time = "D:20250301120000Z";
    const auto signed_file = sign::pdf::sign_document(
        *cos::Document::open(*big, cos::Credentials{}), *identity, request);
    if (!signed_file) {
        state.SkipWithError("big.pdf could not be signed");
        return;
    }
    const auto path = std::filesystem::temp_directory_path() / "folionix-bench-signed-big.pdf";
    // pdfsig needs a file to read, while our validation works on the same bytes in memory.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(signed_file->data()),
               static_cast<std::streamsize>(signed_file->size()));
    const cos::SharedBuffer bytes = cos::make_buffer(*signed_file);
    const cos::Document document = *cos::Document::open(bytes, cos::Credentials{});
    double first = 0;
    double again = 0;
    for (auto _ : state) {
        // A new cache for each iteration makes the first call start empty and the second find what
        // the first left. Declared outside the loop, it would be empty for the first iteration
        // only, and "ours_s" would mix both cases.
        sign::pdf::ValidationCache cache;
        first += seconds_of([&] {
            benchmark::DoNotOptimize(
                sign::pdf::validate_signatures(document, bytes->bytes(), {}, cache));
        });
        again += seconds_of([&] {
            benchmark::DoNotOptimize(
                sign::pdf::validate_signatures(document, bytes->bytes(), {}, cache));
        });
    }
    // pdfsig runs once, after our loop, and -nocert tells it to leave out the validation of
    // certificates.
    const double peer =
        seconds_of([&] { command_output("pdfsig -nocert " + path.string() + " 2>&1"); });
    std::filesystem::remove(path);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_s"] = first / runs;
    state.counters["cached_s"] = again / runs;
    state.counters["pdfsig_s"] = peer;
    state.counters["ratio"] = peer / (first / runs);
    state.counters["cached_ratio"] = peer / (again / runs);
}

void BM_VerifyRsa2048(benchmark::State& state) {
    // The last two arguments differ because openssl speed takes the algorithm under one name and
    // prints its result line under another.
    verifications(state, "-algorithm RSA -pkeyopt rsa_keygen_bits:2048",
                  {sign::SignatureScheme{sign::SignatureScheme::Kind::RsaPkcs1v15},
                   sign::DigestAlgorithm::Sha256},
                  "rsa2048", "rsa 2048 bits");
}

void BM_VerifyP256(benchmark::State& state) {
    verifications(
        state, "-algorithm EC -pkeyopt ec_paramgen_curve:P-256",
        {sign::SignatureScheme{sign::SignatureScheme::Kind::Ecdsa}, sign::DigestAlgorithm::Sha256},
        "ecdsap256", "(nistp256)");
}

BENCHMARK(BM_Sha256OfBigFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ValidateSignedBigFile)->Unit(benchmark::kMillisecond)->Iterations(2);
// A single verification is very short, so the library picks a count that fills at least a second,
// whereas the big-file benchmarks above have a fixed small count.
BENCHMARK(BM_VerifyRsa2048)->MinTime(1.0);
BENCHMARK(BM_VerifyP256)->MinTime(1.0);

}  // namespace
