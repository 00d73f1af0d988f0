/*
 * Carries commands from the machine that gives them to the tick at which they run. SendCommand
 * chooses a route by category, and SendCommandData writes the bytes and gives them to the
 * transport or reads them straight back, so a local game passes the same checks as a network game.
 * ReceiveCommand validates a message, then executes, relays or queues it. Queued commands wait in
 * m_PendingCommands until FlushPendingCommands makes a clump of them or SendHostTurn sends them
 * out. ExecuteDueCommands walks m_Clumps in tick order; clumps before m_NextClumpIndex have had
 * their turn and stay for the record.
 */
#include "Kt/Command/CommandSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/Types/UpdateSimulationCommand.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

// The system whose command is running now, null between commands. Execute sets and restores it.
CommandSystem* CommandSystem::s_pExecuting = nullptr;

void CommandSystem::CommandHeader::Load(Archive& archive)
{
    // Reset before reading, so that a value the stream lacks stays at -1, which is neither a valid
    // id nor a usable action.
    commandId = -1;
    receiveAction = -1;
    archive.ReadInt(L"commandId", commandId);
    archive.ReadInt(L"senderPlayerIndex", senderPlayerIndex);
    archive.ReadInt(L"receiveAction", receiveAction);
}

// Writes the fields in the order Load reads them. The header comes before the payload, because the
// receiver needs the id to know which type to create.
void CommandSystem::CommandHeader::Save(Archive& archive) const
{
    archive.WriteInt(L"commandId", commandId);
    archive.WriteInt(L"senderPlayerIndex", senderPlayerIndex);
    archive.WriteInt(L"receiveAction", receiveAction);
}

void CommandSystem::SimulationCommandClump::Load(Archive& archive)
{
    archive.ReadInt(L"executeTick", executeTick);
    archive.ReadBlock(L"commands", commands);
}

// PendingClumpBlock writes this same form, so a change here must be made there too.
void CommandSystem::SimulationCommandClump::Save(Archive& archive) const
{
    archive.WriteInt(L"executeTick", executeTick);
    archive.WriteBlock(L"commands", commands);
}

namespace
{

// A clump that the pending commands are about to become, written in a clump's form; it owns none.
class PendingClumpBlock final : public Archivable
{
public:
    PendingClumpBlock(int32_t executeTick, const CommandVector& commands)
        : m_ExecuteTick(executeTick), m_Commands(commands)
    {
    }
    // Empty because the block is only ever written; what it wrote is read back as a
    // SimulationCommandClump.
    void Load(Archive&) override {}
    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"executeTick", m_ExecuteTick);
        archive.WriteBlock(L"commands", m_Commands);
    }

private:
    int32_t m_ExecuteTick;
    // A reference, so the vector must outlive the block. WriteQueuedCommands uses it as a
    // temporary within one call.
    const CommandVector& m_Commands;
};

} // namespace

// Reads what WriteQueuedCommands or Save wrote. The count is bounded before anything is allocated:
// with room for at most 10 more values, no more than 5 clumps are believed.
void QueuedCommandClumps::Load(Archive& archive)
{
    Clear();
    int count = -1;
    archive.ReadInt(L"queuedClumpCount", count);
    // Every clump takes at least its tick and its count.
    if (archive.HasFailed() || count < 0 || count > CommandSystem::MAX_CLUMPS ||
        count > archive.GetMaxRemainingValueCount() / 2)
    {
        LOG(L"CommandSystem: a save of %d queued clumps cannot be right: refused.\n", count);
        archive.SetFailed();
        return;
    }
    // The lower limit for the next clump's tick; it rises with every clump. At tick 100, clumps
    // due at 100, 101 and 101 pass, and a following one due at 100 fails the load.
    int32_t earliestTick = g_TimeSystem.GetTick();
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        CommandSystem::SimulationCommandClump* const clump = new CommandSystem::SimulationCommandClump();
        // Stored before it is read, so that Clear also frees a clump whose reading fails.
        clumps.PushBack(clump);
        archive.ReadBlock(L"queuedClump", *clump);
        if (!archive.HasFailed() && clump->executeTick < earliestTick)
        {
            LOG(L"CommandSystem: a saved clump due at tick %d, before tick %d: refused.\n", clump->executeTick,
                earliestTick);
            archive.SetFailed();
        }
        earliestTick = clump->executeTick;
    }
    // A failed load leaves no clumps behind, so the caller never sees half a queue.
    if (archive.HasFailed())
    {
        Clear();
    }
}

void QueuedCommandClumps::Save(Archive& archive) const
{
    archive.WriteInt(L"queuedClumpCount", clumps.Size());
    for (int i = 0; i < clumps.Size(); ++i)
    {
        archive.WriteBlock(L"queuedClump", *clumps[i]);
    }
}

// The list owns its clumps: they are deleted first, because emptying the list only forgets the
// pointers.
void QueuedCommandClumps::Clear()
{
    for (int i = 0; i < clumps.Size(); ++i)
    {
        delete clumps[i];
    }
    clumps.Clear();
}

void CommandSystem::WriteQueuedCommands(Archive& archive, const CommandSystem* pCommandSystem, bool isPendingKept)
{
    // Without a command system a count of zero is still written, since Load expects to find one.
    if (pCommandSystem == nullptr)
    {
        archive.WriteInt(L"queuedClumpCount", 0);
        return;
    }
    const CommandSystem& system = *pCommandSystem;
    const bool hasPending = isPendingKept && system.m_PendingCommands.Size() > 0;
    // Clumps before m_NextClumpIndex are history and are left out. With 8 clumps and the next
    // index at 5, 3 are written, or 4 when pending commands add theirs.
    const int aheadCount = system.m_Clumps.Size() - system.m_NextClumpIndex;
    archive.WriteInt(L"queuedClumpCount", aheadCount + (hasPending ? 1 : 0));
    for (int i = system.m_NextClumpIndex; i < system.m_Clumps.Size(); ++i)
    {
        archive.WriteBlock(L"queuedClump", *system.m_Clumps[i]);
    }
    if (hasPending)
    {
        // The tick FlushPendingCommands gives them.
        const int32_t executeTick = g_TimeSystem.GetTick() + system.m_pEnvironment->GetReleasedTicksNotRun() + 1;
        archive.WriteBlock(L"queuedClump", PendingClumpBlock(executeTick, system.m_PendingCommands));
    }
}

// Moves saved clumps behind those already held and takes over their ownership.
void CommandSystem::TakeQueuedClumps(QueuedCommandClumps& queued)
{
    for (int i = 0; i < queued.clumps.Size(); ++i)
    {
        SimulationCommandClump* const clump = queued.clumps[i];
        // Clumps are kept in the order of their ticks.
        ASSERT_TEXT(m_Clumps.Size() == 0 || m_Clumps[m_Clumps.Size() - 1]->executeTick <= clump->executeTick,
                    L"queued clumps follow the clumps held");
        m_Clumps.PushBack(clump);
    }
    // Forgets the pointers without deleting the clumps, which now belong to m_Clumps; otherwise
    // both lists would free them.
    queued.clumps.Clear();
}

// The default environment is in place from the start, so m_pEnvironment is never null and is used
// without a check.
CommandSystem::CommandSystem() : m_pEnvironment(&m_DefaultEnvironment)
{
    for (int i = 0; i < CommandID::COUNT; ++i)
    {
        m_SentCounts[i] = 0;
        m_ReceivedCounts[i] = 0;
        m_ExecutedCounts[i] = 0;
    }
    for (int i = 0; i < COUNTED_SENDERS; ++i)
    {
        m_TurnCommandCounts[i] = 0;
        m_TurnDroppedCounts[i] = 0;
    }
}

// The galaxy must have been let go before this point, which Reset does.
CommandSystem::~CommandSystem()
{
    ASSERT_TEXT(m_pGalaxy == nullptr, L"galaxy == NULL");
    m_PendingCommands.DeleteAll();
    DeleteClumps();
}

void CommandSystem::SetEnvironment(Environment* environment)
{
    m_pEnvironment = environment != nullptr ? environment : &m_DefaultEnvironment;
}

// Blocked commands return before Predict, because a prediction is undone only when its command
// executes, and a blocked one never does.
void CommandSystem::SendCommand(Command& command)
{
    const int32_t commandId = command.GetCommandId();
    const CommandCategory category = CommandID::GetCategory(commandId);
    if (category == CommandCategory::Simulation)
    {
        bool isBlocked = false;
        if (m_pEnvironment->IsPlayingBackRecord())
        {
            LOG(L"CommandSystem: Blocked Command [ID=%d].  Playing Back a Recorded Game.\n", commandId);
            isBlocked = true;
        }
        if (m_pEnvironment->IsServerMigrating())
        {
            LOG(L"CommandSystem: Blocked Command [ID=%d].  Migrating to New Server.\n", commandId);
            return;
        }
        if (isBlocked)
        {
            return;
        }
    }

    if (m_pGalaxy != nullptr)
    {
        // Stamped before Predict and before the header is written, since both may rely on the
        // sender. Without a galaxy the command keeps the sender it had.
        command.SetSenderPlayerIndex(m_pEnvironment->GetActivePlayerIndex());
        command.Predict(m_pGalaxy);
    }

    // The action sent along must equal the one GetReceiveAction works out at the other end, or the
    // receiver drops the message.
    switch (category)
    {
        case CommandCategory::HostToAll:
            SendCommandData(command, ROUTE_TO_ALL, ReceiveAction::ExecuteNow);
            break;
        case CommandCategory::ClientToHost:
            SendCommandData(command, ROUTE_TO_HOST, ReceiveAction::ExecuteNow);
            break;
        case CommandCategory::Relayed:
            // The host passes it on with SendCommandData to every machine, this time marked
            // ExecuteNow.
            SendCommandData(command, ROUTE_TO_HOST, ReceiveAction::ResendToAll);
            break;
        case CommandCategory::Simulation:
            SendCommandData(command, ROUTE_TO_HOST, ReceiveAction::Queue);
            break;
        default:
            ASSERT(false);
            break;
    }
}

// The command is only read and stays the caller's. On loop-back it can be executed before this
// call returns, as a separate object built from the bytes.
void CommandSystem::SendCommandData(const Command& command, Route route, ReceiveAction action)
{
    // A fresh stream for every message: its last byte is padded with zero bits, whatever was
    // sent before.
    BitStreamArchive stream;
    CommandHeader header;
    header.commandId = command.GetCommandId();
    header.senderPlayerIndex = command.GetSenderPlayerIndex();
    header.receiveAction = static_cast<int32_t>(action);
    header.Save(stream);
    command.Save(stream);
    const int size = stream.GetSize();

    // The online service's proxy link of a hosted game joins here, once it exists, ahead of both routes.
    const bool isClientConnected = m_pTransport != nullptr && m_pTransport->IsClientConnected();
    const bool isServerSetup = m_pTransport != nullptr && m_pTransport->IsServerSetup();
    if (route == ROUTE_TO_HOST && isClientConnected)
    {
        m_pTransport->SendToHost(stream.GetData(), size);
    }
    else if (route == ROUTE_TO_ALL && isServerSetup)
    {
        m_pTransport->SendToAll(stream.GetData(), size);
    }
    else
    {
        // Loop-back: the very bytes a peer would get, read back as the host (to-host route) or as
        // a machine the host sends to (to-all route).
        BitStreamArchive received(stream.GetData(), size);
        const CommandLink link = route == ROUTE_TO_HOST
                                     ? CommandLink::FromClient(m_pEnvironment->GetActivePlayerIndex(), true)
                                     : CommandLink::FromHost();
        // Calls ReceiveCommand directly, so loop-back traffic raises the sent counters but not the
        // received ones.
        ReceiveCommand(received, link);
    }

    m_BytesSent += size;
    ++m_SentCounts[command.GetCommandId()];
}

// Entry point for bytes from the network. The link says which connection they came from, and that,
// not the message, decides what the sender may do.
void CommandSystem::ReceiveCommandData(const unsigned char* bytes, int size, const CommandLink& link)
{
    if (bytes == nullptr || size <= 0 || size > MAX_MESSAGE_BYTES)
    {
        LOG(L"CommandSystem: a message of %d bytes: dropped.\n", size);
        return;
    }
    BitStreamArchive stream(bytes, size);
    const int commandId = ReceiveCommand(stream, link);
    // Counted for dropped messages too, while the count per kind below needs a valid id back.
    m_BytesReceived += size;
    if (commandId >= 0)
    {
        ++m_ReceivedCounts[commandId];
    }
}

// Works out the action from the category and the direction alone. A simulation command is queued
// when a client sends it, but invalid when it comes by itself from the host.
ReceiveAction CommandSystem::GetReceiveAction(CommandCategory category, const CommandLink& link)
{
    if (link.kind == CommandLink::FROM_CLIENT)
    {
        switch (category)
        {
            case CommandCategory::ClientToHost:
                return ReceiveAction::ExecuteNow;
            case CommandCategory::Relayed:
                return ReceiveAction::ResendToAll;
            case CommandCategory::Simulation:
                return ReceiveAction::Queue;
            default:
                return ReceiveAction::Invalid;
        }
    }
    // From the host: its own messages and the relayed ones execute at once; simulation commands
    // only ever come inside its turns.
    if (category == CommandCategory::HostToAll || category == CommandCategory::Relayed)
    {
        return ReceiveAction::ExecuteNow;
    }
    return ReceiveAction::Invalid;
}

bool CommandSystem::CheckSender(Command& command, int32_t headerSender, const CommandLink& link) const
{
    // The host's word is taken for the sender, because it relays commands of other players; the
    // host's own client is believed likewise.
    if (link.kind == CommandLink::FROM_HOST || link.isHostOwnClient)
    {
        command.SetSenderPlayerIndex(headerSender);
        return true;
    }
    const wchar_t* const name = CommandID::GetName(command.GetCommandId());
    if (command.IsHostOnly())
    {
        LOG(L"CommandSystem: %s from the connection of player %d, but only the host sends it: dropped.\n", name,
            link.playerIndex);
        return false;
    }
    if (!command.IsAcceptedFromClient())
    {
        return false;
    }
    // A command sent before a game exists carries no sender.
    if (headerSender != -1 && headerSender != link.playerIndex)
    {
        LOG(L"CommandSystem: %s from the connection of player %d names player %d as its sender: dropped.\n", name,
            link.playerIndex, headerSender);
        return false;
    }
    // Some payloads name the player who acts. That player must be the connection's own, even when
    // the header is right.
    int32_t actingPlayerIndex = -1;
    if (command.GetActingPlayerIndex(actingPlayerIndex) && actingPlayerIndex != link.playerIndex)
    {
        LOG(L"CommandSystem: %s from the connection of player %d acts for player %d: dropped.\n", name,
            link.playerIndex, actingPlayerIndex);
        return false;
    }
    // The stamp comes from the connection, so a header that held -1 is filled in here as well.
    command.SetSenderPlayerIndex(link.playerIndex);
    return true;
}

// Returns the command id, or -1 when the message is dropped. The checks run from cheap to costly:
// header, id, direction and action come before the command is allocated.
int CommandSystem::ReceiveCommand(BitStreamArchive& stream, const CommandLink& link)
{
    CommandHeader header;
    header.Load(stream);
    if (stream.HasFailed())
    {
        LOG(L"CommandSystem: a message too short for its header: dropped.\n");
        return -1;
    }
    // Must come before the lookups below, which treat an unknown id as a programming error and
    // assert.
    if (!CommandID::IsValid(header.commandId))
    {
        LOG(L"CommandSystem: a message of the unknown command id %d: dropped.\n", header.commandId);
        return -1;
    }
    const wchar_t* const name = CommandID::GetName(header.commandId);
    const ReceiveAction action = GetReceiveAction(CommandID::GetCategory(header.commandId), link);
    if (action == ReceiveAction::Invalid)
    {
        LOG(L"CommandSystem: %s may not come from %s: dropped.\n", name,
            link.kind == CommandLink::FROM_HOST ? L"the host" : L"a client");
        return -1;
    }
    // The action in the message is only compared, never obeyed: the one that counts was derived
    // above.
    if (header.receiveAction != static_cast<int32_t>(action))
    {
        LOG(L"CommandSystem: %s came marked with the receive action %d instead of %d: dropped.\n", name,
            header.receiveAction, static_cast<int32_t>(action));
        return -1;
    }

    Command* const command = CommandID::CreateCommand(header.commandId);
    command->Load(stream);
    // The payload must fit the message exactly. Bytes left over mean that the two sides disagree
    // about the layout, just as missing ones do.
    if (stream.HasFailed() || stream.GetSize() != stream.GetByteCount())
    {
        LOG(L"CommandSystem: %s does not match its message of %d bytes: dropped.\n", name, stream.GetByteCount());
        delete command;
        return -1;
    }
    if (!CheckSender(*command, header.senderPlayerIndex, link))
    {
        delete command;
        return -1;
    }

    switch (action)
    {
        case ReceiveAction::ExecuteNow:
            Execute(*command);
            delete command;
            break;
        case ReceiveAction::ResendToAll:
            SendCommandData(*command, ROUTE_TO_ALL, ReceiveAction::ExecuteNow);
            delete command;
            break;
        case ReceiveAction::Queue:
            // Ownership passes to QueueReceived, so this case alone does not delete the command.
            QueueReceived(command, link);
            break;
        default:
            ASSERT(false);
            delete command;
            break;
    }
    return header.commandId;
}

// Takes ownership: the command ends up in m_PendingCommands or is deleted here.
void CommandSystem::QueueReceived(Command* command, const CommandLink& link)
{
    if (m_pGalaxy == nullptr)
    {
        delete command;
        return;
    }
    // The host's own commands are never dropped: beyond a turn's room they wait for the next one.
    const int sender = link.playerIndex;
    if (!link.isHostOwnClient && sender >= 0 && sender < COUNTED_SENDERS)
    {
        // Tested before counting, so exactly MAX_CLIENT_COMMANDS_PER_TURN commands of a player are
        // queued and the next one is dropped.
        if (m_TurnCommandCounts[sender] >= MAX_CLIENT_COMMANDS_PER_TURN)
        {
            ++m_TurnDroppedCounts[sender];
            ++m_FloodDroppedCount;
            delete command;
            return;
        }
        ++m_TurnCommandCounts[sender];
    }
    m_PendingCommands.PushBack(command);
}

// Opens a new allowance for every player. Drops are logged here as one sum per player, so a flood
// of commands does not become a flood of log lines.
void CommandSystem::EndTurnCounts()
{
    for (int i = 0; i < COUNTED_SENDERS; ++i)
    {
        if (m_TurnDroppedCounts[i] > 0)
        {
            LOG(L"CommandSystem: player %d sent more than %d commands for one turn: %d dropped.\n", i,
                MAX_CLIENT_COMMANDS_PER_TURN, m_TurnDroppedCounts[i]);
        }
        m_TurnCommandCounts[i] = 0;
        m_TurnDroppedCounts[i] = 0;
    }
}

void CommandSystem::Execute(Command& command)
{
    // Executing one command can execute another inside it, for instance when a sent command loops
    // back, so the outer value is put back afterwards.
    CommandSystem* const previous = s_pExecuting;
    s_pExecuting = this;
    ++m_ExecutedCounts[command.GetCommandId()];
    // The galaxy can be null here, since a command executed on arrival may come before a game
    // exists.
    command.Execute(m_pGalaxy);
    s_pExecuting = previous;
}

// Only the machine that sent a command predicted it, and nothing is predicted during playback, so
// other commands have nothing to undo.
void CommandSystem::RevertPrediction(Command& command)
{
    if (!m_pEnvironment->IsPlayingBackRecord() &&
        command.GetSenderPlayerIndex() == m_pEnvironment->GetActivePlayerIndex())
    {
        command.RevertPrediction(m_pGalaxy);
    }
}

// Runs the clump due at the current tick, if there is one. At tick 50, with clumps due at 50 and
// 52, the first runs and the second waits.
void CommandSystem::ExecuteDueCommands()
{
    const int tick = g_TimeSystem.GetTick();
    while (m_NextClumpIndex < m_Clumps.Size())
    {
        SimulationCommandClump& clump = *m_Clumps[m_NextClumpIndex];
        ASSERT_TEXT(clump.executeTick >= tick, L"clump.executeTick >= g_TimeSystem.GetGameTimeTick()");
        if (clump.executeTick > tick)
        {
            break;
        }
        // A clump whose tick has passed is reported above and skipped, so that it cannot hold
        // back every clump after it.
        ++m_NextClumpIndex;
        if (clump.executeTick == tick)
        {
            for (int i = 0; i < clump.commands.Size(); ++i)
            {
                // The local guess is undone right before the real execution, so that the command
                // does not take effect twice on the sender's machine.
                RevertPrediction(*clump.commands[i]);
                Execute(*clump.commands[i]);
            }
            KeepOrReleaseExecutedClump();
            break;
        }
    }
    if (m_pGalaxy != nullptr)
    {
        // Runs on every call, even without a due clump, so entities created or released elsewhere
        // are settled as well.
        m_pGalaxy->FlushCreatedEntities();
        m_pGalaxy->FlushReleasedEntities();
    }
}

// Expects m_NextClumpIndex to stand just past the clump that ran. The clump stays in place while
// the record has room and is deleted otherwise.
void CommandSystem::KeepOrReleaseExecutedClump()
{
    const int index = m_NextClumpIndex - 1;
    SimulationCommandClump* const clump = m_Clumps[index];
    // INT32_MAX means the record is still open. With a limit of 10 and 8 recorded, a clump of 2 is
    // kept, but a clump of 3 closes the record for good, until Reset.
    if (m_RecordEndTick == INT32_MAX)
    {
        if (m_RecordedCommandCount + clump->commands.Size() <= m_MaxRecordedCommands)
        {
            m_RecordedCommandCount += clump->commands.Size();
            return;
        }
        m_RecordEndTick = clump->executeTick;
        LOG(L"CommandSystem: the record holds %d commands, its most: it ends before tick %d, and later commands "
            L"are let go once they have run.\n",
            m_RecordedCommandCount, m_RecordEndTick);
    }
    delete clump;
    m_Clumps.Erase(&m_Clumps[index]);
    // Erasing moved the later clumps down by one. If clump 4 ran and the index was 5, the next
    // clump now stands at 4.
    --m_NextClumpIndex;
}

// Takes over the commands but leaves the caller's vector as it is, so the caller must empty it
// without deleting them. An empty vector makes no clump.
void CommandSystem::AddClump(CommandVector& commands)
{
    if (commands.Size() == 0)
    {
        return;
    }
    SimulationCommandClump* const clump = new SimulationCommandClump();
    // The first tick that no machine state has been released for: at tick 100 with 2 released
    // ticks not yet run, the clump is due at 103.
    clump->executeTick = g_TimeSystem.GetTick() + m_pEnvironment->GetReleasedTicksNotRun() + 1;
    clump->commands.Resize(commands.Size(), false);
    for (int i = 0; i < commands.Size(); ++i)
    {
        clump->commands.PushBack(commands[i]);
    }
    m_Clumps.PushBack(clump);
}

void CommandSystem::FlushPendingCommands()
{
    AddClump(m_PendingCommands);
    // Clear and not DeleteAll, because the new clump owns the commands now.
    m_PendingCommands.Clear();
    EndTurnCounts();
}

// Sends the pending commands to all machines as one turn. A turn goes out even when nothing is
// pending.
void CommandSystem::SendHostTurn()
{
    const int count =
        m_PendingCommands.Size() < CommandVector::MAX_COMMANDS ? m_PendingCommands.Size() : CommandVector::MAX_COMMANDS;
    UpdateSimulationCommand turn;
    // The turn only borrows the commands; they are deleted below, once they have been written to
    // the stream.
    turn.ownsCommands = false;
    turn.simulationCommands.Resize(count, false);
    for (int i = 0; i < count; ++i)
    {
        turn.simulationCommands.PushBack(m_PendingCommands[i]);
    }
    SendCommand(turn);
    if (count == m_PendingCommands.Size())
    {
        m_PendingCommands.DeleteAll();
    }
    else
    {
        // What did not fit waits, in its order, for the next turn.
        DynamicVector<Command*, 1> waiting;
        waiting.Resize(m_PendingCommands.Size() - count, false);
        for (int i = 0; i < m_PendingCommands.Size(); ++i)
        {
            if (i < count)
            {
                delete m_PendingCommands[i];
            }
            else
            {
                waiting.PushBack(m_PendingCommands[i]);
            }
        }
        // The commands sent are already deleted and the rest are held in waiting, so only the
        // pointers are dropped here.
        m_PendingCommands.Clear();
        for (int i = 0; i < waiting.Size(); ++i)
        {
            m_PendingCommands.PushBack(waiting[i]);
        }
    }
    EndTurnCounts();
}

void CommandSystem::OnHostTurnExecuted()
{
    m_pEnvironment->OnHostTurnExecuted();
}

// Returns to the state before a game. The counters of sent, received and executed commands keep
// running.
void CommandSystem::Reset()
{
    m_pGalaxy = nullptr;
    m_PendingCommands.DeleteAll();
    DeleteClumps();
    m_NextClumpIndex = 0;
    m_RecordEndTick = INT32_MAX;
    m_RecordedCommandCount = 0;
    EndTurnCounts();
}

void CommandSystem::ReserveClumps()
{
    // Touches only an empty list, so clumps that are already held stay as they are.
    if (m_Clumps.Size() == 0)
    {
        m_Clumps.Resize(RESERVED_CLUMPS, false);
    }
}

void CommandSystem::ReleaseClumps()
{
    DeleteClumps();
    m_Clumps.Resize(0, false);
}

// Leaves m_NextClumpIndex alone; Reset sets it back to 0 itself.
void CommandSystem::DeleteClumps()
{
    for (int i = 0; i < m_Clumps.Size(); ++i)
    {
        delete m_Clumps[i];
    }
    m_Clumps.Clear();
}

// Writes the record from its first clump, including those already executed, up to but not
// including endTick. With clumps due at 10, 12 and 15 and an endTick of 15, two are written.
void CommandSystem::WriteClumps(Archive& archive, int endTick) const
{
    // Clumps are kept in the order of their ticks.
    int count = 0;
    while (count < m_Clumps.Size() && m_Clumps[count]->executeTick < endTick)
    {
        ++count;
    }
    // This key must stay letter for letter the one ReadClumps asks for.
    archive.WriteInt(L"simulatonCommandClumpCount", count);
    for (int i = 0; i < count; ++i)
    {
        archive.WriteBlock(L"simulationCommandClump", *m_Clumps[i]);
    }
}

// Fills an empty list from a record. On failure it marks the archive as failed, holds no clumps
// and returns false.
bool CommandSystem::ReadClumps(Archive& archive)
{
    ASSERT_TEXT(m_Clumps.Size() == 0, L"simulationCommandClumps.Size() == 0");
    int count = -1;
    archive.ReadInt(L"simulatonCommandClumpCount", count);
    // Every clump takes at least its tick and its count.
    if (archive.HasFailed() || count < 0 || count > MAX_CLUMPS || count > archive.GetMaxRemainingValueCount() / 2)
    {
        LOG(L"CommandSystem: a record of %d clumps cannot be right: dropped.\n", count);
        archive.SetFailed();
        return false;
    }
    m_Clumps.Resize(count < RESERVED_CLUMPS ? RESERVED_CLUMPS : count, false);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        SimulationCommandClump* const clump = new SimulationCommandClump();
        archive.ReadBlock(L"simulationCommandClump", *clump);
        // Stored even if its reading failed, so that DeleteClumps below frees it with the others.
        m_Clumps.PushBack(clump);
    }
    if (archive.HasFailed())
    {
        DeleteClumps();
        return false;
    }
    return true;
}

} // namespace Yarv
