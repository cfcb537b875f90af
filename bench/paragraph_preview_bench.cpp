// How long the open paragraph's preview takes to follow one keystroke: the retyping plan (which
// the frame waits for once per change of the text) and the commit made on a copy with the page
// read again (made on another thread, the preview setting its rows itself meanwhile). Both read
// one page, whatever the document's size. Also the check the frame makes once when the paragraph
// is committed, whether the new text runs into the text below, as it is when the commit on a
// copy has not measured that text yet (a paragraph the retyping can't plan is then edited on a
// copy for it).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/session/edit_previews.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/paragraph_source.hpp"

namespace {

using namespace folionix;

struct Paragraph {
    const char* path;
    const char* holds;
};

// First argument: 0 a justified browser-printed paragraph beside a picture, 1 a code listing's
// lines, 2 a browser-printed paragraph of link spans, which the retyping can't plan.
constexpr Paragraph paragraphs[] = {
    {"tests/data/paragraphs/chromium-picture-beside.pdf", "Beyond the lighthouse"},
    {"tests/data/producers/caret/enscript-listing.pdf", "double angle ="},
    {"tests/data/paragraphs/chromium-picture-beside.pdf", "The walk starts"},
};
// Second argument: 0 the retyping plan, 1 the commit on a copy read back, 2 the overflow check.

void BM_PreviewFollowsTyping(benchmark::State& state) {
    const Paragraph& p = paragraphs[state.range(0)];
    std::ifstream in(p.path, std::ios::binary);
    cos::Bytes bytes(std::istreambuf_iterator<char>(in), {});
    engine::Engine session;
    const auto id = session.open_bytes(p.path, std::nullopt, cos::make_buffer(std::move(bytes)));
    if (!id) {
        state.SkipWithError("the test document is missing: run from the repository's root");
        return;
    }
    const engine::OpenDocument& doc = *session.find(*id);
    std::uint64_t block = 0;
    std::optional<engine::ParagraphSource> source;
    while (!source) {
        auto read = engine::paragraph_source(doc, 0, block);
        if (!read) {
            state.SkipWithError("no such paragraph");
            return;
        }
        if (read->block.text.find(p.holds) != std::string::npos) source = std::move(*read);
        else ++block;
    }
    std::string text = source->block.text;
    for (auto _ : state) {
        text.insert(text.find(p.holds) + std::string(p.holds).size(), " x");
        if (state.range(1) == 0)
            benchmark::DoNotOptimize(engine::paragraph_retype_plan(doc, 0, block, text));
        else if (state.range(1) == 2)
            benchmark::DoNotOptimize(engine::paragraph_text_overflows(doc, 0, block, text));
        else
            benchmark::DoNotOptimize(engine::committed_paragraph_lines(
                doc.document->fork().document, {{}, text, 0, block}, source->block, source->runs));
    }
}
BENCHMARK(BM_PreviewFollowsTyping)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
