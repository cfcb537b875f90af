// Parse throughput of the object parser over a few MB of generated PDF object syntax.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cos/indirect_object.hpp"
#include "cos/parser.hpp"

namespace {

using namespace folionix::cos;

// A floor, not an exact size: 4 << 20 is 4,194,304 bytes, and both builders stop after the first
// item that reaches it, so the text can run over by part of one item.
constexpr std::size_t kTargetBytes = 4 << 20;

// One dictionary shaped like the page, font and annotation dictionaries of real files.
std::string sample_dictionary(int i) {
    // With i = 700 the rectangle is [ 88 700.25 2100 -0.5 ] and /NM ends in 02bc. The 0xFFFF mask
    // holds that suffix to four hex digits, so the string's length stays the same as i grows.
    return fmt::format(
        "<< /Type /Annot /Subtype /Link /Rect [ {} {}.25 {} -{}.5 ] /Border [0 0 1]\n"
        "   /P {} 0 R /A << /S /URI /URI (http://example.com/page\\({}\\)) >>\n"
        "   /NM <4e616d65{:04x}> /F 4 /C [0.5 .25 1] /Name#20Escaped true /Q null\n"
        "   /Kids [ {} 0 R {} 0 R {} 0 R ] /Contents (Line one\\nLine two \\251 {}) >>\n",
        i % 612, i % 792, i * 3, i % 100, i + 1, i, i & 0xFFFF, i + 2, i + 3, i + 4, i);
}

std::string object_syntax() {
    std::string text;
    for (int i = 0; text.size() < kTargetBytes; ++i) {
        text += sample_dictionary(i);
    }
    return text;
}

// Indirect objects, every fourth a stream with a correct /Length, as in a file body.
std::string file_body(std::vector<std::uint64_t>& offsets) {
    std::string text = "%PDF-1.7\n";
    const std::string data(200, 'x');
    for (int i = 1; text.size() < kTargetBytes; ++i) {
        // Taken before the append, so it points at the first digit of the object number; the first
        // offset is 9, just past the header line.
        offsets.push_back(text.size());
        if (i % 4 == 0) {
            text += fmt::format(
                "{} 0 obj\n<< /Length {} /Filter /FlateDecode >>\nstream\n{}\n"
                "endstream\nendobj\n",
                i, data.size(), data);
        } else {
            text += fmt::format("{} 0 obj\n{}endobj\n", i, sample_dictionary(i));
        }
    }
    return text;
}

void BM_ParseObjects(benchmark::State& state) {
    const std::string text = object_syntax();
    const ByteView bytes = as_bytes(text);
    for (auto _ : state) {
        // A new lexer each iteration, because the last pass ran its own to the end.
        parser::Lexer lexer(bytes);
        std::size_t objects = 0;
        while (true) {
            auto object = parser::parse_object(lexer, 0);
            // Any failed parse also ends the pass, so every generated dictionary must parse for
            // the byte count below to hold.
            if (!object) {
                break;  // the end of the data
            }
            ++objects;
            benchmark::DoNotOptimize(object);
        }
        benchmark::DoNotOptimize(objects);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseObjects)->Unit(benchmark::kMillisecond);

void BM_ParseIndirectObjects(benchmark::State& state) {
    std::vector<std::uint64_t> offsets;
    const std::string text = file_body(offsets);
    const SharedBuffer file = make_buffer(Bytes(text.begin(), text.end()));
    for (auto _ : state) {
        // Each object is reached by its offset from the start of the file, not by scanning on from
        // the one before.
        for (std::uint64_t offset : offsets) {
            auto object = parser::parse_indirect_object(file->bytes(), file, offset, {});
            benchmark::DoNotOptimize(object);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseIndirectObjects)->Unit(benchmark::kMillisecond);

}  // namespace
