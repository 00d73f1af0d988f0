// Fuzz target: the binary archive reader. The input is the body after the "BIN" header.
// See README.md for how to run it.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Tools/Fuzz/FuzzRecord.h"

#include <vector>

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file = {'B', 'I', 'N', '\n'};
    file.insert(file.end(), data, data + size);
    const std::wstring path = Fuzz::WriteInputFile("binary.bin", file.data(), file.size());
    FileArchiveSystem system;
    FileArchive* pArchive = system.OpenForRead(path.c_str(), false);
    if (pArchive != nullptr)
    {
        Fuzz::FuzzRecord record;
        record.Load(*pArchive);
        system.CloseArchive(pArchive);
    }
    Fuzz::RemoveInputFile(path);
    return 0;
}
