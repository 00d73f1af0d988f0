/*
 * Stores which game is played and turns the state of the players into wins and defeats. Setup data
 * goes through Load and Save, and GetScenario resolves it to a map. A check first passes the tick
 * gate; then the players' facts are gathered into a State, the options are copied in, the State is
 * decided on, and each result in it is handed to its player. Gathering and deciding leave the
 * players alone: what changes them is the pair SetPlayerHasWon and SetPlayerHasBeenDefeated, which
 * also bring up the notice and the HUD window.
 */
#include "Kt/Galaxy/GalaxySetup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUD.h"

#include <limits>

namespace Yarv
{

// Reads the fields under the names and in the order that Save uses, so a new field has to go into
// both at the same place. The two strings are read straight into their fixed buffers, with the
// buffer size as the limit.
void GalaxySetup::Load(Archive& archive)
{
    archive.ReadBool(L"isPreview", isPreview);
    archive.ReadBool(L"useRandomScenario", useRandomScenario);
    archive.ReadBlock(L"randomScenario", randomScenario);
    archive.ReadString(L"scenarioFileName", scenarioFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.ReadInt(L"scenarioFileLocation", scenarioFileLocation);
    archive.ReadString(L"savedGameFileName", savedGameFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.ReadInt(L"savedGameType", savedGameType);
    archive.ReadInt(L"tutorialType", tutorialType);
    archive.ReadBlock(L"gameOptions", gameOptions);
    archive.ReadBool(L"arePlayerIndicesRandomized", arePlayerIndicesRandomized);
    archive.ReadBool(L"isFullVisibilityEnabledWhenLost", isFullVisibilityEnabledWhenLost);
    archive.ReadBool(L"isChatEnabledWhenLost", isChatEnabledWhenLost);
}

void GalaxySetup::Save(Archive& archive) const
{
    archive.WriteBool(L"isPreview", isPreview);
    archive.WriteBool(L"useRandomScenario", useRandomScenario);
    archive.WriteBlock(L"randomScenario", randomScenario);
    archive.WriteString(L"scenarioFileName", scenarioFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.WriteInt(L"scenarioFileLocation", scenarioFileLocation);
    archive.WriteString(L"savedGameFileName", savedGameFileName.GetText(), FixedString<256>::BUFFER_SIZE);
    archive.WriteInt(L"savedGameType", savedGameType);
    archive.WriteInt(L"tutorialType", tutorialType);
    archive.WriteBlock(L"gameOptions", gameOptions);
    archive.WriteBool(L"arePlayerIndicesRandomized", arePlayerIndicesRandomized);
    archive.WriteBool(L"isFullVisibilityEnabledWhenLost", isFullVisibilityEnabledWhenLost);
    archive.WriteBool(L"isChatEnabledWhenLost", isChatEnabledWhenLost);
}

// The random map is tried first, so a setup that uses one may leave the file location and name
// unset.
bool GalaxySetup::GetScenario(GalaxyScenario& scenario) const
{
    ASSERT_TEXT(savedGameType == SAVED_GAME_TYPE_INVALID, L"savedGameType == GameSaveType::Invalid");
    if (useRandomScenario)
    {
        scenario = randomScenario;
        return true;
    }
    // The location starts at -1, so a setup in which no map was chosen ends here rather than in
    // the file system.
    if (scenarioFileLocation < 0 || scenarioFileLocation >= GalaxyScenarioFileLocation::Count)
    {
        ASSERT(false);
        return false;
    }
    if (!GalaxyScenarioFileSystem::IsScenarioName(scenarioFileName))
    {
        LOG(L"The scenario name '%s' is not a bare file name; no map is loaded.\n", scenarioFileName.GetText());
        return false;
    }
    // A map file that is missing, damaged or of another version is no map to build.
    return GalaxyScenarioFileSystem::LoadScenario(scenario, scenarioFileLocation, scenarioFileName);
}

void GalaxySetup::ApplyGameOverOptions(GalaxyGameOver::State& state) const
{
    state.areTeamsLocked = gameOptions.areTeamsLocked;
    state.isDiplomaticVictoryEnabled = gameOptions.diplomaticVictoryEnabled;
    // Locked is an option value and not a number of winners, so it is translated to the decision's
    // own constant; other values pass through as they are.
    state.numberOfVictors = gameOptions.numberOfVictors == NumberOfVictors::Locked ? GalaxyGameOver::VICTORS_LOCKED
                                                                                   : gameOptions.numberOfVictors;
}

// Works on facts that the caller has already filled in, and leaves the results in the state
// without telling any player. On a tick that does not check, the state is not touched.
bool GalaxySetup::CheckGameOver(int tick, bool isSuspended, GalaxyGameOver::State& state) const
{
    if (!GalaxyGameOver::IsCheckTick(tick, isPreview, tutorialType, isSuspended))
    {
        return false;
    }
    ApplyGameOverOptions(state);
    GalaxyGameOver::Decide(state);
    return true;
}

bool GalaxySetup::CheckGameOver(Galaxy& galaxy, int tick, bool isSuspended) const
{
    return CheckGameOver(galaxy, tick, isSuspended, IsNetworkedGame(galaxy));
}

bool GalaxySetup::CheckGameOver(Galaxy& galaxy, int tick, bool isSuspended, bool isNetworked) const
{
    // The gate comes before the gathering, so the ticks between checks do not walk the players and
    // their treaties.
    if (!GalaxyGameOver::IsCheckTick(tick, isPreview, tutorialType, isSuspended))
    {
        return false;
    }
    DecideGameOver(galaxy, isNetworked, true);
    return true;
}

bool GalaxySetup::CheckVictoryNow(Galaxy& galaxy) const
{
    // Tick 0 stands in for a checking tick and the suspension is passed as false, which leaves the
    // preview and the tutorial as the grounds for refusal.
    if (!GalaxyGameOver::IsCheckTick(0, isPreview, tutorialType, false))
    {
        return false;
    }
    DecideGameOver(galaxy, IsNetworkedGame(galaxy), false);
    return true;
}

// The facts are gathered once, before any result is handed out, so a win given early in the loop
// cannot alter what is decided for a later player in the same pass.
void GalaxySetup::DecideGameOver(Galaxy& galaxy, bool isNetworked, bool isPlanetLossDecided) const
{
    GalaxyGameOver::State state;
    GatherGameOverState(galaxy, isNetworked, state);
    // Gathering fills in the players and treaties but not the options, so both steps have to come
    // before Decide.
    ApplyGameOverOptions(state);
    GalaxyGameOver::Decide(state, isPlanetLossDecided);
    for (int i = 0; i < state.decidedCount; ++i)
    {
        // The decided list holds player indices in the order of decision: with 3 and then 1 in it,
        // player 3 gets its result and notice before player 1.
        const int index = state.decided[i];
        const GalaxyGameOver::Player& decided = state.players[index];
        if (decided.result == GalaxyGameOver::WON)
        {
            SetPlayerHasWon(galaxy, index, decided.kind);
        }
        else if (decided.result == GalaxyGameOver::LOST)
        {
            SetPlayerHasBeenDefeated(galaxy, index, decided.kind);
        }
    }
}

namespace
{

// The notice every machine shows of a decided player. A game run without its string table (a
// tool or a test running headless) has no text to show.
void PostResultNotice(Galaxy& galaxy, const IPlayer& player, const wchar_t* stringId)
{
    Game* const pGame = galaxy.GetGame();
    if (pGame == nullptr || !g_StringSystem.IsStartedUp())
    {
        return;
    }
    // The size is repeated as 512 in the FormatString call, so the two have to change together.
    wchar_t notice[512];
    pGame->FormatString(notice, 512, stringId, g_StringSystem.Localize(player.GetName().c_str()));
    pGame->PostNotice(notice);
}

// The HUD shows the end of the game to the player at this machine; it reads the result and
// changes nothing of the game (a record played back shows none).
void ShowGameOverToLocalPlayer(const Galaxy& galaxy, int playerIndex)
{
    if (galaxy.GetPlayerSystem().GetActivePlayerIndex() == playerIndex)
    {
        g_HUD.ShowGameOverWindow();
    }
}

} // namespace

void GalaxySetup::SetPlayerHasWon(Galaxy& galaxy, int playerIndex, int kind)
{
    Entity* const pEntity = galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex);
    if (pEntity == nullptr || pEntity->GetIPlayerPtr()->HasWon())
    {
        return;
    }
    IPlayer& player = *pEntity->GetIPlayerPtr();
    // The result is recorded before the window opens, because the window reads it from the player.
    player.SetHasWon(kind);
    PostResultNotice(galaxy, player, L"IDS_GALAXYSKIRMISH_PLAYERHASWON");
    ShowGameOverToLocalPlayer(galaxy, playerIndex);
}

void GalaxySetup::SetPlayerHasBeenDefeated(Galaxy& galaxy, int playerIndex, int kind)
{
    Entity* const pEntity = galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex);
    // Any recorded result stops the call, so a repeated defeat posts no second notice and a winner
    // is not turned into a loser.
    if (pEntity == nullptr || pEntity->GetIPlayerPtr()->GetGameResult() != IPlayer::GAME_RESULT_UNDECIDED)
    {
        return;
    }
    IPlayer& player = *pEntity->GetIPlayerPtr();
    player.SetHasLost(true, kind);
    player.SetPlayerAIControlled(false);
    PostResultNotice(galaxy, player, L"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED");
    ShowGameOverToLocalPlayer(galaxy, playerIndex);
    // Runs for every new defeat, whoever lost, while the game over window opens just for the
    // player at this machine.
    g_HUD.RefreshPlayerScreens();
}

// A galaxy without a game counts as not networked; the null test comes first, so the game is not
// asked in that case.
bool GalaxySetup::IsNetworkedGame(const Galaxy& galaxy)
{
    Game* const pGame = galaxy.GetGame();
    return pGame != nullptr &&
           IsNetworkedGame(pGame->IsClientConnected(), pGame->IsPlayingBackRecord(), galaxy.GetPlayerSystem());
}

bool GalaxySetup::IsNetworkedGame(bool isClientConnected, bool isPlayingBackRecord, const PlayerSystem& players)
{
    // Outside a playback the connection alone answers. With no connection but a record playing,
    // the seats are searched, and a single seat that holds a network player makes the answer true.
    if (isClientConnected || !isPlayingBackRecord)
    {
        return isClientConnected;
    }
    for (int i = 0; i < GalaxyGameOver::PLAYER_COUNT; ++i)
    {
        if (players.GetPlayerSetupSlot(i).networkPlayerID != GameProtocol::INVALID_PLAYER_ID)
        {
            return true;
        }
    }
    return false;
}

bool GalaxySetup::IsPlayerActive(const Entity& player, bool isNetworked)
{
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    // These tests come before the slot lookup, which needs a player system and the index of a
    // normal player.
    if (pPlayer == nullptr || pPlayer->GetPlayerSystem() == nullptr || !pPlayer->IsNormalPlayer() ||
        !pPlayer->IsInPlay() || pPlayer->HasLost())
    {
        return false;
    }
    const PlayerSetupSlot& slot = pPlayer->GetPlayerSystem()->GetPlayerSetupSlot(pPlayer->GetIndex());
    // A computer player has no client in any kind of game, so it counts without the test on the
    // network player.
    if (slot.status == PlayerSetupSlotStatus::AI)
    {
        return true;
    }
    // A human who has left the game gave up the seat's client when the disconnection executed.
    return slot.status == PlayerSetupSlotStatus::Human &&
           (!isNetworked || slot.networkPlayerID != GameProtocol::INVALID_PLAYER_ID);
}

void GalaxySetup::GatherGameOverState(const Galaxy& galaxy, bool isNetworked, GalaxyGameOver::State& state)
{
    const PlayerSystem& players = galaxy.GetPlayerSystem();
    for (int i = 0; i < GalaxyGameOver::PLAYER_COUNT; ++i)
    {
        GalaxyGameOver::Player& facts = state.players[i];
        // Clears what a reused state may hold from an earlier check. An empty seat keeps these
        // defaults, since the loop moves on just below.
        facts = GalaxyGameOver::Player();
        const Entity* const pEntity = players.GetNormalPlayer(i);
        if (pEntity == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pEntity->GetIPlayerPtr();
        facts.isSlotInUse = players.IsNormalPlayerSlotInUse(i);
        facts.isInPlay = player.IsInPlay();
        facts.isActive = IsPlayerActive(*pEntity, isNetworked);
        facts.ownedPlanets = player.GetOwnedPlanets().Size();
        const PlayerDiplomacyAI& diplomacy = player.GetDiplomacyAI();
        facts.diplomaticPoints = diplomacy.GetDiplomaticPoints();
        facts.diplomaticVictoryThreshold = diplomacy.GetDiplomaticVictoryPoints();
        // Results from earlier checks go in as well, so the decision starts from what each player
        // has already been given.
        facts.result = player.GetGameResult();
        facts.kind = player.GetVictoryKind();
        for (int j = 0; j < GalaxyGameOver::PLAYER_COUNT; ++j)
        {
            // Row i holds the answers of player i, its cell with itself included.
            state.isAtPeace[i][j] = player.HasMutualAllianceType(j, AllianceType::PeaceTreaty);
        }
    }
}

} // namespace Yarv
