#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/CommandVector.h"
#include "Kt/Command/Types/InGameChatMessageCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace Yarv
{

namespace
{

constexpr int COMMAND_COUNT = 10000;

// A turn's mix: moves of a dozen ships, stops of a few, a chat line now and then.
Command* MakeCommand(int i)
{
    switch (i % 3)
    {
        case 0:
        {
            auto* move = new SetCapitalShipsMoveToTargetCommand();
            for (int id = 0; id < 12; ++id)
            {
                move->moverIDs.PushBack(100 + id);
            }
            move->targetID = 7;
            move->useTargetOffset = true;
            move->targetOffset = Vector3(1.0f, 2.0f, 3.0f);
            return move;
        }
        case 1:
        {
            auto* stop = new SetCapitalShipsStopCommand();
            stop->moverIDs.PushBack(i);
            stop->moverIDs.PushBack(i + 1);
            return stop;
        }
        default:
        {
            auto* chat = new InGameChatMessageCommand();
            chat->message = L"Hold the gate";
            chat->fromPlayer = i % 10;
            return chat;
        }
    }
}

// 10,000 commands written into one bit stream as a turn, then read back from its bytes.
void BM_WriteAndRead10000Commands(benchmark::State& state)
{
    CommandVector written;
    for (int i = 0; i < COMMAND_COUNT; ++i)
    {
        written.PushBack(MakeCommand(i));
    }
    int64_t bytes = 0;
    for (auto _ : state)
    {
        BitStreamArchive stream;
        for (int i = 0; i < COMMAND_COUNT; ++i)
        {
            stream.WriteInt(L"commandId", written[i]->GetCommandId());
            written[i]->Save(stream);
        }
        BitStreamArchive received(stream.GetData(), stream.GetSize());
        for (int i = 0; i < COMMAND_COUNT; ++i)
        {
            int commandId = -1;
            received.ReadInt(L"commandId", commandId);
            Command* const command = CommandID::CreateCommand(commandId);
            command->Load(received);
            benchmark::DoNotOptimize(command);
            delete command;
        }
        bytes += stream.GetSize();
    }
    state.SetBytesProcessed(bytes);
    written.DeleteAll();
}
BENCHMARK(BM_WriteAndRead10000Commands)->Unit(benchmark::kMillisecond);

template <typename L>
struct CommandBenchListFactory;
template <typename T, typename F>
struct CommandBenchListFactory<List<T, F>>
{
    using Type = F;
};

Pool& GetEntityIdNodePool()
{
    return CommandBenchListFactory<EntityIDList>::Type::GetPool();
}

// 10,000 simulation commands sent in single player as 100 turns of 100: each stamped, written with
// its header, read back through the loop-back, checked and queued, and each turn made a clump that
// is then executed away. A turn's commands and their copies fit in the entity id lists' node pool,
// as a game's turns do, so that the figure is the command path's and not the heap's.
void BM_Send10000CommandsThroughTheLoopBackInTurns(benchmark::State& state)
{
    constexpr int TURN_COUNT = 100;
    constexpr int COMMANDS_PER_TURN = COMMAND_COUNT / TURN_COUNT;
    EntityPool pool;
    Galaxy galaxy(pool);
    std::vector<Command*> commands;
    for (int i = 0; i < COMMANDS_PER_TURN; ++i)
    {
        commands.push_back(MakeCommand(3 * i));
    }
    unsigned heapNodes = 0;
    for (auto _ : state)
    {
        CommandSystem system;
        for (int turn = 0; turn < TURN_COUNT; ++turn)
        {
            system.SetGalaxy(&galaxy);
            for (Command* command : commands)
            {
                system.SendCommand(*command);
            }
            system.FlushPendingCommands();
            benchmark::DoNotOptimize(system.GetClumpCount());
            heapNodes = std::max(heapNodes, GetEntityIdNodePool().GetDynamicElementCount());
            system.Reset();
        }
    }
    // Shows that the figure is the command path's: 0 when every node came from the pool.
    state.counters["entityIdNodesFromTheHeap"] = static_cast<double>(heapNodes);
    for (Command* command : commands)
    {
        delete command;
    }
    state.SetItemsProcessed(state.iterations() * COMMAND_COUNT);
}
BENCHMARK(BM_Send10000CommandsThroughTheLoopBackInTurns)->Unit(benchmark::kMillisecond);

// The checksum helpers over what 50,000 entities hold at least: an id and a basis each.
void BM_CheckSumOf50000EntityBases(benchmark::State& state)
{
    std::vector<GalaxyBasis> bases(50000);
    for (int i = 0; i < 50000; ++i)
    {
        bases[i].position = GalaxyPosition(i % 7, -(i % 5), i % 3, Vector3(i * 0.5f, 10.0f, 99999.0f - i));
    }
    for (auto _ : state)
    {
        CheckSum sum;
        for (int i = 0; i < 50000; ++i)
        {
            sum += i;
            sum += CheckSum::FromGalaxyBasis(bases[i]);
        }
        benchmark::DoNotOptimize(sum.GetValue());
    }
}
BENCHMARK(BM_CheckSumOf50000EntityBases)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Yarv
