#pragma once

#include <memory>
#include <optional>

#include "settings/signature_forms.hpp"
#include "ui/canvas/render_cache.hpp"
#include "ui/canvas/signature_scan.hpp"

// Textures of the signature editor, remade only when what they show changes.
namespace folionix::ui::fill_sign {

// A mark's texture with the mark it was made from.
struct TextureCache {
    std::optional<settings::SavedSignature> key;
    canvas::TextureRef texture;

    bool holds(const settings::SavedSignature& mark) const {
        return texture && key && settings::same_signature(*key, mark);
    }
};

// The shown photo's texture with the photo it was made from.
struct PhotoTexture {
    std::shared_ptr<const canvas::ScanPhoto> photo;
    canvas::TextureRef texture;
};

// Every place a saved or edited mark is shown keeps its own.
struct EditorTextures {
    TextureCache typed;
    TextureCache picture;
    TextureCache scanned;
    PhotoTexture photo;
    TextureCache menu[2];  // the Fill & Sign menu's saved signature and initials
    TextureCache sign_graphic;  // the Sign dialog's appearance preview
};

}  // namespace folionix::ui::fill_sign
