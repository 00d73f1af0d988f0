#pragma once

namespace Yarv
{

class GameServerMigration;

// What the network system and the game setup ask of the rest of the game: the command system, the
// player setup of the game being set up or played, the computer players, the HUD and the front end.
// The game implements it over those systems; tests implement it over a table of ten slots.
class NetworkGameServices
{
public:
    // The status of a player setup slot.
    enum SlotStatus
    {
        SLOT_AVAILABLE = 0,
        SLOT_AVAILABLE_FOR_FRIEND = 1,
        SLOT_HUMAN = 2,
        SLOT_AI = 3,
        SLOT_CLOSED = 4,
    };
    static constexpr int SLOT_COUNT = 10;

    // The command system: a received command batch, with the player network id of its sender (the
    // connection's player on the host, the host's on a client). isFromClient tells the two apart:
    // the host's own client receives from its own server too, with the host's own id as sender.
    virtual void ReceiveGameData(const void* data, int size, int senderPlayerNetworkId, bool isFromClient) = 0;
    // Sent through the command system to every machine.
    virtual void SendUpdateGameServerMigrationCommand(const GameServerMigration& migration) = 0;
    virtual void SendInGamePlayerDisconnectedCommand(int slot) = 0;

    virtual bool IsSimulationStarted() const = 0;
    virtual bool IsFrontEndActive() const = 0;

    // The player setup.
    virtual int GetLocalSlot() const = 0;
    virtual int GetSlotStatus(int slot) const = 0;
    virtual int GetSlotNetworkId(int slot) const = 0;
    virtual void SetSlotNetworkId(int slot, int playerNetworkId) = 0;
    virtual const wchar_t* GetSlotName(int slot) const = 0;
    // In the lobby: gives a joining player a slot; false refuses the join.
    virtual bool AssignSlotToJoiningPlayer(const wchar_t* name, bool flag) = 0;
    virtual void FillJoinedPlayerSlot(int playerNetworkId, const wchar_t* name, bool flag, int themeIndex,
                                      int pictureIndex, int colorIndex) = 0;
    virtual void FreeSlotOfPlayer(int playerNetworkId) = 0;
    virtual void ResetPlayerSetup() = 0;

    // A computer player takes over a human player who left.
    virtual void TakeOverPlayer(int slot) = 0;
    // A line in the HUD's chat list.
    virtual void PostNotice(const wchar_t* text) = 0;
    // The escape menu's network status page.
    virtual void ShowNetworkStatusPage() = 0;
    // A message box of two localized string ids.
    virtual void ShowMessage(const wchar_t* titleId, const wchar_t* textId) = 0;
    virtual void ShowFrontEndScreen(int screen) = 0;
    // The front end's chat lists (and the HUD's in a game).
    virtual void ShowChatMessage(const wchar_t* sender, const wchar_t* text) = 0;
    // The multiplayer setup screen shows the game information of the game being joined.
    virtual void ShowGameInfo() = 0;
    // The localized text of a string id, formatted with one text (a player's name).
    virtual void FormatString(wchar_t* buffer, int bufferSize, const wchar_t* stringId, const wchar_t* argument) = 0;

protected:
    ~NetworkGameServices() = default;
};

} // namespace Yarv
