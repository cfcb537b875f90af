// One frame of the Fields side panel for a generated form of 5,000 fields on 500 pages: the
// rows, their order and groups are rebuilt from the field list every frame.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "engine/session/open_document.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/window/docking/fields_panel.hpp"

namespace {

using namespace folionix;

std::vector<forms::Field> generated_fields(std::size_t pages, std::size_t per_page) {
    std::vector<forms::Field> fields;
    fields.reserve(pages * per_page);
    std::uint64_t tab = 0;
    for (std::size_t page = 0; page < pages; ++page) {
        for (std::size_t i = 0; i < per_page; ++i) {
            forms::Field field;
            field.name = "page" + std::to_string(page) + ".field" + std::to_string(i);
            field.value = {"value " + std::to_string(i)};
            forms::Widget widget;
            widget.page = page;
            // Each page lists its fields backwards, so the sort has work to do.
            widget.tab_order = tab + (per_page - 1 - i);
            widget.rect = {72, 700.0 - 30.0 * static_cast<double>(i), 300, 720.0 - 30.0 * static_cast<double>(i)};
            field.widgets.push_back(widget);
            fields.push_back(std::move(field));
        }
        tab += per_page;
    }
    return fields;
}

void BM_FieldsPanelFrame(benchmark::State& state) {
    testing::create_headless_toolkit(ImVec2(1280, 800));
    const std::vector<forms::Field> fields = generated_fields(500, 10);
    engine::OpenDocument doc;
    doc.pages.resize(500);
    ui::forms::FieldSelection selection;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImGui::SetNextWindowSize(ImVec2(320, 800));
        ImGui::Begin("fields");
        benchmark::DoNotOptimize(ui::panels::fields_panel(doc, fields, true, false, selection));
        ImGui::End();
        ImGui::Render();
    }
    ImGui::DestroyContext();
}
BENCHMARK(BM_FieldsPanelFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
