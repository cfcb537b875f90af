// "Enhance camera image" on photographed corpus pages, run in one call as on the window's own
// thread: the first enhancement and a re-application in another mode (undo, then enhance
// again), beside a peer doing the same work with outside tools (pdftoppm draws the page at the
// density the enhancement uses, ImageMagick straightens the sheet and stretches its levels).
// Each time is also given in frames of 60 Hz, the time the window would stand still.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/camera/enhance.hpp"
#include "engine/session/engine.hpp"
#include "process_measure.hpp"
#include "render/mupdf/mupdf_engine.hpp"

namespace {

using namespace folionix;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60;

struct PhotoPage {
    const char* path;
    const char* what;
    const char* counter;
};

// A real scan (300 dpi, JPX with a JBIG2 mask) and a page of two camera photographs (JPEG).
constexpr PhotoPage kPages[] = {
    {"../shared/corpus/filters/scan-jbig2-jpx-linearized.pdf", "scanned page", "scan_first_frames"},
    {"../shared/corpus/big/side-by-side-subfig.pdf", "page of photographs", "photos_first_frames"},
};

cos::SharedBuffer read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The sheet's corners: the proposal when there is one, else the page inset by a tenth.
engine::camera::Corners sheet_corners(const engine::Engine& session, std::uint64_t id) {
    if (auto found =
            engine::detect_camera_page_corners(session, id, 0, render::mupdf::mupdf_engine()))
        return *found;
    const engine::PageInfo info = session.find(id)->pages.at(0);
    const double w = info.x1 - info.x0, h = info.y1 - info.y0;
    return {{{info.x0 + w / 10, info.y1 - h / 10},
             {info.x1 - w / 10, info.y1 - h / 10},
             {info.x1 - w / 10, info.y0 + h / 10},
             {info.x0 + w / 10, info.y0 + h / 10}}};
}

// pdftoppm at `dpi`, then ImageMagick's perspective distortion and level stretch to JPEG.
double peer_seconds(const char* path, double dpi) {
    const std::string out = fmt::format("/tmp/camera-peer-{}", getpid());
    const std::string command = fmt::format(
        "pdftoppm -f 1 -l 1 -singlefile -r {:.0f} {} {} && convert-im6.q16 {}.ppm -virtual-pixel "
        "white -distort Perspective '0,0 0,0  100,0 95,5  100,100 100,100  0,100 5,95' "
        "-normalize -quality 85 {}.jpg; rm -f {}.ppm {}.jpg",
        dpi, path, out, out, out, out, out);
    return bench::shell_seconds(command);
}

void BM_CameraEnhanceOnTheWindowThread(benchmark::State& state) {
    for (auto _ : state) {
        for (const PhotoPage& page : kPages) {
            engine::Engine session;
            auto id = session.open_bytes(page.path, std::nullopt, read_file(page.path));
            if (!id) {
                state.SkipWithError(page.path);
                return;
            }
            const engine::camera::Corners corners = sheet_corners(session, *id);
            const engine::PageInfo info = session.find(*id)->pages.at(0);
            const float scale = engine::camera::enhance_render_scale(
                info, engine::camera::picture_density(*session.find(*id), 0));
            std::vector<double> first, again, peer;
            for (int round = 0; round < 3; ++round) {
                auto start = Clock::now();
                auto done = engine::camera::enhance_camera_image(session, *id, 0, corners, 1, 50,
                                                                 render::mupdf::mupdf_engine());
                first.push_back(bench::seconds_since(start));
                if (!done) {
                    state.SkipWithError(done.error().to_string().c_str());
                    return;
                }
                // Action 11: the tool's revision taken back, the page enhanced in another mode.
                start = Clock::now();
                (void)session.undo(*id);
                done = engine::camera::enhance_camera_image(session, *id, 0, corners, 2, 70,
                                                            render::mupdf::mupdf_engine());
                again.push_back(bench::seconds_since(start));
                (void)session.undo(*id);
                peer.push_back(peer_seconds(page.path, scale * 72));
            }
            const double f = median(first), a = median(again), p = median(peer);
            std::printf(
                "%s (%.0f dpi): first %.0f ms (%.0f frames), again %.0f ms (%.0f frames); "
                "pdftoppm + ImageMagick %.0f ms\n",
                page.what, scale * 72, f * 1e3, f / kFrameSeconds, a * 1e3, a / kFrameSeconds,
                p * 1e3);
            state.counters[page.counter] = f / kFrameSeconds;
        }
    }
}
BENCHMARK(BM_CameraEnhanceOnTheWindowThread)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
