/*
 * Fills a new engine's registries in one pass, art and sounds before the scene builders and the
 * templates those scenes name by path.
 */
#include "content/content.h"

#include "content/art/art.h"
#include "content/creaturesContent.h"
#include "content/effectsContent.h"
#include "content/gameScene.h"
#include "content/loadingContent.h"
#include "content/mapScene.h"
#include "content/sounds/sounds.h"
#include "editor/LevelEditor.h"
#include "platform/engine.h"
#include "platform/pictureCache.h"

namespace content {

void registerAll(platform::Engine& engine, bool withSounds, bool soundSamples) {
    art::registerArt(engine.sprites());
    platform::cacheSprites(engine.sprites(), engine.config().cacheDir);
    // Without `withSounds`, `soundSamples` has no effect; sounds get the same cache directory as
    // the sprites.
    if (withSounds) sounds::registerSounds(engine.sounds(), soundSamples, engine.config().cacheDir);
    registerGameScene(engine);
    registerMapScene(engine);
    editor::registerEditorScene(engine);
    registerEffects(engine.resources());
    // The game scene refers to these templates only by path, such as "Prefabs/bug", so a path
    // renamed on one side must change on the other.
    registerCreatures(engine.resources());
}

} // namespace content
