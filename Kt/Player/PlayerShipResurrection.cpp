/*
 * Keeps a list of ship types, each with the highest level recorded for it at a death. Removals
 * arrive at OnEntityRemoved, which filters them and hands the rest to RecordDeath; the level is
 * later read by GetDeadShipLevel and set back by ClearDeadShipLevel. These all look a type up
 * through Find, a linear search of the one shared list, which is also what gets saved and summed.
 */
#include "Kt/Player/PlayerShipResurrection.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"

namespace Yarv
{

void PlayerShipResurrection::DeadShipLevelInfo::Load(Archive& archive)
{
    archive.ReadSingleLine(L"shipType", shipType);
    archive.ReadInt(L"level", level);
    // A save from elsewhere may hold anything: a level no ship can reach would be handed on to one.
    if (level < 0 || level >= ICapitalShip::MAX_NUM_EXPERIENCE_LEVELS)
    {
        archive.SetFailed();
    }
}

void PlayerShipResurrection::DeadShipLevelInfo::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"shipType", shipType);
    archive.WriteInt(L"level", level);
}

// The pointer leads into the list itself, so RecordDeath and ClearDeadShipLevel change the stored
// entry through it. Null means that the type has no entry.
PlayerShipResurrection::DeadShipLevelInfo* PlayerShipResurrection::Find(const EntityDefName& shipType)
{
    for (int i = 0; i < m_DeadShipLevelInfo.Size(); ++i)
    {
        if (m_DeadShipLevelInfo[i].shipType == shipType)
        {
            return &m_DeadShipLevelInfo[i];
        }
    }
    return nullptr;
}

void PlayerShipResurrection::OnEntityRemoved(Entity& entity, bool isReleased)
{
    const IPlayerOwned* pOwned = entity.GetIPlayerOwnedPtr();
    // The null tests stand before the uses: the owner's index is read only once pOwned is known to
    // exist.
    if (isReleased || entity.GetICapitalShipPtr() == nullptr || pOwned == nullptr ||
        pOwned->GetPlayerIndex() != m_Owner.GetIndex() || entity.GetEntityDef() == nullptr)
    {
        return;
    }
    const int level = entity.GetICapitalShipPtr()->GetExperienceLevel();
    RecordDeath(entity.GetEntityDef()->GetName(), level);
}

void PlayerShipResurrection::RecordDeath(const EntityDefName& shipType, int level)
{
    DeadShipLevelInfo* pInfo = Find(shipType);
    if (pInfo == nullptr)
    {
        if (m_DeadShipLevelInfo.Size() >= MAX_SHIP_TYPES)
        {
            return;
        }
        pInfo = m_DeadShipLevelInfo.PushBackDefault();
        pInfo->shipType = shipType;
        pInfo->level = 0;
    }
    // The level only rises here: deaths at levels 3, 5 and 2 leave 5.
    pInfo->level = level > pInfo->level ? level : pInfo->level;
}

int PlayerShipResurrection::GetDeadShipLevel(const EntityDefName& shipType) const
{
    // The cast only lets a const method share Find; nothing is written through the result.
    const DeadShipLevelInfo* pInfo = const_cast<PlayerShipResurrection*>(this)->Find(shipType);
    return pInfo != nullptr ? pInfo->level : 0;
}

void PlayerShipResurrection::ClearDeadShipLevel(const EntityDefName& shipType)
{
    if (DeadShipLevelInfo* pInfo = Find(shipType))
    {
        // The entry stays in the list at level 0, so it still takes one of the MAX_SHIP_TYPES
        // places, and the type's next death finds it again.
        pInfo->level = 0;
    }
}

uint32_t PlayerShipResurrection::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < m_DeadShipLevelInfo.Size(); ++i)
    {
        sum += CheckSum::FromEntityDefName(m_DeadShipLevelInfo[i].shipType) + CheckSum(m_DeadShipLevelInfo[i].level);
    }
    return sum.GetBits();
}

void PlayerShipResurrection::Load(Archive& archive)
{
    m_DeadShipLevelInfo.Clear();
    int count = 0;
    archive.ReadInt(L"deadShipLevelInfoCount", count);
    if (count > MAX_SHIP_TYPES)
    {
        LOG(L"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed bug a "
            L"programmer!\n",
            L"deadShipLevelInfoCount", count, MAX_SHIP_TYPES);
    }
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // A count beyond what the file can still hold is a broken save, not a long list.
        if (static_cast<int64_t>(count - i) > archive.GetMaxRemainingValueCount())
        {
            archive.SetFailed();
            break;
        }
        DeadShipLevelInfo info;
        archive.ReadBlock(L"deadShipLevelInfo", info);
        // Entries past the ninth are still read, which moves the archive past them, but are
        // dropped. With a count of 11, entries 0 to 8 are kept and 9 and 10 discarded.
        if (i < MAX_SHIP_TYPES)
        {
            m_DeadShipLevelInfo.PushBack(info);
        }
    }
}

void PlayerShipResurrection::Save(Archive& archive) const
{
    archive.WriteInt(L"deadShipLevelInfoCount", m_DeadShipLevelInfo.Size());
    for (int i = 0; i < m_DeadShipLevelInfo.Size(); ++i)
    {
        archive.WriteBlock(L"deadShipLevelInfo", m_DeadShipLevelInfo[i]);
    }
}

} // namespace Yarv
