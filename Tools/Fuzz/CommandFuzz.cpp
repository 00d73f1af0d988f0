// Fuzz target: a game-data message from a peer, as the command system receives it.
// See README.md for how to run it.
//
// The first byte chooses the link: bit 7 clear, from a client bound to player (byte & 15) % 10;
// bit 7 set, from the host (bit 6 set: the host's own client). The rest is the message. Whatever
// is accepted then runs as a game would: the host's turn goes out and its clump executes.

#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Yarv;

namespace
{

// Sync-error snapshots go to a scratch folder, never to the user's.
void UseScratchUserFolder()
{
    static bool s_IsSet = false;
    if (s_IsSet)
    {
        return;
    }
    s_IsSet = true;
    char folder[] = "/tmp/calvorin-command-fuzz-XXXXXX";
    if (mkdtemp(folder) != nullptr)
    {
        const std::string path(folder);
        Platform::SetLocalAppDataFolderOverride(std::wstring(path.begin(), path.end()).c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    UseScratchUserFolder();
    static EntityPool s_Pool;
    static Galaxy s_Galaxy(s_Pool);

    g_TimeSystem.SetGameTime(1000, 10.0);
    CommandSystem commands;
    CheckSumSystem checkSums;
    commands.SetCheckSumSystem(&checkSums);
    checkSums.SetCommandSystem(&commands);
    commands.SetGalaxy(&s_Galaxy);

    const uint8_t selector = data[0];
    const CommandLink link = (selector & 0x80) != 0
                                 ? ((selector & 0x40) != 0 ? CommandLink::FromClient(0, true) : CommandLink::FromHost())
                                 : CommandLink::FromClient((selector & 15) % 10);
    commands.ReceiveCommandData(data + 1, static_cast<int>(size - 1), link);

    commands.SendHostTurn();
    commands.FlushPendingCommands();
    for (int tick = 1000; tick < 1003; ++tick)
    {
        g_TimeSystem.SetGameTime(tick, tick * 0.01);
        commands.ExecuteDueCommands();
    }
    commands.Reset();
    return 0;
}
