#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Research/ResearchField.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// What an event's focus button opens: a screen, and the player or research field it opens at.
class GameEventFocusAction : public Archivable
{
public:
    GameEventFocusAction() = default;
    explicit GameEventFocusAction(GameEventFocusActionType::Enum type) : type(type) {}
    static GameEventFocusAction OpenPlayerWindow(int32_t playerIndex);
    static GameEventFocusAction OpenResearchWindow(ResearchField::Enum researchField);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool IsValid() const { return type != GameEventFocusActionType::Invalid; }

    GameEventFocusActionType::Enum type = GameEventFocusActionType::Invalid;
    int32_t playerIndex = -1;
    ResearchField::Enum researchField = ResearchField::Invalid;
};

// One notice for the local player: a value record that the raiser builds and the game event system
// copies into its lists. Its game time is taken when it is built.
class GameEvent : public Archivable
{
public:
    using Text = FixedString<256>;

    GameEvent();
    GameEvent(GameEventType::Enum type, const wchar_t* contextString);
    GameEvent(GameEventType::Enum type, const wchar_t* contextString, Entity* pFocusEntity);
    GameEvent(GameEventType::Enum type, const wchar_t* contextString, Entity* pFocusEntity, Entity* pThrottleEntity);
    GameEvent(GameEventType::Enum type, const wchar_t* contextString, const wchar_t* detailString,
              Entity* pFocusEntity);
    GameEvent(GameEventType::Enum type, const wchar_t* contextString, const GameEventFocusAction& focusAction);
    GameEvent(GameEventType::Enum type, const wchar_t* contextString, const wchar_t* detailString,
              const GameEventFocusAction& focusAction);
    // An achievement earned: the HUD shows the achievement's icon.
    GameEvent(const wchar_t* contextString, const wchar_t* detailString, int32_t achievementId);

    // The detail text, the throttle entity and the achievement are not saved: a loaded event has
    // none. The focus entity is saved as its id and found again once the galaxy is loaded.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The saved id of the focus entity, from a load until the references are resolved; -1 after.
    int32_t GetLoadedFocusEntityID() const { return m_LoadedFocusEntityID; }
    void ResolveFocusEntity(Entity* pEntity);

    GameEventType::Enum type = GameEventType::Invalid;
    float gameTime = 0.0f;
    Text contextString;
    Text detailString;
    Entity* focusEntity = nullptr;
    Entity* throttleEntity = nullptr;
    int32_t achievementId = -1;
    GameEventFocusAction focusAction;
    int32_t instanceId = -1;

private:
    int32_t m_LoadedFocusEntityID = -1;
};

} // namespace Yarv
