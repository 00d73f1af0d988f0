/*
 * Tests the entity system's whole cycle on small data sets written to disk: loading a manifest,
 * looking up definitions and reference entities, reloading one definition, unloading and loading
 * again. Each test writes definition files, then the manifest that lists them, and only then
 * loads, because the manifest's order decides the entry indexes. A report recorder is created just
 * before calls that are expected to complain, and the reports are compared by text and order.
 * Further tests cover the selectable race list, the data tally and the stock of empire window
 * nodes.
 */
#include "Kt/Entity/EntitySystem.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Types/Player.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/EntityDataFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

namespace
{

using Testing::EntityDataTest;
using Testing::ExpectedReports;

// Adds nothing to the data fixture; it gives these tests a suite name of their own.
class EntitySystemTest : public EntityDataTest
{
};

TEST_F(EntitySystemTest, ManifestEntriesAreTheFilesThatYieldADefinition)
{
    // The two lengths on either side of the limit: 79 characters is the longest name taken, 80 the
    // shortest refused.
    const std::string name79(79, 'N');
    const std::string name80(80, 'L');
    struct Case
    {
        const char* title;
        std::vector<std::string> listed;
        std::vector<std::string> written; // file name, then its type
        std::vector<std::wstring> expectedNames;
        std::vector<std::wstring> expectedReports;
    };
    // No files are removed between the cases, so each case uses file names of its own; a reused
    // name could turn up as a leftover. In the third case the three reports are one for Mine, then
    // two for Odd: the failed conversion, followed by the class check on its result.
    const Case cases[] = {
        {"a missing file is skipped without a word",
         {"First.entity", "Missing.entity", "Third.entity"},
         {"First.entity", "Formation", "Third.entity", "Fleet"},
         {L"First", L"Third"},
         {}},
        {"a name of 80 characters is refused, one of 79 taken",
         {name80 + ".entity", name79 + ".entity"},
         {name80 + ".entity", "Formation", name79 + ".entity", "Formation"},
         {Testing::ToWide(name79)},
         {L"EntityDefName is too long: " + Testing::ToWide(name80) + L"\r\n"}},
        {"a type without classes or of no known name leaves no entry",
         {"Mine.entity", "Odd.entity", "Kept.entity"},
         {"Mine.entity", "PlanetModuleSpaceMine", "Odd.entity", "Oddity", "Kept.entity", "Formation"},
         {L"Kept"},
         {L"hasClasses", L"Failed to convert 'Oddity' to an enum value.\r\n", L"hasClasses"}},
        {"a file found whatever its case is named as it is on disk",
         {"LOUD.ENTITY"},
         {"Loud.entity", "Formation"},
         {L"Loud"},
         {}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.title);
        // Steps through the flat list in pairs of file name and type; the bound i + 1 keeps
        // written[i + 1] inside the list.
        for (size_t i = 0; i + 1 < testCase.written.size(); i += 2)
        {
            WriteDefinition(testCase.written[i], testCase.written[i + 1]);
        }
        WriteManifest(testCase.listed);
        // Made before Load, so that it hears what loading reports, and renewed for each case, so
        // that reports do not carry over.
        ExpectedReports reports;
        Load();
        EXPECT_EQ(reports.GetExpressions(), testCase.expectedReports);

        // The data set's own five entries follow the test's.
        ASSERT_EQ(m_EntitySystem.GetNumEntries(), static_cast<int>(testCase.expectedNames.size()) + 5);
        for (int i = 0; i < m_EntitySystem.GetNumEntries(); ++i)
        {
            // Only the test's own entries have their names checked. In the first case indexes 0
            // and 1 are First and Third, while 2 to 6 are the data set's and get just the checks
            // below.
            if (i < static_cast<int>(testCase.expectedNames.size()))
            {
                EXPECT_EQ(GetEntryName(i), testCase.expectedNames[i]);
                // The lookup by name must be the inverse of GetEntryName: the entry's name leads
                // back to its own index.
                EXPECT_EQ(m_EntitySystem.FindManifestIndex(testCase.expectedNames[i].c_str()), i);
            }
            ASSERT_NE(m_EntitySystem.GetEntryDef(i), nullptr);
            ASSERT_NE(m_EntitySystem.GetEntryRef(i), nullptr);
            EXPECT_EQ(m_EntitySystem.GetEntryRef(i)->GetEntityDef(), m_EntitySystem.GetEntryDef(i));
            EXPECT_EQ(m_EntitySystem.GetEntryRef(i)->GetGalaxy(), nullptr);
            EXPECT_EQ(m_EntitySystem.GetEntryRef(i)->GetEntityID(), -1);
        }
        // Empties the system for the next case, whose expected indexes start from 0 again.
        m_EntitySystem.Unload();
        EXPECT_EQ(m_EntitySystem.GetNumEntries(), 0);
        EXPECT_EQ(m_EntitySystem.GetDataTally(), 0);
    }
}

TEST_F(EntitySystemTest, MissingManifestLoadsNothing)
{
    ExpectedReports reports;
    // No manifest has been written at this point, so loading has no list to go by.
    Load();
    EXPECT_EQ(m_EntitySystem.GetNumEntries(), 0);
    // Without the definitions every data set holds, the indexes say what is missing.
    EXPECT_EQ(
        reports.GetExpressions(),
        (std::vector<std::wstring>{L"pipCloudEntityDefNames.At(i).IsValid()", L"pipCloudEntityDefNames.At(i).IsValid()",
                                   L"pipCloudEntityDefNames.At(i).IsValid()", L"pipCloudEntityDefNames.At(i).IsValid()",
                                   L"Entity Ref not found: EmpireWindowNode\r\n"}));
}

TEST_F(EntitySystemTest, ReferenceEntitiesAnswerForTheAskedPlayer)
{
    WriteDefinition("Cruiser.entity", "Fleet");
    WriteDefinition("Drill.entity", "Formation");
    WriteManifest({"Cruiser.entity", "Drill.entity"});
    Load();

    // Asking with a player index writes that index into the shared reference entity. The next
    // lookup of the same name overwrites it, so a caller has to use the owner before anyone asks
    // again.
    Entity* const pCruiser = m_EntitySystem.GetEntityRef(EntityDefName(L"Cruiser"), 3);
    ASSERT_NE(pCruiser, nullptr);
    ASSERT_NE(pCruiser->GetIPlayerOwnedPtr(), nullptr);
    EXPECT_EQ(pCruiser->GetIPlayerOwnedPtr()->GetPlayerIndex(), 3);
    // Looked up in another case, and without a player: the same entity, owned by nobody.
    EXPECT_EQ(m_EntitySystem.GetEntityRef(EntityDefName(L"cRUISER")), pCruiser);
    // The earlier pointer shows the change: the lookup without a player has put the owner back
    // from 3 to -1.
    EXPECT_EQ(pCruiser->GetIPlayerOwnedPtr()->GetPlayerIndex(), -1);
    // An entity that cannot be owned is handed out as it is.
    EXPECT_NE(m_EntitySystem.GetEntityRef(EntityDefName(L"Drill"), 3), nullptr);

    ExpectedReports reports;
    // A default-constructed name is answered with null and no report, unlike an unknown name,
    // which is reported.
    EXPECT_EQ(m_EntitySystem.GetEntityRef(EntityDefName()), nullptr);
    EXPECT_EQ(reports.GetCount(), 0);
    EXPECT_EQ(m_EntitySystem.GetEntityRef(EntityDefName(L"Ghost"), 3), nullptr);
    EXPECT_EQ(m_EntitySystem.GetEntityDef(EntityDefName(L"Ghost")), nullptr);
    // Both lookups of the unknown name return null but report differently: the reference by the
    // missing name, the definition by a failed range check on its index.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Entity Ref not found: Ghost\r\n",
                                                                   L"index >= 0 && index < m_EntityManifests.Size()"}));
}

// A race's whole definition, selectable or not and with its place in the choice, as the race
// writes itself.
std::string RaceText(bool isSelectable, int priority)
{
    // Everything but the two fields set below keeps its default, so two texts made here differ
    // only in what the arguments change.
    IPlayerDef race;
    race.isSelectable = isSelectable;
    race.selectablePriority = priority;
    Testing::ArchiveFile file;
    race.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    return file.GetBody();
}

TEST_F(EntitySystemTest, ReloadKeepsTheDefinitionAndAnUnloadedSystemLoadsAgainTheSame)
{
    WriteDefinition("Ostrel.entity", "Player", RaceText(true, 1));
    WriteDefinition("Helvath.entity", "Player", RaceText(true, 5));
    WriteDefinition("Pirates.entity", "Player", RaceText(false, 9));
    WriteDefinition("Vessari.entity", "Player", RaceText(true, 3));
    WriteManifest({"Ostrel.entity", "Helvath.entity", "Pirates.entity", "Vessari.entity"});
    Load();

    // Copies the names out as strings, since the list it reads is rebuilt by the system and is
    // empty after Unload.
    auto getSelectable = [this]()
    {
        std::vector<std::wstring> names;
        const EntityDefNameDynamicVector& list = m_EntitySystem.GetSelectablePlayerEntityDefNames();
        for (int i = 0; i < list.Size(); ++i)
        {
            names.push_back(list[i].GetText());
        }
        return names;
    };
    EXPECT_EQ(m_EntitySystem.GetPlayerEntityDefNames().Size(), 4);
    // The list holds selectable races only, highest priority first: Helvath 5, Vessari 3, Ostrel
    // 1. Pirates has the highest priority of the four, 9, but is not selectable, so it counts
    // among the players above and is left out here.
    EXPECT_EQ(getSelectable(), (std::vector<std::wstring>{L"Helvath", L"Vessari", L"Ostrel"}));

    // Stepping the race choice: past either end is "random", and from random back to an end.
    bool isRandom = false;
    EntityDefName race(L"Ostrel");
    // Both the flag and the name are read and written. Ostrel is last in the list, so a step
    // forward sets the flag and leaves the name as it was; the next step forward clears the flag
    // and goes to the first race, Helvath.
    m_EntitySystem.StepSelectablePlayer(isRandom, race, true);
    EXPECT_TRUE(isRandom);
    EXPECT_EQ(std::wstring(race.GetText()), L"Ostrel");
    m_EntitySystem.StepSelectablePlayer(isRandom, race, true);
    EXPECT_FALSE(isRandom);
    EXPECT_EQ(std::wstring(race.GetText()), L"Helvath");
    // Random is set by hand while the name still holds Helvath. A step back from random lands on
    // the last race, Ostrel, and one more on Vessari before it.
    isRandom = true;
    m_EntitySystem.StepSelectablePlayer(isRandom, race, false);
    EXPECT_EQ(std::wstring(race.GetText()), L"Ostrel");
    m_EntitySystem.StepSelectablePlayer(isRandom, race, false);
    EXPECT_EQ(std::wstring(race.GetText()), L"Vessari");

    // A changed file is read into the definition everyone already points at.
    const EntityDef* const pBefore = m_EntitySystem.GetEntryDef(0);
    const int createCount = 7;
    // The create count is run-time state that is not in the file. Raising it to 7 shows that a
    // reload replaces the values read from disk without resetting it.
    for (int i = 0; i < createCount; ++i)
    {
        m_EntitySystem.GetEntryDef(0)->IncrementCreateCount();
    }
    WriteDefinition("Ostrel.entity", "Player", RaceText(false, 2));
    m_EntitySystem.ReloadDef(0);
    const PlayerDef* const pAfter = static_cast<const PlayerDef*>(m_EntitySystem.GetEntryDef(0));
    // Same address as before: other objects keep raw pointers to definitions, which a replacement
    // object would leave dangling.
    EXPECT_EQ(pAfter, pBefore);
    EXPECT_FALSE(pAfter->IsSelectable());
    EXPECT_EQ(pAfter->GetSelectablePriority(), 2);
    EXPECT_EQ(pAfter->GetCreateCount(), createCount);
    EXPECT_EQ(std::wstring(pAfter->GetName().GetText()), L"Ostrel");

    m_EntitySystem.Unload();
    EXPECT_EQ(m_EntitySystem.GetSelectablePlayerEntityDefNames().Size(), 0);
    m_EntitySystem.Load();
    // Four races and the data set's own five entries, in the same order as after the first load.
    ASSERT_EQ(m_EntitySystem.GetNumEntries(), 9);
    EXPECT_EQ(GetEntryName(0), L"Ostrel");
    EXPECT_EQ(GetEntryName(3), L"Vessari");
    // Ostrel's file was rewritten as not selectable before the reload, so the second load leaves
    // it out of the list.
    EXPECT_EQ(getSelectable(), (std::vector<std::wstring>{L"Helvath", L"Vessari"}));
}

// The tally peers compare before they join: what every definition file's values add up to, so
// that one changed number in one file changes it, whether the file was read at load or again.
TEST_F(EntitySystemTest, TheDataTallyFollowsEveryValueOfTheDefinitionFiles)
{
    WriteDefinition("Ostrel.entity", "Player", RaceText(true, 1));
    WriteDefinition("Helvath.entity", "Player", RaceText(true, 5));
    WriteManifest({"Ostrel.entity", "Helvath.entity"});
    Load();
    const int loaded = m_EntitySystem.GetDataTally();
    EXPECT_NE(loaded, 0);

    // One priority one higher: an int adds its value.
    WriteDefinition("Ostrel.entity", "Player", RaceText(true, 2));
    m_EntitySystem.ReloadDef(0);
    // Ostrel's priority went from 1 to 2. The reload has to replace the file's old share of the
    // tally; adding the new share on top of the old one would give more than loaded + 1.
    EXPECT_EQ(m_EntitySystem.GetDataTally(), loaded + 1);
    m_EntitySystem.Unload();
    m_EntitySystem.Load();
    // Reading everything afresh must agree with the single reload, or the tally would depend on
    // how a system came by its data.
    EXPECT_EQ(m_EntitySystem.GetDataTally(), loaded + 1);

    // A flag switched off: a true bool added one.
    WriteDefinition("Helvath.entity", "Player", RaceText(false, 5));
    m_EntitySystem.Unload();
    m_EntitySystem.Load();
    // Ostrel's higher priority still adds 1 and Helvath's cleared flag takes 1 away, so the sum is
    // back at its first value.
    EXPECT_EQ(m_EntitySystem.GetDataTally(), loaded);
}

TEST_F(EntitySystemTest, EmpireWindowNodesAreHandedOutFromTheFrontAndTakenBackToTheBack)
{
    WriteManifest({});
    Load();
    ASSERT_EQ(m_EntitySystem.GetAvailableNodeCount(), EntitySystem::INITIAL_NODE_COUNT);

    std::vector<Entity*> taken;
    // The bound is inclusive, so one node more than the initial stock is taken. The last one has
    // to be made on demand, which leaves none available and INITIAL_NODE_COUNT + 1 in use.
    for (int i = 0; i <= EntitySystem::INITIAL_NODE_COUNT; ++i)
    {
        taken.push_back(m_EntitySystem.TakeEmpireWindowNode(nullptr));
        ASSERT_NE(taken.back(), nullptr);
        ASSERT_NE(taken.back()->GetIEmpireWindowNodePtr(), nullptr);
        EXPECT_EQ(taken.back()->GetEntityID(), -1);
    }
    EXPECT_EQ(m_EntitySystem.GetUsedNodeCount(), EntitySystem::INITIAL_NODE_COUNT + 1);
    EXPECT_EQ(m_EntitySystem.GetAvailableNodeCount(), 0);

    // Returned as 5, then 2, and handed out again as 5, then 2: first in, first out. A stack would
    // give 2 first. The indexes need INITIAL_NODE_COUNT to be at least 5.
    m_EntitySystem.ReturnEmpireWindowNode(taken[5]);
    m_EntitySystem.ReturnEmpireWindowNode(taken[2]);
    EXPECT_EQ(m_EntitySystem.TakeEmpireWindowNode(nullptr), taken[5]);
    EXPECT_EQ(m_EntitySystem.TakeEmpireWindowNode(nullptr), taken[2]);

    ExpectedReports reports;
    // An entity of the data set that was never taken as a node. Returning it must be reported,
    // because it is not among the used nodes.
    Entity* const pStranger = m_EntitySystem.GetEntryRef(0);
    m_EntitySystem.ReturnEmpireWindowNode(pStranger);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"i != usedNodes.End()"});

    // Nodes 5 and 2 were taken again above, so each pointer in the list is in use exactly once and
    // can be returned without a report.
    for (Entity* pNode : taken)
    {
        m_EntitySystem.ReturnEmpireWindowNode(pNode);
    }
    EXPECT_EQ(m_EntitySystem.GetUsedNodeCount(), 0);
}

} // namespace

} // namespace Yarv
