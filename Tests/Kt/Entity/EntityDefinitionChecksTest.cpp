/*
 * Checks that loading an entity data set reports the broken references between its definitions,
 * and that the shipped data raises no report. Definitions are built as objects, saved to text by
 * their own Save and written as files, so the load reads the game's own format. A table then pairs
 * each small data set with the exact reports expected, in order. The buff helpers build chains
 * link by link, to show how far the load follows them.
 */
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Types/Ability.h"
#include "Kt/Entity/Types/Buff.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Entity/Types/Planet.h"
#include "Kt/Entity/Types/PlanetBonus.h"
#include "Kt/Entity/Types/Squad.h"
#include "Kt/Entity/Types/StarBase.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/EntityDataFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// The keys of a definition as the game writes them.
template <typename Def>
std::string DefinitionChecksBody(const Def& def)
{
    // Works for any type with a Save, so a bare IResearchSubjectDefinition goes through it as well
    // as a whole entity definition. The file is closed before its body is taken, and the
    // entityType line is not part of the result: WriteDefinition puts it in front.
    Testing::ArchiveFile file;
    def.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    return file.GetBody();
}

// Makes an ability with a single buff action. The action type decides what a case tests:
// ApplyBuffToTarget counts as single-target, which squads may not have, while ApplyBuffToSelf
// raises no such report and leaves only the buff chain to be checked.
std::string AbilityBody(BuffInstantActionType::Enum actionType, const wchar_t* buffType,
                        IAbilityDef::UseCostType costType = IAbilityDef::UseCostType::Passive)
{
    AbilityDef def;
    def.abilityDef.m_useCostType = costType;
    def.abilityDef.m_buffApplyAction.buffInstantActionType = actionType;
    def.abilityDef.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
    def.abilityDef.m_buffApplyAction.buffType = buffType;
    def.abilityDef.m_buffApplyAction.targetFilter.objects.PushBack(TargetObjectType::Planet);
    return DefinitionChecksBody(def);
}

// A buff that applies the next one, by an instant action or by a periodic one.
std::string BuffBody(const wchar_t* appliedBuff, bool isPeriodic = false)
{
    BuffDef def;
    BuffInstantAction action;
    action.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
    action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
    action.buffType = appliedBuff;
    // The same action goes into one list or the other, so a chain can mix both kinds and show that
    // the walk follows each of them.
    if (isPeriodic)
    {
        BuffPeriodicAction periodic;
        periodic.instantAction = action;
        periodic.actionCountType = BuffPeriodicActionCountType::Infinite;
        def.buffDef.periodicActions.PushBack(periodic);
    }
    else
    {
        def.buffDef.instantActions.PushBack(action);
    }
    return DefinitionChecksBody(def);
}

// One file of a test's data set: its name without the .entity extension, the type for its header
// line, and the keys that follow.
struct DefinitionFile
{
    std::string name;
    std::string entityType;
    std::string body;
};

// Loads data sets that are broken on purpose and hands back the reports, where an ordinary load
// would expect none.
class EntityDefinitionChecksTest : public Testing::EntityDataTest
{
protected:
    // Loads the files as the whole data set; answers the boxes the load raised.
    std::vector<std::wstring> LoadFiles(const std::vector<DefinitionFile>& files)
    {
        // The manifest keeps the order of the files, so a test's definitions take the first
        // indices, before the five that WriteManifest adds.
        std::vector<std::string> names;
        for (const DefinitionFile& file : files)
        {
            WriteDefinition(file.name + ".entity", file.entityType, file.body);
            names.push_back(file.name + ".entity");
        }
        WriteManifest(names);
        // Must exist before the load, since it gathers the reports raised while it lives.
        ExpectedReports reports;
        Load();
        // A box shows its line breaks as the platform's.
        std::vector<std::wstring> texts = reports.GetExpressions();
        // With the \r removed, the expected texts can be written with a plain \n.
        for (std::wstring& text : texts)
        {
            std::erase(text, L'\r');
        }
        return texts;
    }
};

TEST_F(EntityDefinitionChecksTest, EachBrokenRelationshipIsReportedNamingItsDefinition)
{
    // Wing stands in slots 0 and 2 with slot 1 left empty, so the duplicate is found even when the
    // two are not neighbours.
    CapitalShipDef carrier;
    carrier.rigidBodyDef.m_mass = 1.0f;
    carrier.abilityContainerDef.abilities[0] = L"Strike";
    carrier.squadOwnerDef.squadTypeEntityDef[0] = L"Wing";
    carrier.squadOwnerDef.squadTypeEntityDef[2] = L"Wing";
    CapitalShipDef cruiser;
    cruiser.rigidBodyDef.m_mass = 1.0f;
    cruiser.abilityContainerDef.abilities[0] = L"Strike";
    cruiser.abilityContainerDef.abilities[1] = L"Pulse";
    SquadDef wing;
    // Slot 1 is used so that the number in the expected text, "ability:1", is seen to be the slot
    // and not a count of abilities.
    wing.abilityContainerDef.abilities[1] = L"Strike";

    PlanetDef rock;
    rock.GetPlanetDefinition().meshInfo.PushBackDefault();
    PlanetUpgradePathDef& artifactPath =
        rock.GetPlanetDefinition().planetUpgradeDef.paths[PlanetUpgradePathType::ArtifactLevel];
    // Three stages allow a needed level of 2 but not 3: Shallow passes with 2 and Deep is reported
    // with 3.
    for (int stage = 0; stage < 3; ++stage)
    {
        artifactPath.stages.PushBackDefault()->pathType = PlanetUpgradePathType::ArtifactLevel;
    }
    rock.GetPlanetDefinition().requiredPlanetBonuses.PushBack(EntityDefName(L"Shallow"));
    rock.GetPlanetDefinition().requiredPlanetBonuses.PushBack(EntityDefName(L"Deep"));
    // Gone has no file and stands in the random list, while the other two are required bonuses, so
    // the case covers both lists. It brings two reports, one from the failed lookup and one naming
    // the planet.
    rock.GetPlanetDefinition().possibleRandomPlanetBonuses.PushBack(EntityDefName(L"Gone"));
    PlanetBonusDef shallow;
    shallow.bonus.maxUpgradeLevelNeeded = 2;
    PlanetBonusDef deep;
    deep.bonus.maxUpgradeLevelNeeded = 3;

    FrigateDef corvette;
    corvette.rigidBodyDef.m_mass = 1.0f;
    // Lasers exists but ends at level 3, so asking for level 4 is reported. Nothing has no file at
    // all, so its level does not matter and its lookup fails instead.
    ResearchPrerequisite lasers;
    lasers.subject = L"Lasers";
    lasers.level = 4;
    ResearchPrerequisite nothing;
    nothing.subject = L"Nothing";
    nothing.level = 1;
    corvette.frigateDef.prerequisites.Add(lasers);
    corvette.frigateDef.prerequisites.Add(nothing);
    IResearchSubjectDefinition lasersDef;
    lasersDef.researchField = ResearchField::Combat;
    lasersDef.maxNumResearchLevels = 3;
    lasersDef.tier = 0;
    const std::string lasersBody = DefinitionChecksBody(lasersDef);

    StarBaseDef outpost;
    outpost.rigidBodyDef.m_mass = 1.0f;
    // The two definitions must agree: the star base names the ability that makes it, and that
    // ability must create this same star base. Here it creates SomeOtherBase, so the comparison
    // fails. SomeOtherBase has no file either, but the mismatch is the one report expected.
    outpost.starBaseDef.creationSourceAbility = L"BuildOutpost";
    AbilityDef buildOutpost;
    buildOutpost.abilityDef.m_useCostType = IAbilityDef::UseCostType::Passive;
    buildOutpost.abilityDef.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::CreateStarBase;
    buildOutpost.abilityDef.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
    buildOutpost.abilityDef.m_buffApplyAction.entityTypeToCreate = L"SomeOtherBase";

    // The reports are compared as a whole list, so a missing, extra or reordered one fails the
    // case.
    struct Case
    {
        const char* what;
        std::vector<DefinitionFile> files;
        std::vector<std::wstring> reports;
    };
    // In the two chain cases the ability's own buff is the first link. With Buff0 to Buff3
    // present, Missing is the fifth link and is looked up, which gives two reports before the one
    // about the carrier's squads. Adding Buff4 makes Missing the sixth link, which is not reached,
    // so nothing is reported. The cruiser has no squads, which keeps its expected list empty.
    const Case cases[] = {
        // The carrier may use a single-target ability itself; its squads may not, and the squad
        // listed twice is reported once but checked each time it is listed.
        {"carrier with one squad kind listed twice",
         {{"Carrier", "CapitalShip", DefinitionChecksBody(carrier)},
          {"Wing", "Squad", DefinitionChecksBody(wing)},
          {"Strike", "Ability", AbilityBody(BuffInstantActionType::ApplyBuffToTarget, L"Hit")},
          {"Hit", "Buff", DefinitionChecksBody(BuffDef())}},
         {L"Entity 'Wing' can't support abilities that single target and ability:1 'Strike' has a singleTarget "
          L"buffInstantActionType",
          L"Entity 'Carrier' has more than one squad def of this type: Wing\n",
          L"Entity 'Wing' can't support abilities that single target and ability:1 'Strike' has a singleTarget "
          L"buffInstantActionType"}},
        {"planet bonuses past the artifact path or missing",
         {{"Rock", "Planet", DefinitionChecksBody(rock)},
          {"Shallow", "PlanetBonus", DefinitionChecksBody(shallow)},
          {"Deep", "PlanetBonus", DefinitionChecksBody(deep)}},
         {L"Planet 'Rock' has a bonus that exceeds the maximum artifact upgrade level: Deep\n",
          L"Entity Ref not found: Gone\n", L"Planet 'Rock' references a non-existant bonus: Gone\n"}},
        {"research prerequisites beyond the subject or missing",
         {{"Corvette", "Frigate", DefinitionChecksBody(corvette)}, {"Lasers", "ResearchSubject", lasersBody}},
         {L"Entity 'Corvette' has a prereq that needs 4 levels of research subject 'Lasers' which has a max "
          L"level of 3\n",
          L"Entity Ref not found: Nothing\n",
          L"Entity 'Corvette' references a non-existant prerequisite research subject: Nothing\n"}},
        {"star base made by an ability that makes another",
         {{"Outpost", "StarBase", DefinitionChecksBody(outpost)},
          {"BuildOutpost", "Ability", DefinitionChecksBody(buildOutpost)}},
         {L"action.entityTypeToCreate == starBaseName"}},
        // An ability's buff at the end of a chain of four is still looked up...
        {"missing buff at the fifth link",
         {{"Carrier", "CapitalShip", DefinitionChecksBody(carrier)},
          {"Wing", "Squad", DefinitionChecksBody(SquadDef())},
          {"Strike", "Ability", AbilityBody(BuffInstantActionType::ApplyBuffToSelf, L"Buff0")},
          {"Buff0", "Buff", BuffBody(L"Buff1")},
          {"Buff1", "Buff", BuffBody(L"Buff2", true)},
          {"Buff2", "Buff", BuffBody(L"Buff3")},
          {"Buff3", "Buff", BuffBody(L"Missing")}},
         {L"Entity Ref not found: Missing\n", L"thisBuff != 0",
          L"Entity 'Carrier' has more than one squad def of "
          L"this type: Wing\n"}},
        // ... one past five is not, and a buff that applies itself ends the walk.
        {"missing buff beyond the walk, and a buff applying itself",
         {{"Cruiser", "CapitalShip", DefinitionChecksBody(cruiser)},
          {"Strike", "Ability", AbilityBody(BuffInstantActionType::ApplyBuffToSelf, L"Buff0")},
          {"Buff0", "Buff", BuffBody(L"Buff1")},
          {"Buff1", "Buff", BuffBody(L"Buff2", true)},
          {"Buff2", "Buff", BuffBody(L"Buff3")},
          {"Buff3", "Buff", BuffBody(L"Buff4")},
          {"Buff4", "Buff", BuffBody(L"Missing")},
          {"Pulse", "Ability",
           AbilityBody(BuffInstantActionType::ApplyBuffToSelf, L"Loop", IAbilityDef::UseCostType::Passive)},
          {"Loop", "Buff", BuffBody(L"Loop")}},
         {}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        // The cases share one entity system, so each starts by dropping the entries of the one
        // before. Files of earlier cases may remain in the tree, but the new manifest does not
        // list them.
        m_EntitySystem.Unload();
        // LoadFiles does the loading here, so the entry count below belongs to this case. The 5
        // added to it are the empire-window node and the four pip clouds: the first case has 4
        // files and so 9 entries.
        EXPECT_EQ(LoadFiles(testCase.files), testCase.reports);
        // A fault is reported and the data set still loads whole.
        EXPECT_EQ(m_EntitySystem.GetNumEntries(), static_cast<int>(testCase.files.size()) + 5);
    }
}

// Our own data holds no broken relationship: a full load of it raises no box.
TEST(EntityShippedDataChecksTest, OurDataPassesEveryCheck)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    // The data file system is shared by the whole process, so it is emptied before Setup and again
    // at the end, leaving nothing of this test to the next one.
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    EntitySystem entitySystem;
    ExpectedReports reports;
    entitySystem.Load();
    // Comparing with an empty list, not just counting, makes a failure print the texts of the
    // reports.
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{});
    // An empty data set would raise no report either, so these make sure that there were ships,
    // planets and research subjects to check.
    EXPECT_GT(entitySystem.GetCapitalShipEntityDefNames().Size(), 0);
    EXPECT_GT(entitySystem.GetPlanetEntityDefNames().Size(), 0);
    EXPECT_GT(entitySystem.GetResearchSubjectEntityDefNames().Size(), 0);
    entitySystem.Unload();
    dataFileSystem.Clear();
}

} // namespace
} // namespace Yarv
