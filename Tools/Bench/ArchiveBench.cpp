/*
 * Measures with Google Benchmark how fast archives are written and read, in two forms: a text file
 * of ship blocks and a bit stream of move commands in memory. The default member values of the two
 * structs are the test data, and their Save and Load methods do the work being timed. Both read
 * benchmarks prepare their input with the matching Save before the timed loop, so only reading is
 * measured there.
 */
#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/FixedString.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace Yarv
{

namespace
{

// A definition of five lines: a block label and four values.
struct ShipDefinition : public Archivable
{
    int hullPoints = 1200;
    float maxSpeed = 312.5f;
    bool isCarrier = false;
    FixedString<64> meshName = L"Ostrel_Frigate_01";

    // Uses the same names, kinds and order as Save, so a change to one needs the same change in
    // the other. The 64 passed for the mesh name is the size of its FixedString.
    void Load(Archive& archive) override
    {
        archive.ReadInt(L"hullPoints", hullPoints);
        archive.ReadFloat(L"maxSpeed", maxSpeed);
        archive.ReadBool(L"isCarrier", isCarrier);
        archive.ReadString(L"meshName", meshName.GetText(), 64);
    }

    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"hullPoints", hullPoints);
        archive.WriteFloat(L"maxSpeed", maxSpeed);
        archive.WriteBool(L"isCarrier", isCarrier);
        archive.WriteString(L"meshName", meshName, 64);
    }
};

// A command of the shape the game sends every tick: a header in packed bits and a target.
struct MoveCommand : public Archivable
{
    int type = 3;
    int playerIndex = 5;
    int entityId = 123456;
    bool isQueued = true;
    Vector3 target = Vector3(1200.5f, -80.25f, 3.0f);

    void Load(Archive& archive) override
    {
        // The widths must equal those in Save, because packed fields follow one another: reading 6
        // bits where 7 were written would shift every later field. The sample values 3 and 5 fit
        // in 7 and 4 bits.
        archive.ReadBits(L"type", type, 7);
        archive.ReadBits(L"playerIndex", playerIndex, 4);
        archive.ReadInt(L"entityId", entityId);
        archive.ReadBool(L"isQueued", isQueued);
        archive.ReadVector3(L"target", target);
    }

    void Save(Archive& archive) const override
    {
        archive.WriteBits(L"type", type, 7);
        archive.WriteBits(L"playerIndex", playerIndex, 4);
        archive.WriteInt(L"entityId", entityId);
        archive.WriteBool(L"isQueued", isQueued);
        archive.WriteVector3(L"target", target);
    }
};

constexpr int TEXT_DEFINITIONS = 1000; // 5,000 lines
constexpr int COMMANDS = 100;

// The process id in the name keeps benchmark processes running at the same time from sharing a
// file. Within one process both text benchmarks get the same path, and each removes the file when
// its loop is over.
std::wstring GetBenchPath()
{
    wchar_t folder[512];
    Platform::GetTemporaryFolder(folder, 512);
    return std::wstring(folder) + L"/yarv-bench-" + std::to_wstring(getpid()) + L".txt";
}

void WriteTextArchive(FileArchiveSystem& system, const std::wstring& path)
{
    const ShipDefinition definition;
    FileArchive* pArchive = system.OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, false);
    for (int i = 0; i < TEXT_DEFINITIONS; ++i)
    {
        pArchive->WriteBlock(L"ship", definition);
    }
    system.CloseArchive(pArchive);
}

} // namespace

static void BM_TextArchiveWrite5000Lines(benchmark::State& state)
{
    FileArchiveSystem system;
    const std::wstring path = GetBenchPath();
    for (auto _ : state)
    {
        // Opening and closing the archive happen inside this call, so they count towards the
        // measured time.
        WriteTextArchive(system, path);
    }
    char narrowPath[1024];
    Platform::WideToUtf8(narrowPath, sizeof(narrowPath), path.c_str());
    remove(narrowPath);
    // Items are lines here: 10 iterations count as 10 * 1000 * 5 = 50,000.
    state.SetItemsProcessed(state.iterations() * TEXT_DEFINITIONS * 5);
}
BENCHMARK(BM_TextArchiveWrite5000Lines)->Unit(benchmark::kMillisecond);

static void BM_TextArchiveRead5000Lines(benchmark::State& state)
{
    FileArchiveSystem system;
    const std::wstring path = GetBenchPath();
    WriteTextArchive(system, path);
    for (auto _ : state)
    {
        // Reopened in every iteration so that reading starts again at the first block.
        FileArchive* pArchive = system.OpenForRead(path.c_str(), false);
        ShipDefinition definition;
        for (int i = 0; i < TEXT_DEFINITIONS; ++i)
        {
            pArchive->ReadBlock(L"ship", definition);
        }
        benchmark::DoNotOptimize(definition.hullPoints);
        system.CloseArchive(pArchive);
    }
    char narrowPath[1024];
    Platform::WideToUtf8(narrowPath, sizeof(narrowPath), path.c_str());
    remove(narrowPath);
    state.SetItemsProcessed(state.iterations() * TEXT_DEFINITIONS * 5);
}
BENCHMARK(BM_TextArchiveRead5000Lines)->Unit(benchmark::kMillisecond);

static void BM_BitStreamWrite100Commands(benchmark::State& state)
{
    const MoveCommand command;
    for (auto _ : state)
    {
        // A new stream per iteration keeps each one at exactly 100 commands instead of appending
        // to the last.
        BitStreamArchive stream;
        for (int i = 0; i < COMMANDS; ++i)
        {
            command.Save(stream);
        }
        benchmark::DoNotOptimize(stream.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * COMMANDS);
}
BENCHMARK(BM_BitStreamWrite100Commands);

static void BM_BitStreamRead100Commands(benchmark::State& state)
{
    const MoveCommand command;
    BitStreamArchive written;
    for (int i = 0; i < COMMANDS; ++i)
    {
        command.Save(written);
    }
    for (auto _ : state)
    {
        BitStreamArchive stream(written.GetData(), written.GetSize());
        MoveCommand read;
        for (int i = 0; i < COMMANDS; ++i)
        {
            read.Load(stream);
        }
        benchmark::DoNotOptimize(read.entityId);
    }
    // Items are commands here, not lines, so this rate can't be compared directly with that of the
    // text benchmarks.
    state.SetItemsProcessed(state.iterations() * COMMANDS);
}
BENCHMARK(BM_BitStreamRead100Commands);

} // namespace Yarv
