#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/GameEventType.h"

namespace Yarv
{

// How one kind of game event behaves: the list it goes to, its picture there, how often it may be
// raised at one orbit body and heard at all, and the conditions under which it is not worth telling.
class GameEventDef : public FieldsArchivable<GameEventDef>
{
public:
    void Fields(ArchiveFields& fields);

    GameEventCategory::Enum categoryId = GameEventCategory::Invalid;
    // The brush's name; the HUD resolves it when it draws the kind's button.
    FixedString<256> hudButtonBrush;
    float entityThrottleTime = 0.0f;
    float globalSoundThrottleTime = 0.0f;
    // A second kind whose orbit body stamp an accepted event of this kind also sets.
    GameEventType::Enum thottleSharedGameEventId = GameEventType::Invalid;
    bool onlyAddIfNotFocused = false;
    bool onlyAddIfSelected = false;
    bool onlyAddIfNotInView = false;
    bool shouldRemoveAllSimilarEvents = false;
};

// At most maxCount events of these kinds, counted together, stay in a category; the kinds listed
// first win the places.
class GameEventCullList : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    DynamicVector<GameEventType::Enum, 1> eventTypes;
    int32_t maxCount = -1;
};

} // namespace Yarv
