// Fuzz target: the galaxy scenario file reader and what the game does with a map it accepted.
// See README.md for how to run it.

#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"
#include "Tools/Fuzz/FuzzRecord.h"

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is the number of players a random map is made for; the rest is the file,
    // header included.
    const int playerCount = size > 0 ? data[0] % 11 : 0;
    const std::wstring path =
        Fuzz::WriteInputFile("scenario.galaxy", size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    FileArchiveSystem system;
    FileArchive* pArchive = system.OpenForRead(path.c_str(), false);
    if (pArchive != nullptr)
    {
        GalaxyScenario scenario;
        scenario.Load(*pArchive);
        const bool hasFailed = pArchive->HasFailed();
        system.CloseArchive(pArchive);
        if (!hasFailed)
        {
            // An accepted map must be safe to repair, to make a random map of and to write again.
            scenario.RepairReferences();
            if (scenario.useRandomGenerator)
            {
                RandomStream stream;
                stream.Seed(1);
                GalaxyScenarioRandomizer randomizer(stream, scenario.randomizerParams);
                randomizer.Randomize(scenario, playerCount);
            }
            BitStreamArchive stream;
            scenario.Save(stream);
        }
    }
    Fuzz::RemoveInputFile(path);
    return 0;
}
