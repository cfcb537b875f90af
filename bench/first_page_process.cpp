// One whole process along the window's path to its first picture: read the file, open it in the
// session (which lists its pages) with the interpreter's parse beside it, draw page 1 at 96 dpi
// from the bytes to draw, exit. BM_FirstPageProcess runs it in turn with `mutool draw` of page 1,
// so that both sides pay their process start, library loading and exit. With --pages it only
// opens the file in the session and prints its page count (BM_OpenAndCountProcess, beside
// `qpdf --show-npages`). With --late the interpreter does not parse beside the open: the
// renderer's worker parses the bytes itself once page 1 is asked for.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/session/engine.hpp"
#include "jobs/open_worker.hpp"
#include "render/mupdf/inspect_structure.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/renderer.hpp"

int main(int argc, char** argv) {
    using namespace folionix;
    const bool count_only = argc == 3 && std::string_view(argv[1]) == "--pages";
    const bool late = argc == 3 && std::string_view(argv[1]) == "--late";
    if (argc != 2 && !count_only && !late) {
        std::fprintf(stderr, "usage: %s [--pages | --late] FILE.pdf\n", argv[0]);
        return 2;
    }
    const std::string path = argv[argc - 1];
    engine::Engine session;
    // As the window's session: every open passes the page parser's inspection.
    session.structure_inspection = [](const cos::SharedBuffer& bytes,
                                      const std::optional<std::string>& password,
                                      const render::inspect::InspectionSteps& steps) {
        return render::inspect::inspect_structure(bytes, password, steps);
    };
    jobs::open_worker::Shared worker({});
    if (!count_only && !late) worker.set_early_engine(render::mupdf::mupdf_engine());
    auto [sender, receiver] = jobs::make_channel<jobs::open_worker::Reply>();
    jobs::open_worker::Request request{session.open_options(), std::move(sender), path, path, {},
                                       jobs::open_worker::FromFile{path}, 1};
    jobs::open_worker::Reply reply = jobs::open_worker::handle(worker, request);
    if (!reply.opened || !*reply.opened) return 1;
    const engine::OpenDocument& document = **reply.opened;
    if (count_only) {
        std::printf("%zu\n", document.pages.size());
        return 0;
    }
    // As the window asks: without waiting for the comments without an appearance.
    auto bytes = document.render_bytes_now();
    if (!bytes) return 1;
    render::Renderer r(render::mupdf::mupdf_engine(), bytes->bytes, 1, {}, false);
    if (!late) r.take_early_parse(std::move(reply.early_parse));
    r.sync_requests({render::page_image_job(0, 96.0f / 72.0f)});
    const std::optional<render::RenderResult> first = r.wait_result(std::chrono::minutes(1));
    return first && !first->pixels.empty() ? 0 : 1;
}
