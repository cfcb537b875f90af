// Frame cost of the main window under Mesa's software OpenGL on a private Xvfb: idle frames
// (nothing changes), scrolling frames (the view moves every frame) and zooming frames (a zoom step
// every few frames), with a 1,000-page document (argument 0) and with big.pdf when
// make-perf-files.sh made it (argument 1); texture memory is reported beside the page view's
// budgets. The combine workspace's grid of 468 page cards is measured the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/create_app.hpp"
#include "cos/object.hpp"
#include "cos/writer.hpp"
#include "perf_files.hpp"
#include "support/xvfb_display.hpp"
#include "ui/canvas/wanted_renders.hpp"
#include "ui/combine/adding.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/window/window.hpp"

namespace {

using namespace folionix;

// A document of `pages` text pages, written object by object with the system's own writer.
std::vector<std::uint8_t> many_page_pdf(std::uint32_t pages) {
    // Object numbers are fixed by position: 1 is the catalog, 2 the page tree, 3 the shared font,
    // and page i takes 4 + 2i with its content in 5 + 2i. The first page is thus objects 4 and 5,
    // the second 6 and 7, and 1,000 pages end at object 2003.
    cos::Bytes out;
    const std::string header = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    out.insert(out.end(), header.begin(), header.end());
    std::vector<std::size_t> offsets;
    // Notes where the object begins before writing it, since the cross-reference table needs that
    // position. Objects may come in any order, as the list grows to the highest number seen, but
    // each number must be written by the end or its entry would stay at offset 0.
    auto put = [&](std::uint32_t number, const cos::Object& object) {
        if (offsets.size() < number) offsets.resize(number);
        offsets[number - 1] = out.size();
        cos::write_indirect_object(number, 0, object, out);
    };
    cos::Array kids;
    // The page tree names pages that are written later, so this formula must stay the same as the
    // one used for each page object below.
    for (std::uint32_t i = 0; i < pages; ++i) kids.push_back(cos::ObjectId{4 + 2 * i, 0});
    put(1, cos::Dictionary{{"Type", cos::Object::name("Catalog")}, {"Pages", cos::ObjectId{2, 0}}});
    put(2, cos::Dictionary{{"Type", cos::Object::name("Pages")},
                           {"Count", static_cast<std::int64_t>(pages)},
                           {"Kids", std::move(kids)}});
    put(3, cos::Dictionary{{"Type", cos::Object::name("Font")},
                           {"Subtype", cos::Object::name("Type1")},
                           {"BaseFont", cos::Object::name("Helvetica")}});
    for (std::uint32_t i = 0; i < pages; ++i) {
        std::string content = fmt::format("BT /F1 36 Tf 72 720 Td (Page {}) Tj ET\n", i + 1);
        for (int line = 0; line < 40; ++line) {
            // The lines go down by 15 from 680, so the fortieth stands at 680 - 39 * 15 = 95,
            // still on a page 792 high.
            content += fmt::format("BT /F1 10 Tf 72 {} Td (Line {} of page {}: the quick brown fox) Tj ET\n",
                                   680 - line * 15, line + 1, i + 1);
        }
        put(5 + 2 * i, cos::Stream::new_flate(cos::Dictionary{}, cos::as_bytes(content)));
        cos::Array box{std::int64_t{0}, std::int64_t{0}, std::int64_t{612}, std::int64_t{792}};
        put(4 + 2 * i,
            cos::Dictionary{{"Type", cos::Object::name("Page")},
                            {"Parent", cos::ObjectId{2, 0}},
                            {"MediaBox", std::move(box)},
                            {"Resources", cos::Dictionary{{"Font", cos::Dictionary{{"F1", cos::ObjectId{3, 0}}}}}},
                            {"Contents", cos::ObjectId{5 + 2 * i, 0}}});
    }
    // Taken before the table is appended, because startxref must give the position at which the
    // table begins.
    const std::size_t xref = out.size();
    // The count is one more than the objects written, for the free entry of object 0 at the head.
    // Each entry must be exactly 20 bytes long, so the space before the line break is part of the
    // format: 10 digits, space, 5 digits, space, letter, space, newline.
    std::string tail = fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (std::size_t o : offsets) tail += fmt::format("{:010} 00000 n \n", o);
    tail += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                        offsets.size() + 1, xref);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Counts the calling thread alone, so it has to be called on the window's thread, as the frame
// hooks do, and two readings must come from the same thread to be subtracted.
double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Like the two helpers for the largest and the median value, this takes seconds and returns
// milliseconds, and gives 0 when no frame was recorded.
double mean_ms(std::vector<double> v) {
    if (v.empty()) return 0;
    return 1000 * std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double max_ms(const std::vector<double>& v) {
    return v.empty() ? 0 : 1000 * *std::max_element(v.begin(), v.end());
}

// Frames are drawn on a private display with software GL; false, the run skipped, when Xvfb
// cannot start.
bool use_display(benchmark::State& state, const folionix::testing::XvfbDisplay& xvfb) {
    // The variables set below hold for the whole process and replace what was there, so they must
    // be set before a window opens, and the caller has to keep `xvfb` alive for as long as the
    // window runs.
    if (!xvfb.display()) {
        state.SkipWithError("Xvfb is not available");
        return false;
    }
    ::setenv("DISPLAY", xvfb.display()->c_str(), 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return true;
}

// Takes a copy because nth_element reorders its input. For an even number of values the upper of
// the middle two is returned: 1, 2, 3 and 4 ms give 3 ms.
double median_ms(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return 1000 * v[v.size() / 2];
}

// Runs the real window and steers it through two hooks that share the locals of the iteration:
// after_frame files each frame's time under the current phase, and stop_when moves the phase on,
// makes the scroll and zoom steps and ends the run.
void WindowFrames(benchmark::State& state) {
    folionix::testing::XvfbDisplay xvfb;
    if (!use_display(state, xvfb)) return;
    // Argument 0: the 1,000-page document the frame budget is set for; 1: big.pdf (8,496 pages).
    const bool big = state.range(0) == 1;
    if (big && !std::filesystem::exists(bench::big_file())) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    const auto file = big ? bench::big_file()
                          : std::filesystem::temp_directory_path() / "folionix-bench-1000-pages.pdf";
    if (!big) {
        const auto bytes = many_page_pdf(1000);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    for (auto _ : state) {
        app::LaunchArgs args;
        args.files = {file.string()};
        bool created = false;
        std::vector<double> idle, scrolling, zooming;
        int phase = 0;  // 0 loading, 1 idle, 2 scrolling, 3 zooming
        int settled = 0;
        std::uint64_t most_page_bytes = 0, most_tile_bytes = 0;
        ui::RunHooks hooks;
        // The window thread's own processor time per frame, beside the frame's wall time: under
        // Mesa's software OpenGL most of a frame is rasterising on its worker threads, which a
        // graphics card does instead.
        std::vector<double> idle_cpu, scrolling_cpu;
        double cpu_before = thread_cpu_seconds();
        hooks.after_frame = [&](ui::App& app, double seconds) {
            const double cpu_now = thread_cpu_seconds();
            if (phase == 1) {
                idle.push_back(seconds);
                idle_cpu.push_back(cpu_now - cpu_before);
            }
            if (phase == 2) {
                scrolling.push_back(seconds);
                scrolling_cpu.push_back(cpu_now - cpu_before);
            }
            if (phase == 3) zooming.push_back(seconds);
            // Updated in every phase, loading included, so that the first idle or scrolling frame
            // is charged only with the time since the frame before it and not with all the
            // loading.
            cpu_before = cpu_now;
            if (app.wake) app.wake();  // keep frames coming while measuring
        };
        hooks.stop_when = [&](ui::App& app) {
            if (app.tabs.empty()) return false;
            auto it = app.tab_views.find(app.tabs[0].document_id);
            if (it == app.tab_views.end()) return false;
            ui::DocumentTab& tab = it->second->tab;
            const ui::CacheStats stats = tab.cache_stats();
            // Sampled at each call from loading onwards, because the caches may have shrunk again
            // by the time the run ends and only the peak can be held against the budgets.
            most_page_bytes = std::max(most_page_bytes, stats.page_bytes);
            most_tile_bytes = std::max(most_tile_bytes, stats.tile_bytes);
            // The count goes up only while the first page's image is present, since && stops
            // before it otherwise. Idle measuring thus begins at the sixth such call and leaves
            // out the frames in which the page first came in.
            if (phase == 0 && tab.page_renders.contains(0) && ++settled > 5) phase = 1;
            // The phase tests run one after the other in the same call, so once 200 idle frames
            // are in, the first scroll step is made at once and the next frame recorded as
            // scrolling has really moved.
            if (phase == 1 && idle.size() >= 200) phase = 2;
            if (phase == 2) tab.key_scroll += 40;
            if (phase == 2 && scrolling.size() >= 300) phase = 3;
            // A zoom step every tenth frame, in and out in turn.
            if (phase == 3 && zooming.size() % 10 == 0) tab.zoom_step(zooming.size() % 20 == 0);
            return phase == 3 && zooming.size() >= 200;
        };
        ui::WindowOptions options;
        // The hooks hold references to the locals above, so these must outlive this call, which
        // returns when stop_when gives true or the window fails.
        auto ran = ui::run_native_window(options, app::create_app(args, created, nullptr), hooks);
        if (!ran) {
            state.SkipWithError(ran.error().text.c_str());
            return;
        }
        state.counters["idle_frame_ms"] = mean_ms(idle);
        state.counters["idle_frame_median_ms"] = median_ms(idle);
        state.counters["idle_frame_thread_cpu_median_ms"] = median_ms(idle_cpu);
        state.counters["scroll_frame_thread_cpu_median_ms"] = median_ms(scrolling_cpu);
        state.counters["idle_frame_max_ms"] = max_ms(idle);
        state.counters["scroll_frame_ms"] = mean_ms(scrolling);
        state.counters["scroll_frame_median_ms"] = median_ms(scrolling);
        state.counters["scroll_frame_max_ms"] = max_ms(scrolling);
        state.counters["zoom_frame_median_ms"] = median_ms(zooming);
        state.counters["zoom_frame_max_ms"] = max_ms(zooming);
        state.counters["page_image_MiB"] = static_cast<double>(most_page_bytes) / (1 << 20);
        state.counters["page_image_budget_MiB"] =
            static_cast<double>(ui::canvas::page_image_budget) / (1 << 20);
        state.counters["tile_MiB"] = static_cast<double>(most_tile_bytes) / (1 << 20);
        state.counters["tile_budget_MiB"] = static_cast<double>(ui::canvas::tile_budget) / (1 << 20);
        state.counters["pages"] = big ? 8496 : 1000;
        // The load average of the last minute is printed with the figures, because software
        // drawing competes with other processes for the processor and a busy machine makes frames
        // slower.
        double load = 0;
        ::getloadavg(&load, 1);
        // The printed worst frame covers idle and scrolling together. Zooming frames are left out
        // of it and have their own counters.
        std::vector<double> drawn = idle;
        drawn.insert(drawn.end(), scrolling.begin(), scrolling.end());
        fmt::print("window frames, {} pages, load {:.1f}: scrolling median {:.1f} ms (goal <= 8 ms), "
                   "worst of idle and scrolling {:.1f} ms (goal <= 16 ms)\n",
                   big ? 8496 : 1000, load, median_ms(scrolling), max_ms(drawn));
    }
    // Only the generated document is deleted; big.pdf is made outside this program and other
    // benchmarks need it.
    if (!big) std::filesystem::remove(file);
}

// One iteration is enough because it gathers hundreds of frames itself. The time the library
// prints also covers opening the window and loading, so the counters are the figures to read.
BENCHMARK(WindowFrames)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A sticky note added to the page on screen of big.pdf through the window's edit path, then the
// time until that page's new image is on screen, measured in the window's own process. Also
// counted: how many images of the other pages on screen were drawn again for the same edit.
void CommentRedrawn(benchmark::State& state) {
    folionix::testing::XvfbDisplay xvfb;
    if (!use_display(state, xvfb)) return;
    if (!std::filesystem::exists(bench::big_file())) {
        state.SkipWithError("big.pdf missing: run /work/shared/tools/make-perf-files.sh");
        return;
    }
    constexpr int edits = 8;
    for (auto _ : state) {
        app::LaunchArgs args;
        args.files = {bench::big_file().string()};
        bool created = false;
        std::vector<double> redrawn;
        std::vector<double> others_redrawn;
        // Each edit goes through the same cycle: wait for 20 quiet calls, count what the previous
        // edit redrew, add a note, then wait for the page's new image. `waiting` is true from the
        // edit until that image is seen.
        int quiet = 0;
        bool waiting = false;
        std::chrono::steady_clock::time_point edited_at;
        std::uint64_t edited_page = 0;
        // The textures noted here and in `others` are only compared by address and never read
        // through, as the page view may have let them go by then.
        const ui::canvas::Texture* old_image = nullptr;
        std::map<std::uint64_t, const ui::canvas::Texture*> others;
        ui::RunHooks hooks;
        hooks.after_frame = [&](ui::App& app, double) {
            if (app.wake) app.wake();
        };
        hooks.stop_when = [&](ui::App& app) {
            if (app.tabs.empty()) return false;
            auto it = app.tab_views.find(app.tabs[0].document_id);
            if (it == app.tab_views.end()) return false;
            ui::DocumentTab& tab = it->second->tab;
            // Gives the page's current image, or null when it has none or its image is marked
            // stale, so an outdated picture still on screen does not count as the result of the
            // edit.
            const auto shown = [&](std::uint64_t page) -> const ui::canvas::Texture* {
                const auto r = tab.page_renders.find(page);
                if (r == tab.page_renders.end() || r->second.key == ui::canvas::stale_render_key)
                    return nullptr;
                return r->second.texture.get();
            };
            if (waiting) {
                const ui::canvas::Texture* now = shown(edited_page);
                // Null means that the new image is still to come, and the old pointer that the
                // edit has not reached the page yet. Only a different image ends the wait, so the
                // time found is as fine as the interval between two calls.
                if (now == nullptr || now == old_image) return false;
                redrawn.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                                edited_at)
                                      .count());
                // Let the other pages' requests settle before counting what was drawn again.
                waiting = false;
                quiet = 0;
                return false;
            }
            // Settled: the first page's image is there, nothing is asked of the renderer and the
            // drawn bytes are the state's last word.
            const bool settled = shown(tab.current_page) != nullptr && tab.sent_requests.empty() &&
                                 it->second->rendered_final;
            // One unsettled call sets the count back to 0, so the 20 calls must follow each other
            // without a break and a short pause between two requests is not taken for the end of
            // the work.
            quiet = settled ? quiet + 1 : 0;
            if (quiet < 20) return false;
            // True once per finished edit. The second test covers an edit made with no other page
            // in view: it records 0, so that the average divides by every edit. Before the first
            // edit both tests fail and nothing is recorded.
            if (!others.empty() || redrawn.size() > others_redrawn.size()) {
                double again = 0;
                // A page counts as drawn again when its image differs from the one noted before
                // the edit, and also when it has no current image now.
                for (const auto& [page, image] : others) again += shown(page) != image ? 1 : 0;
                others_redrawn.push_back(again);
                others.clear();
            }
            // Tested after the count above, so that the last edit's other pages are included
            // before the run ends.
            if (redrawn.size() >= edits) return true;
            // The images to compare with are noted while all is settled and just before the edit;
            // noted any later, they could already be the new ones.
            edited_page = tab.current_page;
            old_image = shown(edited_page);
            for (const auto& [page, render] : tab.page_renders) {
                if (page != edited_page && tab.visible_pages.contains(page))
                    others[page] = render.texture.get();
            }
            engine::NewComment note;
            note.page = edited_page;
            // Each note is placed 20 further right than the last, from 100 for the first to 240
            // for the eighth, so that they do not lie on the same spot.
            note.geometry = engine::comment_tool::StickyNote{{100.0 + 20 * redrawn.size(), 380}, 1};
            note.contents = "benchmark note";
            note.author = "Bench";
            // The edit call is given no tab, so the measured document is made the active one
            // first.
            app.active_tab = 0;
            // The clock starts before the edit is applied, so the time includes making the change
            // itself as well as drawing the page.
            edited_at = std::chrono::steady_clock::now();
            // A refused edit ends the run early, which shows as an "edits" counter below 8.
            if (!ui::editing::apply_edit(app, engine::EditOp{engine::EditOp::AddComment{note}}))
                return true;
            waiting = true;
            return false;
        };
        ui::WindowOptions options;
        auto ran = ui::run_native_window(options, app::create_app(args, created, nullptr), hooks);
        if (!ran) {
            state.SkipWithError(ran.error().text.c_str());
            return;
        }
        state.counters["edits"] = static_cast<double>(redrawn.size());
        state.counters["page_shown_again_median_ms"] = median_ms(redrawn);
        state.counters["page_shown_again_max_ms"] = max_ms(redrawn);
        state.counters["other_visible_pages_redrawn"] =
            others_redrawn.empty() ? 0
                                   : std::accumulate(others_redrawn.begin(), others_redrawn.end(), 0.0) /
                                         static_cast<double>(others_redrawn.size());
        double load = 0;
        ::getloadavg(&load, 1);
        fmt::print("comment added to big.pdf, load {:.1f}: page shown again median {:.1f} ms, "
                   "worst {:.1f} ms\n",
                   load, median_ms(redrawn), max_ms(redrawn));
    }
}

BENCHMARK(CommentRedrawn)->Iterations(1)->Unit(benchmark::kMillisecond);

// A one-page document whose outline is `count` bookmarks side by side, "Bookmark 1" onwards.
std::vector<std::uint8_t> flat_outline_pdf(std::uint32_t count) {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    // An object's number is simply its place in the order of calls, so the calls below must stay
    // in this order to match the references written into them: catalog 1, page tree 2, page 3,
    // outline root 4, and bookmark i at 5 + i.
    const auto put = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", offsets.size(), body);
    };
    put("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
    put("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    // With three bookmarks the first is object 5 and the last 4 + 3 = 7. At least one bookmark is
    // needed, since object 5 is named in any case.
    put(fmt::format("<< /Type /Outlines /First 5 0 R /Last {} 0 R /Count {} >>", 4 + count, count));
    for (std::uint32_t i = 0; i < count; ++i) {
        // The bookmarks form a chain in both directions: the second one, object 6, points back to
        // 5 and on to 7. The first has no /Prev and the last no /Next.
        std::string links = i > 0 ? fmt::format(" /Prev {} 0 R", 4 + i) : "";
        if (i + 1 < count) links += fmt::format(" /Next {} 0 R", 6 + i);
        put(fmt::format(
            "<< /Title (Bookmark {} of the outline) /Parent 4 0 R /Dest [3 0 R /Fit]{} >>", i + 1,
            links));
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (std::size_t o : offsets) out += fmt::format("{:010} 00000 n \n", o);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       offsets.size() + 1, xref);
    return {out.begin(), out.end()};
}

// The bookmarks panel over an outline of 5,000 bookmarks: frames with an empty search, then
// frames after a 100,000-character query was pasted into the search field (it matches nothing,
// so every bookmark is tried against the whole query each frame).
void BookmarkSearchFrames(benchmark::State& state) {
    folionix::testing::XvfbDisplay xvfb;
    if (!use_display(state, xvfb)) return;
    constexpr std::uint32_t bookmarks = 5000;
    const auto file = std::filesystem::temp_directory_path() / "folionix-bench-outline.pdf";
    const auto bytes = flat_outline_pdf(bookmarks);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::string query;
    while (query.size() < 100000) query += "a pasted paragraph that names no bookmark ";
    // The phrase has 42 characters, so the loop stops at 2,381 copies or 100,002 characters, and
    // this cuts the query to the exact length.
    query.resize(100000);
    for (auto _ : state) {
        app::LaunchArgs args;
        args.files = {file.string()};
        bool created = false;
        std::vector<double> empty, searched;
        std::size_t query_kept = 0;
        int phase = 0;  // 0 loading, 1 empty search, 2 long query
        ui::RunHooks hooks;
        hooks.after_frame = [&](ui::App& app, double seconds) {
            if (phase == 1) empty.push_back(seconds);
            if (phase == 2) searched.push_back(seconds);
            if (app.wake) app.wake();
        };
        hooks.stop_when = [&](ui::App& app) {
            if (app.tabs.empty()) return false;
            const std::uint64_t id = app.tabs[0].document_id;
            auto& panel = app.side_panels.bookmarks[id];
            if (phase == 0) {
                // Asked for again at each call while loading. Measuring begins only when the tree
                // holds all the bookmarks, so that frames over a partly filled panel are not
                // recorded.
                ui::widgets::choose_side_panel(app, settings::SidePanel::Bookmarks);
                if (panel.tree.size() == bookmarks) phase = 1;
                return false;
            }
            if (phase == 1 && empty.size() >= 200) {
                // The query is put straight into the panel's state, once, because the phase
                // changes with it. The frames recorded from then on are drawn with the long query.
                panel.search = query;
                phase = 2;
            }
            // Read back from the panel at each call, so the counter shows whether the interface
            // kept all 100,000 characters or shortened them, which would make the frame times mean
            // something else.
            query_kept = panel.search.size();
            return phase == 2 && searched.size() >= 200;
        };
        ui::WindowOptions options;
        auto ran = ui::run_native_window(options, app::create_app(args, created, nullptr), hooks);
        if (!ran) {
            state.SkipWithError(ran.error().text.c_str());
            return;
        }
        state.counters["bookmarks"] = bookmarks;
        state.counters["query_chars_kept"] = static_cast<double>(query_kept);
        state.counters["empty_search_frame_median_ms"] = median_ms(empty);
        state.counters["long_query_frame_median_ms"] = median_ms(searched);
        state.counters["long_query_frame_max_ms"] = max_ms(searched);
    }
    std::filesystem::remove(file);
}

BENCHMARK(BookmarkSearchFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The combine workspace's card grid with the 468 pages of the corpus's largest file expanded into
// page cards: frames while the visible cards' thumbnails come in, then idle frames with every
// card laid out, against the same 16 ms budget.
void CombineGridFrames(benchmark::State& state) {
    folionix::testing::XvfbDisplay xvfb;
    if (!use_display(state, xvfb)) return;
    const std::filesystem::path file = "../shared/corpus/big/geotopo-468-pages-derived.pdf";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        state.SkipWithError("the corpus file big/geotopo-468-pages-derived.pdf is missing");
        return;
    }
    cos::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        app::LaunchArgs args;
        bool created = false;
        std::vector<double> loading, idle, idle_cpu;
        int phase = 0;  // 0 adding, 1 thumbnails coming in, 2 idle
        std::size_t cards = 0;
        ui::RunHooks hooks;
        double cpu_before = thread_cpu_seconds();
        hooks.after_frame = [&](ui::App& app, double seconds) {
            const double cpu_now = thread_cpu_seconds();
            if (phase == 1) loading.push_back(seconds);
            if (phase == 2) {
                idle.push_back(seconds);
                idle_cpu.push_back(cpu_now - cpu_before);
            }
            cpu_before = cpu_now;
            if (app.wake) app.wake();
        };
        hooks.stop_when = [&](ui::App& app) {
            ui::combine::CombineState& combine = app.combine;
            // Done once, at the first call: the file is added, the workspace is brought up in
            // place of a document tab, and the file is expanded into page cards. The check for an
            // empty list guards the access to its first entry.
            if (phase == 0) {
                ui::combine::AddInput input;
                input.name = file.filename().string();
                // The window gets its own shared copy, so the bytes read before the loop stay as
                // they are for another iteration.
                input.bytes = std::make_shared<const cos::ByteBuffer>(bytes);
                ui::combine::add_files(combine, {std::move(input)}, app.engine.clock);
                combine.active = true;
                app.active_tab.reset();
                if (!combine.files.empty()) combine.expanded.insert(combine.files[0].id);
                phase = 1;
                return false;
            }
            cards = combine.card_entries.size();
            // The visible cards' pictures are in once no job runs and no request waits.
            if (phase == 1 && loading.size() > 10 && combine.thumbnails.jobs.empty() &&
                !combine.thumbnails.cache.empty())
                phase = 2;
            // The second test is a way out if the thumbnails never come to rest: after 3,000
            // loading frames the run ends, and with no idle frames recorded the idle counters are
            // 0.
            return (phase == 2 && idle.size() >= 200) || loading.size() > 3000;
        };
        ui::WindowOptions options;
        auto ran = ui::run_native_window(options, app::create_app(args, created, nullptr), hooks);
        if (!ran) {
            state.SkipWithError(ran.error().text.c_str());
            return;
        }
        state.counters["cards"] = static_cast<double>(cards);
        state.counters["loading_frames"] = static_cast<double>(loading.size());
        state.counters["loading_frame_median_ms"] = median_ms(loading);
        state.counters["loading_frame_max_ms"] = max_ms(loading);
        state.counters["idle_frame_median_ms"] = median_ms(idle);
        state.counters["idle_frame_max_ms"] = max_ms(idle);
        state.counters["idle_frame_thread_cpu_median_ms"] = median_ms(idle_cpu);
    }
}

BENCHMARK(CombineGridFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
