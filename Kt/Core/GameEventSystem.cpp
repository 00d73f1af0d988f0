/*
 * Decides which raised events the local player sees or hears, and keeps the listed ones in a
 * bounded list per category. AddEvent filters an event by its kind's definition, stamps the orbit
 * body against repeats, plays the sound and appends a copy under a fresh instance id. Selections
 * hold instance ids, not pointers, since culling and expiry move or erase stored events. Update
 * drops expired events and stale selections; cycling and responding work on what remains. After a
 * Load, ResolveLoadedEntities must run once the entities exist, because loaded events know their
 * focus only by saved id until then.
 */
#include "Kt/Core/GameEventSystem.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IGameEvent.h"

namespace Yarv
{

// While false, Save writes empty lists under the usual keys, so Load reads both forms the same
// way.
bool GameEventSystem::s_IsArchivingLocalState = true;

namespace
{

// Far enough back that the first event of a kind is heard even at game time 0: 0 - (-10000) =
// 10000, which is more than any shorter sound throttle time.
constexpr float NEVER_SOUNDED = -10000.0f;
// Below this strength a fleet without capital ships is a small one.
constexpr float SMALL_FLEET_STRENGTH = 21.0f;

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// The stored list of a category under its own key.
class EventListArchive : public Archivable
{
public:
    explicit EventListArchive(GameEventSystem::EventList& events) : m_Events(events) {}
    void Load(Archive& archive) override { ArchiveArray::Read(archive, L"eventCount", L"event", m_Events); }
    void Save(Archive& archive) const override { ArchiveArray::Write(archive, L"eventCount", L"event", m_Events); }

private:
    // Not owned; the list must outlive this wrapper, which is made for a single block read or
    // write.
    GameEventSystem::EventList& m_Events;
};

// What a save holds in place of this machine's events while local state is not archived.
class EmptyCategoryArchive : public Archivable
{
public:
    void Load(Archive&) override {}
    void Save(Archive& archive) const override
    {
        // The empty list goes through EventListArchive as well, so the block has the layout that
        // CategoryInfo::Load expects.
        GameEventSystem::EventList noEvents;
        archive.WriteBlock(L"gameEvents", EventListArchive(noEvents));
    }
};

} // namespace

void SelectedEventInfo::Set(const GameEvent& event)
{
    instanceId = event.instanceId;
    // The selection has its own clock, so an old event that is picked now is still shown for the
    // full selection time.
    time = g_TimeSystem.GetGameTime();
}

void SelectedEventInfo::Reset()
{
    ResetAt(g_TimeSystem.GetGameTime());
}

// The caller supplies the time, which lets the constructor run this without touching the clock.
void SelectedEventInfo::ResetAt(float now)
{
    instanceId = -1;
    time = now;
}

void GameEventSystem::CategoryInfo::Load(Archive& archive)
{
    EventListArchive list(gameEvents);
    archive.ReadBlock(L"gameEvents", list);
}

void GameEventSystem::CategoryInfo::Save(Archive& archive) const
{
    // The wrapper needs a non-const list because its Load fills it; only its Save is used here.
    archive.WriteBlock(L"gameEvents", EventListArchive(const_cast<EventList&>(gameEvents)));
}

const GameEvent* GameEventSystem::CategoryInfo::FindByInstanceId(int32_t instanceId) const
{
    // -1 means no selection and is also the default id of a GameEvent, so it must not match a
    // stored event.
    if (instanceId == -1)
    {
        return nullptr;
    }
    for (int i = 0; i < gameEvents.Size(); ++i)
    {
        const GameEvent& event = gameEvents[i];
        if (event.instanceId == instanceId)
        {
            return &event;
        }
    }
    return nullptr;
}

// Room is made first, similar events go next, and the cull lists run last so that they count the
// new event too. A cull list can erase the very event just added, so a caller must not rely on
// finding it in the list.
void GameEventSystem::CategoryInfo::AddEvent(const GameEvent& event, bool shouldRemoveAllSimilarEvents,
                                             int32_t instanceId, const CullLists& cullLists,
                                             const GameEventSystem& system)
{
    selected.Reset();
    if (gameEvents.Size() == MAX_EVENTS_PER_CATEGORY)
    {
        // The front event was added first. Dropping it keeps the list within
        // MAX_EVENTS_PER_CATEGORY after the append below.
        gameEvents.Erase(gameEvents.Begin());
    }
    // Events of one kind are similar when they share a throttle entity or a focus entity. Null
    // equals null here, so events of one kind without entities replace one another. An event with
    // a focus action removes nothing.
    if (shouldRemoveAllSimilarEvents && !event.focusAction.IsValid())
    {
        Entity* const pThrottleEntity = system.GetEventThrottleEntity(event);
        // Runs backwards, so that an erase shifts only entries that were already visited.
        for (int i = gameEvents.Size() - 1; i >= 0; --i)
        {
            const GameEvent& stored = gameEvents[i];
            if (stored.type == event.type &&
                (system.GetEventThrottleEntity(stored) == pThrottleEntity || stored.focusEntity == event.focusEntity))
            {
                gameEvents.Erase(gameEvents.Begin() + i);
            }
        }
    }
    // The id goes on the stored copy; the caller's event stays unchanged.
    gameEvents.PushBack(event)->instanceId = instanceId;
    for (int i = 0; i < cullLists.Size(); ++i)
    {
        const GameEventCullList& cullList = cullLists[i];
        ApplyCullList(cullList);
    }
}

void GameEventSystem::CategoryInfo::ApplyCullList(const GameEventCullList& cullList)
{
    // One count for every kind of the list: the kinds listed first take the places.
    int keptCount = 0;
    for (int k = 0; k < cullList.eventTypes.Size(); ++k)
    {
        const GameEventType::Enum type = cullList.eventTypes[k];
        // Newest first, so the older events lose. With maxCount 3, kinds A then B, and two events
        // of each stored, both A stay, the newer B takes the third place and the older B is
        // erased.
        for (int i = gameEvents.Size() - 1; i >= 0; --i)
        {
            if (gameEvents[i].type != type)
            {
                continue;
            }
            // With a maxCount of 0 or -1 this is false from the start, and all events of the
            // listed kinds go.
            if (keptCount < cullList.maxCount)
            {
                ++keptCount;
            }
            else
            {
                gameEvents.Erase(gameEvents.Begin() + i);
            }
        }
    }
}

// Built with the game, possibly before the clocks exist: the selections start at time 0.
GameEventSystem::GameEventSystem(GameEventEnvironment& environment) : m_pEnvironment(&environment)
{
    ResetAt(0.0f);
}

float GameEventSystem::GetNow() const
{
    return g_TimeSystem.GetGameTime();
}

void GameEventSystem::Reset()
{
    ResetAt(GetNow());
}

// Empties the lists and forgets selections, the last focused entity and sound times. The kinds'
// definitions and the next instance id are left alone, so ids keep rising across a reset.
void GameEventSystem::ResetAt(float now)
{
    for (int i = 0; i < GameEventCategory::Count; ++i)
    {
        CategoryInfo& category = m_Categories[i];
        category.gameEvents.Clear();
        category.selected.ResetAt(now);
    }
    m_Selected.ResetAt(now);
    m_pLastFocusedEntity = nullptr;
    for (int i = 0; i < GameEventType::Count; ++i)
    {
        m_LastSoundTimes[i] = NEVER_SOUNDED;
    }
}

void GameEventSystem::LoadData()
{
    DataFileSystem::Path path;
    // Without the file the kinds keep their default Invalid category, for which AddEvent stops
    // after the sound.
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, DATA_FILE_NAME, false))
    {
        LOG(L"%s not found: game events are heard but never listed.\n", DATA_FILE_NAME);
        return;
    }
    FileArchiveSystem& archiveSystem = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archiveSystem.OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    ReadData(*pArchive);
    archiveSystem.CloseArchive(pArchive);
}

void GameEventSystem::ReadData(Archive& archive)
{
    archive.ReadFloat(L"resetSelectedGameEventTime", m_ResetSelectedGameEventTime);
    archive.ReadFloat(L"showNewGameEventTime", m_ShowNewGameEventTime);
    archive.ReadFloat(L"fadeGameEventTime", m_FadeGameEventTime);
    archive.ReadFloat(L"removeExpiredGameEventTime", m_RemoveExpiredGameEventTime);
    // The prefix takes 13 characters and the terminator one, which leaves 82 for the name of a
    // kind.
    wchar_t key[96];
    for (int type = 0; type < GameEventType::Count; ++type)
    {
        const wchar_t* const name = GameEventType::ToString(static_cast<GameEventType::Enum>(type));
        GameEventDef& def = m_Defs[type];
        // A kind that the file leaves out (or misspells) keeps the defaults, not an older read.
        def = GameEventDef();
        String::Format(key, L"GameEventDef:%s", name);
        archive.ReadBlock(key, def);
        // Listed kinds other than the plain ones show a picture on their button.
        if (def.categoryId > GameEventCategory::Default && def.hudButtonBrush.IsEmpty())
        {
            LOG(L"GameEventDef:%s found with a valid categoryId but no valid hudButtonBrush.\n", name);
        }
    }
    ArchiveArray::Read(archive, L"cullLists", L"cullList", m_CullLists);
}

// Keys and order mirror ReadData; a change to one needs the same change in the other.
void GameEventSystem::WriteData(Archive& archive) const
{
    archive.WriteFloat(L"resetSelectedGameEventTime", m_ResetSelectedGameEventTime);
    archive.WriteFloat(L"showNewGameEventTime", m_ShowNewGameEventTime);
    archive.WriteFloat(L"fadeGameEventTime", m_FadeGameEventTime);
    archive.WriteFloat(L"removeExpiredGameEventTime", m_RemoveExpiredGameEventTime);
    wchar_t key[96];
    for (int type = 0; type < GameEventType::Count; ++type)
    {
        String::Format(key, L"GameEventDef:%s", GameEventType::ToString(static_cast<GameEventType::Enum>(type)));
        archive.WriteBlock(key, m_Defs[type]);
    }
    ArchiveArray::Write(archive, L"cullLists", L"cullList", m_CullLists);
}

// Finds the orbit body that carries the time stamps for an entity. The result is null for no
// entity, for one that is nowhere, and for a body without an IGameEvent part, so a non-null result
// can be asked for its stamps without another check.
Entity* GameEventSystem::GetThrottleOrbitBody(Entity* pEntity) const
{
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    Entity* const pOrbitBody = m_pEnvironment->GetOrbitBody(pEntity);
    if (pOrbitBody == nullptr)
    {
        return nullptr;
    }
    ASSERT_TEXT(pOrbitBody->GetIGameEventPtr() != nullptr, L"throttleEntity->GetIGameEventPtr() != NULL");
    return pOrbitBody->GetIGameEventPtr() != nullptr ? pOrbitBody : nullptr;
}

// An entity named by the event wins over the one worked out from its focus. The second is looked
// up at each call, so the answer for a stored event changes when its focus entity moves.
Entity* GameEventSystem::GetEventThrottleEntity(const GameEvent& event) const
{
    return event.throttleEntity != nullptr ? event.throttleEntity : GetThrottleOrbitBody(event.focusEntity);
}

// The orbit body must come from GetThrottleOrbitBody, since its IGameEvent part is used unchecked.
void GameEventSystem::StampThrottle(Entity* pOrbitBody, const GameEventDef& def, GameEventType::Enum type, float now)
{
    if (pOrbitBody == nullptr)
    {
        return;
    }
    IGameEvent* const pStamps = pOrbitBody->GetIGameEventPtr();
    pStamps->SetLastEventTime(type, now);
    // The shared kind is then held back at this body too, for the shared kind's own
    // entityThrottleTime, because AddEvent tests the stamp with the definition of the kind being
    // raised.
    if (def.thottleSharedGameEventId != GameEventType::Invalid)
    {
        pStamps->SetLastEventTime(def.thottleSharedGameEventId, now);
    }
}

// The tests run from cheap refusals to the throttle, and only an event that passes them all is
// sounded and listed. The selection and view refusals leave no stamp, so the same event can be
// accepted as soon as the condition changes.
void GameEventSystem::AddEvent(const GameEvent& event)
{
    if (m_pEnvironment->GetLocalPlayerIndex() == -1 || !m_pEnvironment->IsSimulationStarted())
    {
        return;
    }
    ASSERT(event.type >= 0 && event.type < GameEventType::Count);
    if (event.type < 0 || event.type >= GameEventType::Count)
    {
        return;
    }
    const GameEventDef& def = m_Defs[event.type];
    const float now = GetNow();
    // Repeats are stamped and timed at the focus entity's orbit body, even when the event names a
    // throttle entity of its own.
    Entity* const pOrbitBody = GetThrottleOrbitBody(event.focusEntity);

    if (def.onlyAddIfNotFocused &&
        GetEventThrottleEntity(event) == GetThrottleOrbitBody(m_pEnvironment->GetCameraFocusEntity()))
    {
        // Not shown, since the player looks at it; but it still counts against a repeat.
        StampThrottle(pOrbitBody, def, event.type, now);
        return;
    }
    if (def.onlyAddIfSelected && !m_pEnvironment->IsSelected(event.focusEntity))
    {
        return;
    }
    // An event without a focus entity, or whose entity is at no orbit body, passes this test.
    if (def.onlyAddIfNotInView && event.focusEntity != nullptr)
    {
        Entity* const pFocusOrbitBody = m_pEnvironment->GetOrbitBody(event.focusEntity);
        if (pFocusOrbitBody != nullptr && m_pEnvironment->IsCameraNearOrbitBody(pFocusOrbitBody))
        {
            return;
        }
    }
    // A repeat exactly the throttle time later is accepted.
    if (pOrbitBody != nullptr &&
        now - pOrbitBody->GetIGameEventPtr()->GetLastEventTime(event.type) < def.entityThrottleTime)
    {
        return;
    }
    // This must follow the throttle test. Stamping first would make the elapsed time 0, and any
    // positive entityThrottleTime would then refuse every event that has an orbit body.
    StampThrottle(pOrbitBody, def, event.type, now);
    PlayEventSound(event, now);
    // A kind without a category is heard and throttled but not listed, and it uses up no instance
    // id.
    if (def.categoryId == GameEventCategory::Invalid)
    {
        return;
    }
    m_Categories[def.categoryId].AddEvent(event, def.shouldRemoveAllSimilarEvents, m_NextInstanceId, m_CullLists,
                                          *this);
    // Ids rise with each listed event, so a higher id means a later arrival. CycleCategory and
    // RespondToLatestEvent depend on that order.
    ++m_NextInstanceId;
    m_Selected.Reset();
}

void GameEventSystem::PlayEventSound(const GameEvent& event, float now)
{
    const GameEventDef& def = m_Defs[event.type];
    // The limit is per kind across the whole game, and the gap must be longer than the throttle
    // time. With 5 seconds and a sound at 100, an event at 105 is silent and one just after it is
    // heard. The silent event is still listed, and it does not push the limit back.
    if (!(now - m_LastSoundTimes[event.type] > def.globalSoundThrottleTime))
    {
        return;
    }
    m_LastSoundTimes[event.type] = now;
    const int32_t focusPlayer = event.focusAction.playerIndex;
    m_pEnvironment->PlayEventSound(event.type, focusPlayer != -1 ? focusPlayer : m_pEnvironment->GetLocalPlayerIndex());
    // This sits behind the sound throttle, so a discovery that comes too soon after another does
    // not report its owner.
    if (event.type == GameEventType::NewPlanetDiscovered && event.focusEntity != nullptr)
    {
        const int32_t owner = m_pEnvironment->GetOwnerPlayerIndex(event.focusEntity);
        if (owner != -1)
        {
            m_pEnvironment->OnNewPlanetDiscovered(owner);
        }
    }
}

void GameEventSystem::Update()
{
    // Expiry is checked only on ticks divisible by UPDATE_TICK_PERIOD, so an event can outlast its
    // time by a few ticks.
    if (g_TimeSystem.GetTick() % UPDATE_TICK_PERIOD != 0)
    {
        return;
    }
    const float now = GetNow();
    for (int i = 0; i < GameEventCategory::Count; ++i)
    {
        CategoryInfo& category = m_Categories[i];
        // Stops at the first event still in time, which relies on the oldest events being at the
        // front.
        while (category.gameEvents.Size() > 0 && now - category.gameEvents[0].gameTime > m_RemoveExpiredGameEventTime)
        {
            category.gameEvents.Erase(category.gameEvents.Begin());
        }
        if (now - category.selected.time > m_ResetSelectedGameEventTime)
        {
            category.selected.Reset();
        }
    }
    if (now - m_Selected.time > m_ResetSelectedGameEventTime)
    {
        m_Selected.Reset();
    }
}

// Must run while the entity can still be asked for its parent. It leaves no stored event and no
// last focus pointing at the released entity.
void GameEventSystem::OnEntityReleased(Entity* pEntity)
{
    for (int i = 0; i < GameEventCategory::Count; ++i)
    {
        CategoryInfo& category = m_Categories[i];
        for (int j = 0; j < category.gameEvents.Size(); ++j)
        {
            GameEvent& event = category.gameEvents[j];
            if (event.focusEntity == pEntity)
            {
                // The notice keeps its text and points at what held the entity, if anything.
                event.focusEntity = m_pEnvironment->GetParent(pEntity);
            }
            // With this cleared, GetEventThrottleEntity goes back to the orbit body of the focus
            // entity.
            if (event.throttleEntity == pEntity)
            {
                event.throttleEntity = nullptr;
            }
        }
    }
    // Otherwise the next CycleCategory with shift held would hand the released entity to
    // RemoveFromSelection.
    if (m_pLastFocusedEntity == pEntity)
    {
        m_pLastFocusedEntity = nullptr;
    }
}

void GameEventSystem::Load(Archive& archive)
{
    // Stored events keep their ids, so numbering has to go on from the saved value to stay unique.
    archive.ReadInt(L"nextInstanceId", m_NextInstanceId);
    for (int category = 0; category < GameEventCategory::Count; ++category)
    {
        // Cleared before the read, so that events from before the load do not mix with the saved
        // ones.
        m_Categories[category].gameEvents.Clear();
        m_Categories[category].selected.Reset();
        archive.ReadBlock(GameEventCategory::ToString(static_cast<GameEventCategory::Enum>(category)),
                          m_Categories[category]);
    }
}

void GameEventSystem::Save(Archive& archive) const
{
    if (!s_IsArchivingLocalState)
    {
        // No stored event holds an id in this form, so numbering can start again from 0.
        archive.WriteInt(L"nextInstanceId", 0);
        for (int category = 0; category < GameEventCategory::Count; ++category)
        {
            archive.WriteBlock(GameEventCategory::ToString(static_cast<GameEventCategory::Enum>(category)),
                               EmptyCategoryArchive());
        }
        return;
    }
    archive.WriteInt(L"nextInstanceId", m_NextInstanceId);
    for (int category = 0; category < GameEventCategory::Count; ++category)
    {
        archive.WriteBlock(GameEventCategory::ToString(static_cast<GameEventCategory::Enum>(category)),
                           m_Categories[category]);
    }
}

// Run this once after a Load. An event without a saved id gets a null focus, so a second run, or a
// run over events raised since, would wipe focus entities that are still good.
void GameEventSystem::ResolveLoadedEntities()
{
    for (int i = 0; i < GameEventCategory::Count; ++i)
    {
        CategoryInfo& category = m_Categories[i];
        for (int j = 0; j < category.gameEvents.Size(); ++j)
        {
            GameEvent& event = category.gameEvents[j];
            const int32_t entityID = event.GetLoadedFocusEntityID();
            event.ResolveFocusEntity(entityID != -1 ? m_pEnvironment->FindEntity(entityID) : nullptr);
        }
    }
}

int GameEventSystem::GetEventCount(GameEventCategory::Enum category) const
{
    return m_Categories[category].gameEvents.Size();
}

// The index must be from 0 to GetEventCount - 1, oldest arrival first. The reference points into
// the list and does not survive a change to it.
const GameEvent& GameEventSystem::GetEvent(GameEventCategory::Enum category, int index) const
{
    return m_Categories[category].gameEvents[index];
}

const GameEvent* GameEventSystem::GetSelectedEvent(GameEventCategory::Enum category) const
{
    const CategoryInfo& info = m_Categories[category];
    return info.FindByInstanceId(info.selected.instanceId);
}

const GameEvent* GameEventSystem::GetSelectedOrNewestEvent(GameEventCategory::Enum category) const
{
    const GameEvent* const pSelected = GetSelectedEvent(category);
    if (pSelected != nullptr)
    {
        return pSelected;
    }
    const EventList& events = m_Categories[category].gameEvents;
    return events.Size() > 0 ? &events[events.Size() - 1] : nullptr;
}

const GameEvent* GameEventSystem::GetNewestEvent() const
{
    const GameEvent* pNewest = nullptr;
    for (int i = 0; i < GameEventCategory::Count; ++i)
    {
        const CategoryInfo& category = m_Categories[i];
        for (int j = 0; j < category.gameEvents.Size(); ++j)
        {
            const GameEvent& event = category.gameEvents[j];
            // Compares the times at which events were built, not their ids. On a tie the first one
            // found stays, which is the one in the lower category or nearer the front.
            if (pNewest == nullptr || event.gameTime > pNewest->gameTime)
            {
                pNewest = &event;
            }
        }
    }
    return pNewest;
}

float GameEventSystem::GetAlpha(float start, float duration) const
{
    // Full until the last fade period of the show period, then down to nothing.
    const float now = GetNow();
    // With start 100, duration 10 and a fade of 2, the fade begins at 108: alpha is 1 up to then,
    // 0.5 at 109 and 0 from 110 on.
    return Clamp01(1.0f - (now - (start + duration - m_FadeGameEventTime)) / m_FadeGameEventTime);
}

// A selected event wins over the newest one and fades by the time of its selection, while the
// newest fades by its own game time. When the result is null, alpha is left as the caller set it.
const GameEvent* GameEventSystem::GetShownEvent(GameEventCategory::Enum category, float& alpha) const
{
    const CategoryInfo& info = m_Categories[category];
    const GameEvent* const pSelected = info.FindByInstanceId(info.selected.instanceId);
    if (pSelected != nullptr)
    {
        alpha = GetAlpha(info.selected.time, m_ResetSelectedGameEventTime);
        return pSelected;
    }
    if (info.gameEvents.Size() == 0)
    {
        return nullptr;
    }
    const GameEvent& newest = info.gameEvents[info.gameEvents.Size() - 1];
    if (GetNow() - newest.gameTime > m_ShowNewGameEventTime)
    {
        return nullptr;
    }
    alpha = GetAlpha(newest.gameTime, m_ShowNewGameEventTime);
    return &newest;
}

// Steps to the stored event with the nearest higher or lower id and makes it the selection. With
// ids 3, 5 and 8 and 5 selected, forward gives 8, and forward again wraps to 3. Ids are compared
// instead of positions, so the step still works after the selected event has been erased.
void GameEventSystem::CycleCategory(GameEventCategory::Enum category, bool isForward)
{
    CategoryInfo& info = m_Categories[category];
    const int32_t selectedId = info.selected.instanceId;
    const GameEvent* pCandidate = nullptr;
    for (int i = 0; i < info.gameEvents.Size(); ++i)
    {
        const GameEvent& event = info.gameEvents[i];
        // With nothing selected every event qualifies, so forward starts at the lowest id and
        // backward at the highest.
        const bool isBeyond =
            selectedId == -1 || (isForward ? event.instanceId > selectedId : event.instanceId < selectedId);
        const bool isCloser = pCandidate == nullptr || (isForward ? event.instanceId < pCandidate->instanceId
                                                                  : event.instanceId > pCandidate->instanceId);
        if (isBeyond && isCloser)
        {
            pCandidate = &event;
        }
    }
    if (pCandidate == nullptr && info.gameEvents.Size() > 0)
    {
        // Past the end, the cycle wraps round.
        pCandidate = isForward ? &info.gameEvents[0] : &info.gameEvents[info.gameEvents.Size() - 1];
    }

    // While an action waits for a target, the key supplies one and the selection does not move:
    // the candidate is ignored in favour of the selected or newest event.
    if (m_pEnvironment->IsActionTargeting())
    {
        const GameEvent* const pTargetEvent = GetSelectedOrNewestEvent(category);
        if (pTargetEvent != nullptr && pTargetEvent->focusEntity != nullptr)
        {
            m_pEnvironment->SetActionTarget(pTargetEvent->focusEntity);
        }
        return;
    }
    if (pCandidate == nullptr)
    {
        return;
    }
    // Without shift the new focus replaces the whole selection. With shift only the entity added
    // by the previous step is taken out, so the rest of the player's selection stays.
    if (!m_pEnvironment->IsShiftDown())
    {
        m_pEnvironment->ClearSelection();
    }
    else if (m_pLastFocusedEntity != nullptr)
    {
        m_pEnvironment->RemoveFromSelection(m_pLastFocusedEntity);
        m_pLastFocusedEntity = nullptr;
    }
    info.selected.Set(*pCandidate);
    // The category's selection drives what GetShownEvent returns; this one, shared by all
    // categories, is where RespondToLatestEvent begins.
    m_Selected.Set(*pCandidate);
    if (pCandidate->focusEntity != nullptr && !m_pEnvironment->IsSelected(pCandidate->focusEntity))
    {
        m_pEnvironment->AddToSelection(pCandidate->focusEntity);
    }
    m_pEnvironment->OnRespondedToGameEvent();
    // Remembered even when it is null or was selected before, and the next step with shift takes
    // it out of the selection.
    m_pLastFocusedEntity = pCandidate->focusEntity;
}

void GameEventSystem::RespondToLatestEvent()
{
    if (m_pEnvironment->IsAnySelected())
    {
        // The user interface acts on the selection instead.
        return;
    }
    const GameEvent* pEvent = nullptr;
    for (int i = 0; i < GameEventCategory::Count; ++i)
    {
        const CategoryInfo& category = m_Categories[i];
        // The shared selection does not record its category, so each list is searched for the id.
        pEvent = category.FindByInstanceId(m_Selected.instanceId);
        if (pEvent != nullptr)
        {
            break;
        }
    }
    if (pEvent == nullptr)
    {
        for (int i = 0; i < GameEventCategory::Count; ++i)
        {
            const CategoryInfo& category = m_Categories[i];
            for (int j = 0; j < category.gameEvents.Size(); ++j)
            {
                const GameEvent& event = category.gameEvents[j];
                // If the selected event is gone, the nearest earlier one is answered: with 7
                // selected and 3, 5 and 9 stored, that is 5. With no selection it is the highest
                // id of all categories.
                const bool isBelow = m_Selected.instanceId == -1 || event.instanceId < m_Selected.instanceId;
                if (isBelow && (pEvent == nullptr || event.instanceId > pEvent->instanceId))
                {
                    pEvent = &event;
                }
            }
        }
    }
    if (pEvent == nullptr)
    {
        return;
    }
    m_pEnvironment->PerformFocusAction(*pEvent);
    if (pEvent->focusEntity != nullptr && !m_pEnvironment->IsSelected(pEvent->focusEntity))
    {
        m_pEnvironment->AddToSelection(pEvent->focusEntity);
    }
    m_pEnvironment->OnRespondedToGameEvent();
}

// Names the kind of fleet a player has at an orbit body. The tests go from special to general and
// their order matters: a lone frigate would otherwise pass as a small fleet. Entities that are
// neither capital ships nor frigates add nothing to the counts or the strength.
GameEventFleetType::Enum GameEventSystem::ClassifyFleet(Entity* pOrbitBody, int32_t playerIndex) const
{
    const bool hasOrbitBody = pOrbitBody != nullptr && pOrbitBody->GetIOrbitBodyPtr() != nullptr;
    ASSERT_TEXT(hasOrbitBody, L"orbitBody != NULL && orbitBody->GetIOrbitBodyPtr() != NULL");
    if (!hasOrbitBody)
    {
        return GameEventFleetType::Invalid;
    }
    const bool isFriendly = m_pEnvironment->IsFriendlyOrbitBody(pOrbitBody);
    DynamicVector<Entity*, 1> entities;
    m_pEnvironment->GetPlayerEntitiesAtOrbitBody(pOrbitBody, playerIndex, entities);

    int capitalShipCount = 0;
    int frigateCount = 0;
    float strength = 0.0f;
    bool areAllScouts = true;
    for (int i = 0; i < entities.Size(); ++i)
    {
        Entity* pEntity = entities[i];
        // Tested first, so an entity with both parts counts once, as a capital ship.
        if (pEntity->GetICapitalShipPtr() != nullptr)
        {
            ++capitalShipCount;
            strength += m_pEnvironment->GetFleetStrength(pEntity);
            areAllScouts = false;
        }
        else if (pEntity->GetIFrigatePtr() != nullptr)
        {
            ++frigateCount;
            strength += m_pEnvironment->GetFleetStrength(pEntity);
            if (!m_pEnvironment->IsScout(pEntity))
            {
                areAllScouts = false;
            }
        }
    }

    // No entities were found for the player, so only the side of the orbit body decides.
    if (entities.Size() == 0)
    {
        return isFriendly ? GameEventFleetType::Defense : GameEventFleetType::ScoutingParty;
    }
    if (frigateCount == 1 && capitalShipCount == 0)
    {
        // The lone frigate is the only ship counted; find it to ask whether it scouts.
        for (int i = 0; i < entities.Size(); ++i)
        {
            Entity* pEntity = entities[i];
            if (pEntity->GetIFrigatePtr() != nullptr && pEntity->GetICapitalShipPtr() == nullptr)
            {
                return m_pEnvironment->IsScout(pEntity) ? GameEventFleetType::Scout : GameEventFleetType::Ship;
            }
        }
    }
    // Frigates with a total strength of 20 are a small fleet, while 21 falls through to the last
    // line. Any capital ship rules this case out, however weak it is.
    if (strength < SMALL_FLEET_STRENGTH && capitalShipCount == 0)
    {
        if (isFriendly)
        {
            return GameEventFleetType::Defense;
        }
        return areAllScouts ? GameEventFleetType::ScoutingParty : GameEventFleetType::Small;
    }
    // A capital ship alone keeps its own name even at a friendly body; with one frigate beside it,
    // the fleet is Defense or Large.
    if (capitalShipCount == 1 && frigateCount == 0)
    {
        return GameEventFleetType::CapitalShip;
    }
    return isFriendly ? GameEventFleetType::Defense : GameEventFleetType::Large;
}

// Invalid has a text of its own, the plain fleet wording, so a failed ClassifyFleet can still be
// put into a message. Count and values outside the enum give null.
const wchar_t* GameEventSystem::GetFleetTypeStringID(GameEventFleetType::Enum fleetType)
{
    switch (fleetType)
    {
        case GameEventFleetType::Invalid:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_FLEET";
        case GameEventFleetType::Scout:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUT";
        case GameEventFleetType::Ship:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SHIP";
        case GameEventFleetType::ScoutingParty:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUTINGPARTY";
        case GameEventFleetType::CapitalShip:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_CAPITALSHIP";
        case GameEventFleetType::Defense:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_DEFENSE";
        case GameEventFleetType::Small:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SMALL";
        case GameEventFleetType::Large:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_LARGE";
        case GameEventFleetType::Huge:
            return L"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_HUGE";
        case GameEventFleetType::Count:
            break;
    }
    return nullptr;
}

const wchar_t* GameEventSystem::GetFleetTypeText(GameEventFleetType::Enum fleetType)
{
    const wchar_t* const stringID = GetFleetTypeStringID(fleetType);
    // Null is passed through without a string lookup, so callers must be ready for it.
    return stringID != nullptr ? g_StringSystem.GetString(stringID) : nullptr;
}

bool GameEventSystem::IsFriendlyEntityDetected(Entity* pEntity) const
{
    return m_pEnvironment->IsFriendlyEntityDetected(pEntity);
}

} // namespace Yarv
