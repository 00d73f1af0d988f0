/*
 * Plays a short harness game whose script, on one tick, records what ShipExhaustEffects reports
 * for capital ships, frigates, fighters and two entry vehicles, then judges the records after the
 * run. The script lambda and the test body share two locals captured by reference: the list of
 * sightings and a copy of the trail parameters. The trail definition is global, so the test blanks
 * it before the game, copies it during the game and puts it back afterwards.
 */
#include "Kt/Render/Effect/ShipExhaustEffects.h"

#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/ExhaustTrailEffect.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::Harness;

// Who the engines of each kind of craft in the carrier game show: a ship its owner, a vehicle the
// player of the ship that launched it, a vehicle nobody launched no player. The shipped trail
// parameters are read when the game starts.
TEST(ShipExhaustEffectsTest, EnginesShowTheirPlayersColourAndTheShippedTrailParametersAreRead)
{
    ExhaustTrailDef& def = GetMutableExhaustTrailDef();
    const ExhaustTrailDef kept = def;
    // Zeroed so that the values checked at the end can only come from the game's own loading, not
    // from an earlier test in the same process.
    def.segmentLifeTime = 0.0f;
    def.segmentMaxLength = 0.0f;
    def.segmentMaxAngle = 0.0f;

    struct Seen
    {
        std::wstring definition;
        int ownerIndex;
        int exhaustIndex;
        bool hasOwnerColour;
    };
    std::vector<Seen> seen;
    ExhaustTrailDef read;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Carrier};
    options.isCommanding = false;
    options.script = [&](Game& game, int tick)
    {
        if (tick != 3)
        {
            return;
        }
        // Copied while the game runs, because the global is restored before the expectations look
        // at it.
        read = GetExhaustTrailDef();
        Galaxy& galaxy = game.GetGalaxy();
        const auto look = [&seen](Entity& entity, int ownerIndex)
        {
            const int exhaustIndex = ShipExhaustEffects::GetExhaustPlayerIndex(entity);
            // Compared here, while the entity still exists; for owner -1 the colour must equal
            // what GetPlayerColor gives for -1.
            const bool hasOwnerColour =
                ShipExhaustEffects::GetExhaustColor(entity) == g_HUDColor.GetPlayerColor(ownerIndex, 1.0f);
            seen.push_back({entity.GetEntityDef()->GetName().GetText(), ownerIndex, exhaustIndex, hasOwnerColour});
        };
        Entity* pCarrier = nullptr;
        for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate, EntityType::Fighter})
        {
            const EntityList& entities = galaxy.GetEntityListOfType(type);
            for (auto it = entities.Begin(); it != entities.End(); ++it)
            {
                look(**it, IPlayerOwned::GetEntityPlayerOwnerIndex(*it));
                // Keeps the first capital ship met: once set, the pointer stays, and frigates or
                // fighters never replace it.
                pCarrier = pCarrier == nullptr && type == EntityType::CapitalShip ? *it : pCarrier;
            }
        }
        // A failed ASSERT inside the lambda leaves only the lambda; the test body still goes on to
        // its own checks.
        ASSERT_NE(pCarrier, nullptr);
        const int carrierOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pCarrier);
        EntryVehicleImpactInfo impact;
        Entity* const pLaunched =
            IEntryVehicle::Launch(EntityDefName(L"EntryVehicle_Halden"), *pCarrier, GalaxyPositionOffset(), impact);
        ASSERT_NE(pLaunched, nullptr);
        // The expected index is the carrier's owner, so the launcher's player is what gets tested.
        look(*pLaunched, carrierOwner);
        Entity* const pAlone = galaxy.CreateEntity(EntityDefName(L"EntryVehicle_Halden"));
        ASSERT_NE(pAlone, nullptr);
        look(*pAlone, -1);
        galaxy.ReleaseEntity(pLaunched);
        galaxy.ReleaseEntity(pAlone);
    };
    Harness harness(options);
    harness.RunNewGame(5);
    // Restored ahead of the checks, since a failing ASSERT_GE would return early and leave the
    // global changed for later tests.
    def = kept;

    EXPECT_FLOAT_EQ(read.segmentLifeTime, 1.2f);
    EXPECT_FLOAT_EQ(read.segmentMaxLength, 40.0f);
    EXPECT_FLOAT_EQ(read.segmentMaxAngle, 10.0f);

    // The carrier game: player 0's carrier and fighters, player 1's frigate, then the two vehicles.
    ASSERT_GE(seen.size(), 4u);
    // Both players must turn up, or an index stuck at one player could pass the loop.
    bool hasPlayer0 = false;
    bool hasPlayer1 = false;
    for (const Seen& entry : seen)
    {
        SCOPED_TRACE(std::string(entry.definition.begin(), entry.definition.end()));
        EXPECT_EQ(entry.exhaustIndex, entry.ownerIndex);
        EXPECT_TRUE(entry.hasOwnerColour);
        hasPlayer0 = hasPlayer0 || entry.ownerIndex == 0;
        hasPlayer1 = hasPlayer1 || entry.ownerIndex == 1;
    }
    EXPECT_TRUE(hasPlayer0 && hasPlayer1);
    // The script looks at the launched vehicle second to last and the lone one last; the size
    // check above keeps this index valid.
    EXPECT_EQ(seen[seen.size() - 2].exhaustIndex, 0) << "the launched vehicle shows the carrier's player";
    EXPECT_EQ(seen.back().exhaustIndex, -1) << "a vehicle nobody launched shows no player";
}

} // namespace
} // namespace Yarv
