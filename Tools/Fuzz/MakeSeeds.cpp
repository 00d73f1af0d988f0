// Writes the seed corpora of the fuzz targets: a sample record in every form the readers take.
//   MakeSeeds <Tools/Fuzz/Corpus folder>

#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CacheArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Platform/Os.h"
#include "Tools/Fuzz/FuzzRecord.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace Yarv;

namespace
{

std::wstring Widen(const std::string& text)
{
    wchar_t wide[1024];
    Platform::Utf8ToWide(wide, 1024, text.c_str());
    return wide;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string corpus = argv[1];
    FileArchiveSystem system;

    // Text, with and without the bit-exact form (the first byte of a text input chooses it).
    for (const bool isBitExact : {false, true})
    {
        const std::string path = corpus + "/text/sample.tmp";
        FileArchive* pArchive = system.OpenForWrite(Widen(path).c_str(), FileArchiveSystem::KIND_TEXT, isBitExact);
        Fuzz::SaveSample(*pArchive);
        system.CloseArchive(pArchive);
        std::string input(1, isBitExact ? '\x01' : '\x00');
        input += ReadAll(path);
        WriteAll(corpus + (isBitExact ? "/text/bit-exact" : "/text/decimals"), input);
        remove(path.c_str());
    }

    // Binary: the body after the header.
    {
        const std::string path = corpus + "/binary/sample.tmp";
        FileArchive* pArchive = system.OpenForWrite(Widen(path).c_str(), FileArchiveSystem::KIND_BINARY, false);
        Fuzz::SaveSample(*pArchive);
        system.CloseArchive(pArchive);
        WriteAll(corpus + "/binary/sample", ReadAll(path).substr(4));
        remove(path.c_str());
    }

    BitStreamArchive stream;
    Fuzz::SaveSample(stream);
    WriteAll(corpus + "/bitstream/sample",
             std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<size_t>(stream.GetSize())));

    CacheArchive cache;
    cache.BeginWrite(Widen(corpus + "/cache/sample").c_str());
    Fuzz::SaveSample(cache);
    cache.EndWrite();
    return 0;
}
