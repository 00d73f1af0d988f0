#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandTransport.h"
#include "Kt/Command/CommandVector.h"

#include <cstdint>

namespace Yarv
{

class CheckSumSystem;
class Command;
class QueuedCommandClumps;
class Galaxy;
class Game;

// Carries every command from the machine that sends it to the machines that execute it.
//
// Sending stamps a command with the local player, applies its local prediction and writes it after
// a 12-byte header (command id, sender, receive action) into a bit stream, which goes to the host,
// from the host to all machines, or straight back to this machine when there is no network. The
// receiver rebuilds the command and acts on it: executes it at once, relays it to all, or queues
// it for the host's next turn. A turn's simulation commands become one clump bound to an execute
// tick; at that tick every machine reverts its own predictions and executes the clump in order.
// The clumps of a game are kept for its record.
//
// Trust. Bytes from a peer decide nothing by themselves: the receive action follows from the
// command's kind and the link it came on (a client cannot send a host-only command nor have a
// simulation command executed at once), the host binds each client's commands to the player of
// the connection (one that names another player is dropped), and a message that is malformed in
// any way (an unknown id, a count beyond its cap, too few bytes) is dropped whole. Each drop is
// logged; nothing of a dropped command runs.
//
// Floods. The host queues at most MAX_CLIENT_COMMANDS_PER_TURN simulation commands of each other
// machine's player for one turn; the rest are dropped and counted, one log line per player and
// turn, so that a flooding peer loses its own commands and never another player's. A turn carries
// at most CommandVector::MAX_COMMANDS, what every receiver reads; the host's own commands beyond
// that wait for the next turn. The executed clumps kept for the record hold at most
// MAX_RECORDED_COMMANDS: past that the record ends at the clump that would pass it
// (GetRecordEndTick) and later clumps are let go once they have run.
class CommandSystem
{
public:
    // What the command system asks of the game around it. The defaults stand for a single-player
    // game without records until the player, record, network and turn systems answer.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        // The local player that stamps sent commands (player system).
        virtual int GetActivePlayerIndex() const { return 0; }
        // A record plays back: the user's own simulation commands are blocked (record system).
        virtual bool IsPlayingBackRecord() const { return false; }
        // The host is being replaced: simulation commands are blocked (network system).
        virtual bool IsServerMigrating() const { return false; }
        // Ticks released by host turns that have not run yet (turn pacing).
        virtual int GetReleasedTicksNotRun() const { return 0; }
        // A host turn executed: its ticks are released (turn pacing).
        virtual void OnHostTurnExecuted() {}
        // The debug menu's switch to ignore predictions (developer tools).
        virtual bool IsIgnoringPredictions() const { return false; }
        // A server migration has started in this game (network system).
        virtual bool HasServerMigrationStarted() const { return false; }
        // The game whose lobby, turn and chat commands execute here; null where no game answers
        // (those commands then change nothing).
        virtual Game* GetGame() const { return nullptr; }
    };

    struct CommandHeader : public Archivable
    {
        int32_t commandId = -1;
        int32_t senderPlayerIndex = -1;
        int32_t receiveAction = -1;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    // The commands of one turn and the tick at which every machine executes them. Owns them.
    class SimulationCommandClump : public Archivable
    {
    public:
        SimulationCommandClump() = default;
        SimulationCommandClump(const SimulationCommandClump&) = delete;
        SimulationCommandClump& operator=(const SimulationCommandClump&) = delete;
        virtual ~SimulationCommandClump() { commands.DeleteAll(); }

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        int32_t executeTick = 0;
        CommandVector commands;
    };

    CommandSystem();
    ~CommandSystem();
    CommandSystem(const CommandSystem&) = delete;
    CommandSystem& operator=(const CommandSystem&) = delete;

    // The only way to send; the caller keeps and frees its command.
    void SendCommand(Command& command);
    // Called by the network system with each game-data message that reaches this machine.
    void ReceiveCommandData(const unsigned char* bytes, int size, const CommandLink& link);

    // Once per simulation tick: the clump due at this tick, then the galaxy's flushes.
    void ExecuteDueCommands();
    // After each single-player tick: the received simulation commands become a clump.
    void FlushPendingCommands();
    // The commands become a clump due after the ticks already released; the clump owns them.
    void AddClump(CommandVector& commands);
    // The host's turn: its pending commands go to every machine as one turn command.
    void SendHostTurn();
    void OnHostTurnExecuted();

    // While true, values with predicted changes show their simulated value alone.
    bool IsUserInterfacePredictionDisabled() const
    {
        return m_pEnvironment->IsIgnoringPredictions() || m_pEnvironment->HasServerMigrationStarted();
    }

    void SetGalaxy(Galaxy* galaxy) { m_pGalaxy = galaxy; }
    Galaxy* GetGalaxy() const { return m_pGalaxy; }
    void SetTransport(CommandTransport* transport) { m_pTransport = transport; }
    // Not owned; null restores the defaults.
    void SetEnvironment(Environment* environment);
    void SetCheckSumSystem(CheckSumSystem* checkSumSystem) { m_pCheckSumSystem = checkSumSystem; }
    CheckSumSystem* GetCheckSumSystem() const { return m_pCheckSumSystem; }

    void Reset();
    void ReserveClumps();
    void ReleaseClumps();

    // What a save keeps of the commands sent and not executed yet, in the form QueuedCommandClumps reads:
    // the clumps still ahead and, where this machine turns its own pending commands into clumps (a
    // game without a host, isPendingKept), those commands as the clump they become after this tick.
    // A host's pending commands are left out: they go out in its next turn, which no other
    // machine's save can hold. Without a command system, no queued command.
    static void WriteQueuedCommands(Archive& archive, const CommandSystem* pCommandSystem, bool isPendingKept);
    // A loaded game's queued clumps join its clump list, which then owns them.
    void TakeQueuedClumps(QueuedCommandClumps& queued);

    // The clump list of a record: the clumps that execute before endTick (every one by default).
    void WriteClumps(Archive& archive, int endTick = INT32_MAX) const;
    // False, with no clump kept, when the archive is damaged.
    bool ReadClumps(Archive& archive);

    int GetClumpCount() const { return m_Clumps.Size(); }
    const SimulationCommandClump& GetClump(int index) const { return *m_Clumps[index]; }
    int GetNextClumpIndex() const { return m_NextClumpIndex; }
    int GetPendingCommandCount() const { return m_PendingCommands.Size(); }
    // The first tick whose clumps are no longer kept for the record; INT32_MAX while all are.
    int GetRecordEndTick() const { return m_RecordEndTick; }
    // The commands of the executed clumps kept for the record.
    int GetRecordedCommandCount() const { return m_RecordedCommandCount; }
    // The commands a record may keep (MAX_RECORDED_COMMANDS); a test sets fewer to reach the bound.
    void SetMaxRecordedCommands(int count) { m_MaxRecordedCommands = count; }
    // The simulation commands of other machines' players dropped because they sent too many.
    int GetFloodDroppedCount() const { return m_FloodDroppedCount; }

    // For the network overlay.
    int GetSentCount(int commandId) const { return m_SentCounts[commandId]; }
    int GetReceivedCount(int commandId) const { return m_ReceivedCounts[commandId]; }
    int GetExecutedCount(int commandId) const { return m_ExecutedCounts[commandId]; }
    int GetBytesSent() const { return m_BytesSent; }
    int GetBytesReceived() const { return m_BytesReceived; }

    // The command system whose command is executing, for commands that act on it (a turn adds
    // its clump); null outside execution.
    static CommandSystem* GetExecuting() { return s_pExecuting; }
    // The game of the executing command system, null when none answers.
    static Game* GetExecutingGame()
    {
        return s_pExecuting != nullptr ? s_pExecuting->m_pEnvironment->GetGame() : nullptr;
    }

    // Room reserved for the clumps of a game.
    static constexpr int RESERVED_CLUMPS = 10000;
    // The clumps a record may hold: a day of turns with commands ten times a second.
    static constexpr int MAX_CLUMPS = 1 << 20;
    // A game-data message: a turn of many commands fits, and nothing a peer sends is larger.
    static constexpr int MAX_MESSAGE_BYTES = 1 << 20;
    // The simulation commands the host takes from one other machine's player for one turn (a turn
    // is 5 ticks): far above what hands give, and all nine such players together stay well within
    // a turn.
    static constexpr int MAX_CLIENT_COMMANDS_PER_TURN = 64;
    // The commands the executed clumps of a record may hold: hours of busy play by ten players.
    static constexpr int MAX_RECORDED_COMMANDS = 1 << 19;
    // Senders counted for the per-turn bound (the normal players).
    static constexpr int COUNTED_SENDERS = 16;

private:
    enum Route
    {
        ROUTE_TO_HOST,
        ROUTE_TO_ALL,
    };

    void SendCommandData(const Command& command, Route route, ReceiveAction action);
    // Reads one message from the stream; the command id, or -1 when the message was dropped.
    int ReceiveCommand(BitStreamArchive& stream, const CommandLink& link);
    // The action a command of the category gets on the link, or Invalid when it may not come that way.
    static ReceiveAction GetReceiveAction(CommandCategory category, const CommandLink& link);
    bool CheckSender(Command& command, int32_t headerSender, const CommandLink& link) const;
    void Execute(Command& command);
    void RevertPrediction(Command& command);
    void DeleteClumps();
    // Queues a simulation command received from a client, within the per-turn bound of its player.
    void QueueReceived(Command* command, const CommandLink& link);
    // After the pending commands went into a turn or a clump: the per-turn counts start again and
    // the drops of the turn are logged, one line per player.
    void EndTurnCounts();
    // After a clump ran: it is kept for the record, or let go once the record has ended.
    void KeepOrReleaseExecutedClump();

    FixedArray<int32_t, CommandID::COUNT> m_SentCounts;
    FixedArray<int32_t, CommandID::COUNT> m_ReceivedCounts;
    FixedArray<int32_t, CommandID::COUNT> m_ExecutedCounts;
    int32_t m_BytesSent = 0;
    int32_t m_BytesReceived = 0;
    Galaxy* m_pGalaxy = nullptr;
    CommandVector m_PendingCommands;
    DynamicVector<SimulationCommandClump*, 1> m_Clumps;
    int32_t m_NextClumpIndex = 0;
    int32_t m_RecordEndTick = INT32_MAX;
    int32_t m_RecordedCommandCount = 0;
    int32_t m_MaxRecordedCommands = MAX_RECORDED_COMMANDS;
    FixedArray<int32_t, COUNTED_SENDERS> m_TurnCommandCounts;
    FixedArray<int32_t, COUNTED_SENDERS> m_TurnDroppedCounts;
    int32_t m_FloodDroppedCount = 0;
    BitStreamArchive m_Stream;

    CommandTransport* m_pTransport = nullptr;
    Environment* m_pEnvironment;
    Environment m_DefaultEnvironment;
    CheckSumSystem* m_pCheckSumSystem = nullptr;

    static CommandSystem* s_pExecuting;
};

// The queued commands that a save read, held until the game that loads the save takes them
// (CommandSystem::TakeQueuedClumps); owns its clumps. Stored as "queuedClumpCount", then one block
// "queuedClump" per clump, in the order of their ticks. A save is outside input: a count beyond
// what can follow or CommandSystem::MAX_CLUMPS, or a clump due before the loaded tick or before
// the clump ahead of it, fails the archive.
class QueuedCommandClumps : public Archivable
{
public:
    QueuedCommandClumps() = default;
    QueuedCommandClumps(const QueuedCommandClumps&) = delete;
    QueuedCommandClumps& operator=(const QueuedCommandClumps&) = delete;
    virtual ~QueuedCommandClumps() { Clear(); }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Clear();

    DynamicVector<CommandSystem::SimulationCommandClump*, 1> clumps;
};

} // namespace Yarv
