// Fuzz target: replaying a cache file into a text archive and into a bit stream.
// See README.md for how to run it.

#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CacheArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Tools/Fuzz/FuzzRecord.h"

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = Fuzz::WriteInputFile("state.cache", data, size);
    const std::wstring output = Fuzz::WriteInputFile("replayed.txt", nullptr, 0);
    CacheArchive cache;
    FileArchiveSystem system;
    FileArchive* pText = system.OpenForWrite(output.c_str(), FileArchiveSystem::KIND_TEXT, true);
    if (pText != nullptr)
    {
        cache.Replay(path.c_str(), *pText);
        system.CloseArchive(pText);
    }
    BitStreamArchive stream;
    cache.Replay(path.c_str(), stream);
    Fuzz::RemoveInputFile(path);
    Fuzz::RemoveInputFile(output);
    return 0;
}
