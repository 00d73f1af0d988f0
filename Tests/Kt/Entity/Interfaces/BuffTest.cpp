/*
 * Tests buffs and abilities end to end, from how buffs stack, fire, add up and expire to how
 * abilities are paid for, auto-cast, ordered, saved and loaded. The helper functions at the top
 * build entity definitions as text, and the fixture's set-up registers them by name, so a test
 * creates ships and planets from them and drives time by hand. Entities made or released take
 * effect at a flush of the galaxy, which the fixture's helpers do after creating, applying or
 * updating. The last tests write a galaxy to text, damage its lists of held entities or the state
 * of a ship, and check what a second galaxy keeps after loading it.
 */
#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeapon.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/TargetFilter.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Entity/Types/Planet.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::PlayerSystemTest;

// Gives the same value for levels 0, 1 and 2, so a test that uses several levels reads one number
// at whichever of them it asks for. LevelTable("range", 6000.0f) gives the line "range" and then
// "Level:0 6000.000000" to "Level:2 6000.000000", one tab deeper. The tab argument shifts the
// whole table when it sits inside another block.
std::string LevelTable(const std::string& label, float value, const std::string& tab = "")
{
    std::string text = tab + label + "\n";
    for (int i = 0; i < 3; ++i)
    {
        text += tab + "\tLevel:" + std::to_string(i) + " " + std::to_string(value) + "\n";
    }
    return text;
}

// A buff: its stacking rule, then the given action and modifier lists.
std::string BuffText(int stackingLimit, const char* reapply, bool firstSpawnerStacks, const std::string& lists)
{
    std::string text = "TXT\nentityType \"Buff\"\nonReapplyDuplicateType \"" + std::string(reapply) +
                       "\"\nbuffStackingLimitType \"ForAllPlayers\"\nstackingLimit " + std::to_string(stackingLimit) +
                       "\n";
    // The key about the first spawner belongs to a definition with a limit; with a limit of 0 it
    // is left out, which is also how a definition without a limit is written back by the save
    // checked further down.
    if (stackingLimit > 0)
    {
        text += std::string("allowFirstSpawnerToStack ") + (firstSpawnerStacks ? "TRUE" : "FALSE") + "\n";
    }
    return text + "buffExclusivityForAIType \"NotExclusive\"\nisInterruptable FALSE\nisChannelling FALSE\n" + lists;
}

// Joins the lists in the fixed order of a buff definition, with no instant actions and no bool
// modifiers. The counts are not taken from the texts: a caller that passes two modifier blocks
// must also pass modifierCount 2, or the number in the text and the blocks after it disagree.
std::string Lists(const std::string& periodic, const std::string& overTime, const std::string& modifiers,
                  const std::string& finish, int periodicCount = 0, int overTimeCount = 0, int modifierCount = 0,
                  int finishCount = 0)
{
    return "numInstantActions 0\nnumPeriodicActions " + std::to_string(periodicCount) + "\n" + periodic +
           "numOverTimeActions " + std::to_string(overTimeCount) + "\n" + overTime + "numEntityModifiers " +
           std::to_string(modifierCount) + "\n" + modifiers + "numEntityBoolModifiers 0\nnumFinishConditions " +
           std::to_string(finishCount) + "\n" + finish;
}

// The block's own keys stand one tab in, so the value table is given a tab as well and its levels
// end up two tabs deep.
std::string Modifier(const char* kind, float value)
{
    return "entityModifier\n\tbuffEntityModifierType \"" + std::string(kind) + "\"\n" +
           LevelTable("value", value, "\t");
}

// A buff with these lists does nothing to its owner except take a place in its list, which is all
// the stacking and passive ability tests need.
const std::string NO_LISTS = Lists("", "", "", "");

// The settings of an ability that vary between tests. The defaults describe a plain one: a single
// fixed level, not an ultimate, and no auto-cast.
struct AbilityOptions
{
    // "ResearchWithoutBase" and "Intrinsic" need a further key in the definition, which
    // AbilityTail adds when it meets one of these two texts.
    const char* levelSource = "FixedLevel0";
    int maxNumLevels = 1;
    bool isUltimate = false;
    // Null means that the ability cannot be auto-cast. Any text both names the condition and turns
    // isAutoCastAvailable on.
    const char* aiUseTime = nullptr;
    // A fraction of the hull, not a percentage: with 0.5 and 100 hull points, a ship at 70 has
    // lost 0.3 and is held back, and one at 50 has lost 0.5 and may cast.
    float damageTakenPerc = 0.0f;
};

// Fixture with the test definitions, two flush-aware makers for planets and frigates, and the
// helpers that apply and update buffs. Entities live in the galaxy of the base fixture; the
// references handed out here do not own them.
class BuffTest : public PlayerSystemTest
{
protected:
    // Builds the definitions first and calls the base set-up last, so that extraDefinitions is
    // already filled when the base runs. A new definition must be added before that call.
    void SetUp() override
    {
        // The filter accepts a planet without an owner, so tests that colonise create theirs with
        // the owner index -1. The delay of 10 seconds sets the times of the colony ship test: used
        // at 1 s, it is still under way at 6 s and done by the update at 11.5 s.
        const std::string colonizeAction =
            "buffInstantActionType \"ColonizePlanet\"\ninstantActionTriggerType \"AlwaysPerform\"\n"
            "targetFilter\n\tnumOwnerships 1\n\townership \"NoOwner\"\n\tnumObjects 1\n\tobject \"Planet\"\n"
            "\tnumSpaces 1\n\tspace \"Normal\"\n\tnumConstraints 1\n\tconstraint \"IsColonizable\"\n" +
            LevelTable("range", 6000.0f) + "delayUntilColonization 10.0\nentryVehicleType \"\"\n" +
            LevelTable("numEntryVehicles", 0.0f) +
            "travelTime 4.0\nentryVehicleLaunchInfo\n\teffectAttachInfo\n\t\tattachType \"Center\"\n"
            "\tsmallEffectName \"\"\n\tlargeEffectName \"\"\n\tsoundID \"\"\nafterColonizeBuffType \"\"\n";
        AbilityOptions passive;
        AbilityOptions unresearched;
        unresearched.levelSource = "ResearchWithoutBase";
        AbilityOptions fiveLevels;
        fiveLevels.levelSource = "Intrinsic";
        fiveLevels.maxNumLevels = 5;
        AbilityOptions ultimate;
        ultimate.isUltimate = true;
        AbilityOptions anytime;
        anytime.aiUseTime = "Anytime";
        AbilityOptions atEnemies;
        atEnemies.aiUseTime = "OnlyWhenOrbitingEnemyPlanet";
        AbilityOptions aboutToDie;
        aboutToDie.aiUseTime = "OnlyWhenAboutToDie";
        AbilityOptions halfLost;
        halfLost.aiUseTime = "Anytime";
        halfLost.damageTakenPerc = 0.5f;
        AbilityOptions noOrder;
        noOrder.aiUseTime = "OnlyWithNoOrder";
        AbilityOptions inCombat;
        inCombat.aiUseTime = "OnlyInCombat";
        AbilityOptions calm;
        calm.aiUseTime = "NotInCombat";
        // An ability without a cost that puts TestOld on its own ship, so what decides whether it
        // may be auto-cast comes from the options passed in.
        const auto selfAbility = [](const AbilityOptions& options) {
            return "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") +
                   AbilityTail("None", 5.0f, 0.0f, options);
        };
        // Ships name abilities by slot, and the tests address those slots by number, so the order
        // of the ability lines matters. The slots of TestTimedFrigate must match the enum in the
        // hull and orders test, and TestPassiveFrigate must keep its guard in slot 1. An empty
        // name leaves its slot empty without moving the later ones.
        extraDefinitions = {
            {"TestAboutToDie", selfAbility(aboutToDie)},
            {"TestHalfLost", selfAbility(halfLost)},
            {"TestNoOrder", selfAbility(noOrder)},
            {"TestInCombat", selfAbility(inCombat)},
            {"TestCalm", selfAbility(calm)},
            {"TestTimedFrigate", "TXT\nentityType \"Frigate\"\nhasLevels FALSE\nMaxHullPoints 100.0\n"
                                 "ability:0 \"TestAboutToDie\"\nability:1 \"TestHalfLost\"\nability:2 \"TestNoOrder\"\n"
                                 "ability:3 \"TestInCombat\"\nability:4 \"TestCalm\"\nMaxAntiMatter 0.0\n"
                                 "AntiMatterRestoreRate 0.0\n"},
            {"TestPassive",
             "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") + AbilityTail("Passive", 0.0f, 0.0f, passive)},
            {"TestPassiveGuard", "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") +
                                     AbilityTail("Passive", 0.0f, 0.0f, aboutToDie)},
            {"TestPassiveAnytime",
             "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") + AbilityTail("Passive", 0.0f, 0.0f, anytime)},
            {"TestPassiveFrigate", "TXT\nentityType \"Frigate\"\nhasLevels FALSE\nMaxHullPoints 100.0\n"
                                   "ability:0 \"TestPassiveAnytime\"\nability:1 \"TestPassiveGuard\"\n"
                                   "ability:2 \"TestBoost\"\nability:3 \"\"\nability:4 \"\"\nMaxAntiMatter 100.0\n"
                                   "AntiMatterRestoreRate 0.0\n"},
            {"TestUnresearched", "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") +
                                     AbilityTail("None", 5.0f, 0.0f, unresearched)},
            {"TestFiveLevels",
             "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") + AbilityTail("None", 5.0f, 0.0f, fiveLevels)},
            {"TestUltimate", "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") +
                                 AbilityTail("AntiMatter", 5.0f, 40.0f, ultimate)},
            {"TestAnytime",
             "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") + AbilityTail("None", 5.0f, 0.0f, anytime)},
            {"TestAtEnemies",
             "TXT\nentityType \"Ability\"\n" + SelfBuffAction("TestOld") + AbilityTail("None", 5.0f, 0.0f, atEnemies)},
            {"TestCasterFrigate", "TXT\nentityType \"Frigate\"\nability:0 \"TestPassive\"\n"
                                  "ability:1 \"TestUnresearched\"\nability:2 \"TestFiveLevels\"\n"
                                  "ability:3 \"TestUltimate\"\nability:4 \"TestBoost\"\n"
                                  "MaxAntiMatter 100.0\nAntiMatterRestoreRate 2.0\n"},
            {"Weapon", "TXT\nentityType \"Weapon\"\n"},
            {"TestArmedFrigate", "TXT\nentityType \"Frigate\"\nNumWeapons 1\nWeapon\n\tWeaponType \"Projectile\"\n"
                                 "MaxAntiMatter 0.0\nAntiMatterRestoreRate 0.0\n"},
            {"TestAutoFrigate", "TXT\nentityType \"Frigate\"\nability:0 \"TestAnytime\"\n"
                                "ability:1 \"TestAtEnemies\"\nability:2 \"\"\nability:3 \"\"\nability:4 \"\"\n"
                                "MaxAntiMatter 0.0\nAntiMatterRestoreRate 0.0\n"},
            {"TestGate", BuffText(0, "PrioritizeNewBuffs", false,
                                  "numInstantActions 0\nnumPeriodicActions 0\nnumOverTimeActions 0\n"
                                  "numEntityModifiers 0\nnumEntityBoolModifiers 1\n"
                                  "entityBoolModifier \"IsPhaseGateEndPoint\"\nnumFinishConditions 0\n")},
            {"TestCheapen", BuffText(0, "PrioritizeNewBuffs", false,
                                     Lists("", "", Modifier("AntimatterCostOfNonUltimates", -1.0f), "", 0, 0, 1))},
            {"TestColonize", "TXT\nentityType \"Ability\"\n" + colonizeAction + AbilityTail("None", 20.0f, 0.0f)},
            {"TestBoost", "TXT\nentityType \"Ability\"\nbuffInstantActionType \"ApplyBuffToSelf\"\n"
                          "instantActionTriggerType \"AlwaysPerform\"\nbuffType \"TestRange\"\n" +
                              Effect() + AbilityTail("AntiMatter", 10.0f, 30.0f)},
            {"TestColonyFrigate", "TXT\nentityType \"Frigate\"\nability:0 \"TestColonize\"\nability:1 \"\"\n"
                                  "ability:2 \"\"\nability:3 \"TestBoost\"\nability:4 \"\"\n"
                                  "MaxAntiMatter 100.0\nAntiMatterRestoreRate 2.0\n"},
            {"TestOld", BuffText(1, "PrioritizeOldBuffs", false, NO_LISTS)},
            {"TestNew", BuffText(1, "PrioritizeNewBuffs", false, NO_LISTS)},
            {"TestThree", BuffText(3, "PrioritizeOldBuffs", false, NO_LISTS)},
            {"TestRange",
             BuffText(0, "PrioritizeNewBuffs", false,
                      Lists("", "", Modifier("WeaponRange", 0.1f) + Modifier("WeaponRange", 0.2f), "", 0, 0, 2))},
            {"TestCooldownUp", BuffText(0, "PrioritizeNewBuffs", false,
                                        Lists("", "", Modifier("AbilityCooldownRate", 0.5f), "", 0, 0, 1))},
            {"TestCooldownDown", BuffText(0, "PrioritizeNewBuffs", false,
                                          Lists("", "", Modifier("AbilityCooldownRate", -0.5f), "", 0, 0, 1))},
            {"TestPeriodic",
             BuffText(0, "PrioritizeNewBuffs", false,
                      Lists("periodicAction\n\tactionCountType \"Finite\"\n" + LevelTable("actionCount", 3.0f, "\t") +
                                LevelTable("actionIntervalTime", 2.0f, "\t") +
                                "\tbuffInstantActionType \"GiveCreditsToPlayer\"\n"
                                "\tinstantActionTriggerType \"AlwaysPerform\"\n" +
                                LevelTable("credits", 10.0f, "\t") +
                                "\teffectInfo\n\t\teffectAttachInfo\n\t\t\tattachType \"Center\"\n"
                                "\t\tsmallEffectName \"\"\n\t\tlargeEffectName \"\"\n\t\tsoundID \"\"\n",
                            "", "", "finishCondition\n\tfinishConditionType \"AllPeriodicActionsDone\"\n", 1, 0, 0,
                            1))},
            {"TestEarn", BuffText(0, "PrioritizeNewBuffs", false,
                                  Lists("",
                                        "overTimeAction\n\tbuffOverTimeActionType \"EarnCredits\"\n" +
                                            LevelTable("earnRate", 10.0f, "\t"),
                                        "", "", 0, 1))},
            {"TestDrain", BuffText(0, "PrioritizeNewBuffs", false,
                                   Lists("",
                                         "overTimeAction\n\tbuffOverTimeActionType \"DrainAntiMatter\"\n" +
                                             LevelTable("drainAntiMatterRate", 100.0f, "\t"),
                                         "", "", 0, 1))},
            {"TestDelayed",
             BuffText(0, "PrioritizeNewBuffs", false,
                      Lists("", "", Modifier("WeaponRange", 1.0f),
                            "finishCondition\n\tfinishConditionType \"TimeElapsed\"\n" + LevelTable("time", 1.0f, "\t"),
                            0, 0, 1, 1))},
        };
        // Last on purpose: the base set-up has to see the filled definitions.
        PlayerSystemTest::SetUp();
    }

    // An effect block with a centre attachment and no effect or sound named, for the definitions
    // that require the block but do not depend on what is shown.
    static std::string Effect()
    {
        return "effectInfo\n\teffectAttachInfo\n\t\tattachType \"Center\"\n\tsmallEffectName \"\"\n"
               "\tlargeEffectName \"\"\n\tsoundID \"\"\n";
    }

    // Writes the part of an ability that follows its action. Several keys exist only for certain
    // settings: a research subject for "ResearchWithoutBase", a required experience table for
    // "Intrinsic", a cost table for "AntiMatter", and the cooldown with the order acknowledgement
    // for all but "Passive". An argument whose key is not written is ignored, such as the
    // antimatter amount of an ability with cost "None".
    static std::string AbilityTail(const char* cost, float cooldown, float antiMatter,
                                   const AbilityOptions& options = AbilityOptions())
    {
        // Copied into a string so that the comparisons below compare the text; comparing two const
        // char pointers would compare addresses.
        const std::string source = options.levelSource;
        std::string text = std::string("needsToFaceTarget FALSE\ncanCollideWithTarget TRUE\nmoveThruTarget FALSE\n") +
                           "isUltimateAbility " + (options.isUltimate ? "TRUE" : "FALSE") + "\nmaxNumLevels " +
                           std::to_string(options.maxNumLevels) + "\nlevelSourceType \"" + source + "\"\n";
        // The research is not done in the test that uses this source, which is how
        // TestUnresearched comes to have no valid level.
        if (source == "ResearchWithoutBase")
        {
            text += "improveSourceResearchSubject \"TestArmor\"\n";
        }
        // A requirement of 0 at every level in the table, so a ship of no experience has this
        // ability at level 0 from its creation.
        if (source == "Intrinsic")
        {
            text += LevelTable("minExperienceLevelRequired", 0.0f);
        }
        // Condition, target condition and availability change together: either all three describe
        // an ability that can be auto-cast, or both texts are "Invalid" and the flag is FALSE. The
        // default switch stays FALSE in both cases, so a test must enable auto-casting itself.
        const bool isAutoCast = options.aiUseTime != nullptr;
        text += std::string("aiUseTime \"") + (isAutoCast ? options.aiUseTime : "Invalid") +
                "\"\naiUseTargetCondition \"" + (isAutoCast ? "Any" : "Invalid") + "\"\nisAutoCastAvailable " +
                (isAutoCast ? "TRUE" : "FALSE") +
                "\nisAutoCastOnByDefault FALSE\npickRandomPlanetToExploreForAutoCastTarget FALSE\n"
                "ignoreNonCombatShipsForAutoCastTarget TRUE\nonlyAutoCastWhenDamageTakenExceedsPerc " +
                std::to_string(options.damageTakenPerc) + "\nuseCostType \"" + std::string(cost) + "\"\n";
        if (std::string(cost) == "AntiMatter")
        {
            text += LevelTable("antiMatterCost", antiMatter);
        }
        // A passive ability has neither a cooldown nor an order to acknowledge, so the cooldown
        // passed for it, 0 in all the calls here, does not reach the text.
        if (std::string(cost) != "Passive")
        {
            text += LevelTable("cooldownTime", cooldown) + "orderAcknowledgementType \"Invalid\"\n";
        }
        return text + "researchPrerequisites\n\tNumResearchPrerequisites 0\nnameStringID \"\"\ndescStringID \"\"\n";
    }

    // The action part of an ability that applies the named buff to its own ship; AbilityTail must
    // follow it to complete the definition.
    static std::string SelfBuffAction(const char* buffType)
    {
        return "buffInstantActionType \"ApplyBuffToSelf\"\ninstantActionTriggerType \"AlwaysPerform\"\nbuffType \"" +
               std::string(buffType) + "\"\n" + Effect();
    }

    // Sets the game clock in both its forms, whole hundredths of a second and seconds. Adding 0.5
    // before the cast rounds to the nearest hundredth instead of cutting down a product that falls
    // just below a whole number: 2.5 s gives 250.5 and so 250. Meant for times of 0 or more.
    static void SetTime(float seconds) { g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0f + 0.5f), seconds); }

    // An owner index of -1 makes a planet that belongs to nobody. The flush brings the new entity
    // into the galaxy before the test goes on. The cast is unchecked and relies on TestPlanet
    // being defined as a planet.
    Planet& MakePlanet(int ownerIndex)
    {
        Entity* pEntity = CreateOwned(L"TestPlanet", ownerIndex);
        m_Galaxy.FlushCreatedEntities();
        return *static_cast<Planet*>(pEntity);
    }

    // The well becomes the parent before the flush, so the ship already has its place when its
    // creation is completed. The type must name a frigate definition, since the cast to Frigate is
    // not checked.
    Frigate& MakeFrigate(Entity& well, int ownerIndex, const wchar_t* type = L"TestColonyFrigate")
    {
        Entity* pEntity = CreateOwned(type, ownerIndex);
        pEntity->GetIChildPtr()->SetParent(&well);
        m_Galaxy.FlushCreatedEntities();
        return *static_cast<Frigate*>(pEntity);
    }

    // Applies a buff with the same entity as first and last spawner, which may be null, and with
    // no player. Buffs that pay a player need one, so the tests that measure credits call
    // ApplyBuff themselves and pass the player's entity. The flush makes the new buff part of the
    // galaxy.
    void Apply(Entity& owner, const wchar_t* type, Entity* spawner, int level, float delay = 0.0f)
    {
        owner.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(type), spawner, nullptr, spawner, nullptr, level, 0.0f,
                                                delay);
        m_Galaxy.FlushCreatedEntities();
    }

    // The levels of the buffs on the entity, in list order.
    static std::vector<int> BuffLevels(const Entity& owner)
    {
        std::vector<int> levels;
        const EntityList& buffs = owner.GetIBuffContainerPtr()->GetBuffs();
        for (auto it = buffs.Begin(); it != buffs.End(); ++it)
        {
            // A released buff can stay in the list until the galaxy flushes it; it is passed over
            // here so that a finished or replaced buff does not count as present.
            if (!(*it)->GetGalaxy()->IsEntityReleased(*it))
            {
                levels.push_back((*it)->GetIBuffPtr()->GetLevel());
            }
        }
        return levels;
    }

    // Moves the clock to an absolute time and then updates the owner's buffs once, with a step
    // argument of 0.5 whatever the clock did. Calls should therefore lie half a second apart where
    // the amount of an action matters. The flush at the end removes the buffs that finished in
    // this update.
    void UpdateBuffs(Entity& owner, float seconds)
    {
        SetTime(seconds);
        owner.GetIBuffContainerPtr()->Update(0.5f);
        m_Galaxy.FlushReleasedEntities();
    }
};

// A sum of 0 or more is added to 1, so 0.5 gives 1.5. A negative sum divides instead: -1 gives 1 /
// (1 + 1) = 0.5 and -3 gives 1 / (1 + 3) = 0.25, so the factor shrinks without reaching 0 or
// turning negative.
TEST(BuffModifierTest, SummedModifiersBecomeOneFactor)
{
    const struct
    {
        float sum;
        float multiplier;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 2.0f}, {-1.0f, 0.5f}, {-3.0f, 0.25f}, {0.5f, 1.5f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(ModifierToMultiplier(c.sum), c.multiplier) << c.sum;
    }
}

// TestRange carries two modifiers of one kind, 0.1 and 0.2, which add up to 0.3 and a factor of
// 1.3. The two cooldown buffs cancel to a total of 0, yet the positive and the negative part can
// still be read as 0.5 and -0.5, which shows that the parts are not derived from the total.
TEST_F(BuffTest, ModifiersAddUpPerKindAndKeepTheirSignsApart)
{
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0);
    Apply(ship, L"TestRange", &ship, 0);
    Apply(ship, L"TestCooldownUp", &ship, 0);
    Apply(ship, L"TestCooldownDown", &ship, 0);
    IBuffContainer& buffs = ship;
    EXPECT_FLOAT_EQ(buffs.GetFloatModifierTotal(BuffEntityModifierType::WeaponRange), 0.3f);
    EXPECT_FLOAT_EQ(buffs.GetFloatModifierMultiplier(BuffEntityModifierType::WeaponRange), 1.3f);
    EXPECT_FLOAT_EQ(buffs.GetFloatModifierTotal(BuffEntityModifierType::AbilityCooldownRate), 0.0f);
    EXPECT_FLOAT_EQ(buffs.GetFloatModifierPositive(BuffEntityModifierType::AbilityCooldownRate), 0.5f);
    EXPECT_FLOAT_EQ(buffs.GetFloatModifierNegative(BuffEntityModifierType::AbilityCooldownRate), -0.5f);
}

// Which buffs stay after a second application, by the type's stacking rule.
TEST_F(BuffTest, StackingKeepsOrReplacesByLimitLevelAndSpawner)
{
    Planet& well = MakePlanet(0);
    Frigate& spawnerA = MakeFrigate(well, 0);
    Frigate& spawnerB = MakeFrigate(well, 0);
    // The first application comes from spawnerA in all rows, so the second spawner decides whether
    // a row is about one spawner or two. The kept levels are in list order: two zeros mean that
    // both buffs stay side by side.
    const struct
    {
        const wchar_t* type;
        int firstLevel;
        Entity* secondSpawner;
        int secondLevel;
        std::vector<int> kept;
    } cases[] = {
        {L"TestOld", 1, &spawnerB, 1, {1}},      // old kept at the same level
        {L"TestOld", 1, &spawnerB, 2, {2}},      // a higher level replaces it
        {L"TestNew", 1, &spawnerB, 1, {1}},      // new replaces at the same level
        {L"TestNew", 2, &spawnerB, 1, {2}},      // a lower level is dropped
        {L"TestThree", 0, &spawnerB, 0, {0, 0}}, // another spawner stacks below the limit
        {L"TestThree", 0, &spawnerA, 1, {1}},    // the same spawner replaces its own
        {L"TestThree", 1, &spawnerA, 1, {1}},    // ...but only at a higher level
    };
    for (const auto& c : cases)
    {
        // A new owner for each row, so that buffs from the row before cannot count towards the
        // limit.
        Frigate& owner = MakeFrigate(well, 0);
        Apply(owner, c.type, &spawnerA, c.firstLevel);
        Entity* pFirst = *owner.GetBuffs().Begin();
        Apply(owner, c.type, c.secondSpawner, c.secondLevel);
        // Drops a buff that the second application replaced, so the list read below holds only
        // what stays.
        m_Galaxy.FlushReleasedEntities();
        EXPECT_EQ(BuffLevels(owner), c.kept) << c.firstLevel << " then " << c.secondLevel;
        if (std::wstring(c.type) == L"TestNew" && c.firstLevel == c.secondLevel)
        {
            // Both buffs have level 1 in this row, so the levels cannot tell a kept buff from a
            // replaced one; only the identity of the entity can.
            EXPECT_NE(*owner.GetBuffs().Begin(), pFirst) << "a replaced buff restarts as a new one";
        }
    }
}

// TestPeriodic pays 10 credits three times, 2 seconds apart, and finishes when all its periodic
// actions are done. The first payment falls in the first update, not after a first interval, so
// the last one comes at 4 s and not at 6 s.
TEST_F(BuffTest, PeriodicActionsFireOnTheirScheduleAndTheBuffEndsAfterTheLast)
{
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0);
    SetTime(0.0f);
    // Called directly and not through Apply, because the credits go to a player and Apply passes
    // none.
    ship.IBuffContainer::ApplyBuff(EntityDefName(L"TestPeriodic"), &ship, PlayerAt(0).GetOwner(), &ship, nullptr, 0,
                                   0.0f, 0.0f);
    m_Galaxy.FlushCreatedEntities();
    // Players may already own credits, so gains are measured against this amount.
    const float start = Stocks(0).credits;
    // Updates every half second: firings at 0, 2 and 4 s, at most one per update.
    const struct
    {
        float time;
        float credits;
        // At 4.0 s the third payment and the end of the buff happen in the same update: credits
        // reach 30 and the list is empty. The row at 4.5 s shows that nothing is paid after that.
        size_t buffs;
    } steps[] = {{0.0f, 10.0f, 1}, {0.5f, 10.0f, 1}, {2.0f, 20.0f, 1},
                 {3.5f, 20.0f, 1}, {4.0f, 30.0f, 0}, {4.5f, 30.0f, 0}};
    for (const auto& s : steps)
    {
        UpdateBuffs(ship, s.time);
        EXPECT_FLOAT_EQ(Stocks(0).credits - start, s.credits) << s.time;
        EXPECT_EQ(BuffLevels(ship).size(), s.buffs) << s.time;
    }
}

// Covers two actions that work by rate: one earns 10 credits a second, the other drains 100
// antimatter a second. Both need a first update that only starts their clock.
TEST_F(BuffTest, OverTimeActionsActInProportionToTheStepAfterTheFirstUpdate)
{
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0);
    SetTime(0.0f);
    ship.IBuffContainer::ApplyBuff(EntityDefName(L"TestEarn"), &ship, PlayerAt(0).GetOwner(), &ship, nullptr, 0, 0.0f,
                                   0.0f);
    m_Galaxy.FlushCreatedEntities();
    const float start = Stocks(0).credits;
    UpdateBuffs(ship, 0.0f);
    EXPECT_FLOAT_EQ(Stocks(0).credits - start, 0.0f) << "the first update steps by 0";
    // Half a second at 10 credits a second gives 5.
    UpdateBuffs(ship, 0.5f);
    EXPECT_FLOAT_EQ(Stocks(0).credits - start, 5.0f);
    // A second update in the same tick does nothing.
    ship.IBuffContainer::Update(0.5f);
    EXPECT_FLOAT_EQ(Stocks(0).credits - start, 5.0f);

    // A new frigate starts with a full pool; the drain is measured from 20.
    ship.RemoveAntiMatter(ship.GetCurrentAntiMatter());
    // Puts a known amount into the pool emptied above; it must be smaller than what the drain asks
    // for in one step.
    ship.AddAntiMatter(20.0f);
    Apply(ship, L"TestDrain", &ship, 0);
    // The drain's first update moves no time, as with the credits. The next one covers half a
    // second and asks for 100 * 0.5 = 50, more than the 20 in the pool, which ends at 0 and not
    // below.
    UpdateBuffs(ship, 1.0f);
    UpdateBuffs(ship, 1.5f);
    EXPECT_FLOAT_EQ(ship.GetCurrentAntiMatter(), 0.0f) << "100 per second drains only the 20 there are";
}

// The buff is applied at 0 s with a delay of 2 s, adds 1.0 to the weapon range and lasts 1 s. Its
// life is counted from its start, so it runs from 2 s to 3 s.
TEST_F(BuffTest, ADelayedBuffStaysInertUntilItStarts)
{
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0);
    SetTime(0.0f);
    Apply(ship, L"TestDelayed", &ship, 0, 2.0f);
    IBuffContainer& buffs = ship;
    // At 1.5 s the buff has existed for longer than its one-second life; that it is still listed
    // shows the time before the start does not count.
    for (float t : {0.0f, 0.5f, 1.5f})
    {
        UpdateBuffs(ship, t);
        EXPECT_FLOAT_EQ(buffs.GetFloatModifierTotal(BuffEntityModifierType::WeaponRange), 0.0f) << t;
        EXPECT_EQ(BuffLevels(ship).size(), 1u) << "its one-second clock has not started at " << t;
    }
    UpdateBuffs(ship, 2.0f);
    EXPECT_FLOAT_EQ(buffs.GetFloatModifierTotal(BuffEntityModifierType::WeaponRange), 1.0f);
    // Half a second into its life, so still there; the update at 3.0 s completes the second, ends
    // it and takes its modifier away.
    UpdateBuffs(ship, 2.5f);
    EXPECT_EQ(BuffLevels(ship).size(), 1u);
    UpdateBuffs(ship, 3.0f);
    EXPECT_EQ(BuffLevels(ship).size(), 0u);
    EXPECT_FLOAT_EQ(buffs.GetFloatModifierTotal(BuffEntityModifierType::WeaponRange), 0.0f);
}

TEST_F(BuffTest, AbilitiesPayAntimatterRecoverTheirCooldownAndNeverOverdraw)
{
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0);
    EXPECT_FLOAT_EQ(ship.GetCurrentAntiMatter(), 100.0f) << "a new frigate starts with a full pool";
    // Emptied so that the first refusal can come from the cost: the boost needs 30.
    ship.RemoveAntiMatter(ship.GetCurrentAntiMatter());
    IAbility& boost = *ship.FindAbility(EntityDefName(L"TestBoost"))->GetIAbilityPtr();
    // The frigate names abilities in slots 0 and 3 only. The index counts the empty slots between
    // them, and an empty slot answers null.
    EXPECT_EQ(ship.FindAbilityIndex(EntityDefName(L"TestBoost")), 3);
    EXPECT_EQ(ship.GetAbility(1), nullptr);
    EXPECT_EQ(boost.GetCanUseAbilityStatus(false, false, UISimulationContext::Simulation),
              CanUseAbilityStatus::NOTENOUGHANTIMATTER);
    // 45 covers the cost of 30 once and leaves 15, which the check after the use expects.
    ship.AddAntiMatter(45.0f);
    ASSERT_TRUE(boost.CanUseAbility(false, false, UISimulationContext::Simulation));
    boost.UseAbility();
    m_Galaxy.FlushCreatedEntities();
    EXPECT_FLOAT_EQ(ship.GetCurrentAntiMatter(), 15.0f);
    EXPECT_FLOAT_EQ(ship.IBuffContainer::GetFloatModifierTotal(BuffEntityModifierType::WeaponRange), 0.3f);
    // The 15 left would not pay for another use either, yet the status names the cooldown, so the
    // cooldown is asked about before the antimatter.
    EXPECT_EQ(boost.GetCanUseAbilityStatus(false, false, UISimulationContext::Simulation),
              CanUseAbilityStatus::COOLDOWNNOTEXPIRED);
    // Ten seconds of cooldown, half a second per ability update.
    for (int i = 0; i < 19; ++i)
    {
        // 19 updates of 0.5 s make 9.5 of the 10 seconds, a recovery of 0.95; the one after the
        // loop completes it.
        boost.Update(0.5f);
    }
    EXPECT_FLOAT_EQ(boost.GetCooldownRecoveryPerc(), 0.95f);
    boost.Update(0.5f);
    EXPECT_FLOAT_EQ(boost.GetCooldownRecoveryPerc(), 1.0f);

    // Removing takes what there is: 50 from a pool of 15 leaves 0. Spending, tried below, is all
    // or nothing, so 50 from a pool of 30 leaves 30.
    ship.RemoveAntiMatter(50.0f);
    EXPECT_FLOAT_EQ(ship.GetCurrentAntiMatter(), 0.0f);
    ship.AddAntiMatter(30.0f);
    ship.SpendAntiMatter(50.0f);
    EXPECT_FLOAT_EQ(ship.GetCurrentAntiMatter(), 30.0f) << "spending more than the pool holds takes nothing";
    // Adding stops at the maximum of 100 that the frigate's definition gives.
    ship.AddAntiMatter(500.0f);
    EXPECT_FLOAT_EQ(ship.GetCurrentAntiMatter(), 100.0f);
}

// The slot must hold an ability, since the entity is used without a check for null and an empty
// slot answers null. The ability belongs to the ship, and the reference lasts no longer than it
// does.
IAbility& AbilityIn(Frigate& ship, int slot)
{
    return *ship.GetAbility(slot)->GetIAbilityPtr();
}

TEST_F(BuffTest, AbilityStatusNamesTheFirstReasonAndLevelsStayWithinTheirCap)
{
    Planet& well = MakePlanet(0);
    // Slots 0 to 4 hold the passive ability, the unresearched one, the one with five levels, the
    // ultimate and the boost.
    Frigate& ship = MakeFrigate(well, 0, L"TestCasterFrigate");
    // The first flag lifts the refusal for being passive: the same ability answers ISPASSIVE
    // without it and CANUSE with it.
    const auto status = [](IAbility& ability, bool isSkipped)
    { return ability.GetCanUseAbilityStatus(isSkipped, false, UISimulationContext::Simulation); };
    EXPECT_EQ(status(AbilityIn(ship, 0), false), CanUseAbilityStatus::ISPASSIVE);
    EXPECT_EQ(status(AbilityIn(ship, 0), true), CanUseAbilityStatus::CANUSE);
    EXPECT_EQ(status(AbilityIn(ship, 1), false), CanUseAbilityStatus::INVALIDLEVEL);
    // An ability without a valid level has no entry in its tables to read, so its cooldown and its
    // recovery rate both answer 0.
    EXPECT_FLOAT_EQ(AbilityIn(ship, 1).GetRemainingCooldown(UISimulationContext::Simulation), 0.0f);
    EXPECT_FLOAT_EQ(AbilityIn(ship, 1).GetCooldownRecoveryRate(UISimulationContext::Simulation), 0.0f);

    // A passive ability offers its buff at every update and pays nothing.
    AbilityIn(ship, 0).Update(0.5f);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(BuffLevels(ship), std::vector<int>{0});
    AbilityIn(ship, 0).Update(0.5f);
    m_Galaxy.FlushCreatedEntities();
    // The second offer meets a buff of the same level under a limit of 1 that prefers old buffs,
    // so the list does not grow with each update.
    EXPECT_EQ(BuffLevels(ship), std::vector<int>{0});

    // Learned at creation, five levels still cap at 2.
    IAbility& levelled = AbilityIn(ship, 2);
    // Levels count from 0, so the highest is 2 and the third of the increases below has no effect,
    // although the definition allows five levels. The tables written by LevelTable end at level 2
    // as well.
    EXPECT_EQ(levelled.GetLevel(UISimulationContext::Simulation), 0);
    levelled.IncreaseLevel();
    levelled.IncreaseLevel();
    levelled.IncreaseLevel();
    EXPECT_EQ(levelled.GetLevel(UISimulationContext::Simulation), 2);
    EXPECT_TRUE(AbilityIn(ship, 4).IsMaxLevel(UISimulationContext::Simulation)) << "one level: 0 is the maximum";

    // Halved costs for non-ultimates only.
    Apply(ship, L"TestCheapen", &ship, 0);
    // The modifier of -1 becomes a factor of 0.5, so the boost costs 15 and not 30. The ultimate
    // in slot 3 keeps its 40, because the modifier is the one for non-ultimates.
    EXPECT_FLOAT_EQ(AbilityIn(ship, 4).GetAntiMatterCost(UISimulationContext::Simulation), 15.0f);
    EXPECT_FLOAT_EQ(AbilityIn(ship, 3).GetAntiMatterCost(UISimulationContext::Simulation), 40.0f);
}

// A pool that may not regenerate now, as a ship in a jump.
class JumpingPool : public IAntiMatterPool
{
public:
    // The owner is handed to the base and is not owned by the pool.
    explicit JumpingPool(Entity* pOwner) : IAntiMatterPool(pOwner) {}
    float GetBaseMaxAntiMatter() const override { return 100.0f; }
    float GetBaseAntiMatterRestoreRate() const override { return 10.0f; }
    // Asked by the pool's update; while it answers false the amount stays as it is.
    bool CanRegenerateNow() const override { return !isJumping; }
    // Starts as true so that the first update in the test is one that must gain nothing.
    bool isJumping = true;
};

TEST_F(BuffTest, AntimatterRegeneratesOnlyWhenTheOwnerMay)
{
    Planet& well = MakePlanet(-1);
    // This pool starts empty, unlike that of a new frigate, so the whole amount read later comes
    // from regeneration. The planet serves only as an owner to attach it to.
    JumpingPool pool(&well);
    pool.Update(0.5f);
    EXPECT_FLOAT_EQ(pool.GetCurrentAntiMatter(), 0.0f);
    pool.isJumping = false;
    // 10 a second for 0.5 s gives 5, and 5 of at most 100 is the fraction 0.05.
    pool.Update(0.5f);
    EXPECT_FLOAT_EQ(pool.GetCurrentAntiMatter(), 5.0f);
    EXPECT_FLOAT_EQ(pool.GetAntiMatterFraction(), 0.05f);
}

// Two identical ships, one at its own player's planet and one at an enemy's, separate the
// condition "Anytime" from "OnlyWhenOrbitingEnemyPlanet". An answer of 1 means that a cast was
// found; the ability for enemy planets answers 23 at home and 1 abroad.
TEST_F(BuffTest, AutoCastFindsItsTargetOrRefusesWithItsNumber)
{
    Planet& enemyWell = MakePlanet(1);
    Planet& homeWell = MakePlanet(0);
    Frigate& atHome = MakeFrigate(homeWell, 0, L"TestAutoFrigate");
    Frigate& abroad = MakeFrigate(enemyWell, 0, L"TestAutoFrigate");
    Entity* pTarget = nullptr;
    Vector3 offset;
    const struct
    {
        Frigate* ship;
        int slot;
        int status;
    } cases[] = {{&atHome, 0, 1}, {&atHome, 1, 23}, {&abroad, 0, 1}, {&abroad, 1, 1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(AbilityIn(*c.ship, c.slot).GetAutoCastTarget(pTarget, offset, true), c.status) << c.slot;
        // The target is compared only after a success, since the variable is shared by all rows
        // and a refused search need not have set it. Both abilities buff their own ship, so the
        // ship is the target found.
        if (IAbility::IsAutoCastSuccess(c.status))
        {
            EXPECT_EQ(pTarget, c.ship);
        }
    }
    EXPECT_FALSE(AbilityIn(atHome, 0).IsAutoCastEnabled(UISimulationContext::Simulation)) << "off by default";
    AbilityIn(atHome, 0).SetAutoCastEnabled(true);
    EXPECT_TRUE(AbilityIn(atHome, 0).IsAutoCastEnabled(UISimulationContext::Simulation));
    // Under the computer's unit control the player's switch no longer decides: an ability that is
    // neither on by default, an ultimate, a cannon's nor a squad's mines stays off.
    IPlayer& owner = *IPlayerOwned::GetEntityPlayerOwner(&atHome)->GetIPlayerPtr();
    owner.SetIsUnitAIControlActive(true);
    EXPECT_FALSE(AbilityIn(atHome, 0).IsAutoCastEnabled(UISimulationContext::Simulation));
    // Hands the units back to the player, undoing the switch made for the check above.
    owner.SetIsUnitAIControlActive(false);
}

// The owner's hull and orders gate auto-casting: a self-cast ability answers 1 when it may fire,
// else the number of the condition that held it back.
TEST_F(BuffTest, AutoCastWaitsForTheOwnersHullAndOrdersToAllowIt)
{
    Planet& homeWell = MakePlanet(0);
    Frigate& ship = MakeFrigate(homeWell, 0, L"TestTimedFrigate");
    ASSERT_FLOAT_EQ(ship.GetMaxHullPoints(), 100.0f);
    // Slot numbers of TestTimedFrigate. The order here must follow the ability lines of that
    // definition.
    enum
    {
        ABOUT_TO_DIE,
        HALF_LOST,
        NO_ORDER,
        IN_COMBAT,
        CALM
    };
    // With 100 maximum hull points, 6 is still too many for the ability that waits for its owner
    // to be about to die and 5 is enough. The ability with the threshold of 0.5 refuses at 70,
    // where 0.3 is lost, and accepts at exactly 50, so reaching the threshold is enough. The ship
    // has no fight, which refuses the in-combat ability with 15 and lets the calm one through.
    const struct
    {
        float hull;
        int slot;
        int status;
    } cases[] = {
        {100.0f, ABOUT_TO_DIE, 33}, {6.0f, ABOUT_TO_DIE, 33}, {5.0f, ABOUT_TO_DIE, 1}, {70.0f, HALF_LOST, 11},
        {50.0f, HALF_LOST, 1},      {100.0f, NO_ORDER, 1},    {100.0f, IN_COMBAT, 15}, {100.0f, CALM, 1},
    };
    Entity* pTarget = nullptr;
    Vector3 offset;
    for (const auto& c : cases)
    {
        ship.SetCurrentHullPoints(c.hull);
        EXPECT_EQ(AbilityIn(ship, c.slot).GetAutoCastTarget(pTarget, offset, true), c.status)
            << "slot " << c.slot << " at hull " << c.hull;
    }
    // Full hull again, so that the move order is the one thing that changed since the same slot
    // answered 1 above.
    ship.SetCurrentHullPoints(100.0f);
    ship.PushMoveToleranceOrder(&homeWell, 500.0f, 0);
    // Without a current order the refusal below would prove nothing, so the test stops here if the
    // order was not taken.
    ASSERT_NE(ship.GetCurrentOrderType(), OrderType::NONE);
    EXPECT_EQ(AbilityIn(ship, NO_ORDER).GetAutoCastTarget(pTarget, offset, true), 17);
}

// A filter's combat constraints read the target's damage, weapons, hyperspace and move; reachable
// targets are those the range check entity may move to.
// A passive ability's own buff marks it active; the order AI uses it once more only when its search
// finds no cast (here the guard, which waits for its owner to be about to die), never for an active
// ability's buff, and not while the unit's order is already for it.
TEST_F(BuffTest, APassiveAbilityWhoseBuffHoldsIsUsedAgainWhenItsSearchFindsNoCast)
{
    // Slots 0 and 1 hold passive abilities that both apply TestOld, the second only to be cast
    // when its owner is about to die; slot 2 holds the boost, which costs antimatter and applies
    // TestRange.
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0, L"TestPassiveFrigate");
    IAbility& anytime = AbilityIn(ship, 0);
    IAbility& guard = AbilityIn(ship, 1);
    IAbility& boost = AbilityIn(ship, 2);
    // Auto-casting is off by default, so both must be enabled before the order AI can consider
    // them.
    anytime.SetAutoCastEnabled(true);
    guard.SetAutoCastEnabled(true);
    EXPECT_FALSE(anytime.IsPassiveBuffActive()) << "no buff yet";
    // Puts on the very buff that the boost would apply, to show that holding the buff is not
    // enough: the ability must also be passive.
    Apply(ship, L"TestRange", &ship, 0);
    EXPECT_FALSE(boost.IsPassiveBuffActive()) << "the boost's buff, but the boost is paid for";

    IOrder& orders = *ship.GetIOrderPtr();
    orders.SlowAIUpdate();
    EXPECT_EQ(orders.GetCurrentOrderType(), OrderType::NONE) << "the buffs are not on yet";

    // One update of the first ability puts TestOld on the ship. The second counts as active too,
    // since the check goes by the type of the buff and not by which ability brought it.
    anytime.Update(0.5f);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_TRUE(anytime.IsPassiveBuffActive());
    EXPECT_TRUE(guard.IsPassiveBuffActive()) << "both offer the same buff";
    orders.SlowAIUpdate();
    ASSERT_EQ(orders.GetCurrentOrderType(), OrderType::USETARGETABILITYAUTO);
    // The ship is at full hull, so the guard's search refuses and it is the one used again. The
    // first ability may be cast at any time, so its search succeeds and it is passed over, though
    // it stands in an earlier slot.
    EXPECT_EQ(orders.GetCurrentOrderSegment()->m_abilityIndex, 1) << "the guard, whose search refuses";
    // Remembered so that a second pass of the AI can be shown to add no further order for the same
    // ability.
    const int queued = orders.GetOrderCount();
    orders.SlowAIUpdate();
    EXPECT_EQ(orders.GetOrderCount(), queued) << "not while the order is already for it";
}

TEST_F(BuffTest, TargetConstraintsReadTheTargetsCombatState)
{
    Planet& homeWell = MakePlanet(0);
    Frigate& caster = MakeFrigate(homeWell, 0, L"TestTimedFrigate");
    Frigate& target = MakeFrigate(homeWell, 0, L"TestTimedFrigate");
    // The player against which the filter's ownership is judged; caster and target both belong to
    // it.
    Entity* pPlayer = IPlayerOwned::GetEntityPlayerOwner(&caster);
    // A loss of 0.5 out of 100 hull points does not count as damage, a loss of 2 does. The
    // remaining constraints all fail here: the target's definition gives it no weapons or shields,
    // and it has been given no move. The row for shield damage uses half the hull to show that
    // hull damage is not taken for it.
    const struct
    {
        TargetConstraintType::Enum constraint;
        float hull;
        bool isValid;
    } cases[] = {
        {TargetConstraintType::HasHullDamage, 100.0f, false},
        {TargetConstraintType::HasHullDamage, 99.5f, false},
        {TargetConstraintType::HasHullDamage, 98.0f, true},
        {TargetConstraintType::HasShieldDamage, 50.0f, false},
        {TargetConstraintType::CanHaveShields, 100.0f, false},
        {TargetConstraintType::HasWeapons, 100.0f, false},
        {TargetConstraintType::HasEnergyWeapons, 100.0f, false},
        {TargetConstraintType::IsMovingToLocalOrbitBody, 100.0f, false},
    };
    for (const auto& c : cases)
    {
        // Ownership, object and space all fit the target, so the one constraint of the row decides
        // the answer. A new filter per row keeps constraints from piling up.
        TargetFilter filter;
        filter.ownerships.PushBack(TargetOwnershipType::Player);
        filter.objects.PushBack(TargetObjectType::Frigate);
        filter.spaces.PushBack(TargetSpaceType::Normal);
        filter.constraints.PushBack(c.constraint);
        target.SetCurrentHullPoints(c.hull);
        EXPECT_EQ(filter.IsValidTarget(&target, &caster, pPlayer, nullptr, false, false, TargetRangeInfo()), c.isValid)
            << static_cast<int>(c.constraint) << " at hull " << c.hull;
    }
    TargetFilter reachable;
    reachable.ownerships.PushBack(TargetOwnershipType::Player);
    reachable.objects.PushBack(TargetObjectType::Frigate);
    reachable.spaces.PushBack(TargetSpaceType::Normal);
    // Being reachable is a matter of the entity given as the range check entity. With the caster
    // the target passes; with null there is nothing whose movement could be asked, and the same
    // target is refused.
    TargetRangeInfo range;
    range.rangeType = TargetRangeType::Reachable;
    EXPECT_TRUE(reachable.IsValidTarget(&target, &caster, pPlayer, &caster, false, false, range));
    EXPECT_FALSE(reachable.IsValidTarget(&target, &caster, pPlayer, nullptr, false, false, range));
}

// The colonising ability of a ship is found among the ships' ability lists; a ship without one has
// none.
TEST_F(BuffTest, ShipsAnswerTheirAbilityOfEachKind)
{
    Planet& homeWell = MakePlanet(0);
    Frigate& colonyShip = MakeFrigate(homeWell, 0, L"TestColonyFrigate");
    Frigate& other = MakeFrigate(homeWell, 0, L"TestTimedFrigate");
    const EntitySystem& entitySystem = *EntitySystem::GetActive();
    // A ship without such an ability and a null ship both answer an invalid name, so callers can
    // test the name alone. The colony ship has no ability that lays mines, which shows that the
    // kinds are kept apart.
    EXPECT_EQ(entitySystem.GetColonizeAbilityDefName(&colonyShip), EntityDefName(L"TestColonize"));
    EXPECT_FALSE(entitySystem.GetColonizeAbilityDefName(&other).IsValid());
    EXPECT_FALSE(entitySystem.GetColonizeAbilityDefName(nullptr).IsValid());
    EXPECT_FALSE(entitySystem.GetCreateMinesAbilityDefName(&colonyShip).IsValid());
}

// Loads a buff definition with six delayed instant actions, one more than a buff can track, and
// writes it back. The surplus is reported, but the definition itself keeps all six.
TEST_F(BuffTest, ADefinitionWithMoreActionsThanABuffTracksIsReportedOnceByName)
{
    std::string actions = "numInstantActions 6\n";
    for (int i = 0; i < 6; ++i)
    {
        actions += "instantAction\n\tbuffInstantActionType \"MakeDead\"\n\tinstantActionTriggerType \"OnDelay\"\n"
                   "\tdelayTime 1.0\n";
    }
    // Written out here because BuffText and Lists have no place for instant actions. The stacking
    // limit is 0, so the key about the first spawner is absent, and the saved text must leave it
    // out as well.
    const std::string text =
        "TXT\nonReapplyDuplicateType \"PrioritizeOldBuffs\"\nbuffStackingLimitType \"PerPlayer\"\nstackingLimit 0\n"
        "buffExclusivityForAIType \"NotExclusive\"\nisInterruptable FALSE\nisChannelling FALSE\n" +
        actions +
        "numPeriodicActions 0\nnumOverTimeActions 0\nnumEntityModifiers 0\nnumEntityBoolModifiers 1\n"
        "entityBoolModifier \"PhaseOut\"\nnumFinishConditions 0\n";
    IBuffDef def;
    std::string written;
    {
        // Collects the reports raised in this block so that they can be counted and read; it
        // covers both the load and the save.
        Testing::ExpectedReports reports;
        const std::string in = GetPath("user/in.entity");
        const std::string out = GetPath("user/out.entity");
        Testing::WriteFileBytes(in, Testing::ToBytes(text));
        FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(in).c_str(), false);
        // The name passed in is what the report must contain, so that a reader can find the
        // definition at fault.
        def.LoadNamed(*pIn, L"BuffCrowded");
        g_Core.GetFileArchiveSystem().CloseArchive(pIn);
        FileArchive* pOut = g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(out).c_str(),
                                                                       FileArchiveSystem::KIND_TEXT, true);
        def.Save(*pOut);
        g_Core.GetFileArchiveSystem().CloseArchive(pOut);
        written = Testing::ToText(Testing::ReadFileBytes(out));
        const std::vector<std::wstring> texts = reports.GetExpressions();
        // Read after the save, so one report in total means that neither the number of actions nor
        // the writing repeats it.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(L"BuffCrowded"), std::wstring::npos);
        EXPECT_NE(texts[0].find(L"Too many instant actions (6). Can only support 5"), std::wstring::npos);
    }
    EXPECT_EQ(def.instantActions.Size(), 6);
    // The number tracked is capped at 5 while the list above keeps its 6, so code that walks the
    // tracked actions must use this count and not the size of the list.
    EXPECT_EQ(def.GetTrackedInstantActionCount(), 5);
    EXPECT_TRUE(def.HasBoolModifier(BuffEntityBoolModifierType::PhaseOut));
    EXPECT_EQ(written.find("allowFirstSpawnerToStack"), std::string::npos) << "no limit, no key";
    EXPECT_NE(written.find("numInstantActions 6"), std::string::npos);
}

// A weapon effect that starts around its target spreads from the target's up by an angle the file
// gives in degrees; the key is there only for that spread, and a written block reads back the same.
TEST_F(BuffTest, ATargetCentredEffectPointKeepsItsSpreadInRadiansAndWritesItInDegrees)
{
    struct Case
    {
        const char* text;
        TargetCentricEffectPointSpawnType::Enum type;
        float radians;
        bool hasAngleKey;
    };
    // 90 degrees are half of pi, 1.5707964 in radians. The second text has no angle and loads as
    // 0.
    const Case cases[] = {
        {"TXT\nspawnType \"RandomFromUp\"\nminRadius 10.0\nmaxRadius 20.0\nangleVariance 90.0\n",
         TargetCentricEffectPointSpawnType::RandomFromUp, 1.5707964f, true},
        {"TXT\nspawnType \"CompletelyRandom\"\nminRadius 10.0\nmaxRadius 20.0\n",
         TargetCentricEffectPointSpawnType::CompletelyRandom, 0.0f, false},
    };
    const std::string in = GetPath("user/in.block");
    const std::string out = GetPath("user/out.block");
    for (const Case& test : cases)
    {
        // New for each case, so that the angle of the first cannot remain in the second, whose
        // text has no key to overwrite it.
        TargetCentricEffectPointSpawnInfo info;
        Testing::WriteFileBytes(in, Testing::ToBytes(test.text));
        FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(in).c_str(), false);
        info.Load(*pIn);
        g_Core.GetFileArchiveSystem().CloseArchive(pIn);
        EXPECT_EQ(info.spawnType, test.type) << test.text;
        EXPECT_FLOAT_EQ(info.minRadius, 10.0f) << test.text;
        EXPECT_FLOAT_EQ(info.maxRadius, 20.0f) << test.text;
        EXPECT_FLOAT_EQ(info.angleVariance, test.radians) << test.text;
        FileArchive* pOut = g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(out).c_str(),
                                                                       FileArchiveSystem::KIND_TEXT, true);
        info.Save(*pOut);
        g_Core.GetFileArchiveSystem().CloseArchive(pOut);
        const std::string written = Testing::ToText(Testing::ReadFileBytes(out));
        // The first check looks for the value in degrees, the second for the key alone. Together
        // they show that the angle is converted back when it belongs there and that the key is
        // missing entirely when it does not.
        EXPECT_EQ(written.find("angleVariance 90") != std::string::npos, test.hasAngleKey) << written;
        EXPECT_EQ(written.find("angleVariance") != std::string::npos, test.hasAngleKey) << written;
    }
}

// Motion actions move the owner: a force pushes it away from the spawner; a short jump towards the
// move's destination stops on it when the destination is nearer than the jump, and one towards a
// target stops the offset short of its edge.
TEST_F(BuffTest, MotionActionsPushAndJumpTheOwner)
{
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0);
    Frigate& spawner = MakeFrigate(well, 0);
    // Away from the planet's centre along one axis, so that the distances below can be read off a
    // single coordinate.
    const GalaxyPosition origin = ISpatial::GetEntityPosition(&well) + Vector3(20000.0f, 0.0f, 0.0f);
    ship.GetBasis().position = origin;
    spawner.GetBasis().position = origin + Vector3(0.0f, 0.0f, -100.0f);
    BuffInstantActionParams params;
    params.owner = &ship;
    params.firstSpawner = &spawner;
    params.lastSpawner = &spawner;
    params.target = &spawner;

    // The spawner stands 100 behind the ship on the z axis. The push goes along the line from
    // spawner to ship with the given force as its length, so it is (0, 0, 10) whatever the
    // distance.
    BuffInstantAction push;
    push.buffInstantActionType = BuffInstantActionType::ApplyForceFromSpawner;
    push.force = 10.0f;
    push.Execute(params);
    EXPECT_EQ(ship.IRigidBody::GetForce(), Vector3(0.0f, 0.0f, 10.0f));

    BuffInstantAction toDestination;
    toDestination.buffInstantActionType = BuffInstantActionType::TeleportTowardsMoveTarget;
    toDestination.teleportDistance = 5000.0f;
    // The destination lies 23000 from the planet and the ship at 20000, so 3000 remain. The jump
    // of 5000 is cut to that and ends on the destination.
    ship.IMove::GoToTargetWithOffset(Vector3(23000.0f, 0.0f, 0.0f), &well);
    toDestination.Execute(params);
    EXPECT_EQ(GalaxyPosition::Difference(origin, ISpatial::GetEntityPosition(&ship)), Vector3(3000.0f, 0.0f, 0.0f));
    // From 23000 the ship now heads for the planet's centre. The destination is further than the
    // jump, so the full 1000 are used: it lands at 22000, which is 2000 from the origin.
    toDestination.teleportDistance = 1000.0f;
    ship.IMove::GoToTargetWithOffset(Vector3(0.0f, 0.0f, 0.0f), &well);
    toDestination.Execute(params);
    EXPECT_EQ(GalaxyPosition::Difference(origin, ISpatial::GetEntityPosition(&ship)), Vector3(2000.0f, 0.0f, 0.0f));

    // For this kind the distance field is not a length to jump but the gap to leave: the ship
    // crosses most of the 4000 and stops 50 from the spawner, which the parameters name as the
    // target.
    BuffInstantAction toTarget;
    toTarget.buffInstantActionType = BuffInstantActionType::TeleportTowardsTarget;
    toTarget.teleportDistance = 50.0f; // the stop offset
    spawner.GetBasis().position = ISpatial::GetEntityPosition(&ship) + Vector3(0.0f, 4000.0f, 0.0f);
    toTarget.Execute(params);
    // Compared with a small tolerance, since the position comes from float arithmetic at large
    // coordinates.
    EXPECT_NEAR(ISpatial::GetDistance(&ship, &spawner, true), 50.0f, 0.01f);
}

// The action has a single entry for the ships to spawn, while the buff's level is 2. The missing
// entry is reported once and nothing is created.
TEST_F(BuffTest, SpawningShipsAtALevelWithoutACompositionSpawnsNothing)
{
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0);
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::SpawnShipsAtPlanet;
    action.spawnShips.PushBackDefault();
    BuffInstantActionParams params;
    params.owner = &ship;
    params.firstSpawner = &ship;
    params.firstSpawnerPlayerOwner = PlayerAt(0).GetOwner();
    params.level = 2;
    // Taken before the action runs: creating an entity would use up an id, so an unchanged next id
    // proves that none was made, not even one released again.
    const int before = m_Galaxy.GetNextEntityID();
    Testing::ExpectedReports outOfRange;
    action.Execute(params);
    EXPECT_EQ(outOfRange.GetCount(), 1);
    EXPECT_EQ(m_Galaxy.GetNextEntityID(), before);
}

// The gate has no spawner entity, only a player, and that player is the one who gains the end
// point. The planet joins the list at the buff's first update, not when it is applied, and leaves
// it with the removal of the buff.
TEST_F(BuffTest, APhaseGateBuffMakesItsWellAnEndPointOfItsSpawnersPlayerWhileItRuns)
{
    Planet& well = MakePlanet(0);
    SetTime(0.0f);
    well.IBuffContainer::ApplyBuff(EntityDefName(L"TestGate"), nullptr, PlayerAt(0).GetOwner(), nullptr, nullptr, 0,
                                   0.0f, 0.0f);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_FALSE(PlayerAt(0).GetPhaseGateEndPoints().Contains(&well)) << "only once the buff has started";
    UpdateBuffs(well, 0.5f);
    EXPECT_TRUE(PlayerAt(0).GetPhaseGateEndPoints().Contains(&well));
    well.IBuffContainer::RemoveBuffOfType(EntityDefName(L"TestGate"));
    m_Galaxy.FlushReleasedEntities();
    EXPECT_FALSE(PlayerAt(0).GetPhaseGateEndPoints().Contains(&well));
}

// A command carries the index of the player who sent it, and executing it checks that index
// against the owner of the ship. Both commands are tried with player 1 first, who owns neither
// ship, and then with player 0.
TEST_F(BuffTest, AbilityCommandsActOnlyForTheSendersOwnShips)
{
    Planet& planet = MakePlanet(-1);
    Frigate& ship = MakeFrigate(planet, 0);
    SetCapitalShipUseAbilityCommand use;
    use.targetterID = ship.GetEntityID();
    use.targetID = planet.GetEntityID();
    // The ability is named by its definition and not by its slot; the planet is unowned so that
    // the colonising ability accepts it as a target.
    use.abilityType = EntityDefName(L"TestColonize");
    use.SetSenderPlayerIndex(1);
    use.Execute(&m_Galaxy);
    EXPECT_EQ(ship.IOrder::GetCurrentOrderType(), OrderType::NONE) << "another player's ship";
    use.SetSenderPlayerIndex(0);
    use.Execute(&m_Galaxy);
    EXPECT_EQ(ship.IOrder::GetCurrentOrderType(), OrderType::USETARGETABILITY);

    Frigate& caster = MakeFrigate(planet, 0, L"TestAutoFrigate");
    IAbility& ability = AbilityIn(caster, 0);
    SetAbilityAutoCastCommand autoCast;
    // This command takes the ids of the ability entities themselves, not those of the ships.
    autoCast.abilityEntityIDs.PushBack(caster.GetAbility(0)->GetEntityID());
    autoCast.isAutoCastEnabled = true;
    // A prediction changes what the interface shows and leaves the simulation as it was, so the
    // two contexts disagree until the command is executed or the prediction taken back.
    autoCast.Predict(&m_Galaxy);
    EXPECT_TRUE(ability.IsAutoCastEnabled(UISimulationContext::UI));
    EXPECT_FALSE(ability.IsAutoCastEnabled(UISimulationContext::Simulation));
    // Taken back before the execution, so that the simulation's answer below can come only from
    // Execute.
    autoCast.RevertPrediction(&m_Galaxy);
    autoCast.SetSenderPlayerIndex(1);
    autoCast.Execute(&m_Galaxy);
    EXPECT_FALSE(ability.IsAutoCastEnabled(UISimulationContext::Simulation)) << "another player's ship";
    autoCast.SetSenderPlayerIndex(0);
    autoCast.Execute(&m_Galaxy);
    EXPECT_TRUE(ability.IsAutoCastEnabled(UISimulationContext::Simulation));
}

// A colony ship settles a free planet by its ability in a game without a window; a save taken
// while the colonists are on their way loads with the same checksums and finishes alike.
TEST_F(BuffTest, AColonyShipColonisesAPlanetByItsAbility)
{
    Planet& planet = MakePlanet(-1);
    Frigate& ship = MakeFrigate(planet, 0);
    Entity* pAbilityEntity = ship.FindAbility(EntityDefName(L"TestColonize"));
    ASSERT_NE(pAbilityEntity, nullptr);
    IAbility& colonize = *pAbilityEntity->GetIAbilityPtr();
    EXPECT_TRUE(colonize.NeedsSingleTarget());
    // The planet fits the ability's filter and the ship does not, being neither a planet nor
    // unowned.
    ASSERT_TRUE(colonize.CanTargetEntity(&planet, false, false, true, false));
    EXPECT_FALSE(colonize.CanTargetEntity(&ship, false, false, true, false));
    ASSERT_TRUE(colonize.CanUseAbility(false, false, UISimulationContext::Simulation));
    // The use is stamped with this time, from which the delay of 10 seconds runs.
    SetTime(1.0f);
    // The ability needs a single target, so this must come before UseAbility.
    colonize.SetTarget(&planet);
    colonize.UseAbility();
    EXPECT_EQ(planet.GetColonizingPlayerIndex(), 0);
    EXPECT_FALSE(colonize.CanUseAbility(false, false, UISimulationContext::Simulation)) << "cooling down";

    // The colonists need the ship no more; it leaves so that the planet's save names no entity the
    // other galaxy lacks.
    ship.GetIChildPtr()->SetParent(nullptr);
    // Between the use at 1 s and the arrival due at 11 s, so the save catches the colonising half
    // done.
    SetTime(6.0f);
    const std::string path = GetPath("user/colonising.txt");
    // Writes one entity to a file and loads it into a newly created one of the given type in the
    // other galaxy. The copy belongs to that galaxy.
    auto saveAndLoad = [&](Entity& source, const wchar_t* defName) -> Entity*
    {
        FileArchive* pOut = g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(),
                                                                       FileArchiveSystem::KIND_TEXT, true);
        source.GetIArchivePtr()->Save(*pOut);
        g_Core.GetFileArchiveSystem().CloseArchive(pOut);
        Entity* pCopy = m_OtherGalaxy.CreateEntity(EntityDefName(defName));
        FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), true);
        // The load runs between BeginLoad and EndLoad, and the references between entities are
        // resolved after the reading and before the end. The archive is asked for failure before
        // it is closed.
        EntityArchive::BeginLoad();
        pCopy->GetIArchivePtr()->Load(*pIn);
        EntityArchive::ResolveFixups(nullptr);
        EntityArchive::EndLoad();
        EXPECT_FALSE(pIn->HasFailed());
        g_Core.GetFileArchiveSystem().CloseArchive(pIn);
        return pCopy;
    };
    // The other galaxy needs its players before the load, since the planet's state names the
    // player who is colonising it.
    StartPlayers(m_OtherGalaxy);
    Planet& planetCopy = *static_cast<Planet*>(saveAndLoad(planet, L"TestPlanet"));
    EXPECT_EQ(planetCopy.GetCheckSum(), planet.GetCheckSum());
    EXPECT_EQ(planetCopy.GetColonizingPlayerIndex(), 0);

    // Past the due time of 11 s. Original and copy take the same step, so equal owners and
    // checksums afterwards show that the load restored all that the rest of the colonising depends
    // on.
    SetTime(11.5f);
    planet.IPlanet::Update(0.5f);
    planetCopy.IPlanet::Update(0.5f);
    EXPECT_EQ(planet.IPlayerOwned::GetPlayerIndex(), 0);
    EXPECT_EQ(planetCopy.IPlayerOwned::GetPlayerIndex(), 0);
    EXPECT_EQ(planetCopy.GetCheckSum(), planet.GetCheckSum());
}

// A damaged save may list a buff twice, under a container it does not name, not at all, or list
// what is no buff. After the load each container lists its own buffs once, a buff that its owner
// does not list is gone, an entry that is no buff is reported once, and both galaxies release with
// no assertion.
TEST_F(BuffTest, ALoadedGalaxyKeepsEachBuffOnlyWithTheContainerItNames)
{
    Planet& first = MakePlanet(0);
    Planet& second = MakePlanet(0);
    // No spawner is given, so the buffs refer to no entity besides their owner and the damage done
    // below is the only damage in the save.
    Apply(first, L"TestCheapen", nullptr, 0);
    Apply(first, L"TestRange", nullptr, 0);
    Apply(second, L"TestEarn", nullptr, 0);
    Apply(second, L"TestDrain", nullptr, 0);
    // The buff entities in list order. Unlike BuffLevels it leaves nothing out, so a released buff
    // that is still listed would show up.
    const auto buffsOf = [](const Entity& owner)
    {
        std::vector<Entity*> buffs;
        const EntityList& list = owner.GetIBuffContainerPtr()->GetBuffs();
        for (auto it = list.Begin(); it != list.End(); ++it)
        {
            buffs.push_back(*it);
        }
        return buffs;
    };
    const std::vector<Entity*> firstBuffs = buffsOf(first);
    const std::vector<Entity*> secondBuffs = buffsOf(second);
    ASSERT_EQ(firstBuffs.size(), 2u);
    ASSERT_EQ(secondBuffs.size(), 2u);
    Entity* const pTwice = firstBuffs[0];
    Entity* const pShared = firstBuffs[1];    // the second planet lists it too
    Entity* const pReplaced = secondBuffs[0]; // its owner lists the first planet in its place
    Entity* const pUnlisted = secondBuffs[1];

    // Each container's list, written anew with the ids given.
    const auto setBuffList = [](std::string& text, const Entity& owner, const std::vector<const Entity*>& entries)
    {
        // The line break belongs to the search: without it the id 12 would also match the record
        // of 123. The search for the list starts at this record, so it finds the list of this
        // owner and not that of an earlier one.
        const size_t record = text.find("entityID " + std::to_string(owner.GetEntityID()) + "\r\n");
        ASSERT_NE(record, std::string::npos);
        const std::string head = "buffs\r\n";
        const size_t list = text.find(head, record);
        ASSERT_NE(list, std::string::npos);
        const size_t from = list + head.size();
        const size_t count = text.find("numEntities", from);
        // The key that follows the buff list marks its end. If the order of keys in the save
        // changes, the assertion below stops the rewrite before it cuts into other data; it leaves
        // only this lambda, not the test.
        const size_t next = text.find("proxySensorPlayers", from);
        ASSERT_TRUE(count != std::string::npos && next != std::string::npos && count < next);
        // The indentation is copied from the existing text, so the new lines stand at the same
        // depth as the old ones.
        const std::string indent = text.substr(from, count - from);
        std::string lines = indent + "numEntities " + std::to_string(entries.size()) + "\r\n";
        for (const Entity* pEntry : entries)
        {
            lines += indent + "id " + std::to_string(pEntry->GetEntityID()) + "\r\n";
        }
        // Steps back from the next key to the start of its line, so that its own indentation stays
        // in the text.
        const size_t end = text.rfind("\r\n", next) + 2;
        text.replace(from, end - from, lines);
    };
    {
        Testing::ExpectedReports reports;
        CopyGalaxy(
            [&](std::string& text)
            {
                // The first planet names one buff twice, plus its other one. The second names that
                // other one too and, in place of a buff, the first planet; its own two buffs are
                // no longer listed by anyone.
                setBuffList(text, first, {pTwice, pTwice, pShared});
                setBuffList(text, second, {pShared, &first});
            });
        const std::vector<std::wstring> messages = reports.GetExpressions();
        // The entry listed twice and the one listed under another owner are put right without a
        // report; only the planet in the buff list is worth a message.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(L"1 entries that are no buffs, 0 that are no abilities and 0 that are no weapons"),
                  std::wstring::npos)
            << Testing::ToNarrow(messages[0].c_str());
    }

    // Copies keep the ids of their originals, so an entity of the first galaxy finds its copy by
    // its id; null means that the load did not keep it.
    const auto copyOf = [this](const Entity* pEntity) { return m_OtherGalaxy.GetEntityByID(pEntity->GetEntityID()); };
    EXPECT_EQ(buffsOf(*copyOf(&first)), (std::vector<Entity*>{copyOf(pTwice), copyOf(pShared)}));
    // Of its two entries one belongs to the first planet and the other is no buff, so nothing is
    // left.
    EXPECT_TRUE(buffsOf(*copyOf(&second)).empty());
    for (const Entity* pKept : {pTwice, pShared})
    {
        EXPECT_EQ(copyOf(pKept)->GetIBuffPtr()->GetOwner(), copyOf(&first));
    }
    EXPECT_EQ(copyOf(pReplaced), nullptr);
    EXPECT_EQ(copyOf(pUnlisted), nullptr);
}

// The ids of the holder's block in a written galaxy, replaced in order by the given ones: the text
// of a save whose holder lists what the test chooses.
void SetHeldIds(std::string& text, const Entity& holder, const char* block, const std::vector<const Entity*>& entries)
{
    // The owner's record is found by a lower-case "entityID" with its line break, the slots
    // further down by "EntityID" with a capital letter. The searches tell capitals apart, so the
    // two are not confused.
    const size_t record = text.find("entityID " + std::to_string(holder.GetEntityID()) + "\r\n");
    ASSERT_NE(record, std::string::npos);
    size_t at = text.find(std::string(block) + "\r\n", record);
    ASSERT_NE(at, std::string::npos);
    // Replaces as many ids as there are entries and leaves later slots untouched. A null entry is
    // written as -1. The caller must not pass more entries than the block has slots, or the search
    // runs on into the text after it.
    for (const Entity* pEntry : entries)
    {
        at = text.find("EntityID ", at);
        ASSERT_NE(at, std::string::npos);
        const size_t end = text.find("\r\n", at);
        text.replace(at, end - at, "EntityID " + std::to_string(pEntry != nullptr ? pEntry->GetEntityID() : -1));
        // Moves past the id just written, so the next search finds the following slot and not the
        // same one again.
        at = text.find("\r\n", at);
    }
}

// A damaged save may fill a holder's ability slots with another holder's ability, with one of its
// own twice, or with what is no ability. After the load each slot names an ability of its own
// holder, once; an ability its holder no longer names is gone, what is no ability is reported once,
// and the holders release in either order: none is left naming an ability destroyed with another.
TEST_F(BuffTest, ALoadedGalaxyKeepsEachAbilityOnlyInTheSlotsOfItsOwnHolder)
{
    Planet& well = MakePlanet(0);
    Frigate& first = MakeFrigate(well, 0, L"TestAutoFrigate");
    Frigate& second = MakeFrigate(well, 0, L"TestAutoFrigate");
    Entity* const pFirstA = first.GetAbility(0);
    Entity* const pFirstB = first.GetAbility(1);
    Entity* const pSecondA = second.GetAbility(0);
    Entity* const pSecondB = second.GetAbility(1);
    ASSERT_TRUE(pFirstA != nullptr && pFirstB != nullptr && pSecondA != nullptr && pSecondB != nullptr);
    {
        Testing::ExpectedReports reports;
        CopyGalaxy(
            [&](std::string& text)
            {
                // The first ship names the second one's ability in slot 0 and its own first
                // ability in slots 1 and 2, so its own second ability is named nowhere. The second
                // ship names the planet in slot 0 and keeps its own ability in slot 1, so its
                // first ability is named only by the wrong ship.
                SetHeldIds(text, first, "abilities", {pSecondA, pFirstA, pFirstA});
                SetHeldIds(text, second, "abilities", {&well, pSecondB});
            });
        const std::vector<std::wstring> messages = reports.GetExpressions();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(L"0 entries that are no buffs, 1 that are no abilities and 0 that are no weapons"),
                  std::wstring::npos)
            << Testing::ToNarrow(messages[0].c_str());
    }
    const auto copyOf = [this](const Entity* pEntity) { return m_OtherGalaxy.GetEntityByID(pEntity->GetEntityID()); };
    const IAbilityContainer& firstCopy = *copyOf(&first)->GetIAbilityContainerPtr();
    const IAbilityContainer& secondCopy = *copyOf(&second)->GetIAbilityContainerPtr();
    const std::vector<Entity*> firstSlots = {firstCopy.GetAbility(0), firstCopy.GetAbility(1), firstCopy.GetAbility(2)};
    // Of the two slots with its own ability the earlier one keeps it. Cleared slots stay empty in
    // place, so the ability remains at index 1 and does not move up to 0.
    EXPECT_EQ(firstSlots, (std::vector<Entity*>{nullptr, copyOf(pFirstA), nullptr}));
    EXPECT_EQ(secondCopy.GetAbility(0), nullptr);
    EXPECT_EQ(secondCopy.GetAbility(1), copyOf(pSecondB));
    EXPECT_EQ(copyOf(pFirstB), nullptr) << "its holder no longer names it";
    EXPECT_EQ(copyOf(pSecondA), nullptr) << "its holder no longer names it";

    // Watches the releases alone; a report raised by either of them would be counted here.
    Testing::ExpectedReports none;
    // The second ship goes first. The first ship once listed one of its abilities, so a slot that
    // still named it would now point at a destroyed entity.
    m_OtherGalaxy.ReleaseEntity(copyOf(&second));
    m_OtherGalaxy.FlushReleasedEntities();
    m_OtherGalaxy.ReleaseEntity(copyOf(&first));
    m_OtherGalaxy.FlushReleasedEntities();
    EXPECT_EQ(none.GetCount(), 0);
}

// A damaged save may list a ship's weapon under another ship, so that a weapon's owner no longer
// holds it. After the load the weapon that its owner does not hold is gone, the other ship holds
// only its own, and both ships release, the emptied one first, with no weapon left to read it.
TEST_F(BuffTest, ALoadedGalaxyKeepsEachWeaponOnlyWithTheShipItNames)
{
    Planet& well = MakePlanet(0);
    Frigate& first = MakeFrigate(well, 0, L"TestArmedFrigate");
    Frigate& second = MakeFrigate(well, 0, L"TestArmedFrigate");
    ASSERT_EQ(first.GetNumWeapons(), 1);
    ASSERT_EQ(second.GetNumWeapons(), 1);
    Entity* const pFirstWeapon = first.GetWeapon(0);
    Entity* const pSecondWeapon = second.GetWeapon(0);
    {
        Testing::ExpectedReports reports;
        // The first ship's one slot gets the second ship's weapon, so its own weapon remains in
        // the save but is held by no ship.
        CopyGalaxy([&](std::string& text) { SetHeldIds(text, first, "Weapons", {pSecondWeapon}); });
        // The entry is a weapon, only under the wrong ship, so unlike an entry of the wrong kind
        // it is dropped without a message.
        EXPECT_EQ(reports.GetCount(), 0);
    }
    const auto copyOf = [this](const Entity* pEntity) { return m_OtherGalaxy.GetEntityByID(pEntity->GetEntityID()); };
    const IWeaponOwner& firstCopy = *copyOf(&first)->GetIWeaponOwnerPtr();
    const IWeaponOwner& secondCopy = *copyOf(&second)->GetIWeaponOwnerPtr();
    // Either form will do: no slot at all, or a slot left empty.
    EXPECT_TRUE(firstCopy.GetNumWeapons() == 0 || firstCopy.GetWeapon(0) == nullptr);
    ASSERT_EQ(secondCopy.GetNumWeapons(), 1);
    EXPECT_EQ(secondCopy.GetWeapon(0), copyOf(pSecondWeapon));
    // The link is checked from both ends: the ship holds the weapon, and the weapon names the
    // ship.
    EXPECT_EQ(copyOf(pSecondWeapon)->GetIWeaponPtr()->GetWeaponOwner(), copyOf(&second));
    EXPECT_EQ(copyOf(pFirstWeapon), nullptr) << "its owner does not hold it";

    Testing::ExpectedReports none;
    // The ship without a weapon goes first, then the one that still holds the weapon both had
    // listed.
    m_OtherGalaxy.ReleaseEntity(copyOf(&first));
    m_OtherGalaxy.FlushReleasedEntities();
    m_OtherGalaxy.ReleaseEntity(copyOf(&second));
    m_OtherGalaxy.FlushReleasedEntities();
    EXPECT_EQ(none.GetCount(), 0);
}

// A damaged save may leave a ship in a jump that its moves do not hold: it loads with the ship back
// in normal space, so that no update finds a jump without its leg. A jump state that is none of the
// five known ones (0 to 4) refuses the load.
TEST_F(BuffTest, ALoadedShipIsInAJumpOnlyWhenItsMovesHoldOne)
{
    struct Case
    {
        const char* name;
        int savedState;
        bool isRefused;
    };
    // The first row has a known state that the ship's moves do not bear out and is mended by the
    // load. The other two lie just outside the known range, one on each side, and are refused.
    const Case cases[] = {
        {"charging without a leg", IHyperspace::STATE_CHARGING, false},
        {"a state past the known ones", IHyperspace::STATE_WORMHOLE + 1, true},
        {"a negative state", -1, true},
    };
    Planet& well = MakePlanet(0);
    Frigate& ship = MakeFrigate(well, 0, L"TestAutoFrigate");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sets the state on the living ship without giving it a move, so the damage is in the
        // galaxy before it is saved and the text needs no editing. The assertion below confirms
        // that state and moves really disagree.
        ship.IHyperspace::SetState(c.savedState);
        ASSERT_FALSE(ship.IHyperspace::IsHyperspaceSyncedToIMove());
        {
            // A refusal names what it could not read; no assertion is reached, reading nor releasing.
            Testing::ExpectedReports reports;
            // The empty function leaves the saved text as it is; the flag says whether the load is
            // expected to be refused.
            CopyGalaxy({}, c.isRefused);
            if (!c.isRefused)
            {
                const Entity* const pCopy = m_OtherGalaxy.GetEntityByID(ship.GetEntityID());
                ASSERT_NE(pCopy, nullptr);
                EXPECT_TRUE(pCopy->GetIHyperspacePtr()->IsIdle());
                EXPECT_TRUE(pCopy->GetIHyperspacePtr()->IsHyperspaceSyncedToIMove());
            }
            // Shut down while the reports are still being collected, so that an assertion raised
            // in releasing the loaded entities is seen too. It also clears the second galaxy for
            // the next row.
            m_OtherGalaxy.ShutDown(false);
            for (const Testing::RecordedBox& box : reports.Get())
            {
                // A report is acceptable only for a refused load; for the mended ship any report
                // at all fails the test.
                EXPECT_TRUE(c.isRefused);
                EXPECT_EQ(box.title.find(L"Assert"), std::wstring::npos) << Testing::ToNarrow(box.text.c_str());
            }
        }
    }
    // Returns the ship to normal space, so that the fixture does not tear down a ship in a state
    // its moves do not hold.
    ship.IHyperspace::SetState(IHyperspace::STATE_NONE);
}

} // namespace
} // namespace Yarv
