#pragma once

// What the scripted-hand scenarios write for two runs of one script to be compared: the bytes of
// every command clump the game kept, by execute tick, and one line per tick with its checksum.
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Yarv::Testing::ScenarioRecordFiles
{

// Every clump the game kept, as its execute tick and the bytes its commands are sent as.
inline void WriteCommands(const std::string& path)
{
    FILE* const pFile = fopen(path.c_str(), "w");
    if (pFile == nullptr)
    {
        return;
    }
    const CommandSystem& commands = g_Game.GetCommandSystem();
    for (int i = 0; i < commands.GetClumpCount(); ++i)
    {
        const CommandSystem::SimulationCommandClump& clump = commands.GetClump(i);
        BitStreamArchive stream;
        clump.Save(stream);
        fprintf(pFile, "tick %d:", clump.executeTick);
        for (int b = 0; b < stream.GetSize(); ++b)
        {
            fprintf(pFile, " %02x", stream.GetData()[b]);
        }
        fprintf(pFile, "\n");
    }
    fclose(pFile);
}

inline void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    if (FILE* const pFile = fopen(path.c_str(), "w"))
    {
        for (const std::string& line : lines)
        {
            fprintf(pFile, "%s\n", line.c_str());
        }
        fclose(pFile);
    }
}

// The ids, sorted, as one line.
inline std::string DescribeIds(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (int id : ids)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += std::to_string(id);
    }
    return text;
}

// The commands this machine sent so far, of every kind.
inline int CountSentCommands()
{
    int count = 0;
    for (int id = 0; id < CommandID::COUNT; ++id)
    {
        count += g_Game.GetCommandSystem().GetSentCount(id);
    }
    return count;
}

} // namespace Yarv::Testing::ScenarioRecordFiles
