// How long the window's frame takes after one keystroke into an open paragraph of 10,000 or
// 100,000 CJK characters (first argument; made here, one page in an embedded composite font):
// a whole headless frame of the window as it runs, in-process, with the typed character handed
// to the text field. The commit on a copy runs on its own thread meanwhile, as in the window.
// Then ideographs the page's subset lacks typed one a frame into the LibreOffice Chinese
// paragraph (set in a Type 1 subset of a serif CJK face): the slowest frame, the faces baked
// beside the frame finished before each is timed (the window's frame never waits for them), and
// the largest preview atlas handed to the renderer, in pixels.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "support/app_frame.hpp"
#include "support/cjk_paragraph_pdf.hpp"
#include "support/corpus.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/overlays/editor_fonts.hpp"

namespace {

using namespace folionix;

double largest_atlas_pixels = 0;

std::uintptr_t upload(const std::uint32_t*, std::uint32_t width, std::uint32_t height) {
    static std::uintptr_t next = 500;
    largest_atlas_pixels = std::max(largest_atlas_pixels, static_cast<double>(width) * height);
    return next++;
}

void BM_KeystrokeIntoLongCjkParagraph(benchmark::State& state) {
    auto pdf = testing::cjk_paragraph_pdf(static_cast<std::size_t>(state.range(0)));
    if (!pdf) {
        state.SkipWithError("Noto Sans CJK is not installed");
        return;
    }
    testing::create_headless_toolkit(ImVec2(1200, 1000));
    ui::canvas::set_texture_hooks({upload, [](std::uintptr_t) {}, 4096});
    // The window's renderer draws lists of more than 65,536 vertices, as 100,000 glyphs take.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    {
        ui::App app;
        app.settings.docking_left_open = false;
        app.mode = settings::WorkspaceMode::Read;
        double time = 0;
        app.opening.new_documents->push({"cjk-paragraph.pdf", std::move(*pdf)});
        for (int i = 0; i < 3; ++i) testing::app_frame(app, time);
        auto& view = *app.tab_views.at(app.tabs.at(0).document_id);
        app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
        view.tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
        for (int i = 0; i < 4; ++i) testing::app_frame(app, time);
        if (!view.paragraph_edit) {
            state.SkipWithError("the paragraph did not open");
        } else {
            state.counters["bytes"] = static_cast<double>(view.paragraph_edit->text.size());
            double slowest = 0;
            for (auto _ : state) {
                ImGui::GetIO().AddInputCharacter(U'字');
                const auto start = std::chrono::steady_clock::now();
                testing::app_frame(app, time);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                state.SetIterationTime(seconds);
                slowest = std::max(slowest, seconds);
                std::fprintf(stderr, "frame %.1f ms\n", seconds * 1000);
            }
            state.counters["slowest_frame_s"] = slowest;
            state.counters["typed"] = static_cast<double>(view.paragraph_edit->text.size());
        }
        app.tab_views.clear();
    }
    ui::canvas::set_texture_hooks({});
    ImGui::DestroyContext();
}
BENCHMARK(BM_KeystrokeIntoLongCjkParagraph)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

void BM_IdeographsTheSubsetLacks(benchmark::State& state) {
    testing::create_headless_toolkit(ImVec2(1200, 1000));
    ui::canvas::set_texture_hooks({upload, [](std::uintptr_t) {}, 4096});
    largest_atlas_pixels = 0;
    {
        ui::App app;
        app.settings.docking_left_open = false;
        app.mode = settings::WorkspaceMode::Read;
        double time = 0;
        app.opening.new_documents->push(
            {"libreoffice-chinese.pdf",
             testing::read_file_bytes("tests/data/paragraphs/libreoffice-chinese.pdf")});
        for (int i = 0; i < 3; ++i) testing::app_frame(app, time);
        auto& view = *app.tab_views.at(app.tabs.at(0).document_id);
        app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
        view.tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
        for (int i = 0; i < 6; ++i) testing::app_frame(app, time);
        if (!view.paragraph_edit) {
            state.SkipWithError("the paragraph did not open");
        } else {
            static constexpr char32_t lacking[] = U"龍鳳麒麟虎豹熊鹿鶴龜";
            std::size_t next = 0;
            double slowest = 0;
            for (auto _ : state) {
                ImGui::GetIO().AddInputCharacter(lacking[next++ % 10]);
                // The frame that takes the character, then the one that finds its faces baked.
                double frames = 0;
                for (int frame = 0; frame < 2; ++frame) {
                    ui::canvas::editor_fonts().finish_baking();
                    const auto start = std::chrono::steady_clock::now();
                    testing::app_frame(app, time);
                    const double seconds =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    frames = std::max(frames, seconds);
                }
                slowest = std::max(slowest, frames);
                state.SetIterationTime(frames);
            }
            state.counters["slowest_frame_s"] = slowest;
            state.counters["atlas_pixels"] = largest_atlas_pixels;
        }
        app.tab_views.clear();
    }
    ui::canvas::set_texture_hooks({});
    ImGui::DestroyContext();
}
BENCHMARK(BM_IdeographsTheSubsetLacks)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
