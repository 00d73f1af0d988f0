/*
 * Checks that the text an entity prints for the sync log agrees with the checksums read straight
 * from its parts. One game runs with extra entities placed during set-up, a squad request sent
 * early and a module killed near the end. At the end of the run a callback walks a table of type,
 * label and getter, and stores the printed lines and the expected numbers in two maps. The test
 * then parses the first line of each type and compares it label by label. Printing and reading
 * belong in the same callback, because both must see the entities in the same state.
 */
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangeSquadRequestCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Yarv
{
namespace
{

using Determinism::Harness;

// The carrier duel with a Halden mine, star base and gun platform beside it; the carrier asks for a
// squad at once, whose first fighter comes after twelve seconds. The gun platform dies
// with its explosion shortly before the end, so its line is read while the explosion plays.
constexpr int LINE_GAME_TICKS = 1400;
// 1400 - 20 gives tick 1380. The gap must stay short enough for the dying module to be still
// listed, with its explosion, when the final inspection looks it up.
constexpr int LINE_KILL_TICK = LINE_GAME_TICKS - 20;

// Picks the planet by the name of its definition, so the result does not depend on list order
// unless several planets share that name; then the first one wins. Returns null when none matches,
// which the caller asserts on.
Entity* FindLinePlanet(Game& game)
{
    const EntityList& planets = game.GetGalaxy().GetEntityListOfType(EntityType::Planet);
    for (auto it = planets.Begin(); it != planets.End(); ++it)
    {
        if (std::wstring((*it)->GetEntityDef()->GetName().GetText()) == L"Planet_Barren")
        {
            return *it;
        }
    }
    return nullptr;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this function alone, so
// the game would still run on with the later entities absent.
void PlaceLineEntities(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
    Harness::PlaceShip(game, star, L"SpaceMine_Halden", 0, Vector3(0.0f, 0.0f, -20000.0f), Vector3(1.0f, 0.0f, 0.0f));
    Harness::PlaceShip(game, star, L"StarBase_Halden", 0, Vector3(0.0f, 0.0f, -26000.0f), Vector3(1.0f, 0.0f, 0.0f));
    Entity* const pPlanet = FindLinePlanet(game);
    ASSERT_NE(pPlanet, nullptr);
    IPlanet& planet = *pPlanet->GetIPlanetPtr();
    planet.ChangeOwner(0, IPlanet::OWNER_CHANGE_OTHER);
    Harness::PrepareWellForBattle(game, *pPlanet);
    const EntityDefName platform(L"PlanetModule_Halden_GunPlatform");
    // Halfway between the nearest and farthest placement distance, to stay clear of both limits:
    // with 1000 and 3000 the module would stand 2000 from the planet's centre along x.
    const float distance =
        0.5f * (planet.modules.GetNearPlacementDistance(platform) + planet.modules.GetFarPlacementDistance(platform));
    const GalaxyPosition at = ISpatial::GetEntityPosition(pPlanet) + Vector3(distance, 0.0f, 0.0f);
    ASSERT_NE(planet.modules.AddModule(at, nullptr, platform, true, false), nullptr);
    // One flush after the last placement covers all the entities created above.
    galaxy.FlushCreatedEntities();
}

// Gives null for an empty list. While the lists stay unchanged, repeated calls return the same
// entity, which lets the end inspection print it once and read its parts row by row.
Entity* FirstLineEntityOfType(Galaxy& galaxy, EntityType::Enum type)
{
    const EntityList& entities = galaxy.GetEntityListOfType(type);
    return entities.Size() > 0 ? *entities.Begin() : nullptr;
}

void KillLineEntityWithExplosion(Galaxy& galaxy, EntityType::Enum type)
{
    Entity* const pEntity = FirstLineEntityOfType(galaxy, type);
    ASSERT_NE(pEntity, nullptr);
    pEntity->GetIDamagePtr()->Kill(true);
}

// Every line the entity prints for the sync log.
std::vector<std::string> PrintSyncLines(const Entity& entity)
{
    // The process id keeps test processes running side by side from writing the same file. Within
    // one process the path is reused for each type, which works because the file is removed before
    // returning.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("calvorin_checksum_line_" + std::to_string(::getpid()) + ".txt");
    File* const pFile = FileSystem::OpenFile(path.wstring().c_str(), FileAccess::Write, FileTranslation::Text);
    if (pFile == nullptr)
    {
        ADD_FAILURE() << "cannot write " << path;
        return {};
    }
    entity.GetICheckSumPtr()->PrintCheckSum(*pFile);
    // Must come before the read below, or text still buffered could be absent from it.
    FileSystem::CloseFile(pFile);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
    {
        // The text file begins with its byte order mark.
        const std::string mark = "\xEF\xBB\xBF";
        // Holds for the first line alone, since the vector is empty only until the first push;
        // rfind with position 0 is a "starts with" test.
        if (lines.empty() && line.rfind(mark, 0) == 0)
        {
            line.erase(0, mark.size());
        }
        lines.push_back(line);
    }
    std::filesystem::remove(path);
    return lines;
}

// The labelled values of a line ("Ba=12 , AC=3" or "AC-3"); a leading "Name:" or "%d:" value is
// labelled "total".
std::map<std::string, int64_t> ReadSyncLineFields(const std::string& line)
{
    std::map<std::string, int64_t> fields;
    // The number must follow the line start or the name's colon directly, and the line must
    // contain a colon: "Name:12" and "12: AC=3" both give 12, while "12 AC=3" gives no total.
    const std::regex total("^(?:[A-Za-z]+:)?(-?[0-9]+)");
    std::smatch match;
    if (std::regex_search(line, match, total) && line.find(':') != std::string::npos)
    {
        fields["total"] = std::stoll(match[1]);
    }
    // The first '=' or '-' after the letters is the separator and a further '-' is the sign, so
    // "AC-3" reads as 3 and "AC=-3" as -3. A label that occurs twice keeps its last value.
    const std::regex field("([A-Za-z]+)[=-](-?[0-9]+)");
    for (std::sregex_iterator it(line.begin(), line.end(), field), end; it != end; ++it)
    {
        fields[(*it)[1]] = std::stoll((*it)[2]);
    }
    return fields;
}

// This getter and those below dereference the interface without a test, so a table row may pair a
// getter only with a type that has that part.
int LineAbilityValue(Entity& e)
{
    return e.GetIAbilityContainerPtr()->GetCheckSum().GetValue();
}
int LineAntiMatterValue(Entity& e)
{
    return e.GetIAntiMatterPoolPtr()->GetCheckSum().GetValue();
}
int LineBuffValue(Entity& e)
{
    return e.GetIBuffContainerPtr()->GetCheckSum().GetValue();
}
int LineDamageValue(Entity& e)
{
    return e.GetIDamagePtr()->GetCheckSum().GetValue();
}
int LineFleetValue(Entity& e)
{
    return e.GetIFleetMemberPtr()->GetCheckSum().GetValue();
}
int LineFormationValue(Entity& e)
{
    return e.GetIFormationMemberPtr()->GetCheckSum().GetValue();
}
int LineSquadOwnerValue(Entity& e)
{
    return e.GetISquadOwnerPtr()->GetCheckSum().GetValue();
}
int LineWeaponOwnerValue(Entity& e)
{
    return e.GetIWeaponOwnerPtr()->GetCheckSum().GetValue();
}
int LineScuttleValue(Entity& e)
{
    return CheckSum(e.GetIScuttlePtr()->GetScuttleCheckSum()).GetValue();
}
int LineTotalValue(Entity& e)
{
    return static_cast<int>(e.GetICheckSumPtr()->GetCheckSum());
}
// Needs an entity that has a death explosion, which is why the script kills the gun platform
// before the end inspection reaches this row.
int LineExplosionValue(Entity& e)
{
    return e.GetIDamagePtr()->GetDeathExplosion()->GetCheckSumValue().GetValue();
}

// One expectation: the label must match the printed letters exactly, case included, or be "total"
// for the leading number.
struct SyncLineField
{
    EntityType::Enum type;
    const char* label;
    std::function<int(Entity&)> expected;
};

// Each type's first sync line shows the checksum of the part its label names, the total where the
// line begins with one (which holds the explosion of a dying entity).
const SyncLineField LINE_FIELDS[] = {
    {EntityType::CapitalShip, "AC", LineAbilityValue},
    {EntityType::CapitalShip, "AM", LineAntiMatterValue},
    {EntityType::CapitalShip, "BU", LineBuffValue},
    {EntityType::CapitalShip, "DA", LineDamageValue},
    {EntityType::CapitalShip, "IF", LineFleetValue},
    {EntityType::CapitalShip, "F", LineFormationValue},
    {EntityType::CapitalShip, "SU", LineSquadOwnerValue},
    {EntityType::CapitalShip, "WO", LineWeaponOwnerValue},
    {EntityType::Frigate, "AC", LineAbilityValue},
    {EntityType::Frigate, "AM", LineAntiMatterValue},
    {EntityType::Frigate, "BU", LineBuffValue},
    {EntityType::Frigate, "DA", LineDamageValue},
    {EntityType::Frigate, "IF", LineFleetValue},
    {EntityType::Frigate, "FO", LineFormationValue},
    {EntityType::Frigate, "SO", LineSquadOwnerValue},
    {EntityType::Fighter, "total", LineTotalValue},
    {EntityType::SpaceMine, "AC", LineAbilityValue},
    {EntityType::SpaceMine, "BC", LineBuffValue},
    {EntityType::SpaceMine, "DA", LineDamageValue},
    {EntityType::SpaceMine, "Scu", LineScuttleValue},
    {EntityType::StarBase, "AC", LineAbilityValue},
    {EntityType::StarBase, "AM", LineAntiMatterValue},
    {EntityType::StarBase, "BC", LineBuffValue},
    {EntityType::StarBase, "DA", LineDamageValue},
    {EntityType::PlanetModuleWeaponDefense, "total", LineTotalValue},
    {EntityType::PlanetModuleWeaponDefense, "DA", LineDamageValue},
    {EntityType::PlanetModuleWeaponDefense, "BC", LineBuffValue},
    {EntityType::PlanetModuleWeaponDefense, "EX", LineExplosionValue},
};

TEST(CheckSumLineGameTest, EachTypesSyncLineShowsThePartsItNamesAndTheDetailLinesFollow)
{
    std::map<EntityType::Enum, std::vector<std::string>> printed;
    // Keyed by type, then label, as several rows share one type's printed line.
    std::map<EntityType::Enum, std::map<std::string, int>> expected;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Carrier};
    options.setUp = [](Game& game) { PlaceLineEntities(game); };
    options.script = [](Game& game, int tick)
    {
        // ASSERT inside this callback leaves just the callback, so the run goes on after a
        // failure.
        if (tick == 5)
        {
            const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
            ASSERT_GT(ships.Size(), 0);
            ChangeSquadRequestCommand request;
            request.squadOwnerIDs.PushBack((*ships.Begin())->GetEntityID());
            request.squadTypeIndex = 0;
            request.delta = 1;
            game.GetCommandSystem().SendCommand(request);
        }
        if (tick == LINE_KILL_TICK)
        {
            KillLineEntityWithExplosion(game.GetGalaxy(), EntityType::PlanetModuleWeaponDefense);
        }
    };
    options.inspectAtEnd = [&printed, &expected](Game& game)
    {
        Galaxy& galaxy = game.GetGalaxy();
        for (const SyncLineField& field : LINE_FIELDS)
        {
            Entity* const pEntity = FirstLineEntityOfType(galaxy, field.type);
            if (pEntity == nullptr)
            {
                // Skipping leaves the type out of the printed map, and the count check after the
                // run reports it as a failure.
                continue;
            }
            // The table's 28 rows cover six types, so the file is written and read at most six
            // times.
            if (printed.count(field.type) == 0)
            {
                printed[field.type] = PrintSyncLines(*pEntity);
            }
            expected[field.type][field.label] = field.expected(*pEntity);
        }
    };
    Harness harness(options);
    harness.RunNewGame(LINE_GAME_TICKS);

    for (const SyncLineField& field : LINE_FIELDS)
    {
        SCOPED_TRACE(std::string("type ") + std::to_string(static_cast<int>(field.type)) + " " + field.label);
        ASSERT_EQ(printed.count(field.type), 1u) << "no entity of the type at the end";
        ASSERT_FALSE(printed[field.type].empty());
        const std::map<std::string, int64_t> fields = ReadSyncLineFields(printed[field.type][0]);
        ASSERT_EQ(fields.count(field.label), 1u) << printed[field.type][0];
        // The parsed value is 64 bits wide and is narrowed to match the getters. A checksum
        // printed as unsigned, such as 4294967295, becomes -1 and still equals the same bits read
        // as an int.
        EXPECT_EQ(static_cast<int>(fields.at(field.label)), expected[field.type][field.label])
            << printed[field.type][0];
    }
    // A dying entity's explosion shows in the module's line.
    EXPECT_NE(expected[EntityType::PlanetModuleWeaponDefense]["EX"], 0);

    // The mine's line stands alone; the module's is followed by its damage and buff detail lines.
    EXPECT_EQ(printed[EntityType::SpaceMine].size(), 1u);
    const std::vector<std::string>& moduleLines = printed[EntityType::PlanetModuleWeaponDefense];
    // Guards the two accesses below: with three or more lines, the second and the last are
    // distinct detail lines after the summary.
    ASSERT_GE(moduleLines.size(), 3u);
    EXPECT_EQ(moduleLines[1].rfind("CurrentHullPoints:", 0), 0u) << moduleLines[1];
    EXPECT_EQ(moduleLines.back().rfind("BC:", 0), 0u) << moduleLines.back();
}

} // namespace
} // namespace Yarv
