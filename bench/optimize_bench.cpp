// Reduce file size beside its peers in one run on the same input: a file made here of pages
// with large pictures, reduced by the optimiser (the pass, the merge of identical objects and
// the full rewrite), by `qpdf --object-streams=generate --compress-streams=y
// --recompress-flate` and by `gs -sDEVICE=pdfwrite -dPDFSETTINGS=/ebook` (150 dpi pictures).
// Each prints its time and output size; the counters give our time and size as ratios of
// theirs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "optimize/optimize.hpp"
#include "organize/dedupe.hpp"

namespace {

using namespace folionix;
using Clock = std::chrono::steady_clock;

// At 30 pages of 2000 × 2000 pixels and 3 bytes each, the raw samples come to 360,000,000 bytes,
// 12,000,000 a page.
constexpr int kPages = 30;
constexpr std::uint32_t kSide = 2000;
const std::filesystem::path kInput = "/tmp/folionix-bench-optimize-in.pdf";

// Pages each drawing a picture of their own, 2000 × 2000 RGB in a 3-inch square (667 ppi).
void make_input() {
    // The code below counts on the page tree's root being object 1, generation 0, in a new
    // document: the pages name it as their parent and it is replaced at the end.
    cos::Document doc = cos::Document::new_document();
    cos::Array kids;
    for (int page = 0; page < kPages; ++page) {
        cos::Bytes samples;
        samples.reserve(std::size_t{kSide} * kSide * 3);
        // Here x counts samples, three to a pixel, and the cast keeps the low 8 bits: page 1, y
        // 16, x 2 gives (14 + 48 + 40) ^ 1 = 103. The page term modulo 256 repeats only after 32
        // pages, so the 30 pictures all differ and the merge of identical objects can't fold them
        // into one.
        for (std::uint32_t y = 0; y < kSide; ++y)
            for (std::uint32_t x = 0; x < kSide * 3; ++x)
                samples.push_back(
                    static_cast<std::uint8_t>((x * 7 + y * 3 + page * 40) ^ (y / 16)));
        const cos::ObjectId image = doc.add_object(
            cos::Stream::new_flate(cos::Dictionary{{"Type", cos::Object::name("XObject")},
                                                   {"Subtype", cos::Object::name("Image")},
                                                   {"Width", std::int64_t{kSide}},
                                                   {"Height", std::int64_t{kSide}},
                                                   {"ColorSpace", cos::Object::name("DeviceRGB")},
                                                   {"BitsPerComponent", 8}},
                                   samples));
        // The matrix scales the unit square to 216 points, 3 inches, with its lower left corner at
        // (100, 300), so the picture lies wholly inside the 612 × 792 page.
        const std::string text = "q 216 0 0 216 100 300 cm /Im Do Q";
        const cos::ObjectId contents =
            doc.add_object(cos::Stream::make({}, cos::Bytes(text.begin(), text.end())));
        kids.push_back(doc.add_object(cos::Dictionary{
            {"Type", cos::Object::name("Page")},
            {"Parent", cos::ObjectId{1, 0}},
            {"MediaBox", cos::Array{0, 0, 612, 792}},
            {"Contents", contents},
            {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im", image}}}}}}));
    }
    // Filled in last, once the ids of all the pages are known; until then the pages' Parent
    // entries point at the old object 1.
    doc.replace_object(
        1, 0,
        cos::Dictionary{{"Type", cos::Object::name("Pages")}, {"Kids", kids}, {"Count", kPages}});
    const cos::Bytes bytes = *doc.write_full(cos::SaveOptions{});
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a tool reads it.
    std::ofstream(kInput, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Zero seconds marks a run that failed; the benchmark tests for it before dividing.
struct Outcome {
    double seconds = 0;
    std::uint64_t size = 0;
};

// The clock covers reading the file, the reduction and writing the result, as it does for the
// peers, but without the process start that theirs include.
Outcome ours() {
    const auto start = Clock::now();
    std::ifstream in(kInput, std::ios::binary);
    auto doc = *cos::Document::open(
        cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {})), cos::Credentials{});
    const optimize::ImageSettings images{150, 225, optimize::ImageCompression::Jpeg, 60, true};
    const optimize::Options options{images, images, true, true, true,
                                    false,  false,  true, true, true};
    (void)optimize::optimize(doc, options, [](const optimize::Progress&) { return true; });
    // Listed after the pass, so the merge works on the objects as the pass left them.
    std::vector<cos::ObjectId> ids;
    for (const std::uint32_t number : cos::object_numbers(doc))
        ids.push_back({number, doc.generation_of(number)});
    organize::dedupe::merge_duplicate_objects(doc, ids, false);
    cos::SaveOptions save;
    save.object_streams = true;
    const cos::Bytes bytes = *doc.write_full(save);
    const std::filesystem::path out = "/tmp/folionix-bench-optimize-ours.pdf";
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Braced values are evaluated left to right, so the clock is read before the size is looked
    // up.
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            std::filesystem::file_size(out)};
}

// `out` must be the file that `command` writes, as the size is read from there. Any exit status
// but zero gives an empty Outcome.
Outcome peer(const std::string& command, const std::filesystem::path& out) {
    const auto start = Clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        return {};
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            std::filesystem::file_size(out)};
}

// The input is made before the loop and stays out of the timing. The iteration's own time is the
// sum of all three tools, so the comparison is in the counters.
void BM_ReduceBesidePeers(benchmark::State& state) {
    make_input();
    const std::string input = kInput.string();
    for (auto _ : state) {
        const Outcome mine = ours();
        const Outcome qpdf = peer(
            "qpdf --object-streams=generate --compress-streams=y "
            "--recompress-flate " +
                input + " /tmp/folionix-bench-optimize-qpdf.pdf",
            "/tmp/folionix-bench-optimize-qpdf.pdf");
        const Outcome gs = peer(
            "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite "
            "-dPDFSETTINGS=/ebook -sOutputFile=/tmp/folionix-bench-optimize-gs.pdf " +
                input,
            "/tmp/folionix-bench-optimize-gs.pdf");
        std::printf("input %ju bytes\n",
                    static_cast<std::uintmax_t>(std::filesystem::file_size(kInput)));
        std::printf("ours %.3f s %ju bytes\nqpdf %.3f s %ju bytes\ngs   %.3f s %ju bytes\n",
                    mine.seconds, static_cast<std::uintmax_t>(mine.size), qpdf.seconds,
                    static_cast<std::uintmax_t>(qpdf.size), gs.seconds,
                    static_cast<std::uintmax_t>(gs.size));
        // A peer that failed leaves its counters out instead of dividing by zero. Below 1 is in
        // our favour: 2 s beside 4 s gives 0.5.
        if (qpdf.seconds > 0) {
            state.counters["time_vs_qpdf"] = mine.seconds / qpdf.seconds;
            state.counters["size_vs_qpdf"] =
                static_cast<double>(mine.size) / static_cast<double>(qpdf.size);
        }
        if (gs.seconds > 0) {
            state.counters["time_vs_gs"] = mine.seconds / gs.seconds;
            state.counters["size_vs_gs"] =
                static_cast<double>(mine.size) / static_cast<double>(gs.size);
        }
    }
}
// Wall time, because the peers work in child processes that this process's own CPU time would not
// show.
BENCHMARK(BM_ReduceBesidePeers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
