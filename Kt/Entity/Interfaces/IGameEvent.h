#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// The game event part of planets and stars: per kind of event, the game time when one was last
// accepted at this orbit body, so that one place does not repeat a notice too often.
//
// These stamps follow the local player's camera and selection, so they differ between machines:
// they are saved with this machine's games, but a snapshot that machines compare holds zeros in
// their place, and they are part of no checksum.
class IGameEvent : public EntityInterface
{
public:
    static constexpr float NEVER = -10000.0f;

    explicit IGameEvent(Entity* pOwner) : EntityInterface(pOwner)
    {
        for (int i = 0; i < GameEventType::Count; ++i)
        {
            m_LastEventTimes[i] = NEVER;
        }
    }

    float GetLastEventTime(GameEventType::Enum type) const { return m_LastEventTimes[type]; }
    void SetLastEventTime(GameEventType::Enum type, float gameTime) { m_LastEventTimes[type] = gameTime; }

    // "lastGameEventTimeCount", then one "lastGameEventTime" per kind in value order.
    void Read(Archive& archive);
    void Write(Archive& archive) const;

private:
    FixedArray<float, GameEventType::Count> m_LastEventTimes;
};

} // namespace Yarv
