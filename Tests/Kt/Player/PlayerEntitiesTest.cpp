#include "Kt/Player/PlayerEntities.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;
using Testing::PlayerSystemTest;

TEST_F(PlayerSystemTest, OwnedEntitiesFollowTheirOwnerAndLeaveWhenReleased)
{
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    Entity* pFrigate = CreateOwned(L"TestFrigate", 0);
    Entity* pPlanet = CreateOwned(L"TestPlanet", 1);
    CreateOwned(L"TestFrigate", -1);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(PlayerAt(0).GetOwnedCapitalShips().Size(), 1);
    EXPECT_EQ(PlayerAt(0).GetOwnedFrigates().Size(), 1);
    EXPECT_EQ(PlayerAt(0).GetOwnedPlanets().Size(), 0);
    EXPECT_EQ(PlayerAt(1).GetOwnedPlanets().Size(), 1);
    EXPECT_EQ(PlayerAt(1).GetMaxOwnedPlanetsCount(), 1);

    // A ship changes hands: it leaves one player's list and joins the other's.
    SetOwner(*pShip, 2);
    EXPECT_EQ(PlayerAt(0).GetOwnedCapitalShips().Size(), 0);
    ASSERT_EQ(PlayerAt(2).GetOwnedCapitalShips().Size(), 1);
    EXPECT_EQ(*PlayerAt(2).GetOwnedCapitalShips().Begin(), pShip);
    PlayerAt(2).RecalculateShipSlots();
    EXPECT_EQ(PlayerAt(2).GetUsedCapitalShipSlots(UISimulationContext::Simulation), 1);

    PlayerAt(1).SetHomePlanet(pPlanet);
    m_Galaxy.ReleaseEntity(pPlanet);
    m_Galaxy.ReleaseEntity(pFrigate);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(PlayerAt(1).GetOwnedPlanets().Size(), 0);
    EXPECT_EQ(PlayerAt(1).GetHomePlanet(), nullptr);
    EXPECT_EQ(PlayerAt(1).GetMaxOwnedPlanetsCount(), 1);
    EXPECT_EQ(PlayerAt(0).GetOwnedFrigates().Size(), 0);
}

// Owner changes reach the players' lists from the entity alone: at once for an entity created and
// not yet flushed in, never for a reference entity, which lives in no galaxy.
TEST_F(PlayerSystemTest, OwnerChangesOfGalaxyEntitiesAloneReachThePlayers)
{
    Entity* pRef = m_EntitySystem.GetEntityRef(EntityDefName(L"TestCapitalShip"), 3);
    ASSERT_NE(pRef, nullptr);
    ASSERT_EQ(pRef->GetGalaxy(), nullptr);
    pRef->GetIPlayerOwnedPtr()->SetPlayerIndex(4, false);
    EXPECT_EQ(pRef->GetIPlayerOwnedPtr()->GetPlayerIndex(), 4);
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        EXPECT_EQ(PlayerAt(i).GetOwnedCapitalShips().Size(), 0) << "player " << i;
    }

    Entity* pShip = m_Galaxy.CreateEntity(EntityDefName(L"TestCapitalShip"));
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(5, true);
    EXPECT_EQ(PlayerAt(5).GetOwnedCapitalShips().Size(), 1);
    m_Galaxy.FlushCreatedEntities();
    // Setting the same owner again lists the ship once still.
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(5, false);
    EXPECT_EQ(PlayerAt(5).GetOwnedCapitalShips().Size(), 1);
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(-1, false);
    EXPECT_EQ(PlayerAt(5).GetOwnedCapitalShips().Size(), 0);
    m_Galaxy.ReleaseEntity(pShip);
    m_Galaxy.FlushReleasedEntities();
}

// The owned lists keep where each entity stands so that a join finds no walk over them: that record
// must follow every join, leave, release and load, or an entity is listed twice or left behind.
// Each list must equal the owners' history: entities in the order they joined, each once.
TEST_F(PlayerSystemTest, OwnedListsStayInStepThroughOwnerChangesReleasesAndALoad)
{
    const wchar_t* const defNames[] = {L"TestCapitalShip", L"TestFrigate", L"TestPlanet"};
    constexpr int ENTITY_COUNT = 12;
    std::vector<Entity*> entities;
    for (int i = 0; i < ENTITY_COUNT; ++i)
    {
        entities.push_back(CreateOwned(defNames[i % 3], i % 2));
    }
    m_Galaxy.FlushCreatedEntities();

    // Expected lists: per player, per kind (ship, frigate, planet), entity indices in join order.
    std::vector<int> expected[3][3];
    std::vector<int> owners(ENTITY_COUNT);
    for (int i = 0; i < ENTITY_COUNT; ++i)
    {
        owners[i] = i % 2;
        expected[i % 2][i % 3].push_back(i);
    }
    const auto setOwner = [&](const std::vector<Entity*>& in, int entity, int owner)
    {
        SetOwner(*in[entity], owner);
        // Set again, the same owner takes the entity in anew: it moves to the end of its list.
        if (owners[entity] >= 0)
        {
            std::vector<int>& from = expected[owners[entity]][entity % 3];
            from.erase(std::find(from.begin(), from.end(), entity));
        }
        if (owner >= 0)
        {
            expected[owner][entity % 3].push_back(entity);
        }
        owners[entity] = owner;
    };
    const auto expectLists = [&](Galaxy& galaxy, const std::vector<Entity*>& in, const char* when)
    {
        SCOPED_TRACE(when);
        for (int player = 0; player < 3; ++player)
        {
            const IPlayer& owner = *galaxy.GetPlayerSystem().GetAnyPlayer(player)->GetIPlayerPtr();
            const EntityList* const lists[] = {&owner.GetOwnedCapitalShips(), &owner.GetOwnedFrigates(),
                                               &owner.GetOwnedPlanets()};
            for (int kind = 0; kind < 3; ++kind)
            {
                std::vector<Entity*> want;
                for (int index : expected[player][kind])
                {
                    want.push_back(in[index]);
                }
                std::vector<Entity*> have;
                for (EntityList::ConstIterator i = lists[kind]->Begin(); i != lists[kind]->End(); ++i)
                {
                    have.push_back(*i);
                }
                EXPECT_EQ(have, want) << "player " << player << " kind " << kind;
            }
        }
    };

    // Hand-overs, a hand-back to the first owner (which joins at the end again), the same owner set
    // twice, and an entity that goes to nobody and comes back.
    const int changes[][2] = {{0, 1}, {1, 2}, {4, 0}, {0, 0}, {3, 2}, {3, 2}, {5, -1}, {5, 1}, {6, 2}, {0, 1}};
    for (const auto& change : changes)
    {
        setOwner(entities, change[0], change[1]);
    }
    expectLists(m_Galaxy, entities, "after owner changes");

    // A released entity leaves its owner's list; nothing else moves.
    m_Galaxy.ReleaseEntity(entities[7]);
    m_Galaxy.FlushReleasedEntities();
    std::vector<int>& releasedFrom = expected[owners[7]][7 % 3];
    releasedFrom.erase(std::find(releasedFrom.begin(), releasedFrom.end(), 7));
    owners[7] = -2;
    expectLists(m_Galaxy, entities, "after a release");

    // The loaded lists hold the same entities in the same order, and joins and leaves of entities
    // that came in by the load still find them: none is listed twice, none stays behind.
    CopyGalaxy();
    std::vector<Entity*> loaded;
    for (Entity* pEntity : entities)
    {
        loaded.push_back(owners[loaded.size()] == -2 ? nullptr : m_OtherGalaxy.GetEntityByID(pEntity->GetEntityID()));
    }
    expectLists(m_OtherGalaxy, loaded, "after the load");
    const int afterLoad[][2] = {{1, 0}, {4, 2}, {8, 1}, {9, 0}, {9, 0}, {10, -1}, {0, 1}};
    for (const auto& change : afterLoad)
    {
        setOwner(loaded, change[0], change[1]);
    }
    expectLists(m_OtherGalaxy, loaded, "after owner changes of loaded entities");
    m_OtherGalaxy.ReleaseEntity(loaded[2]);
    m_OtherGalaxy.FlushReleasedEntities();
    std::vector<int>& loadedReleasedFrom = expected[owners[2]][2 % 3];
    loadedReleasedFrom.erase(std::find(loadedReleasedFrom.begin(), loadedReleasedFrom.end(), 2));
    setOwner(loaded, 11, 2);
    expectLists(m_OtherGalaxy, loaded, "after a release of a loaded entity");
}

TEST_F(PlayerSystemTest, StatisticsCountBuiltLostAndKilledEntitiesAndPiratesKilled)
{
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    Entity* pFrigate = CreateOwned(L"TestFrigate", 1);
    Entity* pRaider = CreateOwned(L"TestFrigate", 10);
    m_Galaxy.FlushCreatedEntities();
    for (Entity* pEntity : {pShip, pFrigate, pRaider})
    {
        PlayerStats::CountCreatedEntity(Players(), *pEntity);
    }
    PlayerStats::CountDestroyedEntity(Players(), *pFrigate, pShip);
    PlayerStats::CountDestroyedEntity(Players(), *pRaider, pShip);
    const struct
    {
        int player;
        PlayerEntityCountKind::Enum kind;
        PlayerEntityCountType::Enum type;
        int count;
    } counts[] = {
        {0, PlayerEntityCountKind::Built, PlayerEntityCountType::AllCapitalShips, 1},
        {0, PlayerEntityCountKind::Current, PlayerEntityCountType::AllCapitalShips, 1},
        {0, PlayerEntityCountKind::Killed, PlayerEntityCountType::AllFrigates, 2},
        {1, PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates, 1},
        {1, PlayerEntityCountKind::Lost, PlayerEntityCountType::AllFrigates, 1},
        {1, PlayerEntityCountKind::Current, PlayerEntityCountType::AllFrigates, 0},
    };
    for (const auto& c : counts)
    {
        EXPECT_EQ(PlayerAt(c.player).GetPlayerStats().GetEntityCount(c.kind, c.type), c.count)
            << c.player << " " << PlayerEntityCountType::ToString(c.type);
    }
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(PlayerStats::PIRATES_KILLED_STAT), 1.0f);

    Give(0, 120, 30, 0);
    PlayerAt(0).GetPlayerStats().Sample(PlayerAt(0));
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(1), 120.0f);
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(3), 30.0f);
}

} // namespace
} // namespace Yarv
