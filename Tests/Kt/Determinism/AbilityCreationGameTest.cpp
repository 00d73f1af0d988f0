#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// What one ability carrier holds: per slot the definition named there and the ability entity found
// there, with how many of the galaxy's abilities name the carrier as owner.
struct CarrierAbilities
{
    std::wstring carrier;
    int carrierID = -1;
    std::vector<std::wstring> named;
    std::vector<std::wstring> held;
    std::vector<int> heldIDs;
    std::vector<int> levels;
    // Per slot: the ability's levels are its own (bought by capital ships), not fixed or researched.
    std::vector<bool> intrinsic;
    int ownedCount = 0;
};

std::vector<CarrierAbilities> InspectCarriers(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    std::map<const Entity*, int> ownedCounts;
    const EntityList& abilities = galaxy.GetEntityListOfType(EntityType::Ability);
    for (auto it = abilities.Begin(); it != abilities.End(); ++it)
    {
        ++ownedCounts[(*it)->GetIAbilityPtr()->GetOwner()];
    }
    std::vector<CarrierAbilities> carriers;
    for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate, EntityType::SpaceMine})
    {
        const EntityList& list = galaxy.GetEntityListOfType(type);
        for (auto it = list.Begin(); it != list.End(); ++it)
        {
            const IAbilityContainer& container = *(*it)->GetIAbilityContainerPtr();
            const IAbilityContainerDef* pDef = container.GetAbilityContainerDefinition();
            CarrierAbilities carrier;
            carrier.carrier = (*it)->GetEntityDef()->GetName().GetText();
            carrier.carrierID = (*it)->GetEntityID();
            carrier.ownedCount = ownedCounts[*it];
            for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
            {
                carrier.named.push_back(pDef != nullptr ? pDef->abilities[slot].GetText() : L"");
                const Entity* pAbility = container.GetAbility(slot);
                carrier.held.push_back(pAbility != nullptr ? pAbility->GetEntityDef()->GetName().GetText() : L"");
                carrier.heldIDs.push_back(pAbility != nullptr ? pAbility->GetEntityID() : -1);
                carrier.levels.push_back(
                    pAbility != nullptr ? pAbility->GetIAbilityPtr()->GetLevel(UISimulationContext::Simulation) : -2);
                carrier.intrinsic.push_back(pAbility != nullptr &&
                                            pAbility->GetIAbilityPtr()->GetDefinition().m_levelSourceType ==
                                                IAbilityDef::LevelSourceType::Intrinsic);
                EXPECT_TRUE(pAbility == nullptr || pAbility->GetIAbilityPtr()->GetOwner() == *it);
            }
            carriers.push_back(carrier);
        }
    }
    return carriers;
}

// Every frigate and capital ship of our data, for player 0 at the first star, and the mines that the
// frigates knowing a minefield lay.
void PlaceEveryAbilityCarrier(Game& game)
{
    Entity& star = **game.GetGalaxy().GetEntityListOfType(EntityType::Star).Begin();
    Harness::PrepareWellForBattle(game, star);
    const EntitySystem& entities = *EntitySystem::GetActive();
    // Clear of the star's body, which pushes colliding ships out of it.
    float offset = -10000.0f;
    for (int i = 0; i < entities.GetNumEntries(); ++i)
    {
        const EntityDef* pDef = entities.GetEntryDef(i);
        if (pDef == nullptr ||
            (pDef->GetEntityType() != EntityType::Frigate && pDef->GetEntityType() != EntityType::CapitalShip))
        {
            continue;
        }
        Entity* pShip = Harness::PlaceShip(game, star, pDef->GetName().GetText(), 0, Vector3(offset, 0.0f, 20000.0f),
                                           Vector3(1.0f, 0.0f, 0.0f));
        offset += 800.0f;
        const wchar_t* const mineField[] = {L"Ability_Halden_MineField", L"Ability_Sorr_MineField"};
        for (const wchar_t* name : mineField)
        {
            if (Entity* pAbility = pShip->GetIAbilityContainerPtr()->FindAbility(EntityDefName(name)))
            {
                if (pAbility->GetIAbilityPtr()->GetLevel(UISimulationContext::Simulation) == 0)
                {
                    Harness::ApplyAbilityBuff(*pShip, *pAbility);
                }
            }
        }
    }
    game.GetGalaxy().FlushCreatedEntities();
}

// Each carrier's abilities are made once, by the carrier's own set-up: every slot its definition
// names holds an ability of that name owned by the carrier, no other ability names it as owner, and
// frigates and mines know the first level of every ability, where capital ships have yet to buy the
// levels they buy. A save keeps the same abilities with the same ids and levels, and the game goes
// on alike from it.
TEST(AbilityCreationGameTest, EveryCarrierHoldsEachNamedAbilityOnceAndASaveKeepsThem)
{
    constexpr int CREATION_SAVE_TICK = 5;
    constexpr int CREATION_END_TICK = 30;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    options.setUp = &PlaceEveryAbilityCarrier;
    std::vector<CarrierAbilities> seen;
    options.inspectAtEnd = [&seen](Game& game) { seen = InspectCarriers(game); };
    Harness harness(options);
    const CheckSums first = harness.RunNewGame(CREATION_END_TICK, CREATION_SAVE_TICK, L"AbilityCreation");
    const std::vector<CarrierAbilities> created = seen;

    int mines = 0;
    int namedTotal = 0;
    for (const CarrierAbilities& carrier : created)
    {
        SCOPED_TRACE(std::string(carrier.carrier.begin(), carrier.carrier.end()));
        const bool isCapitalShip = carrier.carrier.rfind(L"CapitalShip_", 0) == 0;
        mines += carrier.carrier.rfind(L"SpaceMine_", 0) == 0 ? 1 : 0;
        int named = 0;
        for (size_t slot = 0; slot < carrier.named.size(); ++slot)
        {
            SCOPED_TRACE(slot);
            EXPECT_EQ(carrier.held[slot], carrier.named[slot]);
            if (!carrier.named[slot].empty())
            {
                ++named;
                EXPECT_EQ(carrier.levels[slot], isCapitalShip && carrier.intrinsic[slot] ? -1 : 0);
            }
        }
        EXPECT_EQ(carrier.ownedCount, named);
        namedTotal += named;
    }
    // The mine layers' fields, up to the star's eight mines for the player, each mine with its strike.
    EXPECT_EQ(mines, 8);
    EXPECT_GT(namedTotal, 20);

    const CheckSums continued = harness.ContinueSavedGame(L"AbilityCreation", CREATION_END_TICK);
    ASSERT_EQ(continued.size(), first.size() - CREATION_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[CREATION_SAVE_TICK + i]) << "tick " << CREATION_SAVE_TICK + i;
    }
    ASSERT_EQ(seen.size(), created.size());
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].carrierID, created[i].carrierID);
        EXPECT_EQ(seen[i].held, created[i].held);
        EXPECT_EQ(seen[i].heldIDs, created[i].heldIDs);
        EXPECT_EQ(seen[i].levels, created[i].levels);
        EXPECT_EQ(seen[i].ownedCount, created[i].ownedCount);
    }
}

} // namespace
} // namespace Yarv
