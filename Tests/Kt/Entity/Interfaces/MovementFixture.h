#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace Testing
{

// A running game on the shipped data (ten players, the harness's bodies), to which a test adds
// gravity wells, lanes and ships of its own, placed where it wants them. Player 0 is the local
// player.
class MovementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.Setup();
        m_Game.CreateGame();
        m_Game.StartSimulation(1);
        Determinism::Harness::PlaceShippedData(m_Game, HasPirates());
        GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(0);
    }

    // Whether the pirate faction plays too (a player after the ten normal ones).
    virtual bool HasPirates() const { return false; }

    void TearDown() override
    {
        if (m_Game.IsGameCreated())
        {
            m_Game.ReleaseGame(false);
        }
        m_Game.Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    Galaxy& GetGalaxy() { return m_Game.GetGalaxy(); }

    static GalaxyBasis At(const Vector3& position)
    {
        GalaxyBasis basis;
        basis.position = GalaxyPosition(0, 0, 0, Vector3());
        basis.position = basis.position + position;
        return basis;
    }

    // A gravity well of the definition at the position, explored by players 0 and 1. A planet
    // belongs to the shipped data's first star, as every planet of a galaxy has its star.
    Entity* CreateWell(const wchar_t* definition, const Vector3& position)
    {
        Entity* const pWell = GetGalaxy().CreateEntity(EntityDefName(definition));
        pWell->GetISpatialModificationPtr()->SetSpatialBasis(At(position));
        const EntityList& stars = GetGalaxy().GetEntityListOfType(EntityType::Star);
        if (pWell->GetIPlanetPtr() != nullptr && stars.Size() > 0)
        {
            pWell->GetIChildPtr()->SetParent(*stars.Begin());
        }
        GetGalaxy().FlushCreatedEntities();
        pWell->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        for (int player = 0; player < 2; ++player)
        {
            pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player)->MarkDetected();
        }
        return pWell;
    }

    void Connect(Entity* pA, Entity* pB)
    {
        Entity* const pLane = GetGalaxy().CreateEntity(EntityDefName(L"PhaseLane"));
        pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, pA, pB);
        pA->GetIOrbitBodyPtr()->AddConnection(pLane);
        pB->GetIOrbitBodyPtr()->AddConnection(pLane);
        GetGalaxy().FlushCreatedEntities();
    }

    // A ship of the definition for the player, in the well, at the offset from the well's centre.
    Entity* CreateShip(const wchar_t* definition, int ownerIndex, Entity* pWell, const Vector3& offset)
    {
        Entity* const pShip = GetGalaxy().CreateEntity(EntityDefName(definition));
        pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, true);
        pShip->GetIChildPtr()->SetParent(pWell);
        if (ISpatialModification* const pModification = pShip->GetISpatialModificationPtr())
        {
            GalaxyBasis basis;
            basis.position = ISpatial::GetEntityPosition(pWell) + offset;
            pModification->SetSpatialBasis(basis);
        }
        GetGalaxy().FlushCreatedEntities();
        return pShip;
    }

    // Game ticks until the condition holds, at most the limit; false when it never did.
    template <typename Condition>
    bool RunUntil(Condition condition, int limit)
    {
        for (int tick = 0; tick < limit && !condition(); ++tick)
        {
            m_Game.UpdateSimulation();
        }
        return condition();
    }

    static std::vector<OrderType::Enum> OrderTypes(const Entity* pEntity)
    {
        std::vector<OrderType::Enum> types;
        const IOrder::OrderSegmentList& orders = pEntity->GetIOrderPtr()->GetOrders();
        for (IOrder::OrderSegmentList::ConstIterator i = orders.Begin(); i != orders.End(); ++i)
        {
            types.push_back((*i).m_order);
        }
        return types;
    }

    // The kind of each move segment, front first.
    static std::vector<std::wstring> SegmentKinds(const Entity* pEntity)
    {
        std::vector<std::wstring> kinds;
        const IMove::MoveSegmentList& segments = pEntity->GetIMovePtr()->GetSegments();
        for (IMove::MoveSegmentList::ConstIterator i = segments.Begin(); i != segments.End(); ++i)
        {
            kinds.push_back((*i).GetKindName());
        }
        return kinds;
    }

    Determinism::Harness m_Harness{{}};
    Game m_Game;
};

} // namespace Testing
} // namespace Yarv
