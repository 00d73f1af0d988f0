/*
 * Builds a small game world for player tests: definitions written to a test data tree, a started
 * galaxy with players in known seats, and helpers that create owned entities, give research and
 * resources, and copy the galaxy through a file. SetUp works upwards from files to search path,
 * constants, entity definitions, pool and players; TearDown takes the galaxies down first and the
 * data last. Both galaxies share one pool, and SetUp leaves the second unstarted as the target of
 * CopyGalaxy. A derived fixture changes the data by filling the two public-style members,
 * planetDefinition and extraDefinitions, before SetUp runs.
 */
#pragma once

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Player/PlayerTradeNetwork.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Entity/Types/CapitalShipTestData.h"
#include "Tests/Kt/Entity/Types/PlanetTestData.h"
#include "Tests/Kt/Galaxy/GalaxyFileCopy.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace Testing
{

inline constexpr float INFINITE = std::numeric_limits<float>::infinity();
// NaN compares unequal to everything, itself included, so a result that should be NaN has to be
// tested with std::isnan and not with EXPECT_EQ.
inline constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Lanes between planets, both ways, in the order they were laid: a trade network's routes without
// a galaxy's lanes.
class LaneTable : public LaneTradeRouteFinder
{
public:
    // Each lane is stored as two directed entries, so a lookup needs to compare only the first of
    // a pair. Laying the same lane twice lists the neighbour twice. The table does not own the
    // entities, which must outlive its use.
    void Connect(Entity* pA, Entity* pB)
    {
        m_Lanes.push_back({pA, pB});
        m_Lanes.push_back({pB, pA});
    }

protected:
    // Appends to the list without clearing it. After Connect(A, B) and Connect(C, A) the entries
    // are AB, BA, CA and AC, so A gets B and then C.
    void GetNeighbours(Entity& orbitBody, EntityList& neighbours) const override
    {
        for (const auto& lane : m_Lanes)
        {
            if (lane.first == &orbitBody)
            {
                neighbours.PushBack(lane.second);
            }
        }
    }

private:
    std::vector<std::pair<Entity*, Entity*>> m_Lanes;
};

// A started galaxy with its ten normal players and one faction, over a data set of one player race:
// seat 0 a human, seat 1 a computer player on Hard, seat 2 a human with a network id, the rest empty.
class PlayerSystemTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        // The game's own constants are read before the base SetUp and written into the test tree
        // further down, so the tests run on real constants but on entity definitions made here.
        const std::string constants =
            ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        DataTreeTest::SetUp();
        std::string extraNames;
        for (const auto& [name, text] : extraDefinitions)
        {
            extraNames += "entityName \"" + name + ".entity\"\n";
            WriteFile("dev/DataSource/GameInfo/" + name + ".entity", text);
        }
        // The count must equal the number of names that follow: 12 fixed ones plus the extras, so
        // two extra definitions give 14. A new fixed definition needs its name here and the 12
        // raised.
        WriteFile("dev/DataSource/entity.manifest",
                  "TXT\nentityNameCount " + std::to_string(12 + extraDefinitions.size()) +
                      "\nentityName \"TestPlayer.entity\"\nentityName \"TestCapitalShip.entity\"\n"
                      "entityName \"TestFrigate.entity\"\nentityName \"TestPlanet.entity\"\n"
                      "entityName \"TestArmor.entity\"\nentityName \"TestWeapons.entity\"\n"
                      "entityName \"TestPacts.entity\"\nentityName \"TestColonizeIce.entity\"\n"
                      "entityName \"TestRelic.entity\"\n"
                      "entityName \"ResourceAsteroidMetal.entity\"\nentityName \"ResourceAsteroidCrystal.entity\"\n"
                      "entityName \"TestOtherPlayer.entity\"\n" +
                      extraNames);
        // Armor: three levels of 10 s at 100 credits and 10 metal, 50 credits more per level.
        WriteFile("dev/DataSource/GameInfo/TestArmor.entity",
                  ResearchSubjectText("Combat", 0, 3, "", "\tNumResearchPrerequisites 0\n",
                                      "researchFloatModifiers 2\n"
                                      "researchModifier\n\tmodifierType \"ShipMaxSlots\"\n\tbaseValue 10.0\n"
                                      "\tperLevelValue 5.0\n"
                                      "researchModifier\n\tmodifierType \"WeaponDamageAdjustment\"\n"
                                      "\tbaseValue 0.0\n\tperLevelValue 0.1\n\tlinkedWeaponClass \"Invalid\"\n"));
        // Weapons need two levels of armor and the tier 1 labs.
        WriteFile("dev/DataSource/GameInfo/TestWeapons.entity",
                  ResearchSubjectText("Combat", 1, 2, "",
                                      "\tNumResearchPrerequisites 1\n\tResearchPrerequisite\n"
                                      "\t\tSubject \"TestArmor\"\n\t\tLevel 2\n",
                                      "researchFloatModifiers 1\n"
                                      "researchModifier\n\tmodifierType \"WeaponRangeAdjustment\"\n"
                                      "\tbaseValue 0.0\n\tperLevelValue 0.25\n\tlinkedWeaponClass \"Invalid\"\n"));
        // Holds three bool modifiers, which ResearchSubjectText counts for itself: two pacts to
        // unlock and the permission for trade alliances.
        WriteFile("dev/DataSource/GameInfo/TestPacts.entity",
                  ResearchSubjectText("Diplomacy", 0, 1,
                                      "researchModifier\n\tmodifierType \"UnlockPact\"\n"
                                      "\tallianceType \"ResearchPact\"\n\tpactUnlockEntityDefName \"\"\n"
                                      "researchModifier\n\tmodifierType \"UnlockPact\"\n"
                                      "\tallianceType \"MetalPact\"\n\tpactUnlockEntityDefName \"\"\n"
                                      "researchModifier\n\tmodifierType \"AllowTradeAlliances\"\n",
                                      "\tNumResearchPrerequisites 0\n", "researchFloatModifiers 0\n"));
        WriteFile("dev/DataSource/GameInfo/TestColonizeIce.entity",
                  ResearchSubjectText("NonCombat", 0, 1,
                                      "researchModifier\n\tmodifierType \"PlanetIsColonizable\"\n"
                                      "\tlinkedPlanetType \"Ice\"\n",
                                      "\tNumResearchPrerequisites 0\n", "researchFloatModifiers 0\n"));
        // The field "Artifact" makes ResearchSubjectText write a minimum artifact level of 0,
        // where the other subjects get -1.
        WriteFile("dev/DataSource/GameInfo/TestRelic.entity",
                  ResearchSubjectText("Artifact", 0, 1, "", "\tNumResearchPrerequisites 0\n",
                                      "researchFloatModifiers 1\n"
                                      "researchModifier\n\tmodifierType \"TradeGoodsValueAdjustment\"\n"
                                      "\tbaseValue 0.0\n\tperLevelValue 0.5\n"));
        // This race lists no research of its own, so tests that need armor or weapons for a player
        // add them with GiveResearch.
        WriteFile("dev/DataSource/GameInfo/TestPlayer.entity", RaceText(L"TestThemes", L"TestPictures", ""));
        // Another race, which researches armor of its own.
        WriteFile("dev/DataSource/GameInfo/TestOtherPlayer.entity",
                  RaceText(L"OtherThemes", L"OtherPictures", "TestArmor"));
        WriteFile("dev/DataSource/GameInfo/TestCapitalShip.entity", Testing::CapitalShipDefinitionText());
        WriteFile("dev/DataSource/GameInfo/TestFrigate.entity", "TXT\nentityType \"Frigate\"\n");
        // The planet definition is turned into text here, so changing planetDefinition after SetUp
        // has no effect on the loaded kind.
        WriteFile("dev/DataSource/GameInfo/TestPlanet.entity",
                  "TXT\nentityType \"Planet\"\n" + MakePlanetDefinitionKeys(planetDefinition));
        WriteFile("dev/DataSource/GameInfo/ResourceAsteroidMetal.entity",
                  "TXT\nentityType \"ResourceAsteroid\"\nresource \"Metal\"\n");
        WriteFile("dev/DataSource/GameInfo/ResourceAsteroidCrystal.entity",
                  "TXT\nentityType \"ResourceAsteroid\"\nresource \"Crystal\"\n");
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", constants);
        SetupSearchPath();
        g_GameplayConstantsSystem.StartUp();
        ASSERT_FALSE(constants.empty());
        // A value above zero shows that the constants were really loaded and not left at zero. A
        // failed assertion in SetUp makes gtest skip the test body but still run TearDown.
        ASSERT_GT(g_GameplayConstantsSystem.GetEconomyData().defaultSalvageRefundPercent, 0.0f);
        {
            // Some definitions above are deliberately short, such as TestFrigate with nothing but
            // its type. The block limits the expected reports to this Load, so later ones are not
            // covered by it.
            ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        m_Pool.StartUp();
        // Game time is global, so it is put back to zero before the players start, and again in
        // TearDown for the tests that follow.
        g_TimeSystem.SetGameTime(0, 0.0);
        StartPlayers(m_Galaxy);
    }

    // The planet kind "TestPlanet"; a derived fixture may change it before SetUp.
    PlanetTestDefinition planetDefinition;
    // Further definitions by name and file text, which a derived fixture adds before SetUp.
    std::vector<std::pair<std::string, std::string>> extraDefinitions;

    void TearDown() override
    {
        for (Galaxy* pGalaxy : {&m_Galaxy, &m_OtherGalaxy})
        {
            // The second galaxy runs only if a test started or loaded it, and the first may not
            // run either if an assertion stopped SetUp early. The pool and the definitions go
            // after the galaxies that use them.
            if (pGalaxy->IsStartedUp())
            {
                pGalaxy->ShutDown(false);
            }
        }
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        g_GameplayConstantsSystem.ShutDown();
        g_TimeSystem.SetGameTime(0, 0.0);
        DataTreeTest::TearDown();
    }

    // A file of the game's own data set, found as the game finds it.
    // A selectable race with its theme and picture groups, its ship and star base name prefixes
    // "IDS_TEST_SHIP" and "IDS_TEST_BASE" and, when named, one research subject of its own.
    static std::string RaceText(const wchar_t* themeGroup, const wchar_t* pictureGroup, const std::string& research)
    {
        // The text comes from saving a filled IPlayerDef, not from a handwritten block, so its
        // keys and their order are those that Save writes.
        IPlayerDef race;
        race.isSelectable = true;
        race.randomCapitalShipNamePrefix = L"IDS_TEST_SHIP";
        race.randomStarBaseNamePrefix = L"IDS_TEST_BASE";
        race.playerThemeGroupName = themeGroup;
        race.playerPictureGroupName = pictureGroup;
        race.data.hyperspaceData.baseHyperspaceSpeed = 1000.0f;
        race.data.hyperspaceData.hyperspaceSpeedBetweenStarsMultiplier = 2.5f;
        ArchiveFile file;
        race.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
        file.Close();
        std::string body = file.GetBody();
        if (!research.empty())
        {
            // The search needs the exact tabs and line ends that Save writes for an empty list; if
            // that layout changes, the expectation below fails. For "TestArmor" the count 0
            // becomes 1 and a line entityDefName "TestArmor" follows it.
            const std::string empty = "\tresearchInfo\r\n\t\tcount 0\r\n";
            const size_t at = body.find(empty);
            EXPECT_NE(at, std::string::npos);
            body.replace(at, empty.size(),
                         "\tresearchInfo\r\n\t\tcount 1\r\n\t\tentityDefName \"" + research + "\"\r\n");
        }
        return "TXT\r\nentityType \"Player\"\r\n" + body;
    }

    // A research subject definition of one field and tier, with the given bool modifier entries,
    // prerequisite block contents and float modifier list.
    static std::string ResearchSubjectText(const char* field, int tier, int levels, const char* boolEntries,
                                           const char* prerequisites, const char* floatList)
    {
        int boolCount = 0;
        // Stepping one character past a hit keeps strstr from finding it again. The count is right
        // as long as the word stands once in each entry: the text of TestPacts gives 3 and an
        // empty text 0.
        for (const char* p = boolEntries; (p = std::strstr(p, "researchModifier")) != nullptr; ++p)
        {
            ++boolCount;
        }
        const bool isArtifact = std::strcmp(field, "Artifact") == 0;
        // The tier serves twice, as the Tier key and as the first coordinate in the research
        // window. snprintf cuts a text that is too long for the buffer, while the parts given by
        // the caller are joined as std::string and have no such limit.
        char head[1024];
        std::snprintf(head, sizeof(head),
                      "TXT\nentityType \"ResearchSubject\"\nNameStringID \"IDS_TEST\"\nDescriptionStringID \"\"\n"
                      "researchWindowLocation\n\tblock 0\n\tpos [ %d , 0 ]\nResearchField \"%s\"\nPrerequisites\n",
                      tier, field);
        char middle[1024];
        std::snprintf(middle, sizeof(middle),
                      "MinimumArtifactLevel %d\nBaseUpgradeTime 10.0\nPerLevelUpgradeTime 0.0\n"
                      "BaseCost\n\tcredits 100.0\n\tmetal 10.0\n\tcrystal 0.0\n"
                      "PerLevelCostIncrease\n\tcredits 50.0\n\tmetal 0.0\n\tcrystal 0.0\n"
                      "Tier %d\nonlyWorksIfTierLabsExist FALSE\nMaxNumResearchLevels %d\npriority 1.0\n"
                      "researchBoolModifiers %d\n",
                      isArtifact ? 0 : -1, tier, levels, boolCount);
        // The order of the parts is the order of keys in the file. The bool count is written by
        // the middle part, but the float list brings its own count line, so a subject without
        // float modifiers still passes "researchFloatModifiers 0".
        return std::string(head) + prerequisites + middle + boolEntries + floatList + "artifactPicture \"\"\n";
    }

    static PlayerSetup MakeSetup()
    {
        PlayerSetup setup;
        setup.type = PlayerSetupType::SinglePlayerSkirmish;
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
        setup.GetSlot(1).aiDifficulty = PlayerAIDifficulty::Hard;
        setup.GetSlot(2).status = PlayerSetupSlotStatus::Human;
        // The network id differs from the seat index 2, so code that mixes up the two gives a
        // wrong answer in a test.
        setup.GetSlot(2).networkPlayerID = 7;
        return setup;
    }

    // Static and given its galaxy, so a test can start the second one in the same way. Every
    // normal seat gets a player, even where the setup leaves the slot empty. The array of all
    // players is built only after the faction exists too.
    static void StartPlayers(Galaxy& galaxy)
    {
        galaxy.StartUp();
        PlayerSystem& players = galaxy.GetPlayerSystem();
        players.SetPlayerSetup(MakeSetup());
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.CreateNormalPlayer(i, EntityDefName(L"TestPlayer"));
        }
        players.CreateNPCPlayer(EntityDefName(L"TestPlayer"))->GetIPlayerPtr()->SetNPCFlags(true, false);
        players.BuildAllPlayersArray();
        players.GetNormalPlayer(1)->GetIPlayerPtr()->SetPlayerAIControlled(true);
    }

    // The galaxy's block written and read into the other galaxy, as a save does; the edit, if any,
    // damages the written text first. A damage the load must refuse is told by isRefused.
    void CopyGalaxy(const std::function<void(std::string&)>& edit = {}, bool isRefused = false)
    {
        // Entities created since the last flush are still pending; flushing first makes them part
        // of the galaxy that is written.
        m_Galaxy.FlushCreatedEntities();
        CopyGalaxyThroughFile(m_Galaxy, m_OtherGalaxy, GetPath("user/galaxy.txt"), edit, isRefused);
    }

    // A new entity of the definition, owned by the player (-1 for none).
    Entity* CreateOwned(const wchar_t* defName, int ownerIndex)
    {
        // The new entity is not flushed here, so a test that needs it settled in the galaxy calls
        // FlushCreatedEntities itself. The definition must be of a kind that can be owned, as
        // SetOwner uses that interface without a check.
        Entity* pEntity = m_Galaxy.CreateEntity(EntityDefName(defName));
        SetOwner(*pEntity, ownerIndex);
        return pEntity;
    }

    void SetOwner(Entity& entity, int ownerIndex)
    {
        // The old owner is read before it is overwritten, because the second argument tells
        // whether this is the first owner. Going from -1 to seat 0 passes true; going from seat 0
        // to seat 1 passes false.
        const int previous = entity.GetIPlayerOwnedPtr()->GetPlayerIndex();
        entity.GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, previous == -1);
    }

    // The player's research subjects: the relic every player has from the start (the galaxy's
    // artifacts), then armor, weapons, pacts and colonizing ice.
    void GiveResearch(int index)
    {
        const EntityDefName names[] = {EntityDefName(L"TestArmor"), EntityDefName(L"TestWeapons"),
                                       EntityDefName(L"TestPacts"), EntityDefName(L"TestColonizeIce")};
        // The 4 is the length of the array above and has to change with it.
        PlayerAt(index).CreateResearchSubjects(names, 4);
    }

    IResearchSubject& SubjectOf(int index, const wchar_t* name)
    {
        Entity* pSubject = PlayerAt(index).FindSubjectByName(EntityDefName(name));
        // An ASSERT cannot stand in a function that returns a value, so a missing subject is only
        // reported by name before it is used. The player must already have it, from the start or
        // through GiveResearch.
        EXPECT_NE(pSubject, nullptr) << Testing::ToNarrow(name);
        return *pSubject->GetIResearchSubjectPtr();
    }

    // This and the helpers built on it reach the first galaxy only. After CopyGalaxy, the loaded
    // players are found through m_OtherGalaxy.
    PlayerSystem& Players() { return m_Galaxy.GetPlayerSystem(); }
    IPlayer& PlayerAt(int index) { return *Players().GetAnyPlayer(index)->GetIPlayerPtr(); }

    // Adds to what the player already holds and does not set it, so a test that needs exact stocks
    // has to allow for the amount before.
    void Give(int index, float credits, float metal, float crystal)
    {
        PlayerAt(index).AddResource(ResourceType::Credits, credits, ResourceChangeContext::GainedFromDebug);
        PlayerAt(index).AddResource(ResourceType::Metal, metal, ResourceChangeContext::GainedFromDebug);
        PlayerAt(index).AddResource(ResourceType::Crystal, crystal, ResourceChangeContext::GainedFromDebug);
    }

    Price Stocks(int index) { return PlayerAt(index).GetResources(UISimulationContext::Simulation); }

    // Loads a player's income rates from a block of their own, as a save would.
    void SetRates(int index, float planetTax, float upkeep, float trade, float starBase, float metalExtraction,
                  float crystalExtraction, float metalRefinery, float crystalRefinery)
    {
        // Eight floats in a row are easily swapped; they follow the order of the keys in the text.
        // %g keeps six significant digits, so 0.125 arrives exactly but 1234567 is written as
        // 1.23457e+06.
        char text[1024];
        std::snprintf(text, sizeof(text),
                      "TXT\nplanetTaxIncomeRate %g\nplanetUpkeepRate %g\ntradeNetworkIncomeRate %g\n"
                      "starBaseTaxIncomeRate %g\nmetalExtractionRate %g\ncrystalExtractionRate %g\n"
                      "metalRefineryIncomeRate %g\ncrystalRefineryIncomeRate %g\n",
                      planetTax, upkeep, trade, starBase, metalExtraction, crystalExtraction, metalRefinery,
                      crystalRefinery);
        WriteFile("user/rates.txt", text);
        FileArchive* pArchive =
            g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(GetPath("user/rates.txt")).c_str(), false);
        // A failed assertion here leaves SetRates only; the calling test goes on with the old
        // rates.
        ASSERT_NE(pArchive, nullptr);
        // The cast picks the Load of the rates alone, so the file needs just these eight keys and
        // the rest of the player stays as it was.
        static_cast<PlayerEconomyRates&>(PlayerAt(index)).Load(*pArchive);
        EXPECT_FALSE(pArchive->HasFailed());
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    }

    EntitySystem m_EntitySystem;
    // Declared before the galaxies because both are constructed with it. Members are destroyed in
    // reverse order, so the pool also outlives them.
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    Galaxy m_OtherGalaxy{m_Pool};
};

} // namespace Testing
} // namespace Yarv
