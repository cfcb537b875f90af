#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/app_frame.hpp"
#include "support/corpus.hpp"
#include "render/page_text.hpp"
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

    // A word of three letters, "abc", near the top of the first tab's first page, selected.
    void select_word() {
        auto text = std::make_shared<render::PageText>();
        for (int i = 0; i < 3; ++i) {
            render::PageChar ch;
            ch.text = std::string(1, static_cast<char>('a' + i));
            ch.rect = {100.0f + 8 * i, 120, 108.0f + 8 * i, 132};
            text->chars.push_back(ch);
        }
        text->lines.assign(3, 0);
        text->space_before.assign(3, 0);
        view().tab.page_texts[0] = text;
        view().tab.text_selection = ui::TextSelection{ui::TextSelection::Kind::Range, 0, 2, {}, 0};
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
