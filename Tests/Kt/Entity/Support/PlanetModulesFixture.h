/*
 * Writes a small tree of entity definitions as text, loads it through the entity system and starts
 * a galaxy on it, so that planet tests run against numbers they know. The key builders return
 * definition text, and SetUp adds the leading TXT line and the manifest. The galaxy's planet asks
 * its site about its surroundings, and the site answers from public fields that a test may change
 * between calls. Data flows one way in SetUp: files, constants, definitions, pool, galaxy,
 * players, planet; TearDown takes the same parts down from the other end.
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
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Types/ResourceAsteroid.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Yarv::Testing
{

// The keys of a module definition file, every one present; a test changes the fields it needs.
struct ModuleKeys
{
    // GetKeys does not write this field. Whoever builds the file puts the entityType line in
    // front, as SetUp does for each module.
    std::string entityType = "PlanetModuleStandard";
    std::string slotType = "Civilian";
    float slotCount = 1.0f;
    // With the defaults a module costs 100 credits, 20 metal and 10 crystal, so Give(0, 100, 20,
    // 10) adds exactly one base price to player 0.
    float credits = 100.0f;
    float metal = 20.0f;
    float crystal = 10.0f;
    std::string role = "FRIGATEFACTORY";
    // "Invalid" is the value for a module that extracts no resource; the extractor in SetUp
    // replaces it with "Metal".
    std::string extraction = "Invalid";
    bool isAffectedBySimilarModuleCostResearch = false;
    float placementRadius = 50.0f;
    float nearOffset = 500.0f;
    float farOffset = 1000.0f;
    int spawnCount = 1;
    float cultureSpreadRate = 0.0f;
    // Holds the whole body of the Prerequisites block, tabs included. It must end in a newline,
    // because GetKeys appends MaxHullPoints directly behind it.
    std::string prerequisites = "\tNumResearchPrerequisites 0\n";
    float baseBuildTime = 10.0f;
    // The space mine a finished module turns into; empty for none.
    std::string swapMineType;
    // The keys of the kind that follow the module's own (cargo fleets, trade income).
    std::string kindKeys;

    // Joins the fields and a set of fixed values into the text of a definition, one key to a line.
    // The hull, armour, shield and experience values are literals here, so a test that needs
    // others has to turn them into fields first. kindKeys comes last and may be empty.
    std::string GetKeys() const
    {
        // std::to_string writes a float with six decimals, so 20.0f becomes "20.000000" and a
        // value much below a millionth would be written as zero.
        auto number = [](float value) { return std::to_string(value); };
        return "planetUpgradeSlotType \"" + slotType + "\"\nplanetUpgradeSlotCount " + number(slotCount) +
               "\nbasePrice\n\tcredits " + number(credits) + "\n\tmetal " + number(metal) + "\n\tcrystal " +
               number(crystal) +
               "\nNameStringID \"IDS_TEST\"\nDescriptionStringID \"IDS_TEST\"\nplanetModuleRoleType \"" + role +
               "\"\nstatCountType \"ModuleUtility\"\nPrerequisites\n" + prerequisites +
               "MaxHullPoints 1000.0\nHullPointRestoreRate 1.0\nBaseArmorPoints 2.0\nMaxShieldPoints 500.0\n"
               "ShieldPointRestoreRate 2.0\nmaxShieldMitigation 0.2\nExperiencePointsForDestroying 10.0\n"
               "resourceExtractionType \"" +
               extraction + "\"\ncultureSpreadRate " + number(cultureSpreadRate) +
               "\nisAffectedBySimilarModuleCostResearch " + (isAffectedBySimilarModuleCostResearch ? "TRUE" : "FALSE") +
               "\nplacementRadius " + number(placementRadius) + "\nnearPlacementDistOffset " + number(nearOffset) +
               "\nfarPlacementDistOffset " + number(farOffset) + "\nspawnCount " + std::to_string(spawnCount) +
               "\nswapMineType \"" + swapMineType + "\"\nbaseBuildTime " + number(baseBuildTime) +
               "\nbuildEffectName \"\"\n" + kindKeys;
    }
};

// Only the resource, the number of meshes and the near offset vary; the far offset stays at 200,
// so a nearOffset above that would turn the two round.
inline std::string GetAsteroidKeys(const std::string& resource, int meshCount, float nearOffset = 100.0f)
{
    std::string keys = "resource \"" + resource +
                       "\"\nhudIcon \"A\"\nsmallHudIcon \"B\"\ninfoCardIcon \"C\"\nmainViewIcon \"D\"\npicture \"E\"\n"
                       "meshNameCount " +
                       std::to_string(meshCount) + "\n";
    // Writes as many meshName lines as meshNameCount announced above: 2 for the metal asteroid, 1
    // for the crystal one, none for 0. Count and lines have to change together.
    for (int i = 0; i < meshCount; ++i)
    {
        keys += "meshName \"ResourceAsteroid_Metal\"\n";
    }
    return keys + "nameStringID \"IDS_TEST\"\ndescStringID \"IDS_TEST\"\nnearPlacementDistOffset " +
           std::to_string(nearOffset) + "\nfarPlacementDistOffset 200.0\n";
}

// Equal bounds leave the random choice of a level a single outcome. TestBonusLevel2 passes 2 and
// 2, so tests can rely on it counting from stage 2, whatever the random stream gives. extraKeys
// holds complete lines, each with its newline.
inline std::string GetBonusKeys(int minLevel, int maxLevel, const std::string& extraKeys)
{
    return "minUpgradeLevelNeeded " + std::to_string(minLevel) + "\nmaxUpgradeLevelNeeded " + std::to_string(maxLevel) +
           "\nnameStringID \"IDS_TEST\"\ndescStringID \"IDS_TEST\"\n" + extraKeys;
}

// A buff that lasts until removed: no actions, the given modifier lists.
inline std::string GetBuffKeys(const std::string& modifierLists)
{
    // modifierLists must state both counts, numEntityModifiers and numEntityBoolModifiers, even
    // when one is 0, and end in a newline; otherwise numFinishConditions would run on in its last
    // line.
    return "entityType \"Buff\"\nonReapplyDuplicateType \"PrioritizeNewBuffs\"\n"
           "buffStackingLimitType \"ForAllPlayers\"\nstackingLimit 0\nbuffExclusivityForAIType \"NotExclusive\"\n"
           "isInterruptable FALSE\nisChannelling FALSE\nnumInstantActions 0\nnumPeriodicActions 0\n"
           "numOverTimeActions 0\n" +
           modifierLists + "numFinishConditions 0\n";
}

// What a test planet says of itself: it stands at the origin with radius 1000 in a well that ships
// leave hyperspace 5000 from its centre, so a test module (offsets 500 and 1000) stands 1500 to
// 4000 from the planet.
class TestSite : public PlanetModuleSite
{
public:
    // The near limit is radius plus near offset, 1000 + 500 = 1500; the far limit is exit radius
    // less far offset, 5000 - 1000 = 4000. Changing either radius moves the places where tests can
    // put modules.
    float GetRadius(const Entity&) const override { return 1000.0f; }
    float GetHyperspaceExitRadius(const Entity&) const override { return 5000.0f; }
    void GetPlacementObstacles(const Entity&, std::vector<Obstacle>& out) const override
    {
        // Appends, so obstacles the caller has already gathered in out are kept.
        out.insert(out.end(), obstacles.begin(), obstacles.end());
    }
    bool HoldsResourceAsteroid(const Entity&, const Entity& asteroid) const override
    {
        for (Entity* pAsteroid : asteroids)
        {
            // Compares addresses, not definitions: a second asteroid of the same kind that was
            // never added to the list is not held.
            if (pAsteroid == &asteroid)
            {
                return true;
            }
        }
        return false;
    }
    // Returns the first match in the order the asteroids were added, so the choice is the same in
    // each run. Asteroids that already have an extractor are passed over, and the result is null
    // when none is left for the resource.
    Entity* FindFreeResourceAsteroid(const Entity&, ResourceType::Enum resource) const override
    {
        for (Entity* pAsteroid : asteroids)
        {
            const IResourceAsteroid* pPart = pAsteroid->GetIResourceAsteroidPtr();
            if (pPart->GetExtractor() == nullptr && pPart->GetDefinition().resource == resource)
            {
                return pAsteroid;
            }
        }
        return nullptr;
    }
    float GetMaxModuleSlotCount(const Entity&, PlanetUpgradeModuleSlotType::Enum slotType,
                                bool includeQueued) const override
    {
        // Each slot type other than Tactical gets the civilian count. includeQueued is ignored, so
        // queued upgrades make no difference to the answer.
        return slotType == PlanetUpgradeModuleSlotType::Tactical ? tacticalSlots : civilianSlots;
    }
    int GetArtifactLevelStage(const Entity&) const override { return artifactStage; }
    int GetHighestArtifactLevelReached(const Entity&, int playerIndex) const override
    {
        // An entry for the player wins even when it is lower: with highestReached 3 and an entry
        // {1, -1}, player 1 gets -1 and the others 3. find is used because operator[] would insert
        // an entry and cannot be called in a const method.
        const auto own = highestReachedOf.find(playerIndex);
        return own != highestReachedOf.end() ? own->second : highestReached;
    }
    bool HasSpaceMineRoom(const Entity&, int playerIndex) const override { return hasMineRoom; }
    // Full allegiance keeps this factor out of the sums: the owner's extraction rate in a test is
    // then base rate, game pace, bonuses and buffs alone.
    float GetAllegiance(const Entity&) const override { return 1.0f; }
    int GetMaxModuleConstructorCount(const Entity&) const override { return maxConstructors; }
    // Launches nothing; it notes the player so that a test can check who launched and how often.
    void LaunchModuleConstructor(const Entity&, int playerIndex) const override { launches.push_back(playerIndex); }

    std::vector<Obstacle> obstacles;
    // Filled by AddAsteroid and not owned here: the galaxy creates the entities, and these
    // pointers are of no use once it has shut down.
    std::vector<Entity*> asteroids;
    // At one slot each, the defaults give room for four factories and, apart from them, two guns.
    float civilianSlots = 4.0f;
    float tacticalSlots = 2.0f;
    // The stage that uncovers bonuses: at 1 a bonus of level 2 adds nothing yet, at 2 it counts,
    // and a bonus of level 0 counts from the start.
    int artifactStage = 0;
    // -1 lies below stage 0, so by default no player has explored down to an artifact, not even
    // one at stage 0.
    int highestReached = -1;
    // A player's own highest stage, in place of highestReached.
    std::map<int, int> highestReachedOf;
    bool hasMineRoom = true;
    int maxConstructors = 0;
    // Player indices in the order of the launches. It is mutable because LaunchModuleConstructor
    // is const in the interface and still has to record.
    mutable std::vector<int> launches;
};

// A started galaxy with ten players (seat 0 human, the local player) and one planet of test site,
// over a data set of test modules, asteroids and bonuses.
class PlanetModulesTest : public DataTreeTest
{
protected:
    // These names must match the entries of the file list in SetUp, which spells them out again as
    // narrow strings. A new constant needs an entry there before CreateEntity can use it.
    static constexpr const wchar_t* FACTORY = L"TestFactory";
    static constexpr const wchar_t* GUN = L"TestGun";
    static constexpr const wchar_t* FREE_SLOT = L"TestFreeSlot";
    static constexpr const wchar_t* MINE = L"TestMine";
    // A mine module that, once finished, gives its place to a space mine of SPACE_MINE.
    static constexpr const wchar_t* SWAP_MINE = L"TestSwapMine";
    static constexpr const wchar_t* SPACE_MINE = L"TestSpaceMine";
    static constexpr const wchar_t* METAL_EXTRACTOR = L"TestMetalExtractor";
    static constexpr const wchar_t* METAL_ASTEROID = L"TestMetalAsteroid";
    static constexpr const wchar_t* CRYSTAL_ASTEROID = L"TestCrystalAsteroid";
    // A non-combat lab that needs one level of its research subject.
    static constexpr const wchar_t* LAB = L"TestLab";
    static constexpr const wchar_t* REFINERY = L"TestRefinery";
    static constexpr const wchar_t* TRADE_PORT = L"TestTradePort";
    static constexpr const wchar_t* LAB_RESEARCH = L"TestLabResearch";
    // A culture centre that pushes 6 before modifiers, and the phase lanes it pushes into.
    static constexpr const wchar_t* CULTURE_CENTRE = L"TestCultureCentre";
    static constexpr const wchar_t* LANE = L"TestLane";
    // An artifact found from exploration stage 1 on: its holder extracts a fifth more metal.
    static constexpr const wchar_t* ARTIFACT = L"TestArtifact";

    void SetUp() override
    {
        // The gameplay constants are the shipped ones, copied into the test tree, while the
        // entities are made up. Tests should therefore read pace and allegiance from
        // g_GameplayConstantsSystem and not write such numbers down.
        const std::string constants =
            ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        DataTreeTest::SetUp();
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", constants);
        // Stays at the defaults of ModuleKeys, so changing a default there changes the factory in
        // all tests that use it.
        ModuleKeys factory;
        ModuleKeys gun;
        gun.entityType = "PlanetModuleWeaponDefense";
        gun.slotType = "Tactical";
        gun.role = "WEAPONDEFENSE";
        ModuleKeys freeSlot;
        freeSlot.slotCount = 0.0f;
        freeSlot.role = "CULTURE";
        ModuleKeys mine;
        mine.slotType = "Tactical";
        mine.slotCount = 0.0f;
        mine.role = "SPACEMINE";
        mine.placementRadius = 20.0f;
        mine.spawnCount = 3;
        // Copied once the mine is complete, so it takes over the tactical slot type, the slot
        // count of 0, the role and the radius of 20. Fields set on mine after this line would not
        // reach it.
        ModuleKeys swapMine = mine;
        swapMine.spawnCount = 1;
        swapMine.swapMineType = "TestSpaceMine";
        ModuleKeys extractor;
        extractor.slotCount = 0.0f;
        extractor.role = "METALEXTRACTOR";
        // Has to agree with the resource of TestMetalAsteroid, since FindFreeResourceAsteroid
        // gives out an asteroid only for the resource asked for.
        extractor.extraction = "Metal";
        extractor.nearOffset = 0.0f;
        extractor.farOffset = 0.0f;
        ModuleKeys cultureCentre;
        cultureCentre.slotCount = 0.0f;
        cultureCentre.role = "CULTURE";
        cultureCentre.cultureSpreadRate = 6.0f;
        ModuleKeys lab;
        lab.role = "RESEARCHNONCOMBAT";
        // Replaces the default block as a whole, including its count of 0. The subject named here
        // is defined in the list below with two levels, so the first one is enough for the lab.
        lab.prerequisites = "\tNumResearchPrerequisites 1\n\tResearchPrerequisite\n\t\tSubject "
                            "\"TestLabResearch\"\n\t\tLevel 1\n";
        ModuleKeys refinery;
        refinery.entityType = "PlanetModuleRefinery";
        refinery.role = "REFINERY";
        refinery.kindKeys = "cargoShipType \"TestCargoShip\"\nmaxCargoShipCount 2\ncargoShipRespawnTime 10.0\n";
        ModuleKeys tradePort;
        tradePort.entityType = "PlanetModuleTradePort";
        tradePort.role = "TRADEPORT";
        tradePort.kindKeys = "cargoShipType \"TestCargoShip\"\nmaxCargoShipCount 4\ncargoShipRespawnTime 10.0\n"
                             "baseTradeIncomeRate 2.0\n";
        // Pairs of entity name and definition text. Both the manifest and the files are made from
        // this list, so a new definition needs just one entry and the count follows by itself.
        const std::vector<std::pair<std::string, std::string>> files = {
            {"TestPlayer", "entityType \"Player\"\n"},
            {"TestPlanet", "entityType \"Planet\"\n"},
            {"TestFactory", "entityType \"" + factory.entityType + "\"\n" + factory.GetKeys()},
            {"TestGun", "entityType \"" + gun.entityType + "\"\n" + gun.GetKeys()},
            {"TestFreeSlot", "entityType \"" + freeSlot.entityType + "\"\n" + freeSlot.GetKeys()},
            {"TestMine", "entityType \"" + mine.entityType + "\"\n" + mine.GetKeys()},
            {"TestSwapMine", "entityType \"" + swapMine.entityType + "\"\n" + swapMine.GetKeys()},
            {"TestSpaceMine", "entityType \"SpaceMine\"\n"},
            {"TestMetalExtractor", "entityType \"" + extractor.entityType + "\"\n" + extractor.GetKeys()},
            {"TestMetalAsteroid", "entityType \"ResourceAsteroid\"\n" + GetAsteroidKeys("Metal", 2)},
            {"TestCrystalAsteroid", "entityType \"ResourceAsteroid\"\n" + GetAsteroidKeys("Crystal", 1)},
            {"TestLab", "entityType \"" + lab.entityType + "\"\n" + lab.GetKeys()},
            {"TestCultureCentre", "entityType \"" + cultureCentre.entityType + "\"\n" + cultureCentre.GetKeys()},
            {"TestLane", "entityType \"PlanetConnection\"\n"},
            {"TestLabResearch",
             "entityType \"ResearchSubject\"\nNameStringID \"IDS_TEST\"\nDescriptionStringID \"\"\n"
             "researchWindowLocation\n\tblock 0\n\tpos [ 0 , 0 ]\nResearchField \"NonCombat\"\nPrerequisites\n"
             "\tNumResearchPrerequisites 0\nMinimumArtifactLevel -1\nBaseUpgradeTime 10.0\nPerLevelUpgradeTime 0.0\n"
             "BaseCost\n\tcredits 100.0\n\tmetal 10.0\n\tcrystal 0.0\n"
             "PerLevelCostIncrease\n\tcredits 0.0\n\tmetal 0.0\n\tcrystal 0.0\n"
             "Tier 0\nonlyWorksIfTierLabsExist FALSE\nMaxNumResearchLevels 2\npriority 1.0\n"
             "researchBoolModifiers 0\nresearchFloatModifiers 0\nartifactPicture \"\"\n"},
            {"TestArtifact",
             "entityType \"ResearchSubject\"\nNameStringID \"IDS_TEST_ARTIFACT\"\nDescriptionStringID \"\"\n"
             "researchWindowLocation\n\tblock 0\n\tpos [ 0 , 0 ]\nResearchField \"Artifact\"\nPrerequisites\n"
             "\tNumResearchPrerequisites 0\nMinimumArtifactLevel 1\nBaseUpgradeTime 0.0\nPerLevelUpgradeTime 0.0\n"
             "BaseCost\n\tcredits 0.0\n\tmetal 0.0\n\tcrystal 0.0\n"
             "PerLevelCostIncrease\n\tcredits 0.0\n\tmetal 0.0\n\tcrystal 0.0\n"
             "Tier 0\nonlyWorksIfTierLabsExist FALSE\nMaxNumResearchLevels 1\npriority 0.0\n"
             "researchBoolModifiers 0\nresearchFloatModifiers 1\nresearchModifier\n"
             "\tmodifierType \"ExtractionRateMetalAdjustment\"\n\tbaseValue 0.0\n\tperLevelValue 0.2\n"
             "artifactPicture \"\"\n"},
            {"TestBonusLevel2", "entityType \"PlanetBonus\"\n" +
                                    GetBonusKeys(2, 2,
                                                 "floatBonus:MetalIncomePerc 0.5\nfloatBonus:ModuleBuildCostPerc -0.5\n"
                                                 "intBonus:ModuleConstructors 1\n")},
            {"TestBonusLevel0", "entityType \"PlanetBonus\"\n" +
                                    GetBonusKeys(0, 0, "floatBonus:MetalIncomePerc 0.25\nintBonus:SpacePonies 2\n")},
            {"TestRefinery", "entityType \"" + refinery.entityType + "\"\n" + refinery.GetKeys()},
            {"TestTradePort", "entityType \"" + tradePort.entityType + "\"\n" + tradePort.GetKeys()},
            {"TestRichVein", GetBuffKeys("numEntityModifiers 1\nentityModifier\n"
                                         "\tbuffEntityModifierType \"ResourceExtractionRate\"\n"
                                         "\tvalue\n\t\tLevel:0 0.5\n\t\tLevel:1 0.5\n\t\tLevel:2 0.5\n"
                                         "numEntityBoolModifiers 0\n")},
            {"TestCapturable", GetBuffKeys("numEntityModifiers 0\nnumEntityBoolModifiers 1\n"
                                           "entityBoolModifier \"CanBeCaptured\"\n")},
        };
        std::string manifest = "TXT\nentityNameCount " + std::to_string(files.size()) + "\n";
        for (const auto& file : files)
        {
            // Bonus files leave most bonus keys out: they read as 0, and each missing key is told.
            manifest += "entityName \"" + file.first + ".entity\"\n";
            WriteFile("dev/DataSource/GameInfo/" + file.first + ".entity", "TXT\n" + file.second);
        }
        WriteFile("dev/DataSource/entity.manifest", manifest);
        SetupSearchPath();
        g_GameplayConstantsSystem.StartUp();
        {
            // The short bonus files make Load report their missing keys. The catcher lives in a
            // block of its own, so that it ends with the load and reports from later steps are not
            // caught by it.
            ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        // The pool starts before the galaxy that was constructed on it, and after the definitions
        // are loaded, because players and planet are created by definition name.
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Galaxy.StartUp();
        PlayerSystem& players = m_Galaxy.GetPlayerSystem();
        PlayerSetup setup;
        setup.type = PlayerSetupType::SinglePlayerSkirmish;
        // Seats 0 and 1 are the only ones given a status; the other slots stay as PlayerSetup
        // leaves them, though the loop below creates a player for each seat.
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
        players.SetPlayerSetup(setup);
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.CreateNormalPlayer(i, EntityDefName(L"TestPlayer"));
        }
        players.BuildAllPlayersArray();
        players.SetActivePlayerIndex(0);
        // The first entity after the players. The save test creates the same players and then the
        // planet in a second galaxy and expects equal entity ids, which depends on both galaxies
        // creating things in the same order.
        m_pPlanet = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
        // The planet works with the address of m_Site, so what a test later changes in its fields
        // takes effect at the next question. It is set before anything is built on the planet.
        Modules().SetSite(&m_Site);
        m_pPlanet->GetIOrbitBodyPtr()->SetInitialRot(Matrix33::GetIdentity());
        m_Galaxy.FlushCreatedEntities();
    }

    void TearDown() override
    {
        // A test may have shut the galaxy down itself, and googletest calls TearDown even after a
        // fatal failure in SetUp, when the galaxy may not have started.
        if (m_Galaxy.IsStartedUp())
        {
            m_Galaxy.ShutDown(false);
        }
        // The pool and the definitions go only after the galaxy, whose entities come from both;
        // the constants and the data tree follow.
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        g_GameplayConstantsSystem.ShutDown();
        DataTreeTest::TearDown();
    }

    PlanetModules& Modules() { return m_pPlanet->GetIPlanetPtr()->modules; }
    // Dereferences what it finds, so the index must be that of a player SetUp created; -1 for "no
    // owner" must not be passed.
    IPlayer& PlayerAt(int index) { return *m_Galaxy.GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }
    // Returns a copy, so a test can keep the stocks from before an order and compare them with
    // those after it.
    Price Stocks(int index) { return PlayerAt(index).GetResources(UISimulationContext::Simulation); }

    void Give(int index, float credits, float metal, float crystal)
    {
        PlayerAt(index).AddResource(ResourceType::Credits, credits, ResourceChangeContext::GainedFromDebug);
        PlayerAt(index).AddResource(ResourceType::Metal, metal, ResourceChangeContext::GainedFromDebug);
        PlayerAt(index).AddResource(ResourceType::Crystal, crystal, ResourceChangeContext::GainedFromDebug);
    }

    void SetPlanetOwner(int index)
    {
        // Read before the change, which overwrites it. The second argument is true only when the
        // planet had no owner: going from -1 to 0 passes true, from 0 to 1 or from 1 back to -1
        // passes false.
        const int previous = m_pPlanet->GetIPlayerOwnedPtr()->GetPlayerIndex();
        m_pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(index, previous == -1);
    }

    // An asteroid of the planet at a place.
    Entity* AddAsteroid(const wchar_t* defName, const Vector3& at)
    {
        Entity* pAsteroid = m_Galaxy.CreateEntity(EntityDefName(defName));
        GalaxyBasis basis;
        basis.position = GalaxyPosition() + at;
        // The cast is unchecked, so defName must name a definition of entityType ResourceAsteroid;
        // any other kind of entity would be undefined behaviour.
        static_cast<ResourceAsteroid*>(pAsteroid)->SetBasis(basis);
        // Makes the asteroid known to the site. Without this HoldsResourceAsteroid would deny it
        // and FindFreeResourceAsteroid would never offer it to an extractor.
        m_Site.asteroids.push_back(pAsteroid);
        return pAsteroid;
    }

    // The planet stands at the origin, so the offset is also the place relative to the planet:
    // At(2000, 0, 0) lies within the 1500 to 4000 a test module may stand at.
    static GalaxyPosition At(float x, float y, float z) { return GalaxyPosition() + Vector3(x, y, z); }
    static float Distance(const GalaxyPosition& a, const GalaxyPosition& b)
    {
        return GalaxyPosition::Difference(a, b).GetLength();
    }

    // The order of these members matters: m_Galaxy is constructed with m_Pool, so the pool must be
    // declared before it. m_Site would be destroyed before the galaxy, which is harmless as long
    // as TearDown has shut the galaxy down by then.
    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    TestSite m_Site;
    // Belongs to the galaxy and is not deleted here. It is null until SetUp creates the planet, so
    // Modules and SetPlanetOwner cannot be used earlier.
    Entity* m_pPlanet = nullptr;
};

} // namespace Yarv::Testing
