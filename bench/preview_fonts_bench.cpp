// How long the window thread is held while a paragraph's preview faces are read, for a page set
// in a Type 1 font of 20,000 or 65,000 glyphs (made here; first argument the glyph count): the
// slowest single frame's share of the preview fonts (the paragraph asked open, then asked every
// frame until its faces are the page's own), in-process on the window's own calls. The
// conversion of the page's Type 1 program itself is timed apart (second row family).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "edit/text/document_fonts.hpp"
#include "engine/session/engine.hpp"
#include "support/many_glyph_type1.hpp"
#include "ui/window/overlays/editor_fonts.hpp"

namespace {

using namespace folionix;

double seconds_of(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PreviewFontsSlowestFrame(benchmark::State& state) {
    const auto glyphs = static_cast<std::size_t>(state.range(0));
    auto pdf = testing::many_glyph_type1_pdf(glyphs, "Hello World");
    engine::Engine session;
    const auto id = session.open_bytes("many-glyphs.pdf", std::nullopt, cos::make_buffer(std::move(pdf)));
    if (!id) {
        state.SkipWithError("the made document did not open");
        return;
    }
    const engine::OpenDocument& doc = *session.find(*id);
    double slowest = 0, whole = 0;
    for (auto _ : state) {
        ui::canvas::EditorFonts fonts;
        int frames = 0;
        whole = seconds_of([&] {
            // As the overlay asks each frame: open the paragraph once its faces are ready, then
            // keep them loaded at the paragraph's size.
            while (frames < 3000) {
                ++frames;
                const double frame = seconds_of([&] {
                    if (fonts.ready_for(doc, 0)) fonts.load(doc, 0, 24);
                });
                slowest = std::max(slowest, frame);
                if (fonts.loaded_for(doc, 0) && fonts.registered().contains("res:F1")) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        });
        state.SetIterationTime(slowest);
        state.counters["frames"] = frames;
    }
    state.counters["slowest_frame_s"] = slowest;
    state.counters["until_own_faces_s"] = whole;
}
BENCHMARK(BM_PreviewFontsSlowestFrame)->Arg(20000)->Arg(65000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The page's font programs as the preview draws them (the Type 1 program given a character map).
void BM_PageFontPrograms(benchmark::State& state) {
    const auto glyphs = static_cast<std::size_t>(state.range(0));
    auto pdf = testing::many_glyph_type1_pdf(glyphs, "Hello World");
    engine::Engine session;
    const auto id = session.open_bytes("many-glyphs.pdf", std::nullopt, cos::make_buffer(std::move(pdf)));
    if (!id) {
        state.SkipWithError("the made document did not open");
        return;
    }
    const engine::OpenDocument& doc = *session.find(*id);
    for (auto _ : state) benchmark::DoNotOptimize(edit::page_font_programs(*doc.document, 0));
}
BENCHMARK(BM_PageFontPrograms)->Arg(20000)->Arg(65000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
