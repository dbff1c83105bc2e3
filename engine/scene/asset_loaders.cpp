// The asset types that data files can name, with their loaders (the file layouts are in the loaders' headers).
#include "engine/anim/animation_files.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/render/render_files.hpp"
#include "engine/scene/asset_registry.hpp"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = [] {
    AssetRegistry& assets = AssetRegistry::Instance();
    assets.Register<Texture>("Texture", LoadTexture);
    assets.Register<Sprite>("Sprite", LoadSprite);
    assets.Register<Material>("Material", LoadMaterial);
    assets.Register<Font>("Font", LoadFont);
    assets.Register<AudioClip>("AudioClip", LoadAudioClip);
    assets.Register<AnimatorController>("AnimatorController", LoadAnimatorController);
    return true;
}();

}  // namespace
}  // namespace engine
