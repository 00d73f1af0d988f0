#pragma once

#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/CheckSumSystem.h"

#include <memory>
#include <vector>

namespace Yarv::Testing
{

using Bytes = std::vector<unsigned char>;

// Machines of one game in one process: machine 0 hosts (its own client is connected to its own
// server), the others are clients. Messages are delivered at once, through ReceiveCommandData,
// with the link the network system would give them.
class CommandTestNetwork
{
public:
    class Machine : public CommandTransport, public CommandSystem::Environment
    {
    public:
        Machine(CommandTestNetwork& network, int index, int playerIndex)
            : m_Network(network), m_Index(index), m_PlayerIndex(playerIndex)
        {
            commands.SetTransport(this);
            commands.SetEnvironment(this);
            commands.SetCheckSumSystem(&checkSums);
            checkSums.SetCommandSystem(&commands);
        }
        ~Machine() override
        {
            commands.Reset();
            commands.SetTransport(nullptr);
        }

        bool IsClientConnected() const override { return m_Network.isConnected; }
        bool IsServerSetup() const override { return m_Index == 0 && m_Network.isConnected; }
        void SendToHost(const unsigned char* bytes, int size) override { m_Network.ToHost(m_Index, bytes, size); }
        void SendToAll(const unsigned char* bytes, int size) override { m_Network.ToAll(bytes, size); }

        int GetActivePlayerIndex() const override { return m_PlayerIndex; }
        bool IsPlayingBackRecord() const override { return isPlayingBack; }
        bool IsServerMigrating() const override { return isMigrating; }
        int GetReleasedTicksNotRun() const override { return releasedTicksNotRun; }
        void OnHostTurnExecuted() override { ++hostTurnsExecuted; }

        int GetPlayerIndex() const { return m_PlayerIndex; }

        CommandSystem commands;
        CheckSumSystem checkSums;
        bool isPlayingBack = false;
        bool isMigrating = false;
        int releasedTicksNotRun = 0;
        int hostTurnsExecuted = 0;

    private:
        CommandTestNetwork& m_Network;
        int m_Index;
        int m_PlayerIndex;
    };

    // One machine per player index; the first hosts.
    explicit CommandTestNetwork(const std::vector<int>& playerIndices)
    {
        for (int i = 0; i < static_cast<int>(playerIndices.size()); ++i)
        {
            machines.push_back(std::make_unique<Machine>(*this, i, playerIndices[i]));
        }
    }

    Machine& operator[](int index) { return *machines[index]; }

    void ToHost(int from, const unsigned char* bytes, int size)
    {
        toHost.emplace_back(bytes, bytes + size);
        machines[0]->commands.ReceiveCommandData(bytes, size,
                                                 CommandLink::FromClient(machines[from]->GetPlayerIndex(), from == 0));
    }

    void ToAll(const unsigned char* bytes, int size)
    {
        toAll.emplace_back(bytes, bytes + size);
        for (const std::unique_ptr<Machine>& machine : machines)
        {
            machine->commands.ReceiveCommandData(bytes, size, CommandLink::FromHost());
        }
    }

    // Every game needs a galaxy for simulation commands to queue; these tests never execute one
    // against it.
    void SetGalaxy(Galaxy* galaxy)
    {
        for (const std::unique_ptr<Machine>& machine : machines)
        {
            machine->commands.SetGalaxy(galaxy);
        }
    }

    bool isConnected = true;
    std::vector<Bytes> toHost;
    std::vector<Bytes> toAll;
    std::vector<std::unique_ptr<Machine>> machines;
};

} // namespace Yarv::Testing
