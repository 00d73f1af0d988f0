// Fuzz target: the text archive reader, from kind detection to every kind of value.
// See README.md for how to run it.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Tools/Fuzz/FuzzRecord.h"

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the float form; the rest is the file, header included.
    const bool isBitExact = size > 0 && (data[0] & 1) != 0;
    const std::wstring path = Fuzz::WriteInputFile("text.txt", size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    FileArchiveSystem system;
    FileArchive* pArchive = system.OpenForRead(path.c_str(), isBitExact);
    if (pArchive != nullptr)
    {
        Fuzz::FuzzRecord record;
        record.Load(*pArchive);
        system.CloseArchive(pArchive);
    }
    Fuzz::RemoveInputFile(path);
    return 0;
}
