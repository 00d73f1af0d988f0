/*
 * Holds what one player knows of the others: who has been met, how many planets each is believed
 * to own, and the star where the owner's ships gather most. The entries are created by the first
 * update or discovery mark that finds the owner's player system in place, and a load replaces
 * them. An update recounts planets and ships from the owner's own views of the orbit bodies, so
 * the numbers follow what was last detected, not the true state, and it leaves the discovered
 * flags alone.
 */
#include "Kt/Player/PlayerSensorInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

void PlayerSensorInfo::Load(Archive& archive)
{
    archive.ReadInt(L"ownedPlanetCount", m_OwnedPlanetCount);
    archive.ReadBool(L"isDiscovered", m_IsDiscovered);
}

void PlayerSensorInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"ownedPlanetCount", m_OwnedPlanetCount);
    archive.WriteBool(L"isDiscovered", m_IsDiscovered);
}

AllPlayerSensorInfo::~AllPlayerSensorInfo()
{
    // The entries are plain pointers owned by this object. Copying is deleted in the class, so two
    // objects cannot end up deleting the same entries.
    for (int i = 0; i < m_Info.Size(); ++i)
    {
        delete m_Info[i];
    }
    m_Info.Clear();
}

void AllPlayerSensorInfo::Initialize(int playerCount)
{
    ASSERT_TEXT(m_Info.Size() == 0, L"info.Size() == 0");
    ASSERT_TEXT(playerCount >= MAX_NORMAL_PLAYER_COUNT, L"allPlayers.Size() >= MaxNormalPlayerCount");
    // A second call must not append: the position in the list is the player index, and the size is
    // what bounds the lookups.
    if (m_Info.Size() != 0)
    {
        return;
    }
    // The cap is the limit that Load checks, so a list made here can be read back after a save.
    for (int i = 0; i < playerCount && i < PlayerSystem::MAX_PLAYER_COUNT; ++i)
    {
        m_Info.PushBack(new PlayerSensorInfo());
    }
}

// Can be called on every use. It returns at once when entries exist, and without an owner or
// player system it does nothing, so that a later call tries again.
void AllPlayerSensorInfo::InitializeFromGalaxy()
{
    // The entries are made once the galaxy's players are all there, which the first use finds.
    if (m_Info.Size() != 0 || m_pOwner == nullptr || m_pOwner->GetPlayerSystem() == nullptr)
    {
        return;
    }
    Initialize(m_pOwner->GetPlayerSystem()->GetPlayerCount());
}

void AllPlayerSensorInfo::MarkPlayerDiscovered(int playerIndex)
{
    if (playerIndex == -1)
    {
        return;
    }
    InitializeFromGalaxy();
    // While no entries could be made the size is 0, and this check turns the call into no action.
    if (playerIndex >= 0 && playerIndex < m_Info.Size())
    {
        m_Info[playerIndex]->SetDiscovered();
    }
}

const PlayerSensorInfo& AllPlayerSensorInfo::GetPlayerSensorInfo(int playerIndex) const
{
    ASSERT_TEXT(playerIndex >= 0, L"i >= 0");
    ASSERT_TEXT(playerIndex < m_Info.Size(), L"i < size");
    static const PlayerSensorInfo s_Unknown;
    return playerIndex >= 0 && playerIndex < m_Info.Size() ? *m_Info[playerIndex] : s_Unknown;
}

void AllPlayerSensorInfo::Update()
{
    InitializeFromGalaxy();
    for (int i = 0; i < m_Info.Size(); ++i)
    {
        m_Info[i]->ClearOwnedPlanetCount();
    }
    // Cleared before the early return below, so that an owner without a player system is left with
    // no star instead of the one from the previous update.
    m_pStarWithMostShips = nullptr;
    PlayerSystem* const pPlayers = m_pOwner != nullptr ? m_pOwner->GetPlayerSystem() : nullptr;
    if (pPlayers == nullptr)
    {
        return;
    }
    const int ownerIndex = m_pOwner->GetIndex();
    Galaxy& galaxy = pPlayers->GetGalaxy();
    const EntityList& stars = galaxy.GetEntityListOfType(EntityType::Star);
    // The ship totals are kept in the owner's views of the stars and the planet loop adds to them.
    // Without this reset each update would pile onto the last one's totals.
    for (EntityList::ConstIterator i = stars.Begin(); i != stars.End(); ++i)
    {
        if (PlayerOrbitBodyInfo* const pView = (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(ownerIndex))
        {
            pView->ClearStarShipCount();
        }
    }
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        const PlayerOrbitBodyInfo* const pView = (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(ownerIndex);
        if (pView == nullptr)
        {
            continue;
        }
        const int lastOwner = pView->GetLastDetectedPlayerOwnerIndex();
        // A negative owner counts for nobody.
        if (lastOwner >= 0 && lastOwner < m_Info.Size())
        {
            m_Info[lastOwner]->AddOwnedPlanet();
        }
        const IChild* const pChild = (*i)->GetIChildPtr();
        Entity* const pStar = pChild != nullptr ? pChild->GetStar() : nullptr;
        ASSERT_TEXT(pStar != nullptr, L"star != 0");
        PlayerOrbitBodyInfo* const pStarView = pStar != nullptr && pStar->GetIOrbitBodyPtr() != nullptr
                                                   ? pStar->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(ownerIndex)
                                                   : nullptr;
        if (pStarView != nullptr)
        {
            // Ships are credited to the star of the planet they are at, so the views of the stars
            // must already be zeroed.
            pStarView->AddStarShipCount(pView->GetOwnedCapitalShipsAndFrigates().Size());
        }
    }
    int best = 0;
    for (EntityList::ConstIterator i = stars.Begin(); i != stars.End(); ++i)
    {
        const PlayerOrbitBodyInfo* const pView = (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(ownerIndex);
        // Strictly greater, starting from 0: totals of 0, 5 and 5 pick the second star, and a
        // galaxy with all totals at 0 leaves the pointer null.
        if (pView != nullptr && pView->GetStarShipCount() > best)
        {
            best = pView->GetStarShipCount();
            m_pStarWithMostShips = *i;
        }
    }
}

AllPlayerSensorInfo::PlayerIndices AllPlayerSensorInfo::GetDiscoveredPlayerIndices() const
{
    PlayerIndices result;
    const PlayerSystem* const pPlayers = m_pOwner != nullptr ? m_pOwner->GetPlayerSystem() : nullptr;
    if (pPlayers == nullptr)
    {
        return result;
    }
    for (int i = 0; i < MAX_NORMAL_PLAYER_COUNT && i < m_Info.Size() && i < pPlayers->GetPlayerCount(); ++i)
    {
        if (i == m_pOwner->GetIndex() || !m_Info[i]->IsDiscovered() || !pPlayers->GetPlayerSetupSlot(i).IsHumanOrAI())
        {
            continue;
        }
        const Entity* const pPlayer = pPlayers->GetAnyPlayer(i);
        if (pPlayer != nullptr && !pPlayer->GetIPlayerPtr()->HasLost())
        {
            // The loop stops at the capacity of the result, so there is room for each index
            // pushed.
            result.TryPushBack(i);
        }
    }
    return result;
}

void AllPlayerSensorInfo::Load(Archive& archive)
{
    int count = 0;
    archive.ReadInt(L"playerCount", count);
    // Checked before the old entries are deleted, so a refused count leaves them as they were.
    if (count < 0 || count > PlayerSystem::MAX_PLAYER_COUNT)
    {
        ArchiveArray::ReportExceeded(L"playerCount", count, PlayerSystem::MAX_PLAYER_COUNT);
        archive.SetFailed();
        return;
    }
    for (int i = 0; i < m_Info.Size(); ++i)
    {
        delete m_Info[i];
    }
    m_Info.Clear();
    // Stops at the first failed read, which can leave fewer entries than the count promised.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        m_Info.PushBack(new PlayerSensorInfo());
        archive.ReadBlock(L"playerSensorInfo", *m_Info[i]);
    }
    ArchivableEntityPtr star(&m_pStarWithMostShips);
    archive.ReadSingleLine(L"starWithMostShips", star);
}

void AllPlayerSensorInfo::Save(Archive& archive) const
{
    // The count goes first because Load needs it to know how many blocks follow.
    archive.WriteInt(L"playerCount", m_Info.Size());
    for (int i = 0; i < m_Info.Size(); ++i)
    {
        archive.WriteBlock(L"playerSensorInfo", *m_Info[i]);
    }
    const ArchivableEntityPtr star(&m_pStarWithMostShips);
    archive.WriteSingleLine(L"starWithMostShips", star);
}

CheckSum AllPlayerSensorInfo::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < m_Info.Size(); ++i)
    {
        // One term per player: 3 planets and discovered adds 4.
        sum += CheckSum(m_Info[i]->GetOwnedPlanetCount() + (m_Info[i]->IsDiscovered() ? 1 : 0));
    }
    return sum + CheckSum::FromEntity(m_pStarWithMostShips);
}

} // namespace Yarv
