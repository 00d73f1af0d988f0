/*
 * Plays whole games in one process and gathers a checksum per tick, so that two runs can be
 * compared entry by entry. A run goes through StartGame, which builds a fresh game with its lobby,
 * then gets its galaxy from the generator, from directly placed definitions, or from a save or
 * record, and then ticks until StopGame. New and continued games share RunTicks, whose own
 * commands depend on the tick and the local player, not on when the run began; playback adds no
 * commands. Settings, data files, strings, meshes and the clock are global state that the
 * constructor sets up and the destructor takes down, so harnesses should not overlap in time.
 */
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/PlayerChangeResourceCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <string>

namespace Yarv::Determinism
{

namespace
{

// Dealt out by player index modulo 2, so even players are Halden and odd ones Sorr. The fleet
// methods rely on this when they give Halden ships to player 0 and Sorr ships to player 1.
const wchar_t* const PLAYER_DEFINITIONS[] = {L"Player_Halden", L"Player_Sorr"};
// The order carries meaning: a planet is attached to the nearest star before it. Barren and Desert
// go to the yellow star, Ferrous to the red one and GasGiant to the blue one. A planet listed
// ahead of the first star would be given no parent.
const wchar_t* const BODY_DEFINITIONS[] = {L"Star_Yellow",    L"Planet_Barren", L"Planet_Desert",  L"Star_Red",
                                           L"Planet_Ferrous", L"Star_Blue",     L"Planet_GasGiant"};

// Every 50 ticks, at an offset that keeps the commands' clumps clear of the ticks a harness test
// saves at (multiples of 50): a save holds no clump still to execute.
constexpr int COMMAND_PERIOD = 50;
// Commands go out at ticks 10, 60, 110 and so on. The offset must stay below the period, or the
// remainder never equals it and nothing is sent.
constexpr int COMMAND_OFFSET = 10;

// The lobby's seats, as the start command brings them: a human and computer players, of the races
// the data offers in turn.
PlayerSetup MakePlayerSetup(const wchar_t* humanName, int seatCount)
{
    PlayerSetup setup;
    setup.type = PlayerSetupType::SinglePlayerSkirmish;
    // The races a lobby offers; the raiders' race is no seat's.
    const EntitySystem& entitySystem = *EntitySystem::GetActive();
    // When no race is marked selectable, the full list of player definitions stands in. If that is
    // empty too, the seats are left without a race, and the size check in the loop also keeps the
    // modulo from dividing by zero.
    const EntityDefNameDynamicVector& races = entitySystem.GetSelectablePlayerEntityDefNames().Size() > 0
                                                  ? entitySystem.GetSelectablePlayerEntityDefNames()
                                                  : entitySystem.GetPlayerEntityDefNames();
    // Runs over all the slots, so those past seatCount are closed explicitly. With a human name
    // and seatCount 2, slot 0 is Human, slot 1 is AI and the rest are Closed. A human name takes
    // slot 0 whatever seatCount is.
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        PlayerSetupSlot& slot = setup.GetSlot(i);
        // Without a human's name every seat is the computer's.
        slot.status = i == 0 && humanName != nullptr
                          ? PlayerSetupSlotStatus::Human
                          : (i < seatCount ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Closed);
        if (slot.IsInUse() && races.Size() > 0)
        {
            // Races repeat by seat index: with two races, seats 0 and 2 share the first and seats
            // 1 and 3 the second. With the random flag off, the race follows from the seat alone.
            slot.actualRace = races[i % races.Size()];
            slot.raceIfNotRandom = slot.actualRace;
            slot.isRaceRandom = false;
        }
    }
    setup.GetSlot(0).name = humanName != nullptr ? humanName : L"Computer 0";
    for (int i = 1; i < seatCount && i < PlayerSetup::SLOT_COUNT; ++i)
    {
        // Slot 1 is plain "Computer" and later slots carry their index, such as "Computer 2". Slot
        // 0 was named above, so the loop starts at 1.
        const std::wstring name = i == 1 ? std::wstring(L"Computer") : L"Computer " + std::to_wstring(i);
        setup.GetSlot(i).name = name.c_str();
    }
    return setup;
}

// The local player's first capital ship is ordered about: in turns to a point in its own well
// (a move within the well) and to the next planet of the galaxy (a route to another well, where the
// player's view allows one).
void SendScriptedMove(Game& game, int round)
{
    Galaxy& galaxy = game.GetGalaxy();
    const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
    Entity* pShip = nullptr;
    const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
    // The condition on pShip ends the search at the first match, so the ship chosen depends on the
    // order of the entity list.
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End() && pShip == nullptr; ++i)
    {
        pShip = IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex ? *i : nullptr;
    }
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    Entity* const pHome = IChild::GetEntityOrbitBody(pShip);
    // Without a ship, a well around it or a planet to go to, the round passes with no order. The
    // planet check also protects the modulo further down.
    if (pShip == nullptr || pHome == nullptr || planets.Size() == 0)
    {
        return;
    }
    SetCapitalShipsMoveToTargetCommand move;
    move.moverIDs.PushBack(pShip->GetEntityID());
    if (round % 2 == 0)
    {
        move.targetID = pHome->GetEntityID();
        move.useTargetOffset = true;
        // Only even rounds get here, so z runs through 0, 2000, 4000, 6000, 1000, 3000 and 5000
        // before it repeats. Successive orders within the well therefore differ.
        move.targetOffset = Vector3(4000.0f, 0.0f, 1000.0f * static_cast<float>(round % 7));
    }
    else
    {
        EntityList::ConstIterator planet = planets.Begin();
        // The remainder is less than the list's size, so the iterator stops before the end. Rounds
        // are odd here: with four planets, rounds 1, 3 and 5 pick indexes 1, 3 and 1.
        for (int i = 0; i < round % planets.Size(); ++i)
        {
            ++planet;
        }
        move.targetID = (*planet)->GetEntityID();
    }
    game.GetCommandSystem().SendCommand(move);
}

} // namespace

// A list that is a prefix of the other differs at its own length: {5, 6} against {5, 6, 7} gives
// 2. Two empty lists give -1, so a caller must check separately that a load or playback produced
// anything. The result is an index into the lists, which for a continued game counts from the
// save's tick.
int FirstDifference(const CheckSums& a, const CheckSums& b)
{
    const size_t count = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (a[i] != b[i])
        {
            return static_cast<int>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<int>(count);
}

Harness::Harness(const Options& options) : m_Options(options)
{
    Settings::Setup();
    // Read after Setup and before the override below, because these are the values that ticks
    // outside the summed window go back to.
    m_GameCheckSumDetail = Settings::GetInt(SettingIndex::CalculateCheckSumDetail);
    m_GameCheckSumTickFrequency = Settings::GetInt(SettingIndex::CalculateCheckSumTickFrequency);
    if (options.isSummedEveryTick)
    {
        // The tick passed does not matter, since isSummedEveryTick alone already selects the full
        // sum.
        SetCheckSumSettings(0);
    }
    Settings::SetBool(SettingIndex::IsAutoRecordOn, false);
    Settings::SetBool(SettingIndex::IsAutoSaveOn, false);
    // A test that drives the front end's screens builds no galaxy behind them unless it asks.
    Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
    Settings::SetInt(SettingIndex::SavedGameFileFormat, options.archiveKind);
    Settings::SetInt(SettingIndex::RecordedGameFileFormat, options.archiveKind);
    DataFileSystem& data = g_Core.GetDataFileSystem();
    // Cleared first so that files registered by an earlier user of the global file system do not
    // mix with this setup.
    data.Clear();
    data.Setup();
    // The program starts its string table before any game: generation names bodies and computer
    // players from it. Its mesh system too: meshes give ships and bodies their sizes.
    g_StringSystem.Setup();
    g_MeshSystem.Setup();
}

// The game goes first, while the systems it draws on are still up; these then stop in the reverse
// of the constructor's order. The clock is global as well, so it is put back to tick 0 for
// whatever runs next in the process.
Harness::~Harness()
{
    StopGame();
    // The meshes the games' definitions named stay cached until the mesh system stops, as the
    // program's shut-down stops it.
    g_MeshSystem.ShutDown();
    g_StringSystem.ShutDown();
    g_Core.GetDataFileSystem().Clear();
    Settings::SetDefaults(Settings::GROUP_ALL);
    Settings::Shutdown();
    g_TimeSystem.SetGameTime(0, 0.0);
}

void Harness::SetCheckSumSettings(int tick) const
{
    // The window is half open: from 100 until 110 covers ticks 100 to 109. With both bounds at
    // their default of -1, no tick falls inside it.
    const bool isInWindow = tick >= m_Options.summedEveryTickFrom && tick < m_Options.summedEveryTickUntil;
    if (m_Options.isSummedEveryTick || isInWindow)
    {
        Settings::SetInt(SettingIndex::CalculateCheckSumDetail, m_Options.checkSumDetail);
        Settings::SetInt(SettingIndex::CalculateCheckSumTickFrequency, 1);
    }
    else
    {
        Settings::SetInt(SettingIndex::CalculateCheckSumDetail, m_GameCheckSumDetail);
        Settings::SetInt(SettingIndex::CalculateCheckSumTickFrequency, m_GameCheckSumTickFrequency);
    }
}

// Gives the seats without the changes chooseInLobby makes; a caller that needs those must apply
// them itself.
PlayerSetup Harness::MakeLobbySetup(const wchar_t* humanName, int seatCount)
{
    return MakePlayerSetup(humanName, seatCount);
}

// Leaves a created game with its lobby filled but no simulation started; the caller must still
// build or load a galaxy. A game left from an earlier run is stopped first.
void Harness::StartGame()
{
    StopGame();
    m_pGame = std::make_unique<Game>();
    m_pGame->Setup();
    m_pGame->CreateGame();
    // The environment is handed over here, so a call to SetSaveEnvironment takes effect from the
    // next game started. A null one leaves the new game with its own. The harness keeps just the
    // pointer, so the object must outlive the games that use it.
    if (m_pSaveEnvironment != nullptr)
    {
        m_pGame->GetSaveSystem().SetEnvironment(m_pSaveEnvironment);
    }
    m_pGame->GetPlayerSetup() = MakePlayerSetup(m_Options.humanName, m_Options.seatCount);
    if (m_Options.chooseInLobby)
    {
        // This galaxy setup is a throwaway: only the changes to the game's seats are kept.
        // RunNewGame calls chooseInLobby again for a generated galaxy with the setup it really
        // builds from, so the callback must make the same choices each time it is called.
        GalaxySetup galaxySetup;
        m_Options.chooseInLobby(galaxySetup, m_pGame->GetPlayerSetup());
    }
    m_pGame->GetGalaxy().GetSpatialSystem().SetIsDrawn(m_Options.isDrawn);
    // Zero is passed on as a real limit; a negative value leaves the game's own in force.
    if (m_Options.maxRecordedTicks >= 0)
    {
        m_pGame->GetRecordSystem().SetMaxRecordedTicks(m_Options.maxRecordedTicks);
    }
}

// May be called with no game, as happens on the first StartGame and in the destructor after a
// finished run. A created game is released before it is shut down, and only then destroyed.
void Harness::StopGame()
{
    if (m_pGame == nullptr)
    {
        return;
    }
    if (m_pGame->IsGameCreated())
    {
        m_pGame->ReleaseGame(false);
    }
    m_pGame->Shutdown();
    m_pGame.reset();
}

void Harness::SetUpGalaxy(Game& game, GalaxyKind kind, int seed, const wchar_t* mapName, const wchar_t* humanName)
{
    // These kinds start the simulation on an empty galaxy and fill it afterwards, and mapName and
    // humanName are not used for them. Generated falls through to the generator with two seats and
    // a small built-in map, without chooseInLobby, which is why RunNewGame handles that kind
    // itself.
    if (kind == GalaxyKind::Shipped || kind == GalaxyKind::Duel || kind == GalaxyKind::Skirmish ||
        kind == GalaxyKind::Carrier || kind == GalaxyKind::Pirates)
    {
        game.StartSimulation(seed);
        PlaceShippedData(game, kind == GalaxyKind::Pirates);
        if (kind == GalaxyKind::Duel)
        {
            PlaceDuelFleets(game);
        }
        else if (kind == GalaxyKind::Skirmish)
        {
            PlaceSkirmishFleets(game);
        }
        else if (kind == GalaxyKind::Carrier)
        {
            PlaceCarrierFleets(game);
        }
        return;
    }
    GenerateGalaxy(game, mapName, GalaxyScenarioFileLocation::BuiltInSmall, 2, seed, humanName);
}

void Harness::GenerateGalaxy(Game& game, const wchar_t* mapName, int mapLocation, int seatCount, int seed,
                             const wchar_t* humanName)
{
    GalaxySetup galaxySetup;
    galaxySetup.scenarioFileName = mapName;
    galaxySetup.scenarioFileLocation = mapLocation;
    game.GenerateGalaxy(galaxySetup, MakePlayerSetup(humanName, seatCount), seed);
}

void Harness::PlaceShippedData(Game& game, bool hasPirates)
{
    Galaxy& galaxy = game.GetGalaxy();
    PlayerSystem& players = galaxy.GetPlayerSystem();
    players.SetPlayerSetup(game.GetPlayerSetup());
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        players.CreateNormalPlayer(i, EntityDefName(PLAYER_DEFINITIONS[i % 2]));
    }
    if (hasPirates)
    {
        players.CreateNPCPlayer(EntityDefName(L"Player_Marauder"))->GetIPlayerPtr()->SetNPCFlags(true, false);
    }
    // Comes after the last player is created, the pirates included, and before the loop that goes
    // through all players to start their diplomacy.
    players.BuildAllPlayersArray();
    // Every player remembers every other, as the galaxy generator has it at the start of a game.
    for (int i = 0; i < players.GetPlayerCount(); ++i)
    {
        players.GetAnyPlayer(i)->GetIPlayerPtr()->GetDiplomacyAI().InitializeAtGameStart();
    }
    // Player 1 is handed to the computer, both its decisions and its units. Player 0 is left
    // alone, as the human's side in the fleet set-ups.
    players.GetNormalPlayer(1)->GetIPlayerPtr()->SetPlayerAIControlled(true);
    players.GetNormalPlayer(1)->GetIPlayerPtr()->SetIsUnitAIControlActive(true);
    // Each planet belongs to the star listed before it, as a generated galaxy's planets do.
    Entity* pStar = nullptr;
    for (const wchar_t* definition : BODY_DEFINITIONS)
    {
        Entity* const pBody = galaxy.CreateEntity(EntityDefName(definition));
        if (pBody->GetIStarPtr() != nullptr)
        {
            pStar = pBody;
        }
        else if (pStar != nullptr)
        {
            pBody->GetIChildPtr()->SetParent(pStar);
        }
    }
    // Done before the record starts and before the fleet methods look for a star in the entity
    // lists.
    galaxy.FlushCreatedEntities();
    // The record of the game starts from the galaxy as built here, not from the empty one that
    // the start found.
    GameRecordSystem& records = game.GetRecordSystem();
    records.Stop(galaxy);
    records.StartRecord(galaxy);
}

Entity* Harness::PlaceShip(Game& game, Entity& well, const wchar_t* definition, int playerIndex, const Vector3& offset,
                           const Vector3& forward)
{
    Galaxy& galaxy = game.GetGalaxy();
    // The ship is created but not flushed: the caller flushes once after its last ship, then
    // restarts the record, as the fleet methods do.
    Entity* pShip = galaxy.CreateEntity(EntityDefName(definition));
    GalaxyBasis basis;
    basis.rotation.SetOrientation(forward, Vector3(0.0f, 1.0f, 0.0f));
    // The offset is added to the well's position along the galaxy's axes; it is not turned by the
    // ship's facing.
    basis.position = ISpatial::GetEntityPosition(&well) + offset;
    pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    pShip->GetIChildPtr()->SetParent(&well);
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(playerIndex, true);
    return pShip;
}

void Harness::ApplyAbilityBuff(Entity& caster, const Entity& ability)
{
    BuffInstantActionParams params;
    // The caster stands as owner and as both first and last spawner, as if no other entity had
    // passed the buff on. The ability argument must have an ability interface, because it is used
    // without a check.
    params.owner = &caster;
    params.firstSpawner = &caster;
    params.lastSpawner = &caster;
    params.firstSpawnerPlayerOwner = IPlayerOwned::GetEntityPlayerOwner(&caster);
    params.level = 0;
    ability.GetIAbilityPtr()->GetDefinition().m_buffApplyAction.Execute(params);
}

void Harness::PrepareWellForBattle(Game& game, Entity& well)
{
    // Player 0's entry stands for all of them: if it exists, the well's views are taken as set up
    // and are not built again.
    if (well.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0) == nullptr)
    {
        well.GetIOrbitBodyPtr()->SetUpPlayerInfo();
    }
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    // A player's own home well is detected already: it is listed once.
    for (int i = 0; i < 2; ++i)
    {
        IPlayer& player = *players.GetNormalPlayer(i)->GetIPlayerPtr();
        if (!player.GetDetectedOrbitBodies().Contains(&well))
        {
            player.AddDetectedOrbitBody(well);
        }
    }
}

void Harness::PlaceDuelFleets(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    // Takes the first star in the list, so PlaceShippedData must have run and flushed its bodies.
    Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
    PrepareWellForBattle(game, star);
    PlayerSystem& players = galaxy.GetPlayerSystem();
    // A third player puts a price on the Sorr: a killer collects only what others placed.
    IPlayer& sponsor = *players.GetNormalPlayer(2)->GetIPlayerPtr();
    // The sponsor receives 1000 credits before it puts 300 on player 1, the Sorr.
    sponsor.AddResource(ResourceType::Credits, 1000.0f, ResourceChangeContext::GainedFromQuest);
    sponsor.IncreaseBounty(1, 300.0f, true);
    const Vector3 east(1.0f, 0.0f, 0.0f);
    const Vector3 west(-1.0f, 0.0f, 0.0f);
    // Clear of the star's body, which pushes colliding ships out of it.
    const float clear = 20000.0f;
    // The sides start 1600 apart along x and face each other, with each side's second ship 300
    // further out along z.
    PlaceShip(game, star, L"CapitalShip_Halden_Battleship", 0, Vector3(-800.0f, 0.0f, clear), east);
    PlaceShip(game, star, L"Frigate_Halden_Heavy", 0, Vector3(-800.0f, 0.0f, clear + 300.0f), east);
    PlaceShip(game, star, L"Frigate_Sorr_Light", 1, Vector3(800.0f, 0.0f, clear), west);
    PlaceShip(game, star, L"Frigate_Sorr_Scout", 1, Vector3(800.0f, 0.0f, clear + 300.0f), west);
    galaxy.FlushCreatedEntities();
    // The record begun in PlaceShippedData starts from a galaxy without these ships. It is
    // restarted so that a playback begins with the fleets in place.
    GameRecordSystem& records = game.GetRecordSystem();
    records.Stop(galaxy);
    records.StartRecord(galaxy);
}

void Harness::PlaceSkirmishFleets(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
    PrepareWellForBattle(game, star);
    const Vector3 east(1.0f, 0.0f, 0.0f);
    const Vector3 west(-1.0f, 0.0f, 0.0f);
    const float clear = 20000.0f;
    // Farther apart than any of their weapons reach: they must close in to fight.
    const float apart = 3500.0f;
    // The row is the player index, so the Halden row must stay first to match the definitions
    // dealt to players 0 and 1.
    const wchar_t* const fleets[2][5] = {
        {L"CapitalShip_Halden_Battleship", L"Frigate_Halden_Heavy", L"Frigate_Halden_Light", L"Frigate_Halden_Light",
         L"Frigate_Halden_LongRange"},
        {L"CapitalShip_Sorr_Battleship", L"Frigate_Sorr_Heavy", L"Frigate_Sorr_Light", L"Frigate_Sorr_Light",
         L"Frigate_Sorr_LongRange"},
    };
    for (int player = 0; player < 2; ++player)
    {
        const float side = player == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 5; ++i)
        {
            // The value apart is measured from the star's x to each side, so opposing ships start
            // at least 7000 from each other. Odd ships stand 300 further back: for player 0, ship
            // 0 is at x -3500, z 20000 and ship 1 at x -3800, z 20400.
            const Vector3 offset(side * (apart + 300.0f * static_cast<float>(i % 2)), 0.0f,
                                 clear + 400.0f * static_cast<float>(i));
            PlaceShip(game, star, fleets[player][i], player, offset, player == 0 ? east : west);
        }
    }
    galaxy.FlushCreatedEntities();
    GameRecordSystem& records = game.GetRecordSystem();
    records.Stop(galaxy);
    records.StartRecord(galaxy);
}

void Harness::PlaceCarrierFleets(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
    PrepareWellForBattle(game, star);
    const float clear = 20000.0f;
    // The two ships start 3000 apart, facing each other.
    PlaceShip(game, star, L"CapitalShip_Halden_Carrier", 0, Vector3(-1500.0f, 0.0f, clear), Vector3(1.0f, 0.0f, 0.0f));
    PlaceShip(game, star, L"Frigate_Sorr_Light", 1, Vector3(1500.0f, 0.0f, clear), Vector3(-1.0f, 0.0f, 0.0f));
    galaxy.FlushCreatedEntities();
    GameRecordSystem& records = game.GetRecordSystem();
    records.Stop(galaxy);
    records.StartRecord(galaxy);
}

void Harness::SendScriptedCommands(Game& game, int tick, bool isCommanding, bool isOrderingShips)
{
    if (!isCommanding || tick % COMMAND_PERIOD != COMMAND_OFFSET)
    {
        return;
    }
    // Stocks go up and down by turns, as a quest's reward and its payment would.
    PlayerChangeResourceCommand command;
    command.playerIndex = game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
    // The integer division counts periods: tick 10 is in period 0 and gives 15, 2.5 and 3, while
    // tick 60 is in period 1 and gives -45, -7.5 and 3. The third amount stays at 3 in both cases.
    // As the amounts follow from the tick, a continued game sends the same ones as the run it was
    // saved from.
    const float sign = (tick / COMMAND_PERIOD) % 2 == 0 ? 1.0f : -0.5f;
    command.deltaResource =
        Price(sign * 1.5f * static_cast<float>(tick), sign * 0.25f * static_cast<float>(tick), 3.0f);
    game.GetCommandSystem().SendCommand(command);
    if (isOrderingShips)
    {
        SendScriptedMove(game, tick / COMMAND_PERIOD);
    }
}

CheckSums Harness::RunTicks(int count, int saveTick, const wchar_t* saveName)
{
    CheckSums checkSums;
    checkSums.reserve(count > 0 ? count : 0);
    Game& game = *m_pGame;
    for (int i = 0; i < count; ++i)
    {
        // The clock's tick is used instead of i, because a continued game starts at the tick of
        // its save. Commands, scripts and the window all go by this number.
        const int tick = g_TimeSystem.GetTick();
        // The save is taken before this tick's commands are sent and before the tick runs. The
        // continued game starts at the same tick and sends those commands itself, so they are
        // neither lost nor doubled.
        if (tick == saveTick && saveName != nullptr)
        {
            game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, saveName, game.GetGalaxy(), false);
        }
        const bool hasWindow = m_Options.summedEveryTickFrom >= 0;
        // The settings change only at the window's edges. The first pass sets them too, since a
        // run may start inside the window, or after an earlier run left other values behind.
        if (hasWindow && (i == 0 || tick == m_Options.summedEveryTickFrom || tick == m_Options.summedEveryTickUntil))
        {
            SetCheckSumSettings(tick);
        }
        SendScriptedCommands(game, tick, m_Options.isCommanding, m_Options.isOrderingShips);
        if (m_Options.script)
        {
            m_Options.script(game, tick);
        }
        game.UpdateSimulation();
        // An entry is added for each tick, summed or not, so that indexes keep step with ticks.
        checkSums.push_back(game.GetCheckSumSystem().GetCachedCheckSum());
    }
    // The loop looks at the clock before each update, so it never sees the tick it ends on. A run
    // of 100 ticks from tick 0 with saveTick 100 is saved here.
    if (g_TimeSystem.GetTick() == saveTick && saveName != nullptr)
    {
        game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, saveName, game.GetGalaxy(), false);
    }
    return checkSums;
}

CheckSums Harness::RunNewGame(int tickCount, int saveTick, const wchar_t* saveName, const wchar_t* recordName)
{
    StartGame();
    if (m_Options.galaxy == GalaxyKind::Generated)
    {
        // Built anew here because the galaxy setup in StartGame was dropped; the lobby choices are
        // applied again to both parts.
        GalaxySetup galaxySetup;
        galaxySetup.scenarioFileName = m_Options.mapName;
        galaxySetup.scenarioFileLocation = m_Options.mapLocation;
        PlayerSetup playerSetup = MakePlayerSetup(m_Options.humanName, m_Options.seatCount);
        if (m_Options.chooseInLobby)
        {
            m_Options.chooseInLobby(galaxySetup, playerSetup);
        }
        m_pGame->GenerateGalaxy(galaxySetup, playerSetup, m_Options.seed);
    }
    else
    {
        SetUpGalaxy(*m_pGame, m_Options.galaxy, m_Options.seed, m_Options.mapName, m_Options.humanName);
    }
    // Done after the galaxy is built, so that it overrides the local player chosen by the start,
    // and before the first scripted command, which acts for that player.
    if (m_Options.localPlayerIndex >= 0)
    {
        m_pGame->GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(m_Options.localPlayerIndex);
    }
    if (m_Options.setUp)
    {
        m_Options.setUp(*m_pGame);
        GameRecordSystem& records = m_pGame->GetRecordSystem();
        records.Stop(m_pGame->GetGalaxy());
        records.StartRecord(m_pGame->GetGalaxy());
    }
    CheckSums checkSums = RunTicks(tickCount, saveTick, saveName);
    if (m_Options.inspectAtEnd)
    {
        m_Options.inspectAtEnd(*m_pGame);
    }
    // Written after inspectAtEnd, so what that callback does to the game comes before the file,
    // and before StopGame, which destroys the record along with the game.
    if (recordName != nullptr)
    {
        m_pGame->GetSaveSystem().Save(GameSaveType::RecordedSinglePlayer, recordName, m_pGame->GetGalaxy(), false);
    }
    StopGame();
    return checkSums;
}

CheckSums Harness::ContinueSavedGame(const wchar_t* saveName, int endTick)
{
    StartGame();
    if (m_Options.continueInLobby)
    {
        // The saved seats are read ahead of the load, because the lobby must be in place when the
        // simulation starts from the save.
        PlayerSetup saved;
        if (!m_pGame->GetSaveSystem().ReadPlayerSetup(GameSaveType::SavedSinglePlayer, saveName, saved))
        {
            StopGame();
            return {};
        }
        m_Options.continueInLobby(saved, m_pGame->GetPlayerSetup());
    }
    if (!m_pGame->StartSimulationFromSave(GameSaveType::SavedSinglePlayer, saveName))
    {
        StopGame();
        return {};
    }
    // endTick is a tick of the game, not a length: a save from tick 100 run to 250 plays 150
    // ticks, and its entry 0 lines up with entry 100 of a run begun at tick 0. An endTick at or
    // before the save's tick plays none.
    CheckSums checkSums = RunTicks(endTick - g_TimeSystem.GetTick(), -1, nullptr);
    if (m_Options.inspectAtEnd)
    {
        m_Options.inspectAtEnd(*m_pGame);
    }
    StopGame();
    return checkSums;
}

CheckSums Harness::PlayBackRecord(const wchar_t* recordName, int& mismatches)
{
    StartGame();
    const bool isPlayable = m_pGame->StartSimulationFromSave(GameSaveType::RecordedSinglePlayer, recordName);
    CheckSums checkSums;
    GameRecordSystem& records = m_pGame->GetRecordSystem();
    if (isPlayable)
    {
        checkSums.reserve(records.GetRecordedTickCount());
        // Ticks are advanced directly and not through RunTicks, so neither the scripted commands
        // nor the options' script are added on top of what the record replays.
        while (records.CanPlaybackAdvance())
        {
            m_pGame->UpdateSimulation();
            checkSums.push_back(m_pGame->GetCheckSumSystem().GetCachedCheckSum());
        }
    }
    // Read before StopGame, since the record system belongs to the game. It is set for a refused
    // record too, so the empty result, not this count, tells that nothing was played.
    mismatches = records.GetPlaybackMismatchCount();
    StopGame();
    return checkSums;
}

} // namespace Yarv::Determinism
