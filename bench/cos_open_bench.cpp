// Opening the largest corpus file and reading every object through the bulk reader, in-process.
// It stands alone: `qpdf --check` also parses every content stream and is a whole process, so
// no peer does the same job.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"

namespace {

using namespace folionix;

const char* kFile = "../shared/corpus/big/geotopo-468-pages-derived.pdf";

cos::SharedBuffer read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

void BM_OpenAndReadAll(benchmark::State& state) {
    const cos::SharedBuffer bytes = read_file(kFile);
    std::size_t objects = 0;
    for (auto _ : state) {
        auto doc = cos::Document::open(bytes, cos::PasswordCredentials{});
        if (!doc) {
            state.SkipWithError(doc.error().to_string().c_str());
            return;
        }
        objects = 0;
        cos::for_each_object(*doc, [&](cos::ObjectId, const cos::SharedObject&) {
            ++objects;
            return true;
        });
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}
BENCHMARK(BM_OpenAndReadAll)->Unit(benchmark::kMillisecond);

}  // namespace
