/*
 * Lets a field visitor reach the slot count, but not the clip.
 */
#include "audio/Sound.h"

#include "engine/core/Fields.h"

namespace game {

void Sound::Fields(engine::FieldVisitor& v) {
    v("simultaneousPlayCount", simultaneousPlayCount, engine::FieldRange{0, 0});
}

}  // namespace game
