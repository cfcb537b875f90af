// How long the window's frame takes after one keystroke into an open paragraph of 100, 10,000 or
// 100,000 characters (first argument; made here, one page): CJK in an embedded composite font,
// or Latin words in Helvetica (second argument 1, where the benchmark takes one); a whole
// headless frame of the window as it runs, in-process, with the typed character handed to the
// text field. The commit on a copy runs on its own thread meanwhile, as in the window.
// Beside it, the frames after Enter closes such a paragraph: the commit of the typed text, and
// the work on copies that closing the paragraph leaves behind; and those after a print asked for
// with the paragraph open, whose commit goes first. The Latin benchmarks also take a user's
// paragraph of 455 long lines ending in broken or compound words (second argument 2, the file
// read from the shared corpus, skipped where it is missing), and the frames of an open paragraph
// left alone measure the window thread's processor time.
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
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <time.h>

#include <unistd.h>

#include "cos/document.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/text_block_edit.hpp"
#include "jobs/scripted_picker.hpp"
#include "support/app_frame.hpp"
#include "support/cjk_paragraph_pdf.hpp"
#include "support/corpus.hpp"
#include "support/headless_toolkit.hpp"
#include "support/latin_paragraph_pdf.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"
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

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kEnterKey = 257;
constexpr int kDeleteKey = 258;
constexpr int kHomeKey = 259;

// A user's paragraph of 455 lines of about 1,300 characters (some 220 words), every line ending
// in a word broken by a hyphen or a compound one: the line length and the hyphens at the line
// ends are what the made paragraphs lack.
constexpr const char* kHyphensFile = "../shared/corpus/from-users/long-paragraph-hyphens.pdf";
constexpr int kCjk = 0, kLatin = 1, kHyphensOnFile = 2;

// The paragraph a window benchmark opens: `source` picks the made CJK or Latin one of `characters`
// characters, or the user's file; none (the state says why) when the face is not installed or the
// file is missing.
std::optional<std::vector<std::uint8_t>> paragraph_pdf(benchmark::State& state, int source,
                                                       std::size_t characters) {
    if (source == kHyphensOnFile) {
        if (!std::filesystem::exists(kHyphensFile)) {
            state.SkipWithError("the shared corpus's long-paragraph-hyphens.pdf is missing");
            return std::nullopt;
        }
        return testing::read_file_bytes(kHyphensFile);
    }
    auto pdf = source == kLatin ? std::optional(testing::latin_paragraph_pdf(characters))
                                : testing::cjk_paragraph_pdf(characters);
    if (!pdf) state.SkipWithError("Noto Sans CJK is not installed");
    return pdf;
}

// A window's headless frames over the paragraph, opened with the Edit text tool; none when the
// paragraph could not be had or did not open (the state says why).
class ParagraphWindow {
public:
    explicit ParagraphWindow(benchmark::State& state, int source = kCjk) {
        auto pdf = paragraph_pdf(state, source, static_cast<std::size_t>(state.range(0)));
        if (!pdf) return;
        testing::create_headless_toolkit(ImVec2(1200, 1000));
        ui::canvas::set_texture_hooks({upload, [](std::uintptr_t) {}, 4096});
        ImGuiIO& io = ImGui::GetIO();
        // The window's renderer draws lists of more than 65,536 vertices, as 100,000 glyphs take.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        io.KeyMap[ImGuiKey_Enter] = kEnterKey;
        io.KeyMap[ImGuiKey_Delete] = kDeleteKey;
        io.KeyMap[ImGuiKey_Home] = kHomeKey;
        app_.emplace();
        ui::App& app = *app_;
        app.settings.docking_left_open = false;
        app.mode = settings::WorkspaceMode::Read;
        // As in the window, long work may go to threads of its own.
        app.run_waiting = [](const ui::WaitCard&, std::function<void(ui::WaitProgress&)> work) {
            ui::WaitProgress progress;
            work(progress);
        };
        app.opening.new_documents->push({"cjk-paragraph.pdf", std::move(*pdf)});
        for (int i = 0; i < 3; ++i) frame();
        view_ = app.tab_views.at(app.tabs.at(0).document_id).get();
        app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
        view_->tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
        for (int i = 0; i < 4; ++i) frame();
        if (!view_->text_edit) state.SkipWithError("the paragraph did not open");
    }
    ~ParagraphWindow() {
        if (!app_) return;
        app_->tab_views.clear();
        app_.reset();
        ui::canvas::set_texture_hooks({});
        ImGui::DestroyContext();
    }
    ParagraphWindow(const ParagraphWindow&) = delete;
    ParagraphWindow& operator=(const ParagraphWindow&) = delete;

    bool open() const { return view_ != nullptr && view_->text_edit.has_value(); }
    ui::App& app() { return *app_; }
    ui::canvas::TabView& view() { return *view_; }
    // One whole frame, the pointer where given (off the window otherwise); its length in seconds.
    double frame(std::optional<ImVec2> pointer = std::nullopt) {
        const auto start = std::chrono::steady_clock::now();
        testing::FrameOptions options;
        options.pointer = pointer;
        options.finish_copies = false;  // the frames are timed as they run beside that work
        testing::app_frame(*app_, time_, std::move(options));
        return seconds_since(start);
    }

private:
    std::optional<ui::App> app_;
    ui::canvas::TabView* view_ = nullptr;
    double time_ = 0;
};

// Frames until `done` holds, each counted into `slowest`: the seconds from `since` until it held,
// -1 when it had not after two minutes.
template <typename Done>
double frames_until(ParagraphWindow& window, std::chrono::steady_clock::time_point since,
                    double& slowest, Done done) {
    for (;;) {
        if (done()) return seconds_since(since);
        if (seconds_since(since) > 120) return -1;
        slowest = std::max(slowest, window.frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

void BM_KeystrokeIntoLongParagraph(benchmark::State& state) {
    const bool latin = state.range(1) != kCjk;
    ParagraphWindow window(state, static_cast<int>(state.range(1)));
    if (!window.open()) return;
    ui::canvas::TabView& view = window.view();
    state.counters["bytes"] = static_cast<double>(view.text_edit->text.size());
    // The hand goes from the mouse to the keys: a few frames pass before the first letter.
    for (int i = 0; i < 10; ++i) {
        window.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    double slowest = 0;
    for (auto _ : state) {
        ImGui::GetIO().AddInputCharacter(latin ? U'x' : U'字');
        const double seconds = window.frame();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        std::fprintf(stderr, "frame %.1f ms\n", seconds * 1000);
    }
    state.counters["slowest_frame_s"] = slowest;
    state.counters["typed"] = static_cast<double>(view.text_edit->text.size());
}
BENCHMARK(BM_KeystrokeIntoLongParagraph)
    ->ArgsProduct({{100, 10000, 100000}, {0, 1}})
    ->Args({600000, 1})  // about 100,000 words
    ->Args({0, kHyphensOnFile})
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// The window thread's processor time, in seconds.
double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frames with the paragraph open and nothing typed, the pointer moving a little over the page
// each one, once the work the opening started has come in: the window thread's processor time
// of a frame (the iteration's time), which an open paragraph should not make grow with its size.
void BM_IdleFramesInOpenParagraph(benchmark::State& state) {
    ParagraphWindow window(state, static_cast<int>(state.range(1)));
    if (!window.open()) return;
    testing::finish_paragraph_copies(window.app());
    for (int i = 0; i < 10; ++i) {
        window.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    float x = 400;
    double slowest = 0;
    for (auto _ : state) {
        const double start = thread_cpu_seconds();
        window.frame(ImVec2(x, 500));
        x += 3;
        const double seconds = thread_cpu_seconds() - start;
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
    }
    state.counters["slowest_frame_s"] = slowest;
}
BENCHMARK(BM_IdleFramesInOpenParagraph)
    ->Args({600000, kLatin})  // about 100,000 words
    ->Args({0, kHyphensOnFile})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// A letter typed, then the frames 30 ms apart while the work on copies for that text is made
// beside them (the plan of how the commit sets its lines, and the commit's lines on a copy), until
// both have come in and 300 ms more have passed for the rows placed on them (at most 3 s): each
// iteration's time is the slowest of those frames, the keystroke's own among them
// (`slowest_frame_s` the worst of eight letters).
void BM_TypingPausesInLongParagraph(benchmark::State& state) {
    ParagraphWindow window(state, static_cast<int>(state.range(1)));
    if (!window.open()) return;
    ui::canvas::TabView& view = window.view();
    for (int i = 0; i < 10; ++i) {
        window.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    double slowest = 0;
    for (auto _ : state) {
        const ui::canvas::EditState& editing = *view.text_edit;
        const std::string planned_before = editing.planned_for;
        const std::string committed_before = editing.committed_for;
        ImGui::GetIO().AddInputCharacter(U'x');
        const auto typed = std::chrono::steady_clock::now();
        double frames = window.frame();
        double both_in = -1;
        while (seconds_since(typed) < 3 && (both_in < 0 || seconds_since(typed) < both_in + 0.3)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            frames = std::max(frames, window.frame());
            if (both_in < 0 && editing.planned_for != planned_before &&
                editing.committed_for != committed_before)
                both_in = seconds_since(typed);
        }
        state.SetIterationTime(frames);
        slowest = std::max(slowest, frames);
        std::fprintf(stderr, "slowest frame %.1f ms, the work on copies in after %.2f s\n",
                     frames * 1000, both_in);
    }
    state.counters["slowest_frame_s"] = slowest;
}
BENCHMARK(BM_TypingPausesInLongParagraph)
    ->Args({100000, 1})
    ->Args({600000, 1})  // about 100,000 words
    ->Args({0, kHyphensOnFile})
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// A key held down for one frame and let go in the next: the slower of the two frames.
double press(ParagraphWindow& window, int key) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[key] = true;
    const double down = window.frame();
    io.KeysDown[key] = false;
    return std::max(down, window.frame());
}

// Sixteen Deletes at the start of the open paragraph, one key a frame after the other, as a user
// deletes a word and the one after it: each iteration's time is the slower of
// the Delete's two frames (`slowest_frame_s` the worst of the sixteen).
void BM_DeletesInLongParagraph(benchmark::State& state) {
    ParagraphWindow window(state, static_cast<int>(state.range(1)));
    if (!window.open()) return;
    ui::canvas::TabView& view = window.view();
    const auto bytes = static_cast<double>(view.text_edit->text.size());
    for (int i = 0; i < 10; ++i) {
        window.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // To the text's start: the caret sits where the paragraph was opened, at its end.
    ImGui::GetIO().KeyCtrl = true;
    press(window, kHomeKey);
    ImGui::GetIO().KeyCtrl = false;
    double slowest = 0;
    for (auto _ : state) {
        const double seconds = press(window, kDeleteKey);
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        std::fprintf(stderr, "Delete %.1f ms\n", seconds * 1000);
    }
    state.counters["slowest_frame_s"] = slowest;
    state.counters["deleted_bytes"] = bytes - static_cast<double>(view.text_edit->text.size());
}
BENCHMARK(BM_DeletesInLongParagraph)
    ->Args({100000, 1})
    ->Args({600000, 1})  // about 100,000 words
    ->Args({0, kHyphensOnFile})
    ->UseManualTime()
    ->Iterations(16)
    ->Unit(benchmark::kMillisecond);

// Enter after one typed character: the slowest of the frame that takes the key and the few that
// follow (`slowest_frame_s`, the iteration's time), and how long after the key the change is in
// the document (`landed_s`; looked for up to two minutes, -1 when it had not landed by then),
// and how long after it the paragraph closed, its edit handed to the worker (`handed_s`); CJK
// (second argument 0) or Latin words (1), `promise_s` the README's time for such a commit.
void BM_EnterClosesLongParagraph(benchmark::State& state) {
    const bool latin = state.range(1) != kCjk;
    ParagraphWindow window(state, static_cast<int>(state.range(1)));
    if (!window.open()) return;
    ui::App& app = window.app();
    ImGuiIO& io = ImGui::GetIO();
    const engine::OpenDocument* doc = app.engine.find(app.tabs.at(0).document_id);
    const std::size_t undo_before = doc->undo.size();
    for (auto _ : state) {
        io.AddInputCharacter(latin ? U'x' : U'字');
        window.frame();
        window.frame();
        const auto pressed = std::chrono::steady_clock::now();
        io.KeysDown[kEnterKey] = true;
        double slowest = window.frame();
        io.KeysDown[kEnterKey] = false;
        for (int i = 0; i < 4; ++i) slowest = std::max(slowest, window.frame());
        state.SetIterationTime(slowest);
        state.counters["slowest_frame_s"] = slowest;
        // The paragraph closes once the edit is handed to the worker.
        double handed = -1;
        const double landed = frames_until(window, pressed, slowest, [&] {
            if (handed < 0 && !window.view().text_edit) handed = seconds_since(pressed);
            doc = app.engine.find(app.tabs.at(0).document_id);
            return doc->undo.size() > undo_before;
        });
        state.counters["handed_s"] = handed;
        state.counters["landed_s"] = landed;
        state.counters["slowest_until_landed_s"] = slowest;
        state.counters["promise_s"] = 2;
        std::fprintf(stderr, "slowest frame %.1f ms, handed to the worker after %.2f s, landed after %.2f s\n",
                     state.counters["slowest_frame_s"] * 1000, handed, landed);
    }
}
BENCHMARK(BM_EnterClosesLongParagraph)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({600000, 1})  // about 100,000 words
    ->Args({0, kHyphensOnFile})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Print asked for (Save as PDF, its picker then cancelled) with one typed character in the open
// paragraph, once the work on copies for it is done: the slowest of the call and the four frames
// after it (the iteration's time), and how long until the change is in the document and the print
// went on to ask for its file (`landed_s`, -1 when not within two minutes).
void BM_PrintWithLongCjkParagraphOpen(benchmark::State& state) {
    ParagraphWindow window(state);
    if (!window.open()) return;
    ui::App& app = window.app();
    const std::filesystem::path answers = std::filesystem::temp_directory_path() /
                                          ("folionix-bench-print-" + std::to_string(::getpid()));
    std::ofstream(answers) << "cancel\n";
    auto picker = std::make_shared<jobs::ScriptedPicker>(answers);
    app.dialogs.picker = picker;
    app.printing.dialog.printer.clear();
    const engine::OpenDocument* doc = app.engine.find(app.tabs.at(0).document_id);
    const std::size_t undo_before = doc->undo.size();
    for (auto _ : state) {
        ImGui::GetIO().AddInputCharacter(U'字');
        window.frame();
        testing::finish_paragraph_copies(app);
        window.frame();
        const auto asked = std::chrono::steady_clock::now();
        ui::print_ui::start_print(app);
        double slowest = seconds_since(asked);
        for (int i = 0; i < 4; ++i) slowest = std::max(slowest, window.frame());
        state.SetIterationTime(slowest);
        state.counters["slowest_frame_s"] = slowest;
        const double landed = frames_until(window, asked, slowest, [&] {
            doc = app.engine.find(app.tabs.at(0).document_id);
            return doc->undo.size() > undo_before && picker->used() > 0;
        });
        state.counters["landed_s"] = landed;
        std::fprintf(stderr, "slowest frame %.1f ms, in and asked for its file after %.1f s\n",
                     state.counters["slowest_frame_s"] * 1000, landed);
    }
    std::filesystem::remove(answers);
}
BENCHMARK(BM_PrintWithLongCjkParagraphOpen)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The commit itself, as the worker runs it once Enter closes the paragraph: the edit of one
// character typed inside the made paragraph's first row, on the document, with no window.
void BM_CommitInLongCjkParagraph(benchmark::State& state) {
    const auto pdf = testing::cjk_paragraph_pdf(static_cast<std::size_t>(state.range(0)));
    if (!pdf) {
        state.SkipWithError("Noto Sans CJK is not installed");
        return;
    }
    const cos::Bytes bytes(pdf->begin(), pdf->end());
    auto opened = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    if (!opened) {
        state.SkipWithError("the made paragraph did not open");
        return;
    }
    const auto runs = edit::collect_text_runs(*opened, 0);
    const auto blocks = runs ? edit::group_text_runs(*runs, true) : std::vector<edit::TextBlock>{};
    if (blocks.size() != 1) {
        state.SkipWithError("the made paragraph is not one block");
        return;
    }
    // The page's text as the editor reads it names some ideographs by their radicals' code
    // points; the typed character goes after one read back as it was written.
    std::string text = blocks.front().text;
    const std::size_t at = text.find("编");
    if (at == std::string::npos) {
        state.SkipWithError("the paragraph lacks the character typed after");
        return;
    }
    text.insert(at + std::string_view("编").size(), "字");
    for (auto _ : state) {
        cos::Document doc = opened->clone();
        const auto start = std::chrono::steady_clock::now();
        const auto done = edit::edit_text_block(doc, 0, 0, text, edit::TextBlockEdit{});
        state.SetIterationTime(seconds_since(start));
        if (!done) state.SkipWithError(done.error().to_string().c_str());
    }
}
BENCHMARK(BM_CommitInLongCjkParagraph)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The commit of one letter typed into the made Latin paragraph's first word, as the worker runs
// it once Enter closes the paragraph, on the document with no window; `promise_s` is the time the
// README gives a commit at tens of thousands of characters.
void BM_CommitInLongLatinParagraph(benchmark::State& state) {
    const auto pdf = paragraph_pdf(state, static_cast<int>(state.range(1)),
                                   static_cast<std::size_t>(state.range(0)));
    if (!pdf) return;
    const cos::Bytes bytes(pdf->begin(), pdf->end());
    auto opened = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    if (!opened) {
        state.SkipWithError("the made paragraph did not open");
        return;
    }
    const auto runs = edit::collect_text_runs(*opened, 0);
    const auto blocks = runs ? edit::group_text_runs(*runs, true) : std::vector<edit::TextBlock>{};
    if (blocks.size() != 1) {
        state.SkipWithError("the made paragraph is not one block");
        return;
    }
    std::string text = blocks.front().text;
    text.insert(text.find(' '), "x");
    for (auto _ : state) {
        cos::Document doc = opened->clone();
        const auto start = std::chrono::steady_clock::now();
        const auto done = edit::edit_text_block(doc, 0, 0, text, edit::TextBlockEdit{});
        state.SetIterationTime(seconds_since(start));
        if (!done) state.SkipWithError(done.error().to_string().c_str());
    }
    state.counters["characters"] = static_cast<double>(text.size());
    state.counters["promise_s"] = 2;
}
BENCHMARK(BM_CommitInLongLatinParagraph)
    ->Args({60000, kLatin})
    ->Args({600000, kLatin})  // about 100,000 words
    ->Args({0, kHyphensOnFile})
    ->UseManualTime()
    ->Iterations(1)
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
        if (!view.text_edit) {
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
