#include "Kt/Command/Types/TogglePausedMessageCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"

namespace Yarv
{

TogglePausedMessageCommand::TogglePausedMessageCommand() : Command(CommandID::TOGGLE_PAUSED_MESSAGE) {}

void TogglePausedMessageCommand::Load(Archive& archive)
{
    archive.ReadBool(L"isPaused", isPaused);
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadInt(L"remainingPauseCount", remainingPauseCount);
}

void TogglePausedMessageCommand::Save(Archive& archive) const
{
    archive.WriteBool(L"isPaused", isPaused);
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteInt(L"remainingPauseCount", remainingPauseCount);
}

void TogglePausedMessageCommand::Execute(Galaxy*)
{
    ASSERT_TEXT(playerIndex != -1, L"playerIndex != -1");
    Game* const game = CommandSystem::GetExecutingGame();
    if (game == nullptr)
    {
        return;
    }
    const wchar_t* const name = game->GetSlotName(playerIndex);
    // The host set its flag when it decided on the request. Its own copy of the message comes back
    // through its client later, perhaps after further requests have changed the flag again: taken
    // as it stands, that late copy would undo them, and a game could stay paused for good.
    if (!game->IsServerSetup())
    {
        game->SetIsMultiPlayerPaused(isPaused);
    }
    wchar_t notice[512];
    if (isPaused)
    {
        String::Format(StringBuffer(notice, 512), g_StringSystem.GetString(L"IDSNotifyIsMultiplayerPausedTrue"), name,
                       remainingPauseCount);
    }
    else
    {
        String::Format(StringBuffer(notice, 512), g_StringSystem.GetString(L"IDSNotifyIsMultiplayerPausedFalse"), name);
    }
    game->PostNotice(notice);
}

} // namespace Yarv
