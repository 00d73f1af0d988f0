#include "Kt/Entity/Interfaces/IGameEvent.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Kt/Core/GameEventSystem.h"

namespace Yarv
{

void IGameEvent::Read(Archive& archive)
{
    // A list of another length (a save of a build with other kinds) fills what it has; the kinds it
    // does not name keep their stamps.
    ArchiveArray::Read(archive, L"lastGameEventTimeCount", L"lastGameEventTime", m_LastEventTimes);
}

void IGameEvent::Write(Archive& archive) const
{
    if (GameEventSystem::IsArchivingLocalState())
    {
        ArchiveArray::Write(archive, L"lastGameEventTimeCount", L"lastGameEventTime", m_LastEventTimes);
        return;
    }
    const FixedArray<float, GameEventType::Count> zeros;
    ArchiveArray::Write(archive, L"lastGameEventTimeCount", L"lastGameEventTime", zeros);
}

} // namespace Yarv
