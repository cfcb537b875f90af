// New documents from pictures and the comparison of two documents, each beside the tool people
// use for the same job, whole process on both sides, in turn round after round.
//
// BM_ImagesToPdfBesideImg2pdf: 200 generated pictures (100 JPEGs, 100 PNGs, 800 × 600) read
// from files and written as one PDF, beside `img2pdf` on the same files; the two output sizes
// are printed too. BM_TextComparisonBesideDiff: source2e.pdf (made by make-perf-files.sh)
// against a copy without its eleventh page, beside `pdftotext` of both and
// `diff --minimal` of the two texts. BENCH_PAGES=N compares the first N pages only.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "codec/encode.hpp"
#include "engine/output/compare_documents.hpp"
#include "engine/output/images_pdf.hpp"
#include "engine/session/engine.hpp"
#include "perf_files.hpp"
#include "process_measure.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace {

using namespace folionix;
namespace fs = std::filesystem;

// Read at the file's size: grown a character at a time, each buffer would hold up to twice
// its file, and the conversion's peak would count that slack.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error)
        return {};
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in)
        return {};
    return bytes;
}

bool write_bytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

fs::path work_folder(const char* name) {
    const fs::path folder =
        fs::temp_directory_path() / fmt::format("folionix-bench-{}-{}", name, ::getpid());
    fs::create_directories(folder);
    return folder;
}

// Photograph-like samples: smooth gradients with a little noise, so neither coder has it easy.
std::vector<std::uint8_t> picture_samples(std::uint32_t width, std::uint32_t height, int seed) {
    std::vector<std::uint8_t> rgb(std::size_t{width} * height * 3);
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            std::uint8_t* p = rgb.data() + (std::size_t{y} * width + x) * 3;
            p[0] = static_cast<std::uint8_t>((x + seed * 7) * 255 / width + (noise & 7));
            p[1] = static_cast<std::uint8_t>(y * 255 / height + (noise >> 8 & 7));
            p[2] = static_cast<std::uint8_t>((x + y + seed) % 256);
        }
    return rgb;
}

// The 200 pictures, written once per run.
std::vector<fs::path> generated_pictures(const fs::path& folder) {
    std::vector<fs::path> files;
    for (int i = 0; i < 200; ++i) {
        const std::vector<std::uint8_t> rgb = picture_samples(800, 600, i);
        const bool jpeg = i % 2 == 0;
        auto encoded = jpeg ? codec::encode_jpeg_samples(800, 600, 3, rgb, 85)
                            : codec::write_rgb_png(800, 600, rgb);
        if (!encoded) return {};
        const fs::path path = folder / fmt::format("picture-{:03}.{}", i, jpeg ? "jpg" : "png");
        if (!write_bytes(path, *encoded)) return {};
        files.push_back(path);
    }
    return files;
}

void BM_ImagesToPdfBesideImg2pdf(benchmark::State& state) {
    if (std::system("command -v img2pdf >/dev/null 2>&1") != 0) {
        state.SkipWithError("img2pdf is not installed");
        return;
    }
    const fs::path folder = work_folder("images");
    const std::vector<fs::path> pictures = generated_pictures(folder);
    if (pictures.empty()) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    const fs::path ours_out = folder / "ours.pdf";
    const fs::path peer_out = folder / "img2pdf.pdf";
    std::vector<std::string> peer = {"img2pdf", "-o", peer_out.string()};
    for (const fs::path& p : pictures) peer.push_back(p.string());
    const auto ours = [&] {
        std::vector<engine::ImageInput> inputs;
        for (const fs::path& p : pictures)
            inputs.push_back({p.filename().string(), engine::share_bytes(file_bytes(p))});
        auto pdf = engine::pdf_from_images(inputs, std::nullopt, engine::Clock{});
        return pdf && write_bytes(ours_out, (*pdf)->bytes());
    };
    for (auto _ : state) {
        const bench::PairedCost cost = bench::alternate_with_peer(ours, peer);
        bench::report_paired(state, cost, "img2pdf");
        std::error_code ignored;
        const auto ours_size = fs::file_size(ours_out, ignored);
        const auto peer_size = fs::file_size(peer_out, ignored);
        state.counters["ours_mib"] = static_cast<double>(ours_size) / (1 << 20);
        state.counters["img2pdf_mib"] = static_cast<double>(peer_size) / (1 << 20);
        if (peer_size > 0)
            state.counters["size_ratio"] = static_cast<double>(ours_size) / peer_size;
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ImagesToPdfBesideImg2pdf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextComparisonBesideDiff(benchmark::State& state) {
    const fs::path source = bench::source2e_file();
    if (!fs::exists(source)) {
        state.SkipWithError("source2e.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    if (std::system("command -v qpdf >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") !=
        0) {
        state.SkipWithError("qpdf or pdftotext is not installed");
        return;
    }
    const fs::path folder = work_folder("compare");
    const fs::path older = folder / "older.pdf";
    const fs::path newer = folder / "newer.pdf";
    const char* limit = std::getenv("BENCH_PAGES");
    const std::string last = limit ? limit : "z";
    // The edit: the eleventh page taken out.
    const std::string make = fmt::format(
        "qpdf '{0}' --pages '{0}' 1-{1} -- '{2}' && qpdf '{0}' --pages '{0}' 1-10,12-{1} -- '{3}'",
        source.string(), last, older.string(), newer.string());
    if (std::system(make.c_str()) != 0) {
        state.SkipWithError("qpdf could not make the two files");
        return;
    }
    const std::string peer = fmt::format(
        "pdftotext '{0}' '{2}/older.txt' && pdftotext '{1}' '{2}/newer.txt' && "
        "diff --minimal '{2}/older.txt' '{2}/newer.txt' >/dev/null",
        older.string(), newer.string(), folder.string());
    const auto ours = [&] {
        engine::Engine engine;
        auto a = engine.open_bytes("older.pdf", std::nullopt,
                                   cos::make_buffer(cos::Bytes(file_bytes(older))));
        auto b = engine.open_bytes("newer.pdf", std::nullopt,
                                   cos::make_buffer(cos::Bytes(file_bytes(newer))));
        if (!a || !b) return false;
        auto found = engine::compare_text(engine, *a, *b, render::mupdf::mupdf_engine());
        return found && !found->changes.empty();
    };
    for (auto _ : state) {
        // diff exits 1 when the texts differ, as they do here.
        const bench::PairedCost cost = bench::alternate_with_peer(
            ours, {"sh", "-c", peer}, [](int code) { return code == 0 || code == 1; });
        bench::report_paired(state, cost, "pdftotext_diff");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_TextComparisonBesideDiff)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
