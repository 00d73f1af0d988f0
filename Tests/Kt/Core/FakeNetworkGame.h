/*
 * Implements the game side that a NetworkSystem calls into, answering from plain fields and
 * recording calls in counters and lists that a test can read afterwards. A command enters through
 * SendCommand, either goes straight to Broadcast or travels to the host first, and comes back on
 * each receiving machine through ReceiveGameData into Execute. Sending only transmits, so effects
 * show up when the broadcast arrives. pNetwork has to be set before any command is sent or
 * received, since both paths dereference it unchecked.
 */
#pragma once

#include "Engine/Network/GameProtocol.h"
#include "Kt/Core/GameServerMigration.h"
#include "Kt/Core/NetworkGameServices.h"
#include "Kt/Core/NetworkSystem.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace Yarv::Testing
{

// The stand-in of one machine's game: ten player setup slots, and a command system that carries
// commands as game data. A player's command goes to the host ('C'); the host stamps it with the
// sender of the connection it came on and sends it to every machine ('B'), where it executes.
class FakeGame : public NetworkGameServices
{
public:
    enum Command : uint8_t
    {
        COMMAND_MIGRATION = 1,
        COMMAND_PLAYER_DISCONNECTED = 2,
        COMMAND_CHAT = 3,
    };

    struct Slot
    {
        int status = SLOT_AVAILABLE;
        int networkId = GameProtocol::INVALID_PLAYER_ID;
    };

    // Routes by the first byte. A 'C' reaching a machine whose server is not set up matches
    // neither branch and is dropped, as is anything shorter than a tag plus one byte. A 'B' needs
    // 6 bytes: tag, 4-byte stamp and at least the command's id, which Execute reads without
    // checking the size.
    void ReceiveGameData(const void* data, int size, int senderPlayerNetworkId, bool) override
    {
        const uint8_t* const bytes = static_cast<const uint8_t*>(data);
        if (size < 2)
        {
            return;
        }
        if (bytes[0] == 'C' && pNetwork->GetGameServer().IsSetup())
        {
            Broadcast(senderPlayerNetworkId, bytes + 1, size - 1);
        }
        else if (bytes[0] == 'B' && size >= 6)
        {
            int32_t stampedSender = 0;
            // Copied rather than cast, because the stamp starts at offset 1 and is not aligned for
            // an int32_t.
            memcpy(&stampedSender, bytes + 1, 4);
            Execute(stampedSender, bytes + 5, size - 5);
        }
    }
    void SendUpdateGameServerMigrationCommand(const GameServerMigration& migration) override
    {
        // The order of these fields is the wire layout that Execute reads back by index, so both
        // must change together. The address is carried as signed and cast back there.
        int32_t fields[4] = {migration.oldServerPlayerNetworkId, migration.newServerPlayerNetworkId,
                             migration.newServerAddress.port,
                             static_cast<int32_t>(migration.newServerAddress.ipAddress)};
        uint8_t command[1 + sizeof(fields)] = {COMMAND_MIGRATION};
        memcpy(command + 1, fields, sizeof(fields));
        SendCommand(command, sizeof(command));
    }
    void SendInGamePlayerDisconnectedCommand(int slot) override
    {
        sentDisconnectSlots.push_back(slot);
        // The slot travels as a single byte, so only 0 to 255 survive the trip.
        const uint8_t command[2] = {COMMAND_PLAYER_DISCONNECTED, static_cast<uint8_t>(slot)};
        SendCommand(command, sizeof(command));
    }

    bool IsSimulationStarted() const override { return isSimulationStarted; }
    bool IsFrontEndActive() const override { return !isSimulationStarted; }
    int GetLocalSlot() const override { return localSlot; }
    int GetSlotStatus(int slot) const override { return slots[slot].status; }
    int GetSlotNetworkId(int slot) const override { return slots[slot].networkId; }
    void SetSlotNetworkId(int slot, int playerNetworkId) override { slots[slot].networkId = playerNetworkId; }
    const wchar_t* GetSlotName(int) const override { return L"Player"; }
    bool AssignSlotToJoiningPlayer(const wchar_t*, bool) override { return true; }
    // Takes the lowest available slot: with 0 and 1 occupied, the player lands in 2. When none is
    // available the player is dropped without a report.
    void FillJoinedPlayerSlot(int playerNetworkId, const wchar_t*, bool, int, int, int) override
    {
        for (Slot& slot : slots)
        {
            if (slot.status == SLOT_AVAILABLE)
            {
                slot.status = SLOT_HUMAN;
                slot.networkId = playerNetworkId;
                return;
            }
        }
    }
    // The slot keeps its status and network id, so a later joiner gets another one.
    void FreeSlotOfPlayer(int) override {}
    void ResetPlayerSetup() override {}
    void TakeOverPlayer(int slot) override { takenOverSlots.push_back(slot); }
    void PostNotice(const wchar_t*) override {}
    void ShowNetworkStatusPage() override { ++statusPageCount; }
    void ShowMessage(const wchar_t*, const wchar_t* textId) override { messages.emplace_back(textId); }
    void ShowFrontEndScreen(int screen) override { screens.push_back(screen); }
    void ShowChatMessage(const wchar_t* sender, const wchar_t*) override { shownChatSenders.emplace_back(sender); }
    void ShowGameInfo() override {}
    // Yields the string id itself, letting a test compare ids instead of translated text. wcsncpy
    // leaves no terminator when the id fills the space, hence the explicit zero; bufferSize must
    // be at least 1.
    void FormatString(wchar_t* buffer, int bufferSize, const wchar_t* stringId, const wchar_t*) override
    {
        wcsncpy(buffer, stringId, static_cast<size_t>(bufferSize - 1));
        buffer[bufferSize - 1] = 0;
    }

    // The host has no connection to itself to take a sender from, so it stamps its own client's id
    // and skips the 'C' leg.
    void SendCommand(const uint8_t* command, int size)
    {
        if (pNetwork->GetGameServer().IsSetup())
        {
            Broadcast(pNetwork->GetGameClient().GetPlayerNetworkId(), command, size);
            return;
        }
        std::vector<uint8_t> bytes(1, 'C');
        bytes.insert(bytes.end(), command, command + size);
        pNetwork->GetGameClient().SendGameData(bytes.data(), static_cast<int>(bytes.size()));
    }

    NetworkSystem* pNetwork = nullptr;
    Slot slots[SLOT_COUNT];
    int localSlot = -1;
    bool isSimulationStarted = false;
    int statusPageCount = 0;
    std::vector<int> sentDisconnectSlots;
    // Filled on execution, whereas sentDisconnectSlots is filled on the sending machine before
    // anything travels.
    std::vector<int> executedDisconnectSlots;
    std::vector<int> takenOverSlots;
    std::vector<int> screens;
    std::vector<std::wstring> messages;
    std::vector<int> refusedMigrationSenders;
    // Network ids stamped on executed chat commands; shownChatSenders holds the names passed to
    // ShowChatMessage.
    std::vector<int> chatSenders;
    std::vector<std::wstring> shownChatSenders;

private:
    void Broadcast(int sender, const uint8_t* command, int size)
    {
        // All five bytes start as 'B', then the stamp overwrites the last four. A 2-byte command
        // thus becomes 7 bytes, and the receiver hands Execute 7 - 5 = 2.
        std::vector<uint8_t> bytes(5, 'B');
        const int32_t stamp = sender;
        memcpy(bytes.data() + 1, &stamp, 4);
        bytes.insert(bytes.end(), command, command + size);
        pNetwork->GetGameServer().BroadcastGameData(bytes.data(), static_cast<int>(bytes.size()));
    }

    // Unknown ids and wrong sizes are ignored silently; chat is accepted at any length.
    void Execute(int sender, const uint8_t* command, int size)
    {
        // 17 is the id byte plus four 4-byte fields.
        if (command[0] == COMMAND_MIGRATION && size == 17)
        {
            int32_t fields[4];
            memcpy(fields, command + 1, sizeof(fields));
            GameServerMigration update;
            update.oldServerPlayerNetworkId = fields[0];
            update.newServerPlayerNetworkId = fields[1];
            update.newServerAddress = IpAddressAndPort(static_cast<uint32_t>(fields[3]), fields[2]);
            if (!pNetwork->ApplyMigrationUpdate(update, sender))
            {
                refusedMigrationSenders.push_back(sender);
            }
        }
        else if (command[0] == COMMAND_PLAYER_DISCONNECTED && size == 2)
        {
            executedDisconnectSlots.push_back(command[1]);
        }
        else if (command[0] == COMMAND_CHAT)
        {
            chatSenders.push_back(sender);
        }
    }
};

} // namespace Yarv::Testing
