#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

#include <limits>

namespace Yarv
{

namespace
{

// Counts of views beyond this cannot come from any galaxy.
constexpr int MAX_VIEW_COUNT = PlayerSystem::MAX_PLAYER_COUNT;
// The player statistic that counts the planets the player explored.
constexpr int PLANETS_EXPLORED_STAT = 10;

} // namespace

bool PlayerOrbitBodyInfo::IsDetected() const
{
    const Galaxy* const pGalaxy = m_pOrbitBody != nullptr ? m_pOrbitBody->GetGalaxy() : nullptr;
    return pGalaxy != nullptr && m_SensorSystemLastDetectedFrame == pGalaxy->GetSensorSystem().GetLastUpdateFrame();
}

float PlayerOrbitBodyInfo::GetTimeSinceLastDetected() const
{
    if (IsDetected())
    {
        return 0.0f;
    }
    if (!m_IsExplored)
    {
        return std::numeric_limits<float>::max();
    }
    return static_cast<float>(g_TimeSystem.GetTick() - m_SensorSystemLastDetectedFrame) * 0.01f;
}

bool PlayerOrbitBodyInfo::IsExploredOrNextToExplored() const
{
    if (m_IsExplored || m_pOrbitBody == nullptr || m_pOrbitBody->GetIStarPtr() != nullptr)
    {
        return true;
    }
    const IOrbitBody* const pWell = m_pOrbitBody->GetIOrbitBodyPtr();
    if (pWell == nullptr)
    {
        return false;
    }
    const EntityList& lanes = pWell->GetAllConnections();
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
        if (pLane == nullptr || pLane->GetType() != PlanetConnectionType::PhaseLane)
        {
            continue;
        }
        const Entity* const pOther = pLane->GetOtherEndPoint(m_pOrbitBody);
        const IOrbitBody* const pOtherWell = pOther != nullptr ? pOther->GetIOrbitBodyPtr() : nullptr;
        const PlayerOrbitBodyInfo* const pOtherInfo =
            pOtherWell != nullptr ? pOtherWell->GetPlayerOrbitBodyInfo(m_PlayerIndex) : nullptr;
        if (pOtherInfo != nullptr && pOtherInfo->IsExplored())
        {
            return true;
        }
    }
    return false;
}

void PlayerOrbitBodyInfo::MarkDetected()
{
    RefreshExplored();
    if (!IsDetected())
    {
        const Galaxy* const pGalaxy = m_pOrbitBody != nullptr ? m_pOrbitBody->GetGalaxy() : nullptr;
        if (pGalaxy != nullptr)
        {
            m_SensorSystemLastDetectedFrame = pGalaxy->GetSensorSystem().GetLastUpdateFrame();
            ASSERT_TEXT(IsDetected(), L"IsDetected()");
        }
        Refresh();
    }
}

void PlayerOrbitBodyInfo::RefreshExplored()
{
    if (!m_IsExplored)
    {
        OnDiscovered();
        m_IsExplored = true;
    }
    m_LastDetectedPlayerOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
    // Placeholder: the player's computer-player sensor info marks the owner discovered
    // (AllPlayerSensorInfo::MarkPlayerDiscovered), with the computer players' state.
}

void PlayerOrbitBodyInfo::OnDiscovered()
{
    const IPlanet* const pPlanet = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIPlanetPtr() : nullptr;
    Galaxy* const pGalaxy = m_pOrbitBody != nullptr ? m_pOrbitBody->GetGalaxy() : nullptr;
    if (pPlanet == nullptr || pGalaxy == nullptr)
    {
        return;
    }
    PlayerSystem& players = pGalaxy->GetPlayerSystem();
    if (m_PlayerIndex < 0 || m_PlayerIndex >= players.GetPlayerCount())
    {
        return;
    }
    const Entity* const pPlayer = players.GetAnyPlayer(m_PlayerIndex);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    if (pIPlayer == nullptr || pIPlayer->GetHomePlanet() == m_pOrbitBody)
    {
        return;
    }
    PlayerStats::AddToPlayerMiscStat(players, m_PlayerIndex, PLANETS_EXPLORED_STAT, 1.0f);
    if (!pIPlayer->IsActivePlayer() || !pPlanet->GetDefinition().isColonizable || !HasOwnedChild())
    {
        return;
    }
    const bool isOwned = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody) != -1;
    // The planet type's name reads inside a sentence, so it is lower-cased.
    GameEvent::Text typeName(GameEventText::Show(pPlanet->GetTypeNameStringID()));
    String::ToLower(typeName.GetText());
    const IChild* const pChild = m_pOrbitBody->GetIChildPtr();
    const GameEvent::Text title = GameEventText::Format(isOwned ? L"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED_ENEMY"
                                                                : L"IDS_GAMEMESSAGE_NEWPLANETDISCOVERED",
                                                        GameEventText::EntityName(m_pOrbitBody));
    const GameEvent::Text details =
        GameEventText::Format(L"IDS_GAMEMESSAGE_NEWPLANETDISCOVEREDDETAILS", typeName.GetText(),
                              GameEventText::EntityName(pChild != nullptr ? pChild->GetStar() : nullptr));
    players.RaiseGameEvent(
        GameEvent(GameEventType::NewPlanetDiscovered, title.GetText(), details.GetText(), m_pOrbitBody));
}

bool PlayerOrbitBodyInfo::HasOwnedChild() const
{
    const IParent* const pParent = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIParentPtr() : nullptr;
    if (pParent == nullptr)
    {
        return false;
    }
    for (auto it = pParent->GetChildren().Begin(); it != pParent->GetChildren().End(); ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == m_PlayerIndex)
        {
            return true;
        }
    }
    return false;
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
    RefreshExplored();
    m_LastDetectedMaxPopulation = 0.0f;
    if (const IPlanet* const pPlanet = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIPlanetPtr() : nullptr)
    {
        float values[4] = {};
        pPlanet->GetPlanetUpgrade().GetPopulationValues(values);
        m_LastDetectedMaxPopulation = values[1];
    }
    // Placeholder: the three fleet strength summaries and the local player's entity group of the
    // well are re-read here, with the fleet strengths.
    Reclassify();
}

void PlayerOrbitBodyInfo::Reclassify()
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
    archive.ReadInt(L"sensorSystemLastDetectedFrame", m_SensorSystemLastDetectedFrame);
    archive.ReadFloat(L"lastDetectedMaxPopulation", m_LastDetectedMaxPopulation);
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
    archive.WriteInt(L"sensorSystemLastDetectedFrame", m_SensorSystemLastDetectedFrame);
    archive.WriteFloat(L"lastDetectedMaxPopulation", m_LastDetectedMaxPopulation);
    ArchivableEntityPtrList<EntityList>(&m_OwnedStarBases, L"numOwnedStarBases").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_AttackableEnemyChildren, L"numAttackableEnemyChildren").Save(archive);
}

CheckSum PlayerOrbitBodyInfo::GetCheckSum() const
{
    return CheckSum(m_PlayerIndex) + CheckSum::FromBool(m_IsExplored) + CheckSum(m_SensorSystemLastDetectedFrame) +
           CheckSum(m_LastDetectedPlayerOwnerIndex) + CheckSum::FromFloat(m_LastDetectedMaxPopulation) +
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
        m_Infos[i]->Reclassify();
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
