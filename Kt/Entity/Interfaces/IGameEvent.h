#pragma once

#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The game event part of planets and stars: per kind of event, the game time when one was last
// accepted at this orbit body, so that one place does not repeat a notice too often.
//
// These stamps follow the local player's camera and selection, so they differ between machines:
// they are never saved with the simulation nor part of any checksum.
class IGameEvent : public EntityInterface
{
public:
    static constexpr float NEVER = -10000.0f;

    explicit IGameEvent(Entity* pOwner) : EntityInterface(pOwner)
    {
        for (float& time : m_LastEventTimes)
        {
            time = NEVER;
        }
    }

    float GetLastEventTime(GameEventType::Enum type) const { return m_LastEventTimes[type]; }
    void SetLastEventTime(GameEventType::Enum type, float gameTime) { m_LastEventTimes[type] = gameTime; }

private:
    float m_LastEventTimes[GameEventType::Count];
};

} // namespace Yarv
