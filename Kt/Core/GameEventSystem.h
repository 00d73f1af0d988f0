#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventDef.h"
#include "Kt/Core/GameEventType.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class GameEventEnvironment;

// Which event a category button or the whole system points at, and since when.
struct SelectedEventInfo
{
    int32_t instanceId = -1;
    float time = 0.0f;

    void Set(const GameEvent& event);
    void Reset();
    void ResetAt(float now);
};

// The notices of the local player. Any part of the simulation raises one through AddEvent; the
// system decides whether it is shown at all (only to the local player, under the rules of its
// kind, throttled per orbit body and per kind), sounds it, and keeps it in one of five lists of at
// most ten, where it expires after a while. The lists are saved with the game.
//
// Everything here is machine-local presentation: whether an event is kept depends on the local
// player, the camera and the selection, and nothing in the simulation reads events back. Nothing
// here is part of a checksum.
class GameEventSystem final : public Archivable
{
public:
    static constexpr const wchar_t* DATA_FILE_NAME = L"GameEventData.gameeventdata";
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr int MAX_EVENTS_PER_CATEGORY = 10;
    static constexpr int MAX_CULL_LISTS = 10;
    // The expiry pass runs once a game second.
    static constexpr int UPDATE_TICK_PERIOD = 100;

    using EventList = FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>;
    using CullLists = FixedVector<GameEventCullList, MAX_CULL_LISTS>;

    // One list of events, oldest first, and the event its button points at.
    class CategoryInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        // The system tells where each event's throttle entity is, to find the similar ones.
        void AddEvent(const GameEvent& event, bool shouldRemoveAllSimilarEvents, int32_t instanceId,
                      const CullLists& cullLists, const GameEventSystem& system);
        const GameEvent* FindByInstanceId(int32_t instanceId) const;

        EventList gameEvents;
        SelectedEventInfo selected;

    private:
        void ApplyCullList(const GameEventCullList& cullList);
    };

    explicit GameEventSystem(GameEventEnvironment& environment);
    GameEventSystem(const GameEventSystem&) = delete;
    GameEventSystem& operator=(const GameEventSystem&) = delete;

    void SetEnvironment(GameEventEnvironment& environment) { m_pEnvironment = &environment; }

    // Reads the kinds' definitions, the display times and the cull lists through the data search
    // path; a missing file leaves every kind unlisted and unthrottled.
    void LoadData();
    // The same from an open archive (the file's keys, in order).
    void ReadData(Archive& archive);
    void WriteData(Archive& archive) const;

    // Empties the lists, the selections and the sound stamps; the instance counter goes on.
    void Reset();
    // Once per simulation tick: events expire and selections are forgotten.
    void Update();
    void AddEvent(const GameEvent& event);
    void OnEntityReleased(Entity* pEntity);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // After a load, once the galaxy holds its entities again: the saved focus entities are found.
    void ResolveLoadedEntities();

    // The HUD's queries, by category.
    int GetEventCount(GameEventCategory::Enum category) const;
    // Index 0 is the oldest.
    const GameEvent& GetEvent(GameEventCategory::Enum category, int index) const;
    const GameEventDef& GetDef(GameEventType::Enum type) const { return m_Defs[type]; }
    const GameEvent* GetSelectedEvent(GameEventCategory::Enum category) const;
    const GameEvent* GetSelectedOrNewestEvent(GameEventCategory::Enum category) const;
    const GameEvent* GetNewestEvent() const;
    // What a category button shows, with the alpha it fades by; null when it shows nothing.
    const GameEvent* GetShownEvent(GameEventCategory::Enum category, float& alpha) const;

    void CycleCategory(GameEventCategory::Enum category, bool isForward);
    void RespondToLatestEvent();

    GameEventFleetType::Enum ClassifyFleet(Entity* pOrbitBody, int32_t playerIndex) const;
    static const wchar_t* GetFleetTypeStringID(GameEventFleetType::Enum fleetType);
    // The localised text of the fleet type; null for a value outside the table.
    static const wchar_t* GetFleetTypeText(GameEventFleetType::Enum fleetType);
    bool IsFriendlyEntityDetected(Entity* pEntity) const;

    // The orbit body that events about the entity are throttled at, or null.
    Entity* GetThrottleOrbitBody(Entity* pEntity) const;
    // The event's throttle entity when it has one, else its focus entity's throttle orbit body.
    Entity* GetEventThrottleEntity(const GameEvent& event) const;

    int32_t GetNextInstanceId() const { return m_NextInstanceId; }
    const SelectedEventInfo& GetSelected() const { return m_Selected; }
    const CullLists& GetCullLists() const { return m_CullLists; }
    float GetRemoveExpiredGameEventTime() const { return m_RemoveExpiredGameEventTime; }

    // Whether a save holds this machine's events; off while a checksum snapshot is written, so that
    // snapshots of different machines compare equal.
    static void SetArchivingLocalState(bool isArchiving) { s_IsArchivingLocalState = isArchiving; }
    static bool IsArchivingLocalState() { return s_IsArchivingLocalState; }

private:
    float GetNow() const;
    void ResetAt(float now);
    void StampThrottle(Entity* pOrbitBody, const GameEventDef& def, GameEventType::Enum type, float now);
    void PlayEventSound(const GameEvent& event, float now);
    float GetAlpha(float start, float duration) const;

    GameEventEnvironment* m_pEnvironment;
    FixedArray<GameEventDef, GameEventType::Count> m_Defs;
    float m_ResetSelectedGameEventTime = 0.0f;
    float m_ShowNewGameEventTime = 0.0f;
    float m_FadeGameEventTime = 0.0f;
    float m_RemoveExpiredGameEventTime = 0.0f;
    FixedArray<CategoryInfo, GameEventCategory::Count> m_Categories;
    SelectedEventInfo m_Selected;
    int32_t m_NextInstanceId = 0;
    Entity* m_pLastFocusedEntity = nullptr;
    CullLists m_CullLists;
    FixedArray<float, GameEventType::Count> m_LastSoundTimes{};

    static bool s_IsArchivingLocalState;
};

} // namespace Yarv
