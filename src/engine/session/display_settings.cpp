// The settings a document is shown with, apart from its content.
#include <memory>

#include "base/try.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {

namespace {

// A display setting changed: renderers started from now on draw with it, and the counter tells
// the views to start one.
bool shown_anew(OpenDocument& doc) {
    ++doc.change_counter;
    return true;
}

}  // namespace

// Builds a snapshot on each call: the password and the layer list are copied into new shared
// objects, so a later change to layer_set doesn't reach settings already handed out.
render::RenderSettings OpenDocument::render_settings() const {
    render::RenderSettings settings;
    if (renderer_password)
        settings.password = std::make_shared<const std::string>(renderer_password->view());
    auto layers = std::make_shared<std::vector<render::LayerOverride>>();
    // Each layer is listed with its current visibility, also those that were never switched.
    for (const Layer& layer : layer_set.layers)
        layers->push_back(
            render::LayerOverride{layer.id.number, layer.id.generation, layer.visible});
    settings.layers = std::move(layers);
    settings.reading_colors = reading_colors;
    settings.hide_comments = comments_hidden;
    return settings;
}

Result<render::PdfContext> OpenDocument::render_context(
    std::shared_ptr<render::PageEngine> engine) const {
    const cos::SharedBuffer bytes = FOLIONIX_TRY(render_bytes());
    return render::PdfContext(std::move(engine), bytes, render_settings());
}

// An unknown id or an unchanged value gives false and leaves change_counter alone, so views don't
// start a renderer for nothing.
bool Engine::set_reading_colors(std::uint64_t id, std::optional<render::ReadingColors> colors) {
    OpenDocument* doc = find(id);
    if (!doc || doc->reading_colors == colors)
        return false;
    doc->reading_colors = colors;
    return shown_anew(*doc);
}

bool Engine::set_comments_hidden(std::uint64_t id, bool hidden) {
    OpenDocument* doc = find(id);
    if (!doc || doc->comments_hidden == hidden)
        return false;
    doc->comments_hidden = hidden;
    return shown_anew(*doc);
}

bool Engine::set_layer_visible(std::uint64_t id, std::size_t index, bool visible) {
    OpenDocument* doc = find(id);
    // The range test must come before the element is read. Only the entry at `index` decides
    // whether there is anything to change.
    if (!doc || index >= doc->layer_set.layers.size() ||
        doc->layer_set.layers[index].visible == visible)
        return false;
    // A group the file lists twice is one layer to draw.
    const cos::ObjectId group = doc->layer_set.layers[index].id;
    // With entries 0 and 3 both naming one group, switching entry 3 off switches entry 0 off as
    // well; otherwise the renderer would be given two contradicting overrides for it.
    for (Layer& layer : doc->layer_set.layers)
        if (layer.id == group) layer.visible = visible;
    return shown_anew(*doc);
}

bool Engine::set_layer_states(std::uint64_t id, std::span<const LayerStateChange> changes,
                              bool preserve_radio) {
    OpenDocument* doc = find(id);
    // The whole list counts as one change: the counter goes up once however many layers it
    // switches, and not at all when apply_layer_states answers false.
    if (!doc || !apply_layer_states(doc->layer_set, changes, preserve_radio))
        return false;
    return shown_anew(*doc);
}

}  // namespace folionix::engine
