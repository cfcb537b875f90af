/*
 * Draws the word count dialog and keeps a background count going for the options shown. On each
 * frame word_count_body builds a request from the options and the document, settles it against the
 * stored state, polls the running job and starts a new one when there is neither job nor result.
 * The worker thread gets its own input and reports back through a channel, a shared progress
 * counter and a cancel flag. What is drawn last follows the stored result: spinner, error or
 * totals.
 */
#include <functional>

#include <fmt/format.h>
#include <imgui.h>

#include "engine/document/document_facts.hpp"
#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "settings/app_state.hpp"
#include "ui/dialogs/word_count.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The word count: the options, the count running on its own thread and the totals, all kept in
// the application state so a closed dialog finds them again.
namespace folionix::ui::dialogs {

namespace {

// Needs state.request to be set. The input is filled from a snapshot and moved into the worker,
// which therefore holds no reference to the OpenDocument or the dialog state and does not depend
// on their lifetime.
void wc_start_count(const std::function<void()>& wake, const engine::OpenDocument& doc,
                    WordCountState& state) {
    const engine::DocumentSnapshot snapshot = doc.snapshot();
    WordCountInput input;
    input.bytes = snapshot.bytes;
    if (snapshot.password) input.password = std::string(snapshot.password->view());
    input.settings = doc.render_settings();
    input.engine = render::mupdf::mupdf_engine();
    input.page_count = snapshot.page_count;
    if (state.request->current_page_only) {
        input.pages.push_back(state.request->page);
    } else {
        for (std::uint64_t page = 0; page < snapshot.page_count; ++page) input.pages.push_back(page);
    }
    input.exclude_tables = state.request->exclude_tables;
    input.exclude_code = state.request->exclude_code;
    input.exclude_images = state.request->exclude_images;

    auto [sender, receiver] = jobs::make_channel<WordCountMessage>();
    WordCountJob job;
    job.request = *state.request;
    job.receiver = std::make_shared<jobs::Receiver<WordCountMessage>>(std::move(receiver));
    // Taken before the job is moved into the state, so that the worker and the dialog share the
    // same flag and counter.
    auto cancel = job.cancel;
    auto progress = job.progress;
    state.job = std::move(job);
    auto started = jobs::start_worker(
        "word-count",
        [input = std::move(input), sender = std::move(sender), cancel, progress, wake]() mutable {
            // The result is sent before the wake, so that the frame the wake brings about finds it
            // when it polls.
            sender.send(count_words(input, *progress, *cancel, wake));
            if (wake)
                wake();
        });
    if (!started) {
        // A failed start is stored as a result. With neither job nor result the dialog would try
        // to start a thread again on the next frame.
        state.job.reset();
        state.result = std::unexpected(started.error().to_string());
    }
}

void wc_option(std::string_view english, bool& flag) {
    const std::string label = fmt::format("{}##{}", i18n::tr(english), english);
    widgets::checkbox(label.c_str(), &flag);
}

// The four rows of totals, a label and its count each, inside the host's grid.
void word_count_rows(const WordCountTotals& totals) {
    const std::pair<std::string_view, std::uint64_t> rows[] = {
        {"Words", totals.words},
        {"Characters", totals.characters},
        {"Characters without spaces", totals.characters_without_spaces},
        {"Pages counted", totals.pages.size()},
    };
    for (const auto& [label, count] : rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        widgets::label(i18n::tr(label));
        ImGui::TableNextColumn();
        // Plain digits: the totals are meant to be copied into forms that count exactly.
        heading(fmt::format("{}", count), ImGui::GetFontSize());
    }
}

void wc_totals_grid(const WordCountTotals& totals) {
    if (ImGui::BeginTable("word-count-totals", 2)) {
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed, 220);
        ImGui::TableSetupColumn("count", ImGuiTableColumnFlags_WidthStretch);
        word_count_rows(totals);
        ImGui::EndTable();
    }
    const std::uint32_t muted = theme::rgba(theme::palette().text_secondary);
    if (totals.pages_without_text != 0)
        message(i18n::tr("Some pages contain no countable text. Scanned images need OCR first."), muted);
    if (totals.unclassified_kept)
        message(i18n::tr("Some content could not be classified safely and was kept in the count."),
                muted);
}

void wc_spinner() {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float radius = 7;
    // The angle grows by 6 radians a second, about one turn in 1.05 seconds, and the arc covers
    // 4.2 of the circle's 6.28 radians. Drawing through the draw list does not move the cursor, so
    // Dummy reserves the 16 by 18 pixel space and the text follows on the same line.
    const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    list->PathArcTo(ImVec2(at.x + radius, at.y + radius + 2), radius, start, start + 4.2f, 16);
    list->PathStroke(theme::packed(theme::palette().accent), 0, 2.5f);
    ImGui::Dummy(ImVec2(radius * 2 + 2, radius * 2 + 4));
    ImGui::SameLine();
}

}  // namespace

void word_count_body(WordCountState& state, const engine::Engine& engine,
                     const settings::DocumentTab* tab, const std::function<void()>& wake,
                     DialogOutcome& outcome) {
    dialog_title("Word count");
    const engine::OpenDocument* doc = tab != nullptr ? engine.find(tab->document_id) : nullptr;
    if (doc == nullptr) {
        outcome.close = true;
        return;
    }
    if (auto allowed = engine::check_copy_allowed(*doc); !allowed) {
        forget_counts(state);
        widgets::label(allowed.error().to_string());
        return;
    }
    wc_option("Current page only", state.current_page_only);
    ImGui::Separator();
    wc_option("Exclude tagged tables", state.exclude_tables);
    wc_option("Exclude tagged code blocks", state.exclude_code);
    wc_option("Exclude image/OCR text", state.exclude_images);
    message(i18n::tr("Exclusions use PDF tags. Untagged tables and code remain included. Image "
                     "exclusion also removes invisible text."),
            theme::rgba(theme::palette().text_secondary));

    WordCountRequest current;
    current.current_page_only = state.current_page_only;
    // The page is 0 for a whole-document count, so that turning pages does not make a different
    // request; the revision is included so that an edit does.
    current.page = state.current_page_only ? tab->current_page : 0;
    current.document = tab->document_id;
    current.revision = doc->revision();
    current.exclude_tables = state.exclude_tables;
    current.exclude_code = state.exclude_code;
    current.exclude_images = state.exclude_images;
    // The order matters: wc_start_count reads state.request, so the request is settled first, and
    // polling comes before the test so that it sees the latest job and result.
    settle_request(state, current);
    poll_job(state);
    if (!state.job && !state.result)
        wc_start_count(wake, *doc, state);

    ImGui::Separator();
    // The result is an optional around an expected: empty while counting, then an error text or
    // the totals behind the second dereference.
    if (!state.result) {
        wc_spinner();
        const std::uint64_t read = state.job ? state.job->progress->load() : 0;
        widgets::label(i18n::fill_placeholders(i18n::tr("Counting words… {n} pages read"),
                                               {{"n", fmt::to_string(read)}}));
    } else if (!state.result->has_value()) {
        message(state.result->error(), warning_red);
    } else {
        wc_totals_grid(**state.result);
    }
}

}  // namespace folionix::ui::dialogs
