// Saves and records: a save command's save, a game started from a save or a record, and whether a
// record plays back.

#include "Kt/Core/Game.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameStats.h"
#include "Kt/Core/Game_local.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Types/PipCloud.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

namespace
{

// A loaded game goes on with the seats of its lobby: a human who took a seat again plays it (the
// computer that ran it lets go), and a human's seat the lobby gave to the computer is played by it; a seat
// the computer took over from a human who left keeps the difficulty it was played at, since its
// planners' pace depends on it.
void HandSeatsToTheirPlayers(PlayerSystem& players, const PlayerSetup& saved)
{
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* const pEntity = players.GetNormalPlayer(i);
        IPlayer* const pPlayer = pEntity != nullptr ? pEntity->GetIPlayerPtr() : nullptr;
        if (pPlayer == nullptr)
        {
            continue;
        }
        PlayerSetupSlot& slot = players.GetPlayerSetup().GetSlot(i);
        if (slot.status == PlayerSetupSlotStatus::Human)
        {
            if (pPlayer->IsPlayerAIControlActive() || pPlayer->IsUnitAIControlActive())
            {
                LOG(L"Game: %s plays seat %d again: the computer hands it back.\n", slot.name.GetText(), i);
            }
            pPlayer->SetIsPlayerAIControlActive(false);
            pPlayer->SetIsUnitAIControlActive(false);
        }
        else if (slot.status == PlayerSetupSlotStatus::AI && saved.GetSlot(i).status == PlayerSetupSlotStatus::Human)
        {
            if (pPlayer->IsPlayerAIControlActive())
            {
                slot.aiDifficulty = saved.GetSlot(i).aiDifficulty;
            }
            // A computer seat of the save keeps the control it had (a tutorial holds its computers).
            if (!pPlayer->IsPlayerAIControlActive() || !pPlayer->IsUnitAIControlActive())
            {
                LOG(L"Game: nobody took seat %d again: the computer plays it.\n", i);
                pPlayer->SetIsPlayerAIControlActive(true);
                pPlayer->SetIsUnitAIControlActive(true);
            }
        }
    }
}

// A loaded game goes on from the setup its first start had, so that what a seat's difficulty gives at
// the start of a game (its income, its capital ships' and star bases' levels) stays as it began,
// whoever plays the seat now. A computer's difficulty that the lobby changed is the player's choice
// and counts from here on. A record replays the setup it holds.
void RestoreStartPlayerSetup(PlayerSystem& players, const PlayerSetup& savedStart, const PlayerSetup& savedSeats,
                             const PlayerSetup* pLobby)
{
    PlayerSetup start = savedStart;
    for (int i = 0; pLobby != nullptr && i < PlayerSetup::SLOT_COUNT; ++i)
    {
        const PlayerSetupSlot& seat = pLobby->GetSlot(i);
        if (seat.status == PlayerSetupSlotStatus::AI && seat.aiDifficulty != savedSeats.GetSlot(i).aiDifficulty)
        {
            start.GetSlot(i).aiDifficulty = seat.aiDifficulty;
        }
    }
    players.GetStartPlayerSetup() = start;
}

} // namespace

bool Game::IsPlayingBackRecord() const
{
    return m_pRecordSystem->GetMode() == GameRecordMode::Playing;
}

bool Game::SaveGame(const wchar_t* fileName)
{
    if (fileName == nullptr || !GameSetup::IsBareFileName(fileName))
    {
        LOG(L"Game: a save under a name that is no bare file name: refused.\n");
        return false;
    }
    if (!m_IsSimulationStarted)
    {
        return false;
    }
    m_LastSavedGameName = fileName;
    // A save holds the state between ticks: the command's tick finishes first, then the save is
    // written under the current game's save type.
    m_IsSavePending = true;
    return true;
}

const wchar_t* Game::GetLastSavedGameName() const
{
    return m_LastSavedGameName.GetText();
}

bool Game::StartSimulationFromSave(GameSaveType::Enum saveType, const wchar_t* fileName)
{
    ASSERT(m_IsGameCreated);
    ASSERT_TEXT(!m_IsSimulationStarted, L"!isSimulationStarted");
    Math::EnsureDeterministicFloatingPointMode();
    g_TimeSystem.SetGameTime(0, 0.0);
    m_GameSpeed = 1;
    m_pGameStats->Reset();
    m_pGalaxy->StartUp();
    const bool isRecord = GameSaveType::IsRecorded(saveType);
    const bool isLoaded = m_pSaveSystem->Load(saveType, fileName, *m_pGalaxy);
    // The start command's seats go on in a loaded game; a record has no lobby and replays the
    // seats it was recorded with.
    m_pGalaxy->GetPlayerSystem().SetPlayerSetup(isRecord ? m_pSaveSystem->GetReadPlayerSetup() : *m_pPlayerSetup);
    if (isLoaded && !isRecord)
    {
        HandSeatsToTheirPlayers(m_pGalaxy->GetPlayerSystem(), m_pSaveSystem->GetReadPlayerSetup());
    }
    // A save older than the start setup's block starts from the lobby's setup, as it always did.
    if (isLoaded && m_pSaveSystem->HasReadStartPlayerSetup())
    {
        RestoreStartPlayerSetup(m_pGalaxy->GetPlayerSystem(), m_pSaveSystem->GetReadStartPlayerSetup(),
                                m_pSaveSystem->GetReadPlayerSetup(), isRecord ? nullptr : m_pPlayerSetup);
    }
    if (!isLoaded)
    {
        // What was read of a refused file has no owner to release it: it all goes here.
        m_pGalaxy->ReleaseRefusedContents();
        m_pGalaxy->ShutDown(false);
        g_TimeSystem.SetGameTime(0, 0.0);
        // A save that cannot be loaded starts nothing; a record that cannot be played still starts,
        // on an empty galaxy with no tick to play.
        if (!isRecord)
        {
            return false;
        }
        m_pGalaxy->StartUp();
        m_IsSimulationStarted = true;
        return false;
    }
    PrepareGamePathFinder(*m_pGalaxy);
    PipCloud::AssignPlanetTypeIndices(m_pGalaxy->GetEntityListOfType(EntityType::Planet));
    g_HUD.RefreshPlayerScreens();
    if (!isRecord)
    {
        m_pRecordSystem->StartRecord(*m_pGalaxy);
    }
    m_IsSimulationStarted = true;
    return isLoaded;
}

} // namespace Yarv
