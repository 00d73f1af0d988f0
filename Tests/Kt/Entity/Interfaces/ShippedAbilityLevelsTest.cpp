/*
 * Creates capital ships and frigates by definition name in one gravity well and checks how the
 * abilities they carry gain levels. Each test walks a table of ship and ability pairs: it creates
 * the ship, looks the ability up by name, and then uses two handles. The ability itself answers
 * for level, cost and cooldown, while the slot number is what the capital ship's own level calls
 * take. Levels count from 0, and -1 means the ability is not yet learnt.
 */
#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

class ShippedAbilityLevelsTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3());
    }

    // Hands back the slot as well as the ability, since the callers need both. gtest's fatal
    // assertions work only in functions returning void, so the check here is an EXPECT and each
    // caller asserts on the slot itself.
    IAbility& FindShippedAbility(Entity* pOwner, const wchar_t* name, int& outSlot)
    {
        const IAbilityContainer& abilities = *pOwner->GetIAbilityContainerPtr();
        outSlot = abilities.FindAbilityIndex(EntityDefName(name));
        EXPECT_NE(outSlot, -1) << "the ship carries the ability";
        return *abilities.GetAbility(outSlot)->GetIAbilityPtr();
    }

    Entity* m_pWell = nullptr;
};

constexpr UISimulationContext SIMULATION = UISimulationContext::Simulation;

// Our capital ships buy the levels of their fleet abilities: a new ship knows none of them, its
// first point buys level 0 at once, level 1 waits for experience level 2 and level 2 for level 4,
// and then the ability is at its top. Each level spends more antimatter and recovers sooner.
TEST_F(ShippedAbilityLevelsTest, CapitalShipsBuyEachLevelOfTheirFleetAbilitiesUpToTheThird)
{
    // Both arrays are indexed by ability level, so the repair field at level 1 costs 70 and
    // recovers in 27.
    const struct
    {
        const wchar_t* ship;
        const wchar_t* ability;
        float antiMatter[3];
        float cooldown[3];
    } cases[] = {
        {L"CapitalShip_Sorr_Battleship", L"Ability_Sorr_RepairField", {60.0f, 70.0f, 80.0f}, {30.0f, 27.0f, 24.0f}},
        {L"CapitalShip_Halden_Carrier", L"Ability_Halden_MineField", {50.0f, 60.0f, 70.0f}, {60.0f, 50.0f, 40.0f}},
    };
    float offset = 3000.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.ability));
        Entity* const pShip = CreateShip(c.ship, 0, m_pWell, Vector3(offset, 0.0f, 0.0f));
        offset += 1000.0f;
        ICapitalShip& ship = *pShip->GetICapitalShipPtr();
        // The first pass of the loop below buys level 0 without touching experience, so the point
        // it spends has to be there once this call is done.
        ship.InitializeBuiltShip(0);
        int slot = -1;
        IAbility& ability = FindShippedAbility(pShip, c.ability, slot);
        ASSERT_NE(slot, -1);
        EXPECT_EQ(ability.GetLevel(SIMULATION), -1);
        EXPECT_EQ(ability.GetAntiMatterCost(SIMULATION), 0.0f) << "nothing to spend before the first level";
        EXPECT_FALSE(ability.CanUseAbility(true, false, SIMULATION)) << "not learnt";

        // Indexed by the ability level about to be bought. For level 1 the purchase is first
        // refused, experience is then set to 2, and the same question is answered with
        // CAN_INCREASE.
        const int experienceLevels[3] = {0, 2, 4};
        for (int level = 0; level < 3; ++level)
        {
            SCOPED_TRACE(level);
            if (level > 0)
            {
                EXPECT_EQ(ship.GetCanIncreaseAbilityLevelStatus(slot, false, SIMULATION),
                          CanIncreaseAbilityLevelStatus::REQUIRES_HIGHER_LEVEL);
                ship.SetExperienceLevel(experienceLevels[level], false);
            }
            // Fatal, so a refused purchase ends the test here instead of failing every check that
            // follows it.
            ASSERT_EQ(ship.GetCanIncreaseAbilityLevelStatus(slot, false, SIMULATION),
                      CanIncreaseAbilityLevelStatus::CAN_INCREASE);
            ship.IncreaseAbilityLevel(slot);
            EXPECT_EQ(ability.GetLevel(SIMULATION), level);
            EXPECT_FLOAT_EQ(ability.GetAntiMatterCost(SIMULATION), c.antiMatter[level]);
            EXPECT_FLOAT_EQ(ability.GetCooldownTime(), c.cooldown[level]);
        }
        EXPECT_TRUE(ability.IsMaxLevel(SIMULATION));
        EXPECT_EQ(ship.GetCanIncreaseAbilityLevelStatus(slot, false, SIMULATION),
                  CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL);
    }
}

// The same abilities on frigates are known at their first level from the start; the overdrive and
// the errand abilities (settling a planet) have that one level only, on a capital ship too, where no
// point can raise it.
TEST_F(ShippedAbilityLevelsTest, FrigatesKnowTheFirstLevelAndErrandAbilitiesHaveOnlyThat)
{
    const struct
    {
        const wchar_t* ship;
        const wchar_t* ability;
        // Whether level 0 is already the top. The repair field is false because it has two more
        // levels to gain.
        bool isMaxLevel;
    } cases[] = {
        {L"Frigate_Halden_Heavy", L"Ability_Halden_Overdrive", true},
        {L"CapitalShip_Halden_Battleship", L"Ability_Halden_Overdrive", true},
        {L"Frigate_Sorr_Support", L"Ability_Sorr_RepairField", false},
        {L"Frigate_Halden_Colony", L"Ability_Halden_Colonize", true},
        {L"CapitalShip_Sorr_Colony", L"Ability_Sorr_Colonize", true},
    };
    float offset = 3000.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.ability));
        Entity* const pShip = CreateShip(c.ship, 0, m_pWell, Vector3(offset, 0.0f, 0.0f));
        offset += 1000.0f;
        int slot = -1;
        const IAbility& ability = FindShippedAbility(pShip, c.ability, slot);
        ASSERT_NE(slot, -1);
        EXPECT_EQ(ability.GetLevel(SIMULATION), 0);
        EXPECT_EQ(ability.IsMaxLevel(SIMULATION), c.isMaxLevel);
        // Null for the frigates, which skip this block. A capital ship row therefore has to be one
        // whose ability is at its top from the start, or the expectation below fails.
        if (ICapitalShip* const pCapitalShip = pShip->GetICapitalShipPtr())
        {
            pCapitalShip->InitializeBuiltShip(0);
            EXPECT_EQ(pCapitalShip->GetCanIncreaseAbilityLevelStatus(slot, false, SIMULATION),
                      CanIncreaseAbilityLevelStatus::ALREADY_MAX_LEVEL);
        }
    }
}

} // namespace
} // namespace Yarv
