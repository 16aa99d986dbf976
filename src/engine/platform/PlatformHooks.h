#pragma once
// Frame hooks every real run needs whatever its backend: stored progress is written before a
// scene's objects go, so a crash in the next scene cannot lose what the last one earned.
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"

namespace engine {

class PlatformHooks : public FrameHooks {
public:
    void BeforeSceneUnload() override { PrefsStore::Get().FlushIfDirty(); }
};

}  // namespace engine
