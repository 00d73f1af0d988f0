/*
 * Times two workloads of the player system with Google Benchmark: whole simulated seconds, and
 * ships changing owner. Both build a fixture that writes a small data set to a temporary folder,
 * points the settings at it, starts the engine systems and fills a galaxy with players, research
 * and ships. The setup runs before the timed loop, so its cost stays out of the results. The
 * fixture starts and stops process-wide globals, so two of them must not be alive at once.
 */
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Widens byte by byte, so one char gives one wchar_t. Only ASCII text comes through unchanged: a
// UTF-8 letter of two bytes would turn into two wide characters.
std::wstring ToWidePath(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

void WriteDataFile(const std::filesystem::path& path, const char* content)
{
    // An ofstream creates the file but not its folders, so these must exist first.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the content is
    // written out before the function returns. Binary mode keeps each \n as it stands.
    std::ofstream(path, std::ios::binary) << content;
}

// A started galaxy with ten computer players and one faction, each normal player owning the given
// number of ships (one in twenty a capital ship, the rest frigates).
class BenchPlayers
{
public:
    explicit BenchPlayers(int ownedPerPlayer)
    {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal. m_Folder takes its own copy of the resulting path.
        char folderTemplate[] = "/tmp/calvorin-bench-XXXXXX";
        m_Folder = mkdtemp(folderTemplate);
        const std::filesystem::path dataFolder = m_Folder / "DataSource";
        // The count matches the four names listed, so adding an entity means changing both. The
        // names used further down, such as BenchFrigate, leave out the .entity ending.
        WriteDataFile(dataFolder / "entity.manifest",
                      "TXT\nentityNameCount 4\nentityName \"BenchPlayer.entity\"\n"
                      "entityName \"BenchCapitalShip.entity\"\nentityName \"BenchFrigate.entity\"\n"
                      "entityName \"BenchResearch.entity\"\n");
        // A research subject of many long levels, so that every field keeps researching.
        WriteDataFile(dataFolder / "GameInfo" / "BenchResearch.entity",
                      "TXT\nentityType \"ResearchSubject\"\nNameStringID \"\"\nDescriptionStringID \"\"\n"
                      "researchWindowLocation\n\tblock 0\n\tpos [ 0 , 0 ]\nResearchField \"Defense\"\n"
                      "Prerequisites\n\tNumResearchPrerequisites 0\nMinimumArtifactLevel -1\n"
                      "BaseUpgradeTime 100000.0\nPerLevelUpgradeTime 0.0\n"
                      "BaseCost\n\tcredits 1.0\n\tmetal 0.0\n\tcrystal 0.0\n"
                      "PerLevelCostIncrease\n\tcredits 0.0\n\tmetal 0.0\n\tcrystal 0.0\n"
                      "Tier 0\nonlyWorksIfTierLabsExist FALSE\nMaxNumResearchLevels 5\npriority 1.0\n"
                      "researchBoolModifiers 0\nresearchFloatModifiers 2\n"
                      "researchModifier\n\tmodifierType \"ShipMaxSlots\"\n\tbaseValue 10.0\n\tperLevelValue 5.0\n"
                      "researchModifier\n\tmodifierType \"HullPointsMaxAdjustment\"\n\tbaseValue 0.0\n"
                      "\tperLevelValue 0.1\n"
                      "artifactPicture \"\"\n");
        WriteDataFile(dataFolder / "GameInfo" / "BenchPlayer.entity", "TXT\nentityType \"Player\"\n");
        WriteDataFile(dataFolder / "GameInfo" / "BenchCapitalShip.entity", "TXT\nentityType \"CapitalShip\"\n");
        WriteDataFile(dataFolder / "GameInfo" / "BenchFrigate.entity", "TXT\nentityType \"Frigate\"\n");
        Platform::SetLocalAppDataFolderOverride(ToWidePath((m_Folder / "user").string()).c_str());
        Settings::Setup();
        Settings::SetString(SettingIndex::SecondaryPath, ToWidePath(dataFolder.string() + "/").c_str());
        g_Core.GetDataFileSystem().Clear();
        g_Core.GetDataFileSystem().Setup();
        m_EntitySystem.Load();
        g_GameplayConstantsSystem.StartUp();
        m_Pool.StartUp();
        // The clock is a global, and the library may run a benchmark function several times to
        // settle its iteration count. Setting it to zero gives each new fixture the same starting
        // time.
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Galaxy.StartUp();

        PlayerSystem& players = m_Galaxy.GetPlayerSystem();
        PlayerSetup setup;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            setup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
        }
        players.SetPlayerSetup(setup);
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.CreateNormalPlayer(i, EntityDefName(L"BenchPlayer"));
        }
        players.CreateNPCPlayer(EntityDefName(L"BenchPlayer"));
        // Runs once the normal players and the NPC player have been created, so that both kinds
        // are there to be gathered.
        players.BuildAllPlayersArray();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            IPlayer& player = *players.GetNormalPlayer(i)->GetIPlayerPtr();
            player.SetPlayerAIControlled(true);
            // Twelve research subjects, each with two levels queued.
            const EntityDefName research[] = {
                EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch"),
                EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch"),
                EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch"),
                EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch"), EntityDefName(L"BenchResearch")};
            player.CreateResearchSubjects(research, 12);
            // The money comes before the purchases below. The research file asks 1 credit a level
            // with no increase, so twelve subjects at two levels come to 24 of these 1000 credits.
            player.AddResource(ResourceType::Credits, 1000.0f, ResourceChangeContext::GainedFromDebug);
            const EntityList& subjects = player.GetResearchSubjects();
            for (EntityList::ConstIterator s = subjects.Begin(); s != subjects.End(); ++s)
            {
                (*s)->GetIResearchSubjectPtr()->BuyUpgrade(true);
                (*s)->GetIResearchSubjectPtr()->BuyUpgrade(true);
            }
            for (int j = 0; j < ownedPerPlayer; ++j)
            {
                // j % 20 picks the type: with 40 ships, j = 0 and j = 20 are capital ships and the
                // other 38 are frigates. A count above zero therefore gives at least one capital
                // ship.
                Entity* pShip =
                    m_Galaxy.CreateEntity(EntityDefName(j % 20 == 0 ? L"BenchCapitalShip" : L"BenchFrigate"));
                pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(i, true);
            }
        }
        // One flush after the loops covers the ships of every player, before a benchmark reads the
        // ownership lists.
        m_Galaxy.FlushCreatedEntities();
    }

    // Takes things down in the reverse of the constructor's order: galaxy, pool, constants, entity
    // definitions, data files, settings. The folder goes last, since the data path lies inside it.
    ~BenchPlayers()
    {
        m_Galaxy.ShutDown(false);
        m_Pool.ShutDown();
        g_GameplayConstantsSystem.ShutDown();
        m_EntitySystem.Unload();
        g_Core.GetDataFileSystem().Clear();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Shutdown();
        std::filesystem::remove_all(m_Folder);
    }

    PlayerSystem& Get() { return m_Galaxy.GetPlayerSystem(); }

private:
    std::filesystem::path m_Folder;
    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    // Must stay below m_Pool: members are constructed in the order of declaration and destroyed in
    // reverse, so the pool exists before the galaxy receives it and outlives it.
    Galaxy m_Galaxy{m_Pool};
};

// One simulated second of the player system: research (twelve subjects per player, every one
// queued), then every player's economy, income and alliances.
void BM_PlayerSystemSecond(benchmark::State& state)
{
    BenchPlayers players(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        players.Get().UpdateResearch(1.0f);
        players.Get().UpdatePlayers(1.0f);
    }
    // An item is one normal player advanced by one second. The NPC player is not counted, though
    // it is in the system too.
    state.SetItemsProcessed(state.iterations() * PlayerSystem::NORMAL_PLAYER_COUNT);
}
// 2000 ships a player means 100 capital ships and 1900 frigates each.
BENCHMARK(BM_PlayerSystemSecond)->Arg(2000);

// Owner changes on a map where every player owns the given number of ships: each iteration hands
// all of the first player's ships to the second player and back, so each join meets a list that
// already holds thousands. The cost per owner change must not grow with the lists.
void BM_PlayerEntitiesJoin(benchmark::State& state)
{
    BenchPlayers players(static_cast<int>(state.range(0)));
    const IPlayer& first = *players.Get().GetNormalPlayer(0)->GetIPlayerPtr();
    // The pointers are copied out first because the loop below changes the owners, and with them
    // the very lists being read here. Walking those lists directly while ships leave them would
    // upset the iteration.
    std::vector<Entity*> ships;
    for (const EntityList* pList : {&first.GetOwnedFrigates(), &first.GetOwnedCapitalShips()})
    {
        for (EntityList::ConstIterator i = pList->Begin(); i != pList->End(); ++i)
        {
            ships.push_back(*i);
        }
    }
    for (auto _ : state)
    {
        // Player 1 first, then back to player 0, so each iteration starts from the same ownership.
        // Halfway through, player 1 holds its own ships and those of player 0, twice the usual
        // number.
        for (int owner : {1, 0})
        {
            for (Entity* pShip : ships)
            {
                pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(owner, false);
            }
        }
    }
    benchmark::DoNotOptimize(first.GetOwnedFrigates().Size());
    // Each ship changes owner twice an iteration, so 1000 ships count as 2000 items. The time per
    // item is then comparable between the sizes.
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(ships.size()));
}
// The library takes both ends of the range and the powers of 4 between them, so the sizes are
// 1000, 1024, 4096 and 16000. The count is per player, so the fixture creates it once for every
// normal player, not just for the two that trade ships.
BENCHMARK(BM_PlayerEntitiesJoin)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Yarv
