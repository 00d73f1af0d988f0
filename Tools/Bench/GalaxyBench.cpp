#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SpatialSystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

std::wstring ToWide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

void WriteTextFile(const std::filesystem::path& path, const char* content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A started galaxy over a one-definition data set in a scratch folder, with the galaxy-wide
// systems still empty: what is measured is the galaxy's own bookkeeping.
class BenchGalaxy
{
public:
    BenchGalaxy()
    {
        char folderTemplate[] = "/tmp/calvorin-bench-XXXXXX";
        m_Folder = mkdtemp(folderTemplate);
        const std::filesystem::path dataFolder = m_Folder / "DataSource";
        WriteTextFile(dataFolder / "entity.manifest", "TXT\nentityNameCount 1\nentityName \"BenchDebris.entity\"\n");
        WriteTextFile(dataFolder / "GameInfo" / "BenchDebris.entity", "TXT\nentityType \"Debris\"\n");
        Platform::SetLocalAppDataFolderOverride(ToWide((m_Folder / "user").string()).c_str());
        Settings::Setup();
        Settings::SetString(SettingIndex::SecondaryPath, ToWide(dataFolder.string() + "/").c_str());
        g_Core.GetDataFileSystem().Clear();
        g_Core.GetDataFileSystem().Setup();
        m_EntitySystem.Load();
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Galaxy.StartUp();
    }

    ~BenchGalaxy()
    {
        m_Galaxy.ShutDown(false);
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        g_Core.GetDataFileSystem().Clear();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Shutdown();
        std::filesystem::remove_all(m_Folder);
    }

    Galaxy& Get() { return m_Galaxy; }

    void AddEntities(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Galaxy.CreateEntity(m_DefName);
        }
        m_Galaxy.FlushCreatedEntities();
    }

    const EntityDefName& GetDefName() const { return m_DefName; }

private:
    std::filesystem::path m_Folder;
    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    EntityDefName m_DefName{L"BenchDebris"};
};

void BM_GalaxyCreateFlushRelease(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    BenchGalaxy galaxy;
    std::vector<Entity*> entities(count);
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            entities[i] = galaxy.Get().CreateEntity(galaxy.GetDefName());
        }
        galaxy.Get().FlushCreatedEntities();
        for (Entity* pEntity : entities)
        {
            galaxy.Get().ReleaseEntity(pEntity);
        }
        galaxy.Get().FlushReleasedEntities();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// The first pass also touches the pools' blocks for the first time; later passes show the steady
// cost of a game that keeps creating and releasing.
BENCHMARK(BM_GalaxyCreateFlushRelease)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GalaxyGetEntityByID(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    BenchGalaxy galaxy;
    galaxy.AddEntities(count);
    // Ids in a scattered order, so that lookups do not walk the table in step.
    uint32_t next = 1;
    for (auto _ : state)
    {
        next = next * 1664525U + 1013904223U;
        benchmark::DoNotOptimize(galaxy.Get().GetEntityByID(static_cast<int>(next % static_cast<uint32_t>(count))));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GalaxyGetEntityByID)->Arg(50000);

// An idle tick of a headless game (drawn 0), and of one whose frames reach a screen (drawn 1) and
// so keeps the bases that drawing interpolates between.
void BM_GalaxyUpdateIdle(benchmark::State& state)
{
    BenchGalaxy galaxy;
    galaxy.AddEntities(static_cast<int>(state.range(0)));
    galaxy.Get().GetSpatialSystem().SetIsDrawn(state.range(1) != 0);
    for (auto _ : state)
    {
        galaxy.Get().Update();
        g_TimeSystem.Tick();
    }
    g_TimeSystem.SetGameTime(0, 0.0);
}
BENCHMARK(BM_GalaxyUpdateIdle)->Args({10000, 0})->Args({10000, 1})->ArgNames({"entities", "drawn"});

} // namespace

} // namespace Yarv
