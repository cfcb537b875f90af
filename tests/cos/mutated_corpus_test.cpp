// Damaged variants of real files (truncated, bytes flipped, spans repeated) open or fail with an
// error, and every object of those that open can be walked: no crash, no hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"

namespace folionix::cos {
namespace {

Bytes read_file(const std::filesystem::path& path) {
    // A file that can't be opened gives an empty buffer here rather than an error, and mutate then
    // passes that buffer on unchanged.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Takes its bytes by value, so the caller's original stays whole and each variant starts from
// undamaged data.
Bytes mutate(Bytes bytes, std::mt19937_64& rng) {
    // Without this return pick(0) would compute 0 - 1, which wraps to the largest size_t, and the
    // index drawn would lie outside the buffer.
    if (bytes.empty()) {
        return bytes;
    }
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    switch (pick(3)) {
        case 0:
            // The new size is between 0 and size - 1, so at least one byte is lost and the result
            // may be empty.
            bytes.resize(pick(bytes.size()));
            break;
        case 1:
            for (int i = 0; i < 16; ++i) {
                bytes[pick(bytes.size())] = static_cast<std::uint8_t>(rng());
            }
            break;
        default: {
            const std::size_t from = pick(bytes.size());
            // from is below the size, so the span holds at least 1 and at most 4096 bytes.
            const std::size_t length = std::min<std::size_t>(bytes.size() - from, 4096);
            // The span is copied out first because inserting a range of a vector into that same
            // vector is undefined.
            const Bytes span(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                             bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size())),
                         span.begin(), span.end());
        }
    }
    return bytes;
}

TEST(MutatedCorpus, OpensOrFailsCleanly) {
    const std::filesystem::path folder = "../shared/corpus/structure";
    if (!std::filesystem::exists(folder)) {
        GTEST_SKIP() << "shared corpus not found";
    }
    std::mt19937_64 rng(20261217);
    int opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".pdf" || entry.file_size() > 200'000) {
            continue;
        }
        const Bytes original = read_file(entry.path());
        for (int variant = 0; variant < 8; ++variant) {
            auto doc = Document::open(make_buffer(mutate(original, rng)), PasswordCredentials{},
                                      1 << 22);
            // A refusal is an accepted outcome for damaged input; only variants that open are
            // walked.
            if (!doc) {
                continue;
            }
            ++opened;
            for_each_object(*doc, [](ObjectId, const SharedObject&) { return true; });
        }
    }
    // Without this check the test would also pass if no variant ever opened and no object was
    // walked.
    EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace folionix::cos
