/*
 * Files the entities of a gravity well into lists for each player and keeps a snapshot of what
 * that player last saw there. AllPlayerOrbitBodyInfo owns one PlayerOrbitBodyInfo per player index
 * and passes arrivals, departures and changes on to all of them. Each view files an entity as
 * owned if its player owns it, then ClassifyEntity decides whether it is a friend or a target.
 * Refresh sums these live lists into the fleet summaries, so the lists must be up to date before
 * it runs. MarkDetected calls Refresh only when the latest sensor pass has not yet stamped the
 * well.
 */
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/EntityGroup.h"

#include <algorithm>
#include <limits>

namespace Yarv
{

namespace
{

// Counts of views beyond this cannot come from any galaxy.
constexpr int MAX_VIEW_COUNT = PlayerSystem::MAX_PLAYER_COUNT;
// The player statistic that counts the planets the player explored.
constexpr int PLANETS_EXPLORED_STAT = 10;
// The first save version that keeps a well's last seen contents as an entity group.
constexpr int32_t GROUP_SUMS_VERSION_NUMBER = 32;

// The last seen contents as older saves kept them, a list of entity ids: read past, not kept.
class OldEntityGroupBlock : public Archivable
{
public:
    void Load(Archive& archive) override
    {
        // ReadCount is given the entity limit, and the loop below stops as soon as the archive
        // fails, so a damaged count cannot keep it running.
        const int count = EntityReferences::ReadCount(archive, L"numEntities", EntityReferences::MAX_ENTITIES);
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            int entityID = -1;
            archive.ReadInt(L"id", entityID);
        }
    }
    // This block exists only to read older saves. Save writes the group itself under the same
    // label.
    void Save(Archive&) const override { ASSERT_TEXT(false, L"false"); }
};

// A space mine, or a module that lays them, counts among the player's mines at the well.
bool IsViewMine(const Entity* pEntity)
{
    return pEntity->GetISpaceMinePtr() != nullptr ||
           IPlanetModule::IsEntityOfRoleType(pEntity, PlanetModuleRoleType::SPACEMINE);
}

// Both tests must hold: something that can bomb a planet but is not a frigate, such as a capital
// ship, is not counted here.
bool IsViewSiegeFrigate(const Entity* pEntity)
{
    return pEntity->GetIFrigatePtr() != nullptr && IBombPlanet::CanEntityBomb(pEntity);
}

} // namespace

// Load, Save and GetCheckSum all walk this one table, so a list added here takes part in all
// three. VIEW_LIST_COUNT must grow with it: too many entries do not compile, while too few leave a
// null list pointer at the end that the loops would follow. A changed order or label also changes
// the save layout.
std::array<PlayerOrbitBodyInfo::ViewList, PlayerOrbitBodyInfo::VIEW_LIST_COUNT>
PlayerOrbitBodyInfo::GetViewLists() const
{
    return {{
        {L"ownedChildren", &m_OwnedChildren},
        {L"ownedCapitalShips", &m_OwnedCapitalShips},
        {L"ownedCapitalShipsAndFrigates", &m_OwnedCapitalShipsAndFrigates},
        {L"ownedStarBases", &m_OwnedStarBases},
        {L"enemyCapitalShips", &m_EnemyCapitalShips},
        {L"attackableFriendlyChildren", &m_AttackableFriendlyChildren},
        {L"attackableEnemyChildren", &m_AttackableEnemyChildren},
        {L"attackableEnemyColonyShips", &m_AttackableEnemyColonyShips},
        {L"attackableEnemySiegeShips", &m_AttackableEnemySiegeShips},
    }};
}

// Nothing clears the stamp when sight is lost. It simply stops matching once a newer sensor pass
// has run without stamping this well: a stamp of 500 counts while the last pass is 500, and no
// longer when that becomes 520.
bool PlayerOrbitBodyInfo::IsDetected() const
{
    const Galaxy* const pGalaxy = m_pOrbitBody != nullptr ? m_pOrbitBody->GetGalaxy() : nullptr;
    return pGalaxy != nullptr && m_SensorSystemLastDetectedFrame == pGalaxy->GetSensorSystem().GetLastUpdateFrame();
}

float PlayerOrbitBodyInfo::GetTimeSinceLastDetected() const
{
    // This test comes first because ticks go on between sensor passes. With stamp and last pass
    // both at 500 and the tick at 507, the answer is 0 and not 0.07.
    if (IsDetected())
    {
        return 0.0f;
    }
    if (!m_IsExplored)
    {
        return std::numeric_limits<float>::max();
    }
    // Stamp and tick share one scale, with 100 ticks to the second: a stamp of 500 at tick 750
    // gives 2.5 seconds.
    return static_cast<float>(g_TimeSystem.GetTick() - m_SensorSystemLastDetectedFrame) * 0.01f;
}

bool PlayerOrbitBodyInfo::IsExploredOrNextToExplored() const
{
    // A view without an orbit body also answers true here, so the code below can rely on having
    // one.
    if (m_IsExplored || m_pOrbitBody == nullptr || m_pOrbitBody->GetIStarPtr() != nullptr)
    {
        return true;
    }
    const IOrbitBody* const pWell = m_pOrbitBody->GetIOrbitBodyPtr();
    if (pWell == nullptr)
    {
        return false;
    }
    // Looks one lane away and no further, because it asks the neighbour's IsExplored and not this
    // method again. Connections of other types are passed over.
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
        // The neighbour's view must be that of the same player, since exploration is kept
        // separately for each player.
        const PlayerOrbitBodyInfo* const pOtherInfo =
            pOtherWell != nullptr ? pOtherWell->GetPlayerOrbitBodyInfo(m_PlayerIndex) : nullptr;
        if (pOtherInfo != nullptr && pOtherInfo->IsExplored())
        {
            return true;
        }
    }
    return false;
}

// Explored state and owner are brought up to date on every call. The costlier Refresh runs only if
// the latest sensor pass has not stamped the well, so a second call after the same pass leaves the
// fleet summaries as they were.
void PlayerOrbitBodyInfo::MarkDetected()
{
    RefreshExplored();
    if (!IsDetected())
    {
        const Galaxy* const pGalaxy = m_pOrbitBody != nullptr ? m_pOrbitBody->GetGalaxy() : nullptr;
        if (pGalaxy != nullptr)
        {
            // Stamped with the frame of the last sensor pass, not the current tick, because
            // IsDetected compares for equality with that frame. The well then stays detected until
            // the next pass.
            m_SensorSystemLastDetectedFrame = pGalaxy->GetSensorSystem().GetLastUpdateFrame();
            ASSERT_TEXT(IsDetected(), L"IsDetected()");
        }
        Refresh();
    }
}

Entity* PlayerOrbitBodyInfo::GetPlayer() const
{
    return m_pOrbitBody != nullptr ? IPlayerOwned::GetPlayerFromIndex(m_PlayerIndex, m_pOrbitBody) : nullptr;
}

Entity* PlayerOrbitBodyInfo::GetLastDetectedPlayerOwner() const
{
    // Load takes the saved index as it stands, so it is checked against the current player count
    // before it is used.
    if (m_LastDetectedPlayerOwnerIndex == -1 || m_pOrbitBody == nullptr || m_pOrbitBody->GetGalaxy() == nullptr)
    {
        return nullptr;
    }
    PlayerSystem& players = m_pOrbitBody->GetGalaxy()->GetPlayerSystem();
    return m_LastDetectedPlayerOwnerIndex < players.GetPlayerCount()
               ? players.GetAnyPlayer(m_LastDetectedPlayerOwnerIndex)
               : nullptr;
}

// Runs on each detection and each Refresh. OnDiscovered is called only while the explored flag is
// unset, so the statistic and the message come at most once unless SetExplored(false) clears the
// flag. A well marked through SetExplored(true) skips both.
void PlayerOrbitBodyInfo::RefreshExplored()
{
    if (!m_IsExplored)
    {
        OnDiscovered();
        m_IsExplored = true;
    }
    // Overwritten on every call, so a well that has lost its owner goes back to -1 here. An owner
    // that is found is also reported to the player's sensor info as a discovered player.
    m_LastDetectedPlayerOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOrbitBody);
    if (m_LastDetectedPlayerOwnerIndex != -1)
    {
        if (Entity* const pPlayer = GetPlayer())
        {
            pPlayer->GetIPlayerPtr()->GetSensorInfo().MarkPlayerDiscovered(m_LastDetectedPlayerOwnerIndex);
        }
    }
}

// Works in two stages. Any valid player gets the statistic for a planet other than its home
// planet, and after that only the active player may get the message. Stars and other bodies that
// are not planets leave at the first check.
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
    // The message needs something of the player's own in the well. As discovery normally runs
    // once, an arriving ship must be filed by OnEntityAdded before the well is marked detected, or
    // the message is lost for good.
    if (!pIPlayer->IsActivePlayer() || !pPlanet->GetDefinition().isColonizable || m_OwnedChildren.Size() == 0)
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

// Used for both adding and removing, so the two always touch the same lists. A capital ship goes
// into two lists, which is why the capacity is 2; a frigate or a star base goes into one, and
// other kinds get an empty result.
FixedVector<IndexedEntityList*, 2> PlayerOrbitBodyInfo::GetOwnedKindLists(const Entity& entity)
{
    FixedVector<IndexedEntityList*, 2> lists;
    if (entity.GetICapitalShipPtr() != nullptr)
    {
        lists.PushBack(&m_OwnedCapitalShips);
        lists.PushBack(&m_OwnedCapitalShipsAndFrigates);
    }
    else if (entity.GetIFrigatePtr() != nullptr)
    {
        lists.PushBack(&m_OwnedCapitalShipsAndFrigates);
    }
    else if (entity.GetIStarBasePtr() != nullptr)
    {
        lists.PushBack(&m_OwnedStarBases);
    }
    return lists;
}

void PlayerOrbitBodyInfo::OnEntityAdded(Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    if (IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity) == m_PlayerIndex)
    {
        m_OwnedChildren.PushBack(pEntity);
        const FixedVector<IndexedEntityList*, 2> lists = GetOwnedKindLists(*pEntity);
        for (int i = 0; i < lists.Size(); ++i)
        {
            lists[i]->PushBack(pEntity);
        }
        if (IsViewMine(pEntity))
        {
            ++m_SpaceMineCount;
        }
    }
    // Filing as friend or target is separate from ownership and runs for the player's own entities
    // as well. One entity can therefore stand in both an owned list and the friendly list.
    ClassifyEntity(pEntity);
}

// Goes by membership in the owned list, not by the entity's present owner, which may have changed
// since it was filed. If a ship passes from player 0 to player 2, view 0 still finds and drops it
// here, and view 2 takes it up in OnEntityAdded.
void PlayerOrbitBodyInfo::OnEntityRemoved(Entity* pEntity)
{
    if (m_OwnedChildren.TryRemove(pEntity))
    {
        const FixedVector<IndexedEntityList*, 2> lists = GetOwnedKindLists(*pEntity);
        for (int i = 0; i < lists.Size(); ++i)
        {
            const bool isRemoved = lists[i]->TryRemove(pEntity);
            ASSERT_TEXT(isRemoved, L"the owned list of the entity's kind holds it");
        }
        // The kind is asked again at removal, so the count stays right only if the answer is the
        // same as when the entity was added.
        if (IsViewMine(pEntity))
        {
            --m_SpaceMineCount;
            ASSERT_TEXT(m_SpaceMineCount >= 0, L"spaceMineCount >= 0");
            // Held at zero because a negative count would be written by Save and then make Load
            // fail the archive.
            m_SpaceMineCount = std::max(m_SpaceMineCount, 0);
        }
    }
    UnclassifyEntity(pEntity);
}

// Does not look for an earlier filing of the entity. RefreshEntity and ReclassifyAll therefore
// take the old entries out before calling it. Only squads and things with a damage interface are
// considered, and an entity that is neither at peace with the player nor its enemy ends up in no
// list.
void PlayerOrbitBodyInfo::ClassifyEntity(Entity* pEntity)
{
    if (pEntity == nullptr || (pEntity->GetIDamagePtr() == nullptr && pEntity->GetISquadPtr() == nullptr))
    {
        return;
    }
    // A derelict waiting to be captured is nobody's target while nothing can hurt it.
    const IBuffContainer* const pBuffs = pEntity->GetIBuffContainerPtr();
    // Both conditions are needed: a capturable entity that can be damaged is still filed like any
    // other.
    if (pBuffs != nullptr && pBuffs->GetBoolModifier(BuffEntityBoolModifierType::CanBeCaptured) &&
        pBuffs->CannotBeDamaged())
    {
        return;
    }
    // A dead entity may still be present in the well, but it is not filed as a friend or a target.
    if (IDamage::IsEntityDead(pEntity))
    {
        return;
    }
    const Entity* const pPlayer = GetPlayer();
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    if (pIPlayer == nullptr)
    {
        return;
    }
    if (pIPlayer->IsAtPeaceWithEntity(pEntity))
    {
        m_AttackableFriendlyChildren.PushBack(pEntity);
        return;
    }
    if (!pIPlayer->IsEnemy(pEntity))
    {
        return;
    }
    // A structure whose building has not begun is only a marker: nothing to shoot at yet.
    const IBuildOverTime* const pBuild = pEntity->GetIBuildOverTimePtr();
    // Entities without a build interface pass directly. A structure skipped here enters the list
    // only when it is filed again after work has begun, which is what RefreshEntity is for.
    if (pBuild == nullptr || !pBuild->IsConstructionPercZero())
    {
        m_AttackableEnemyChildren.PushBack(pEntity);
    }
    // These tests do not exclude one another or depend on the list above. An enemy siege frigate,
    // for instance, stands among both the attackable children and the siege ships.
    if (pEntity->GetICapitalShipPtr() != nullptr)
    {
        m_EnemyCapitalShips.PushBack(pEntity);
    }
    if (CombatRules::IsFrigateOfRole(pEntity, FrigateRoleType::Colony))
    {
        m_AttackableEnemyColonyShips.PushBack(pEntity);
    }
    if (IsViewSiegeFrigate(pEntity))
    {
        m_AttackableEnemySiegeShips.PushBack(pEntity);
    }
}

// Tries every list without asking how the player stands to the entity now, because relations,
// buffs or construction may have changed since it was filed.
void PlayerOrbitBodyInfo::UnclassifyEntity(Entity* pEntity)
{
    m_AttackableFriendlyChildren.TryRemove(pEntity);
    m_AttackableEnemyChildren.TryRemove(pEntity);
    // The enemy list skips a structure whose building has not begun, which the sub-lists may still
    // hold: they are looked in either way.
    m_EnemyCapitalShips.TryRemove(pEntity);
    m_AttackableEnemyColonyShips.TryRemove(pEntity);
    m_AttackableEnemySiegeShips.TryRemove(pEntity);
}

void PlayerOrbitBodyInfo::ClearClassification()
{
    m_EnemyCapitalShips.Clear();
    m_AttackableFriendlyChildren.Clear();
    m_AttackableEnemyChildren.Clear();
    m_AttackableEnemyColonyShips.Clear();
    m_AttackableEnemySiegeShips.Clear();
}

// Replaces the whole snapshot from the live lists and the orbit body as they are at this moment.
// It does not set the detection frame, which is left to MarkDetected or SetLastDetectedFrame.
void PlayerOrbitBodyInfo::Refresh(FleetInfo::EntityFactsCache* pFleetFacts)
{
    RefreshExplored();
    // Reset first, so that a well that is not a planet keeps 0 and no older figure survives.
    m_LastDetectedMaxPopulation = 0.0f;
    if (const IPlanet* const pPlanet = m_pOrbitBody != nullptr ? m_pOrbitBody->GetIPlanetPtr() : nullptr)
    {
        float values[4] = {};
        pPlanet->GetPlanetUpgrade().GetPopulationValues(values);
        // Of the four values filled in, the second is the one kept as the maximum population.
        m_LastDetectedMaxPopulation = values[1];
    }
    RefreshFleetInfos(pFleetFacts);
    const Entity* const pPlayer = GetPlayer();
    // GetPlayer returns null when there is no orbit body, so a player found here also means
    // m_pOrbitBody can be used below without another check.
    if (pPlayer != nullptr && pPlayer->GetIPlayerPtr()->IsActivePlayer())
    {
        if (m_pLastDetectedEntityGroup == nullptr)
        {
            m_pLastDetectedEntityGroup = std::make_unique<EntityGroup>();
        }
        m_pLastDetectedEntityGroup->Clear();
        if (const IParent* const pParent = m_pOrbitBody->GetIParentPtr())
        {
            // Modules are held apart from the other children, so both lists are copied into one
            // vector and handed over in a single call.
            std::vector<Entity*> contents;
            for (EntityList::ConstIterator i = pParent->GetChildren().Begin(); i != pParent->GetChildren().End(); ++i)
            {
                contents.push_back(*i);
            }
            const EntityList& modules = pParent->GetPlanetModules();
            for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
            {
                contents.push_back(*i);
            }
            m_pLastDetectedEntityGroup->AddEntities(contents, true);
        }
        // Kept until the next refresh, while the entities come and go: the items keep their sums only.
        m_pLastDetectedEntityGroup->ForgetEntities();
    }
}

// Starts from empty summaries, so repeated calls do not add up. If the player cannot be found, all
// three stay empty.
void PlayerOrbitBodyInfo::RefreshFleetInfos(FleetInfo::EntityFactsCache* pFleetFacts)
{
    m_LastDetectedFleetInfoOfOwnedEntities.Clear();
    m_LastDetectedFleetInfoOfAlliedEntities.Clear();
    m_LastDetectedFleetInfoOfEnemyEntities.Clear();
    const Entity* const pPlayer = GetPlayer();
    if (pPlayer == nullptr)
    {
        return;
    }
    for (EntityList::ConstIterator i = m_OwnedChildren.Begin(); i != m_OwnedChildren.End(); ++i)
    {
        m_LastDetectedFleetInfoOfOwnedEntities.AddEntity(*i, (*i)->GetGalaxy(), false, pPlayer, true, pFleetFacts);
    }
    for (EntityList::ConstIterator i = m_AttackableFriendlyChildren.Begin(); i != m_AttackableFriendlyChildren.End();
         ++i)
    {
        // The friendly list can hold the player's own entities, which were summed above. Without
        // this test they would count a second time as allied forces.
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) != m_PlayerIndex)
        {
            m_LastDetectedFleetInfoOfAlliedEntities.AddEntity(*i, (*i)->GetGalaxy(), false, pPlayer, true, pFleetFacts);
        }
    }
    for (EntityList::ConstIterator i = m_AttackableEnemyChildren.Begin(); i != m_AttackableEnemyChildren.End(); ++i)
    {
        m_LastDetectedFleetInfoOfEnemyEntities.AddEntity(*i, (*i)->GetGalaxy(), false, pPlayer, true, pFleetFacts);
    }
}

PlayerOrbitBodyInfo::PlayerOrbitBodyInfo() = default;

PlayerOrbitBodyInfo::PlayerOrbitBodyInfo(Entity* pOrbitBody, int playerIndex)
    : m_pOrbitBody(pOrbitBody), m_PlayerIndex(playerIndex)
{
}

// Defined here because the header only declares EntityGroup, and std::unique_ptr needs the
// complete type to delete it.
PlayerOrbitBodyInfo::~PlayerOrbitBodyInfo() = default;

// Views without a group share one empty static, so callers always get a valid reference. A
// reference to a real group must not be held across Load, which replaces or drops the object.
const EntityGroup& PlayerOrbitBodyInfo::GetLastDetectedEntityGroup() const
{
    static const EntityGroup s_Empty;
    return m_pLastDetectedEntityGroup != nullptr ? *m_pLastDetectedEntityGroup : s_Empty;
}

// Reads the fields in the order in which Save writes them, so the two must be changed together.
void PlayerOrbitBodyInfo::Load(Archive& archive)
{
    // The view's orbit body and player are those it was made for; their ids only mark the block.
    int orbitBodyID = -1;
    int playerID = -1;
    archive.ReadInt(L"orbitBody", orbitBodyID);
    archive.ReadInt(L"player", playerID);
    for (const ViewList& list : GetViewLists())
    {
        // The table hands out const pointers because Save and GetCheckSum share it. Casting is
        // allowed since the lists are members of this object, which is not const here.
        IndexedEntityList* const pList = const_cast<IndexedEntityList*>(list.pList);
        pList->Clear();
        ArchivableEntityPtrList<EntityList> archivable(&pList->GetListToFill());
        archive.ReadBlock(list.label, archivable);
    }
    archive.ReadBool(L"isExplored", m_IsExplored);
    archive.ReadInt(L"sensorSystemLastDetectedFrame", m_SensorSystemLastDetectedFrame);
    archive.ReadInt(L"lastDetectedPlayerOwnerIndex", m_LastDetectedPlayerOwnerIndex);
    archive.ReadFloat(L"lastDetectedMaxPopulation", m_LastDetectedMaxPopulation);
    archive.ReadBlock(L"lastDetectedFleetInfoOfOwnedEntities", m_LastDetectedFleetInfoOfOwnedEntities);
    archive.ReadBlock(L"lastDetectedFleetInfoOfAlliedEntities", m_LastDetectedFleetInfoOfAlliedEntities);
    archive.ReadBlock(L"lastDetectedFleetInfoOfEnemyEntities", m_LastDetectedFleetInfoOfEnemyEntities);
    // Version 31 and below take the first branch, version 32 and above the second. The block has
    // the same label in both, so only the version number tells them apart.
    if (GameSaveSystem::GetReadVersionNumber() < GROUP_SUMS_VERSION_NUMBER)
    {
        // An older save kept the entities themselves: the group is made anew at the next refresh.
        OldEntityGroupBlock oldGroup;
        archive.ReadBlock(L"lastDetectedEntityGroup", oldGroup);
        m_pLastDetectedEntityGroup.reset();
    }
    else
    {
        m_pLastDetectedEntityGroup = std::make_unique<EntityGroup>();
        archive.ReadBlock(L"lastDetectedEntityGroup", *m_pLastDetectedEntityGroup);
        // Save writes an empty group for a view that has none. Dropping it here brings such a view
        // back to holding no group at all.
        if (m_pLastDetectedEntityGroup->GetItemCount() == 0)
        {
            m_pLastDetectedEntityGroup.reset();
        }
    }
    archive.ReadInt(L"starShipCount", m_StarShipCount);
    archive.ReadInt(L"spaceMineCount", m_SpaceMineCount);
    // Neither count can be negative in a valid save, so such a value fails the whole archive.
    if (m_StarShipCount < 0 || m_SpaceMineCount < 0)
    {
        archive.SetFailed();
    }
}

void PlayerOrbitBodyInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"orbitBody", EntityReferences::GetEntityID(m_pOrbitBody));
    archive.WriteInt(L"player", EntityReferences::GetEntityID(GetPlayer()));
    for (const ViewList& list : GetViewLists())
    {
        archive.WriteBlock(list.label, ArchivableEntityPtrList<EntityList>(&list.pList->GetList()));
    }
    archive.WriteBool(L"isExplored", m_IsExplored);
    archive.WriteInt(L"sensorSystemLastDetectedFrame", m_SensorSystemLastDetectedFrame);
    archive.WriteInt(L"lastDetectedPlayerOwnerIndex", m_LastDetectedPlayerOwnerIndex);
    archive.WriteFloat(L"lastDetectedMaxPopulation", m_LastDetectedMaxPopulation);
    archive.WriteBlock(L"lastDetectedFleetInfoOfOwnedEntities", m_LastDetectedFleetInfoOfOwnedEntities);
    archive.WriteBlock(L"lastDetectedFleetInfoOfAlliedEntities", m_LastDetectedFleetInfoOfAlliedEntities);
    archive.WriteBlock(L"lastDetectedFleetInfoOfEnemyEntities", m_LastDetectedFleetInfoOfEnemyEntities);
    // A sync-error snapshot compares machines, and what each keeps for its own player differs.
    const bool isLocalStateArchived = GameSaveSystem::IsArchivingLocalStateNow();
    // The block is written in both cases, with an empty group in place of the local one, so the
    // layout that Load expects does not change.
    archive.WriteBlock(L"lastDetectedEntityGroup", isLocalStateArchived ? GetLastDetectedEntityGroup() : EntityGroup());
    archive.WriteInt(L"starShipCount", m_StarShipCount);
    archive.WriteInt(L"spaceMineCount", m_SpaceMineCount);
}

// Leaves out the last detected entity group, which is filled only for the active player and so
// differs between machines that are otherwise in step. Anything added to this sum must be the same
// on every machine.
CheckSum PlayerOrbitBodyInfo::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromEntity(m_pOrbitBody) + CheckSum::FromEntity(GetPlayer());
    for (const ViewList& list : GetViewLists())
    {
        sum += CheckSum::FromEntityList(list.pList->GetList());
    }
    return sum + CheckSum::FromBool(m_IsExplored) + CheckSum(m_SensorSystemLastDetectedFrame) +
           CheckSum(m_LastDetectedPlayerOwnerIndex) + CheckSum::FromFloat(m_LastDetectedMaxPopulation) +
           m_LastDetectedFleetInfoOfOwnedEntities.GetCheckSum() +
           m_LastDetectedFleetInfoOfAlliedEntities.GetCheckSum() +
           m_LastDetectedFleetInfoOfEnemyEntities.GetCheckSum() + CheckSum(m_StarShipCount) +
           CheckSum(m_SpaceMineCount);
}

AllPlayerOrbitBodyInfo::~AllPlayerOrbitBodyInfo()
{
    Clear();
}

// The vector holds plain pointers that this class owns, so each view is deleted before the vector
// is emptied. Pointers obtained from Get are invalid afterwards, and SetUp and Load both come
// through here.
void AllPlayerOrbitBodyInfo::Clear()
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        delete m_Infos[i];
    }
    m_Infos.Clear();
}

// Position in the vector is the player index, which Get relies on. New views start unexplored with
// empty lists, so entities already in the well have to be added again. Counts above MAX_VIEW_COUNT
// are cut off at that limit.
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

// Goes to every view and not just the owner's, since the same ship may be owned in one view,
// friendly in another and an enemy in a third.
void AllPlayerOrbitBodyInfo::OnEntityAdded(Entity* pEntity)
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        m_Infos[i]->OnEntityAdded(pEntity);
    }
}

void AllPlayerOrbitBodyInfo::OnEntityRemoved(Entity* pEntity)
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        m_Infos[i]->OnEntityRemoved(pEntity);
    }
}

// Removal has to come first: it clears the entries made under the old state, and adding then reads
// the present one. The entity must be in this well, because adding files it whether or not it was
// there before.
void AllPlayerOrbitBodyInfo::RefreshEntity(Entity* pEntity)
{
    OnEntityRemoved(pEntity);
    OnEntityAdded(pEntity);
}

// Rebuilds only the friendly and enemy lists, using the owned lists as the source of entities.
// With 3 views and 5 owned entities, ClassifyEntity runs 15 times.
void AllPlayerOrbitBodyInfo::ReclassifyAll()
{
    for (int i = 0; i < m_Infos.Size(); ++i)
    {
        // All views are cleared before any filing starts, because each owner's entities go into
        // every view. Clearing inside the loop below would throw away entries already made for
        // earlier owners.
        m_Infos[i]->ClearClassification();
    }
    // Every entity in the well is owned by exactly one player's view, so each is filed once.
    for (int owner = 0; owner < m_Infos.Size(); ++owner)
    {
        const EntityList& owned = m_Infos[owner]->GetOwnedChildren();
        for (EntityList::ConstIterator i = owned.Begin(); i != owned.End(); ++i)
        {
            for (int viewer = 0; viewer < m_Infos.Size(); ++viewer)
            {
                // ClassifyEntity changes only the friendly and enemy lists, so the owned list
                // being walked stays untouched and its iterators remain valid.
                m_Infos[viewer]->ClassifyEntity(*i);
            }
        }
    }
}

void AllPlayerOrbitBodyInfo::Load(Archive& archive)
{
    int count = 0;
    archive.ReadInt(L"playerCount", count);
    // Checked before SetUp, so a bad count is reported and fails the archive while the existing
    // views are left in place.
    if (count < 0 || count > MAX_VIEW_COUNT)
    {
        ArchiveArray::ReportExceeded(L"playerCount", count, MAX_VIEW_COUNT);
        archive.SetFailed();
        return;
    }
    // Makes exactly as many views as the save holds, because each block is read into a view that
    // already knows its orbit body and player index.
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
