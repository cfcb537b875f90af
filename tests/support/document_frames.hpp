#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/app_frame.hpp"
#include "support/corpus.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app.hpp"
#include "ui/window/native/texture_sink.hpp"

namespace folionix::testing {

// One document in the page view through whole headless window frames: textures are only
// numbered, the left panels are shut, the workspace reads and new comments are by "Tester".
// Each test adds the frames it needs (pointer, widget actions, keys) on top.
class DocumentFrames : public ::testing::Test {
  protected:
    explicit DocumentFrames(ImVec2 size = ImVec2(1200, 800)) {
        create_headless_toolkit(size);
        ui::canvas::set_texture_hooks({upload, release, 4096});
        app.settings.docking_left_open = false;
        app.mode = settings::WorkspaceMode::Read;
        app.settings.author = "Tester";
    }
    ~DocumentFrames() override {
        app.tab_views.clear();
        ui::canvas::set_texture_hooks({});
        ImGui::DestroyContext();
    }

    // Hands the bytes in as an arriving document and draws until its first page is laid out.
    void open_document(std::string name, std::vector<std::uint8_t> bytes) {
        ASSERT_FALSE(bytes.empty()) << name;
        app.opening.new_documents->push({std::move(name), std::move(bytes)});
        app_frame(app, time_);
        app_frame(app, time_);
        ASSERT_EQ(app.tabs.size(), 1u);
        app_frame(app, time_);
        ASSERT_FALSE(view().tab.page_rects.empty());
    }
    // A file of the shared corpus, named by its path there.
    void open(const std::string& corpus_file) {
        open_document(corpus_file, read_file_bytes(kCorpus / corpus_file));
    }

    ui::canvas::TabView& view() { return *app.tab_views.at(app.tabs[0].document_id); }
    const engine::OpenDocument& doc() { return *app.engine.find(app.tabs[0].document_id); }

    ui::App app;
    double time_ = 0;

  private:
    static std::uintptr_t upload(const std::uint32_t*, std::uint32_t, std::uint32_t) {
        static std::uintptr_t next = 500;
        return next++;
    }
    static void release(std::uintptr_t) {}
};

}  // namespace folionix::testing
