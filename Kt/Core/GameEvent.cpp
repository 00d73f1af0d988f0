/*
 * Builds, saves and reloads the records of game events and the focus actions they can carry. Each
 * constructor that takes arguments stamps the event with the game time of that moment, so an event
 * built early keeps the early time. An entity pointer means nothing in a file, so Save stores the
 * focus entity's id, Load sets that id aside, and ResolveFocusEntity puts the pointer back later.
 * Between the last two steps focusEntity is null.
 */
#include "Kt/Core/GameEvent.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Research/ResearchField.h"

namespace Yarv
{

// The player index does more than choose the window: GameEventSystem::PlayEventSound also passes
// it on as the player whose sound is played, in place of the local player.
GameEventFocusAction GameEventFocusAction::OpenPlayerWindow(int32_t playerIndex)
{
    GameEventFocusAction action(GameEventFocusActionType::OpenPlayerWindow);
    action.playerIndex = playerIndex;
    return action;
}

GameEventFocusAction GameEventFocusAction::OpenResearchWindow(ResearchField::Enum researchField)
{
    GameEventFocusAction action(GameEventFocusActionType::OpenResearchWindow);
    action.researchField = researchField;
    return action;
}

void GameEventFocusAction::Load(Archive& archive)
{
    // The keys and ToString functions must match those in Save, or a saved action no longer reads
    // back.
    ArchiveEnum::Read(archive, L"type", type, GameEventFocusActionType::Count, GameEventFocusActionType::ToString);
    archive.ReadInt(L"playerIndex", playerIndex);
    ArchiveEnum::Read(archive, L"researchField", researchField, ResearchField::Count, ResearchField::ToString);
}

void GameEventFocusAction::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"type", type, GameEventFocusActionType::ToString);
    archive.WriteInt(L"playerIndex", playerIndex);
    ArchiveEnum::Write(archive, L"researchField", researchField, ResearchField::ToString);
}

// Storage slots are built this way, some before the clocks exist: a kindless event has no time.
GameEvent::GameEvent() = default;

GameEvent::GameEvent(GameEventType::Enum type, const wchar_t* contextString)
    : type(type), gameTime(g_TimeSystem.GetGameTime()), contextString(contextString)
{
}

GameEvent::GameEvent(GameEventType::Enum type, const wchar_t* contextString, Entity* pFocusEntity)
    : type(type), gameTime(g_TimeSystem.GetGameTime()), contextString(contextString), focusEntity(pFocusEntity)
{
}

// The throttle entity given here takes the place of the focus entity's orbit body wherever
// GameEventSystem::GetEventThrottleEntity is asked.
GameEvent::GameEvent(GameEventType::Enum type, const wchar_t* contextString, Entity* pFocusEntity,
                     Entity* pThrottleEntity)
    : type(type), gameTime(g_TimeSystem.GetGameTime()), contextString(contextString), focusEntity(pFocusEntity),
      throttleEntity(pThrottleEntity)
{
}

GameEvent::GameEvent(GameEventType::Enum type, const wchar_t* contextString, const wchar_t* detailString,
                     Entity* pFocusEntity)
    : type(type), gameTime(g_TimeSystem.GetGameTime()), contextString(contextString), detailString(detailString),
      focusEntity(pFocusEntity)
{
}

GameEvent::GameEvent(GameEventType::Enum type, const wchar_t* contextString, const GameEventFocusAction& focusAction)
    : type(type), gameTime(g_TimeSystem.GetGameTime()), contextString(contextString), focusAction(focusAction)
{
}

GameEvent::GameEvent(GameEventType::Enum type, const wchar_t* contextString, const wchar_t* detailString,
                     const GameEventFocusAction& focusAction)
    : type(type), gameTime(g_TimeSystem.GetGameTime()), contextString(contextString), detailString(detailString),
      focusAction(focusAction)
{
}

GameEvent::GameEvent(const wchar_t* contextString, const wchar_t* detailString, int32_t achievementId)
    : type(GameEventType::AchievementCompleted), gameTime(g_TimeSystem.GetGameTime()), contextString(contextString),
      detailString(detailString), achievementId(achievementId)
{
}

void GameEvent::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"id", type, GameEventType::Count, GameEventType::ToString);
    archive.ReadFloat(L"gameTime", gameTime);
    archive.ReadString(L"contextString", contextString.GetText(), Text::BUFFER_SIZE);
    // Set to none first, so that an id from an earlier load cannot survive in a reused record.
    m_LoadedFocusEntityID = -1;
    archive.ReadInt(L"focusEntity", m_LoadedFocusEntityID);
    archive.ReadBlock(L"focusAction", focusAction);
    archive.ReadInt(L"instanceId", instanceId);
    // These fields are not in the archive. They are cleared because the record may have held
    // another event, whose pointers and texts would otherwise seem to belong to the loaded one.
    detailString = L"";
    focusEntity = nullptr;
    throttleEntity = nullptr;
    achievementId = -1;
}

void GameEvent::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"id", type, GameEventType::ToString);
    archive.WriteFloat(L"gameTime", gameTime);
    archive.WriteString(L"contextString", contextString.GetText(), Text::BUFFER_SIZE);
    // -1 stands for no focus entity; GameEventSystem::ResolveLoadedEntities turns it back into
    // null.
    archive.WriteInt(L"focusEntity", focusEntity != nullptr ? focusEntity->GetEntityID() : -1);
    archive.WriteBlock(L"focusAction", focusAction);
    archive.WriteInt(L"instanceId", instanceId);
}

// Null is accepted and leaves the event without a focus. Dropping the saved id marks the reference
// as settled.
void GameEvent::ResolveFocusEntity(Entity* pEntity)
{
    focusEntity = pEntity;
    m_LoadedFocusEntityID = -1;
}

} // namespace Yarv
