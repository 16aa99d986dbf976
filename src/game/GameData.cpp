/*
 * Hands the values of the designer table rows to a visitor, with ranges for the numbers. Checks
 * follow the fields they read and cover what a range cannot express: enum bounds, the order of
 * paired values and the contents of a list.
 */
#include "game/GameData.h"

#include "engine/core/Fields.h"

namespace game {

void ItemData::Fields(engine::FieldVisitor& v) {
    v("itemType", itemType);
    int kind = static_cast<int>(itemType);
    // Heart serves as the highest valid value, so a type added after it needs a new bound here and
    // a new message text.
    v.Check(kind >= 0 && kind <= static_cast<int>(ItemType::Heart), "itemType",
            "an item type from 0 to 4", engine::FieldVisitor::Number(kind));
    v("scoreToCreate", scoreToCreate, engine::FieldRange{0, 2147483647});
    v("frequency", frequency, engine::FieldRange{0, 1});
}

void MovingStairData::Fields(engine::FieldVisitor& v) {
    v("minScoreToCreate", minScoreToCreate, engine::FieldRange{0, 2147483647});
    v("maxScoreToCreate", maxScoreToCreate, engine::FieldRange{0, 2147483647});
    v("limitLeft", limitLeft, engine::FieldRange{-100, 100});
    v("limitRight", limitRight, engine::FieldRange{-100, 100});
    v("minMovingSpeed", minMovingSpeed, engine::FieldRange{0, 1000});
    v("maxMovingSpeed", maxMovingSpeed, engine::FieldRange{0, 1000});
    v("frequency", frequency, engine::FieldRange{0, 1});
    v("lerpType", lerpType);
    using engine::FieldVisitor;
    // Equal scores pass, although a band whose upper end is exclusive then matches no score.
    v.Check(minScoreToCreate <= maxScoreToCreate, "maxScoreToCreate",
            "a score not below minScoreToCreate (" + FieldVisitor::Number(minScoreToCreate) + ")",
            FieldVisitor::Number(maxScoreToCreate));
    // Strict, unlike the score check: -2 and 2 pass, while 2 and 2 are refused because the swing
    // would have no distance.
    v.Check(limitLeft < limitRight, "limitRight",
            "a value above limitLeft (" + FieldVisitor::Number(limitLeft) + ")",
            FieldVisitor::Number(limitRight));
    // The field's range admits 0, so this check rules it out. Together with the next one it keeps
    // maxMovingSpeed above 0 as well.
    v.Check(minMovingSpeed > 0.0f, "minMovingSpeed", "a speed above 0",
            FieldVisitor::Number(minMovingSpeed));
    v.Check(maxMovingSpeed >= minMovingSpeed, "maxMovingSpeed",
            "a speed not below minMovingSpeed (" + FieldVisitor::Number(minMovingSpeed) + ")",
            FieldVisitor::Number(maxMovingSpeed));
    // An empty list needs its own check, since the loop below would pass it without a word.
    v.Check(!lerpType.empty(), "lerpType", "at least one easing curve", "an empty list");
    for (LerpType curve : lerpType) {
        int value = static_cast<int>(curve);
        // Each entry is judged alone, so a list of 0 and 13 is reported for the 13.
        v.Check(value >= 0 && value <= static_cast<int>(LerpType::EaseInOutQuint), "lerpType",
                "easing curves from 0 to 12", FieldVisitor::Number(value));
    }
}

void EventData::Fields(engine::FieldVisitor& v) {
    v("eventType", eventType);
    int kind = static_cast<int>(eventType);
    v.Check(kind >= 0 && kind <= static_cast<int>(MysteryBoxEventType::Destroy_All_Obstacles),
            "eventType", "an event type from 0 to 5", engine::FieldVisitor::Number(kind));
    v("frequency", frequency, engine::FieldRange{0, 1});
}

}  // namespace game
