// Saving beside its peer in the same run: the full rewrite of the largest corpus file (plain and
// with object streams) against qpdf, and the incremental save of one changed object on a small
// and on a much larger file, whose cost should follow the change, not the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "cos/document.hpp"
#include "cos/save_options.hpp"

namespace {

using namespace folionix;

const char* kLarge = "../shared/corpus/big/geotopo-468-pages-derived.pdf";
const char* kSmall = "../shared/corpus/structure/minimal.pdf";

cos::SharedBuffer read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

cos::Document open_or_skip(const char* path, benchmark::State& state) {
    auto doc = cos::Document::open(read_file(path), cos::PasswordCredentials{});
    if (!doc) {
        state.SkipWithError(doc.error().to_string().c_str());
        return cos::Document();
    }
    return std::move(*doc);
}

void BM_FullRewrite(benchmark::State& state) {
    const cos::Document doc = open_or_skip(kLarge, state);
    cos::SaveOptions options;
    options.object_streams = state.range(0) != 0;
    for (auto _ : state) {
        auto bytes = doc.write_full(options);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_FullRewrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QpdfRewrite(benchmark::State& state) {
    if (std::system("command -v qpdf >/dev/null 2>&1") != 0) {
        state.SkipWithError("qpdf is not installed");
        return;
    }
    const std::string command = std::string("qpdf ") +
                                (state.range(0) ? "--object-streams=generate " : "") + kLarge +
                                " /tmp/folionix-bench-qpdf.pdf >/dev/null 2>&1";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::system(command.c_str()));
    }
}
BENCHMARK(BM_QpdfRewrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One changed /Info title saved as an update; arg 0 = small file, 1 = large file.
void BM_IncrementalSave(benchmark::State& state) {
    cos::Document doc = open_or_skip(state.range(0) ? kLarge : kSmall, state);
    const auto info = doc.trailer.get_reference("Info");
    if (info) {
        cos::Object changed = doc.get_object(info->number)->clone();
        if (auto* dict = changed.as_dict()) {
            dict->set("Title", cos::Object::string("changed"));
        }
        doc.replace_object(info->number, info->generation, std::move(changed));
    } else {
        doc.trailer.set("Info", doc.add_object(cos::Dictionary{{"Title", cos::Object::string("changed")}}));
    }
    const cos::SaveOptions options;
    for (auto _ : state) {
        auto bytes = doc.save(options);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(doc.file_bytes->size());
}
BENCHMARK(BM_IncrementalSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
