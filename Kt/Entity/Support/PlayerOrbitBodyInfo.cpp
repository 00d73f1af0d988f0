#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// Counts of views beyond this cannot come from any galaxy.
constexpr int MAX_VIEW_COUNT = PlayerSystem::MAX_PLAYER_COUNT;

} // namespace

void PlayerOrbitBodyInfo::MarkDetected()
{
    m_IsExplored = true;
    m_LastDetectedPlayerOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
    Refresh();
}

void PlayerOrbitBodyInfo::Classify(Entity* pChild, bool isInNoList)
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pChild);
    if (ownerIndex == m_PlayerIndex && pChild->GetIStarBasePtr() != nullptr)
    {
        if (isInNoList)
        {
            m_OwnedStarBases.PushBack(pChild);
        }
        else
        {
            m_OwnedStarBases.PushBackUnique(pChild);
        }
    }
    if (ownerIndex == -1 || ownerIndex == m_PlayerIndex || m_pOrbitBody == nullptr)
    {
        return;
    }
    const Entity* const pPlayer = IPlayerOwned::GetPlayerFromIndex(m_PlayerIndex, m_pOrbitBody);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    if (pIPlayer != nullptr && pIPlayer->IsEnemyPlayerIndex(ownerIndex))
    {
        if (isInNoList)
        {
            m_AttackableEnemyChildren.PushBack(pChild);
        }
        else
        {
            m_AttackableEnemyChildren.PushBackUnique(pChild);
        }
    }
}

void PlayerOrbitBodyInfo::OnChildAdded(Entity* pChild)
{
    Classify(pChild, false);
}

void PlayerOrbitBodyInfo::OnChildRemoved(Entity* pChild)
{
    m_OwnedStarBases.TryRemove(pChild);
    m_AttackableEnemyChildren.TryRemove(pChild);
}

void PlayerOrbitBodyInfo::OnChildChanged(Entity* pChild)
{
    OnChildRemoved(pChild);
    Classify(pChild, true);
}

void PlayerOrbitBodyInfo::Refresh()
{
    m_OwnedStarBases.Clear();
    m_AttackableEnemyChildren.Clear();
    const IParent* const pParent = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIParentPtr() : nullptr;
    if (pParent == nullptr)
    {
        return;
    }
    // The lists start empty and every child comes once: no child needs looking for in them, which
    // a well crowded with hundreds of ships would pay for on every arrival.
    for (auto it = pParent->GetChildren().Begin(); it != pParent->GetChildren().End(); ++it)
    {
        Classify(*it, true);
    }
}

void PlayerOrbitBodyInfo::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", m_PlayerIndex);
    archive.ReadBool(L"isExplored", m_IsExplored);
    archive.ReadInt(L"lastDetectedPlayerOwnerIndex", m_LastDetectedPlayerOwnerIndex);
    m_OwnedStarBases.Clear();
    ArchivableEntityPtrList<EntityList>(&m_OwnedStarBases, L"numOwnedStarBases").Load(archive);
    m_AttackableEnemyChildren.Clear();
    ArchivableEntityPtrList<EntityList>(&m_AttackableEnemyChildren, L"numAttackableEnemyChildren").Load(archive);
}

void PlayerOrbitBodyInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", m_PlayerIndex);
    archive.WriteBool(L"isExplored", m_IsExplored);
    archive.WriteInt(L"lastDetectedPlayerOwnerIndex", m_LastDetectedPlayerOwnerIndex);
    ArchivableEntityPtrList<EntityList>(&m_OwnedStarBases, L"numOwnedStarBases").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_AttackableEnemyChildren, L"numAttackableEnemyChildren").Save(archive);
}

CheckSum PlayerOrbitBodyInfo::GetCheckSum() const
{
    return CheckSum(m_PlayerIndex) + CheckSum::FromBool(m_IsExplored) + CheckSum(m_LastDetectedPlayerOwnerIndex) +
           CheckSum::FromEntityList(m_OwnedStarBases) + CheckSum::FromEntityList(m_AttackableEnemyChildren);
}

AllPlayerOrbitBodyInfo::~AllPlayerOrbitBodyInfo()
{
    Clear();
}

void AllPlayerOrbitBodyInfo::Clear()
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        delete m_Infos[i];
    }
    m_Infos.Clear();
}

void AllPlayerOrbitBodyInfo::SetUp(int playerCount)
{
    Clear();
    for (int i = 0; i < playerCount && i < MAX_VIEW_COUNT; ++i)
    {
        m_Infos.PushBack(new PlayerOrbitBodyInfo(m_pOrbitBody, i));
    }
}

PlayerOrbitBodyInfo* AllPlayerOrbitBodyInfo::Get(int playerIndex)
{
    return playerIndex >= 0 && playerIndex < m_Infos.Size() ? m_Infos[playerIndex] : nullptr;
}

const PlayerOrbitBodyInfo* AllPlayerOrbitBodyInfo::Get(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < m_Infos.Size() ? m_Infos[playerIndex] : nullptr;
}

void AllPlayerOrbitBodyInfo::OnChildAdded(Entity* pChild)
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        m_Infos[i]->OnChildAdded(pChild);
    }
}

void AllPlayerOrbitBodyInfo::OnChildRemoved(Entity* pChild)
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        m_Infos[i]->OnChildRemoved(pChild);
    }
}

void AllPlayerOrbitBodyInfo::OnChildChanged(Entity* pChild)
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        m_Infos[i]->OnChildChanged(pChild);
    }
}

void AllPlayerOrbitBodyInfo::Refresh()
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        m_Infos[i]->Refresh();
    }
}

void AllPlayerOrbitBodyInfo::Load(Archive& archive)
{
    int count = 0;
    archive.ReadInt(L"playerCount", count);
    if (count < 0 || count > MAX_VIEW_COUNT)
    {
        ArchiveArray::ReportExceeded(L"playerCount", count, MAX_VIEW_COUNT);
        archive.SetFailed();
        return;
    }
    SetUp(count);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        archive.ReadBlock(L"playerOrbitBodyInfo", *m_Infos[i]);
    }
}

void AllPlayerOrbitBodyInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"playerCount", m_Infos.Size());
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        archive.WriteBlock(L"playerOrbitBodyInfo", *m_Infos[i]);
    }
}

CheckSum AllPlayerOrbitBodyInfo::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        sum += m_Infos[i]->GetCheckSum();
    }
    return sum;
}

} // namespace Yarv
