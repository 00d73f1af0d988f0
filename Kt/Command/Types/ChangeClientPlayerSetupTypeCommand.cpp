/*
 * Brings a client's setup into line with the host's. Execute copies the host's options into the
 * galaxy setup, turns the host's setup type into the client counterpart, applies the host's
 * settings and then compares identities; the lobby is shown only if that comparison succeeds. The
 * galaxy argument is ignored, as the work is done on the game that CommandSystem gives as the
 * executing one.
 */
#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Galaxy/GalaxySetup.h"

namespace Yarv
{

ChangeClientPlayerSetupTypeCommand::ChangeClientPlayerSetupTypeCommand()
    : Command(CommandID::CHANGE_CLIENT_PLAYER_SETUP_TYPE)
{
}

void ChangeClientPlayerSetupTypeCommand::Load(Archive& archive)
{
    CommandPayload::ReadEnum(archive, L"hostPlayerSetupType", hostPlayerSetupType);
    archive.ReadBlock(L"hostExeInfo", hostExeInfo);
    archive.ReadBlock(L"gameOptions", gameOptions);
}

void ChangeClientPlayerSetupTypeCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"hostPlayerSetupType", hostPlayerSetupType);
    archive.WriteBlock(L"hostExeInfo", hostExeInfo);
    archive.WriteBlock(L"gameOptions", gameOptions);
}

PlayerSetupType::Enum ChangeClientPlayerSetupTypeCommand::GetClientSetupType(int32_t hostSetupType)
{
    // MultiPlayerLANHostSkirmish becomes MultiPlayerLANClientSkirmish, while a type that is
    // already a client's, or the initial -1, comes back unchanged. A new host type needs its own
    // case, or the client would take on the host's type.
    switch (hostSetupType)
    {
        case PlayerSetupType::MultiPlayerLANHostSkirmish:
            return PlayerSetupType::MultiPlayerLANClientSkirmish;
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
            return PlayerSetupType::MultiPlayerLANClientLoadSavedGame;
        case PlayerSetupType::MultiPlayerQelHostSkirmish:
            return PlayerSetupType::MultiPlayerQelClientSkirmish;
        case PlayerSetupType::MultiPlayerQelHostLoadSavedGame:
            return PlayerSetupType::MultiPlayerQelClientLoadSavedGame;
        case PlayerSetupType::MultiPlayerQelHostMatchedGame:
            return PlayerSetupType::MultiPlayerQelClientMatchedGame;
        default:
            return static_cast<PlayerSetupType::Enum>(hostSetupType);
    }
}

void ChangeClientPlayerSetupTypeCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    // The host sent it and holds all of it already.
    if (game == nullptr || game->IsServerSetup())
    {
        return;
    }
    // Options, type and settings are taken over before the comparison, so they stay changed even
    // when it fails.
    GameSetup& gameSetup = game->GetGameSetup();
    gameSetup.GetGalaxySetup().gameOptions = gameOptions;
    game->GetPlayerSetup().type = GetClientSetupType(hostPlayerSetupType);
    hostExeInfo.ApplySettings();
    // A saved game the host loads is played from this machine's multiplayer saves or autosaves.
    const bool isSameGame =
        gameSetup.CheckHostIdentity(hostExeInfo, gameSetup.GetLocalExeStats(),
                                    [](const wchar_t* fileName)
                                    {
                                        Game* const pGame = CommandSystem::GetExecutingGame();
                                        const GameSaveSystem& saves = pGame->GetSaveSystem();
                                        return saves.DoesSaveExist(GameSaveType::SavedMultiPlayer, fileName) ||
                                               saves.DoesSaveExist(GameSaveType::AutoSavedMultiPlayer, fileName);
                                    });
    // The host's galaxy setup came just before: the lobby shows both.
    if (isSameGame)
    {
        game->ShowLobbyGameSetup();
    }
}

} // namespace Yarv
