/*
 * Checks target constraints that depend on what a target is linked to or equipped with, using a
 * small game with a carrier and its hangar. The test first builds real links: a squad with a
 * fighter, and a cargo ship whose dropoff is the carrier. It then runs a table of target and
 * caster pairs through a TargetFilter that is otherwise broad, so the constraint decides the
 * outcome. At the end it undoes the cargo ship's link and releases the ship.
 */
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/TargetFilter.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Entity/Interfaces/CarrierGameFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::WithCarrier;

// The constraints that ask what a target is tied to: a fighter to its squad's carrier, a cargo ship
// to the structure it delivers to, a carrier to its hangars, a trader to its cargo hold.
TEST(TargetFilterLinksTest, ConstraintsFollowTheLinksOfSquadsAndCargoShips)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner& hangar)
        {
            Galaxy& galaxy = game.GetGalaxy();
            hangar.AddSquadRequest(0);
            // The request becomes a squad only when the hangar updates. Without this step the
            // squad list would be empty and its first entry could not be taken.
            hangar.Update(0.5f);
            Entity* const pFighter = hangar.CreateFighter(*hangar.GetAllSquads().Begin());
            ASSERT_NE(pFighter, nullptr);
            // Picked before the cargo ship is created, so the first frigate in the list cannot be
            // that ship. It stands in as a caster to which neither the fighter nor the cargo ship
            // is linked.
            Entity* const pEnemy = *galaxy.GetEntityListOfType(EntityType::Frigate).Begin();
            Entity* const pCargo = galaxy.CreateEntity(EntityDefName(L"Frigate_Halden_Cargo"));
            galaxy.FlushCreatedEntities();
            pCargo->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
            pCargo->GetICargoShipPtr()->SetDropoffModule(&carrier);

            struct Case
            {
                const char* name;
                TargetConstraintType::Enum constraint;
                Entity* pTarget;
                // Null in the rows whose constraint looks at the target alone. The linked
                // constraints compare the target's carrier or dropoff with this entity.
                Entity* pCaster;
                bool isMet;
            };
            const Case cases[] = {
                {"fighter of the caster's squad", TargetConstraintType::LinkedSquad, pFighter, &carrier, true},
                {"fighter of another carrier", TargetConstraintType::LinkedSquad, pFighter, pEnemy, false},
                {"a carrier is no fighter", TargetConstraintType::LinkedSquad, &carrier, &carrier, false},
                {"cargo ship delivering to the caster", TargetConstraintType::LinkedCargoShip, pCargo, &carrier, true},
                {"cargo ship delivering elsewhere", TargetConstraintType::LinkedCargoShip, pCargo, pEnemy, false},
                {"carrier has hangars", TargetConstraintType::CanHaveFighters, &carrier, nullptr, true},
                {"light frigate has none", TargetConstraintType::CanHaveFighters, pEnemy, nullptr, false},
                {"trader is a cargo ship", TargetConstraintType::IsCargoShip, pCargo, nullptr, true},
                {"carrier is not", TargetConstraintType::IsCargoShip, &carrier, nullptr, false},
            };
            for (const Case& c : cases)
            {
                // A new filter for each row, because constraints are appended and those of earlier
                // rows would otherwise still apply.
                TargetFilter filter;
                filter.spaces.PushBack(TargetSpaceType::Normal);
                filter.spaces.PushBack(TargetSpaceType::Phase);
                // The three object types cover the carrier, the frigates and the fighter, so no
                // row is refused because of its kind.
                filter.objects.PushBack(TargetObjectType::CapitalShip);
                filter.objects.PushBack(TargetObjectType::Frigate);
                filter.objects.PushBack(TargetObjectType::Fighter);
                filter.constraints.PushBack(c.constraint);
                EXPECT_EQ(filter.IsValidTarget(c.pTarget, c.pCaster, nullptr, nullptr, false, false, TargetRangeInfo()),
                          c.isMet)
                    << c.name;
            }
            // An envoy is a frigate with the envoy role; a trader has none.
            TargetFilter envoys;
            envoys.spaces.PushBack(TargetSpaceType::Normal);
            envoys.objects.PushBack(TargetObjectType::EnvoyFrigate);
            EXPECT_FALSE(envoys.IsValidTarget(pCargo, &carrier, nullptr, nullptr, false, false, TargetRangeInfo()));
            // The link to the carrier is cleared before the release, so the ship does not go away
            // while still tied to it.
            pCargo->GetICargoShipPtr()->SetDropoffModule(nullptr);
            galaxy.ReleaseEntity(pCargo);
        });
}

} // namespace
} // namespace Yarv
