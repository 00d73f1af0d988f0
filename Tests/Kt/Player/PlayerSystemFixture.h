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
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Entity/Types/PlanetTestData.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Yarv
{
namespace Testing
{

inline constexpr float INFINITE = std::numeric_limits<float>::infinity();
inline constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// A started galaxy with its ten normal players and one faction, over a data set of one player race:
// seat 0 a human, seat 1 a computer player on Hard, seat 2 a human with a network id, the rest empty.
class PlayerSystemTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        const std::string constants =
            ReadShippedFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        DataTreeTest::SetUp();
        WriteFile("dev/DataSource/entity.manifest",
                  "TXT\nentityNameCount 6\nentityName \"TestPlayer.entity\"\nentityName \"TestCapitalShip.entity\"\n"
                  "entityName \"TestFrigate.entity\"\nentityName \"TestPlanet.entity\"\n"
                  "entityName \"ResourceAsteroidMetal.entity\"\nentityName \"ResourceAsteroidCrystal.entity\"\n");
        WriteFile("dev/DataSource/GameInfo/TestPlayer.entity", "TXT\nentityType \"Player\"\n");
        WriteFile("dev/DataSource/GameInfo/TestCapitalShip.entity", "TXT\nentityType \"CapitalShip\"\n");
        WriteFile("dev/DataSource/GameInfo/TestFrigate.entity", "TXT\nentityType \"Frigate\"\n");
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
        ASSERT_GT(g_GameplayConstantsSystem.GetEconomyData().defaultSalvageRefundPercent, 0.0f);
        {
            ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        StartPlayers(m_Galaxy);
    }

    // The planet kind "TestPlanet"; a derived fixture may change it before SetUp.
    PlanetTestDefinition planetDefinition;

    void TearDown() override
    {
        for (Galaxy* pGalaxy : {&m_Galaxy, &m_OtherGalaxy})
        {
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
    static std::string ReadShippedFile(const wchar_t* folder, const wchar_t* fileName)
    {
        DataFileSystem& data = g_Core.GetDataFileSystem();
        data.Clear();
        data.Setup();
        DataFileSystem::Path path;
        EXPECT_TRUE(data.FindFile(path, folder, fileName, true));
        data.Clear();
        std::ifstream file(Testing::ToNarrow(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static PlayerSetup MakeSetup()
    {
        PlayerSetup setup;
        setup.type = PlayerSetupType::SinglePlayerSkirmish;
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
        setup.GetSlot(1).aiDifficulty = PlayerAIDifficulty::Hard;
        setup.GetSlot(2).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(2).networkPlayerID = 7;
        return setup;
    }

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

    // A new entity of the definition, owned by the player (-1 for none).
    Entity* CreateOwned(const wchar_t* defName, int ownerIndex)
    {
        Entity* pEntity = m_Galaxy.CreateEntity(EntityDefName(defName));
        SetOwner(*pEntity, ownerIndex);
        return pEntity;
    }

    void SetOwner(Entity& entity, int ownerIndex)
    {
        const int previous = entity.GetIPlayerOwnedPtr()->GetPlayerIndex();
        entity.GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, previous == -1);
    }

    PlayerSystem& Players() { return m_Galaxy.GetPlayerSystem(); }
    IPlayer& PlayerAt(int index) { return *Players().GetAnyPlayer(index)->GetIPlayerPtr(); }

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
        ASSERT_NE(pArchive, nullptr);
        static_cast<PlayerEconomyRates&>(PlayerAt(index)).Load(*pArchive);
        EXPECT_FALSE(pArchive->HasFailed());
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    }

    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    Galaxy m_OtherGalaxy{m_Pool};
};

} // namespace Testing
} // namespace Yarv
