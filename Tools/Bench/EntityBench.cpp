#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace Yarv
{

namespace
{

// The shipped entity data, loaded once for every benchmark of this file.
EntitySystem& GetLoadedEntitySystem()
{
    static EntitySystem* s_pEntitySystem = []()
    {
        g_Core.GetDataFileSystem().Setup();
        EntitySystem* pEntitySystem = new EntitySystem();
        pEntitySystem->Load();
        return pEntitySystem;
    }();
    return *s_pEntitySystem;
}

// A wave of frigates made and released through their pool, as a battle makes and loses them.
void BM_EntityPoolFrigateWave(benchmark::State& state)
{
    GetLoadedEntitySystem();
    EntityPool pool;
    pool.StartUp();
    const EntityDefName name(L"Frigate_Halden_Light");
    name.GetIndex();
    std::vector<Entity*> frigates(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        for (Entity*& pFrigate : frigates)
        {
            pFrigate = pool.CreateEntity(name);
        }
        for (Entity* pFrigate : frigates)
        {
            pool.ReleaseEntity(pFrigate);
        }
    }
    pool.ShutDown();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EntityPoolFrigateWave)->Arg(100)->Arg(3000);

// A reference entity asked by a name that has its manifest index already, and by one that must
// search the manifest first (a name read from a file or a command).
void BM_EntityRefLookup(benchmark::State& state)
{
    EntitySystem& entitySystem = GetLoadedEntitySystem();
    const EntityDefName resolved(L"Star_Yellow");
    resolved.GetIndex();
    const bool isResolved = state.range(0) != 0;
    for (auto _ : state)
    {
        const EntityDefName name = isResolved ? resolved : EntityDefName(L"star_yellow");
        benchmark::DoNotOptimize(entitySystem.GetEntityRef(name));
    }
}
BENCHMARK(BM_EntityRefLookup)->Arg(1)->Arg(0);

} // namespace

} // namespace Yarv
