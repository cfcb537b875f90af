// Compares our decoding of the streams of real files with qpdf's, used as an oracle: qpdf hands
// out each stream's raw bytes and its decoded bytes, and our chain must turn the first into the
// second. Skipped when qpdf is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "test_support.hpp"
#include "support/corpus.hpp"

namespace folionix::filters {
namespace {

using namespace testing;
using nlohmann::json;

constexpr std::uint64_t kLimit = std::uint64_t{64} << 20;
constexpr int kStreamsPerChain = 2;  // per file and distinct chain: enough, and keeps it fast

struct Command {
    int status = -1;
    Bytes out;
};

Command run(const std::string& command) {
    Command result;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.insert(result.out.end(), buffer, buffer + n);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool have_qpdf() {
    return run("qpdf --version").status == 0;
}

// Files whose streams qpdf decodes where we report damage. png-predictor-1-column.pdf declares
// /Columns 1 for rows that are 32 pixels wide, so most of its PNG row-type bytes are above 4:
// qpdf passes over them, we report "invalid PNG filter type".
bool known_divergence(const std::string& file) {
    return file.ends_with("/png-predictor-1-column.pdf");
}

std::string qpdf_stream(const std::string& file, const std::string& id, const char* which) {
    const Command r =
        run("qpdf --show-object=" + id + " --" + which + "-stream-data '" + file + "'");
    // 3: done, with warnings about the file (a recovered /Length, for example)
    return r.status == 0 || r.status == 3 ? text(r.out) : std::string("qpdf failed");
}

// A stream of a corpus file with the chain built from its /Filter and /DecodeParms.
struct StreamCase {
    std::string file;
    std::string id;  // "number,generation", as --show-object takes it
    std::vector<Filter> chain;
};

class Objects {
public:
    explicit Objects(const json& objects) : objects_(objects) {}

    // Follows a reference "N G R" to the object's value.
    const json& resolve(const json& value) const {
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            if (s.size() > 2 && s.ends_with(" R")) {
                const auto found = objects_.find("obj:" + s);
                if (found != objects_.end() && found->contains("value")) {
                    return (*found)["value"];
                }
            }
        }
        return value;
    }

private:
    const json& objects_;
};

std::int64_t param(const json& dict, const char* key, std::int64_t fallback) {
    if (!dict.is_object() || !dict.contains(key)) {
        return fallback;
    }
    const json& v = dict[key];
    if (v.is_number_integer()) {
        return v.get<std::int64_t>();
    }
    return fallback;
}

// Builds the chain the way a stream's dictionary describes it: /Crypt entries are left out but
// keep their slot in /DecodeParms.
std::optional<std::vector<Filter>> chain_of(const json& dict, const Objects& objects) {
    if (!dict.contains("/Filter")) {
        return std::nullopt;
    }
    const json& filter = objects.resolve(dict["/Filter"]);
    const json parms =
        dict.contains("/DecodeParms") ? objects.resolve(dict["/DecodeParms"]) : json();
    std::vector<std::string> names;
    if (filter.is_string()) {
        names.push_back(filter.get<std::string>());
    } else if (filter.is_array()) {
        for (const json& f : filter) {
            const json& name = objects.resolve(f);
            if (!name.is_string()) {
                return std::nullopt;
            }
            names.push_back(name.get<std::string>());
        }
    } else {
        return std::nullopt;
    }
    std::vector<Filter> chain;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "/Crypt") {
            continue;
        }
        json slot =
            parms.is_array() ? (i < parms.size() ? objects.resolve(parms[i]) : json()) : parms;
        Filter f{FilterKind::from_name(names[i]), {}};
        f.params.predictor = param(slot, "/Predictor", 1);
        f.params.colors = param(slot, "/Colors", 1);
        f.params.bits_per_component = param(slot, "/BitsPerComponent", 8);
        f.params.columns = param(slot, "/Columns", 1);
        f.params.early_change = param(slot, "/EarlyChange", 1);
        chain.push_back(std::move(f));
    }
    return chain;
}

std::string chain_key(const json& dict) {
    return dict.value("/Filter", json()).dump() + dict.value("/DecodeParms", json()).dump();
}

std::vector<std::string> corpus_files() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("../shared/corpus/filters")) {
        if (entry.path().extension() == ".pdf") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    files.push_back("../shared/corpus/structure/lin5-thumbnails.pdf");
    return files;
}

TEST(QpdfOracle, CorpusStreamsDecodeAsQpdfDecodesThem) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!have_qpdf()) {
        GTEST_SKIP() << "qpdf is not installed";
    }
    std::vector<StreamCase> supported;
    int unsupported = 0;
    for (const std::string& file : corpus_files()) {
        const Command listing = run("qpdf --json --json-key=qpdf '" + file + "'");
        ASSERT_TRUE(listing.status == 0 || listing.status == 3) << file;
        const json doc = json::parse(listing.out.begin(), listing.out.end());
        const json& objects = doc["qpdf"][1];
        const Objects lookup(objects);
        std::map<std::string, int> per_chain;
        for (const auto& [key, object] : objects.items()) {
            if (!object.contains("stream")) {
                continue;
            }
            const json& dict = object["stream"]["dict"];
            auto chain = chain_of(dict, lookup);
            if (!chain || chain->empty()) {
                continue;
            }
            const bool all_supported =
                std::all_of(chain->begin(), chain->end(),
                            [](const Filter& f) { return f.kind.is_supported(); });
            if (!all_supported) {
                // Refused before anything is decoded, whatever the data.
                const auto result = decode(*chain, bytes("x"), kLimit, false);
                ASSERT_FALSE(result.has_value()) << file << " " << key;
                EXPECT_EQ(result.error().kind(), Error::Kind::Unsupported) << file << " " << key;
                ++unsupported;
                continue;
            }
            if (per_chain[chain_key(dict)]++ >= kStreamsPerChain) {
                continue;
            }
            // "obj:12 0 R" -> "12,0"
            std::string id = key.substr(4, key.size() - 6);
            std::replace(id.begin(), id.end(), ' ', ',');
            supported.push_back({file, id, std::move(*chain)});
        }
    }

    // qpdf runs take most of the time; run them side by side.
    const auto side_by_side = [](std::vector<std::function<std::string()>> jobs) {
        std::vector<std::future<std::string>> running;
        for (auto& job : jobs) {
            running.push_back(std::async(std::launch::async, std::move(job)));
        }
        std::vector<std::string> results;
        for (auto& r : running) {
            results.push_back(r.get());
        }
        return results;
    };
    std::vector<std::function<std::string()>> raw_jobs;
    for (const StreamCase& c : supported) {
        raw_jobs.push_back([&c] { return qpdf_stream(c.file, c.id, "raw"); });
    }
    const std::vector<std::string> raws = side_by_side(std::move(raw_jobs));

    // Decode ours first: a stream that expands past our limit is not handed to qpdf, which
    // would spend many seconds producing it.
    std::vector<std::pair<std::size_t, Bytes>> decoded;
    int too_large = 0;
    for (std::size_t i = 0; i < supported.size(); ++i) {
        const StreamCase& c = supported[i];
        ASSERT_NE(raws[i], "qpdf failed") << c.file << " " << c.id;
        auto ours = decode(c.chain, bytes(raws[i]), kLimit, true);
        if (!ours && ours.error().kind() == Error::Kind::LimitExceeded) {
            ++too_large;
            continue;
        }
        if (known_divergence(c.file)) {
            continue;
        }
        ASSERT_TRUE(ours.has_value()) << c.file << " " << c.id << ": " << ours.error().to_string();
        decoded.emplace_back(i, std::move(*ours));
    }
    std::vector<std::function<std::string()>> filtered_jobs;
    for (const auto& [i, ours] : decoded) {
        const StreamCase& c = supported[i];
        filtered_jobs.push_back([&c] { return qpdf_stream(c.file, c.id, "filtered"); });
    }
    const std::vector<std::string> filtered = side_by_side(std::move(filtered_jobs));

    std::set<FilterKind::Tag> kinds_seen;
    std::set<std::int64_t> predictors_seen;
    for (std::size_t k = 0; k < decoded.size(); ++k) {
        const StreamCase& c = supported[decoded[k].first];
        EXPECT_EQ(text(decoded[k].second), filtered[k]) << c.file << " " << c.id;
        for (const Filter& f : c.chain) {
            kinds_seen.insert(f.kind.tag());
            predictors_seen.insert(f.params.predictor);
        }
    }
    // runlength-images.pdf holds a run-length stream of 512 MiB.
    EXPECT_EQ(too_large, 1);
    // The comparison must have reached every decoder and both predictor families.
    EXPECT_EQ(kinds_seen.size(), 5u);
    EXPECT_TRUE(predictors_seen.contains(2));
    EXPECT_TRUE(std::any_of(predictors_seen.begin(), predictors_seen.end(),
                            [](std::int64_t p) { return p >= 10; }));
    EXPECT_GT(unsupported, 0);
}

// qpdf decodes this damaged LZW stream up to the first bad code, as tolerant decoding does.
TEST(QpdfOracle, DamagedLzwGivesItsBeginningOnlyWhenTolerant) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!have_qpdf()) {
        GTEST_SKIP() << "qpdf is not installed";
    }
    const std::string file = "../shared/corpus/damaged/broken-lzw.pdf";
    const Command raw = run("qpdf --show-object=4 --raw-stream-data '" + file + "'");
    const Command filtered = run("qpdf --show-object=4 --filtered-stream-data '" + file + "'");
    ASSERT_EQ(raw.status, 0);
    ASSERT_FALSE(filtered.out.empty());
    const std::vector<Filter> chain = {{FilterKind::Tag::Lzw, {}}};
    EXPECT_EQ(outcome(decode(chain, raw.out, kLimit, true)),
              "LZWDecode: corrupt data: code 445 not in table (next 258)");
    EXPECT_EQ(decode(chain, raw.out, kLimit, false), filtered.out);
}

}  // namespace
}  // namespace folionix::filters
