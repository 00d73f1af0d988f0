#pragma once

#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace Testing
{

// A started galaxy with its players (as PlayerSystemTest) over a data set of gravity wells and what
// lives in them: the shipped yellow star, a planet, a phase lane, ships and a star base.
class GravityWellTest : public PlayerSystemTest
{
protected:
    void SetUp() override
    {
        const std::string constants =
            ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        const std::string star = ReadShippedDataFile(L"GameInfo", L"Star_Yellow.entity");
        DataTreeTest::SetUp();
        const char* const files[][2] = {
            {"TestPlayer", "Player"},
            {"TestCapitalShip", "CapitalShip"},
            {"TestFrigate", "Frigate"},
            {"TestPlanet", "Planet"},
            {"TestStarBase", "StarBase"},
            {"TestLane", "PlanetConnection"},
            {"TestSquad", "Squad"},
            {"TestFighter", "Fighter"},
            {"TestSpaceMine", "SpaceMine"},
            {"TestShell", "CannonShell"},
            {"TestDebris", "Debris"},
            {"TestEntryVehicle", "EntryVehicle"},
            {"TestModule", "PlanetModuleStandard"},
            {"TestAsteroid", "ResourceAsteroid"},
            {"Formation", "Formation"},
            {"Fleet", "Fleet"},
        };
        const std::vector<std::pair<std::string, std::string>> extras = GetExtraDefinitions();
        std::string manifest = "TXT\nentityNameCount " + std::to_string(std::size(files) + extras.size() + 1) +
                               "\nentityName \"TestStar.entity\"\n";
        for (const auto& file : files)
        {
            manifest += std::string("entityName \"") + file[0] + ".entity\"\n";
            WriteFile(std::string("dev/DataSource/GameInfo/") + file[0] + ".entity",
                      std::string("TXT\nentityType \"") + file[1] + "\"\n" + GetDefinitionKeys(file[0]));
        }
        for (const auto& extra : extras)
        {
            manifest += "entityName \"" + extra.first + ".entity\"\n";
            WriteFile("dev/DataSource/GameInfo/" + extra.first + ".entity", "TXT\n" + extra.second);
        }
        WriteFile("dev/DataSource/entity.manifest", manifest);
        WriteFile("dev/DataSource/GameInfo/TestStar.entity", star);
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", constants);
        SetupSearchPath();
        g_GameplayConstantsSystem.StartUp();
        {
            ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        StartPlayers(m_Galaxy);
    }

    // The keys a fixture that derives gives a definition after its type; none here.
    virtual std::string GetDefinitionKeys(const std::string& fileTitle) const { return ""; }
    // Definitions a fixture that derives adds to the data set: its title and its text after "TXT".
    virtual std::vector<std::pair<std::string, std::string>> GetExtraDefinitions() const { return {}; }

    // A star at the position, given every player's view.
    Entity* CreateStar(const Vector3& position = Vector3(0.0f, 0.0f, 0.0f))
    {
        Entity* pStar = m_Galaxy.CreateEntity(EntityDefName(L"TestStar"));
        GalaxyBasis basis;
        basis.position = GalaxyPosition(0, 0, 0, position);
        basis.position.Normalize();
        pStar->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        pStar->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        return pStar;
    }

    // A connection of the kind between two wells, added to both as the galaxy generator does.
    Entity* Connect(Entity* pA, Entity* pB, PlanetConnectionType::Enum type = PlanetConnectionType::PhaseLane)
    {
        Entity* pLane = m_Galaxy.CreateEntity(EntityDefName(L"TestLane"));
        pLane->GetIPlanetConnectionPtr()->SetUp(type, pA, pB);
        pA->GetIOrbitBodyPtr()->AddConnection(pLane);
        pB->GetIOrbitBodyPtr()->AddConnection(pLane);
        return pLane;
    }

    static std::vector<Entity*> Items(const EntityList& list)
    {
        std::vector<Entity*> items;
        for (auto it = list.Begin(); it != list.End(); ++it)
        {
            items.push_back(*it);
        }
        return items;
    }

    void MakePeace(int a, int b)
    {
        PlayerAt(a).ChangeAlliance(b, AllianceType::CeaseFire, true);
        PlayerAt(b).ChangeAlliance(a, AllianceType::CeaseFire, true);
    }

    void Explore(Entity* pWell, int playerIndex)
    {
        pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex)->MarkDetected();
    }

    // The culture reference length of the game's pace: a lane of that length moves points at the
    // rates pushed into it.
    float GetReferenceLength() const
    {
        return g_GameplayConstantsSystem.GetCultureSpeedData(GameOptions()).cultureConnectionReferenceLength;
    }
};

} // namespace Testing
} // namespace Yarv
