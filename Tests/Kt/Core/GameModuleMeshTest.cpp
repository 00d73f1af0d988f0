/*
 * Creates each listed planet module inside a short generated game and compares its size and build
 * points with its mesh. The harness calls the script on each tick; on tick 1 it creates, measures
 * and releases the modules one after another, keeping plain values in a list. The checks run after
 * the game has finished and pair that list with the cases by index, so each case must add exactly
 * one entry, in order.
 */
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// What one shipped module showed of its mesh.
struct ModuleMeshSeen
{
    std::string name;
    bool isCreated = false;
    float meshRadius = 0.0f;
    float spatialRadius = 0.0f;
    // Stays -1 when the module has no build effect holder, which keeps that apart from a holder
    // with zero points.
    int buildPointCount = -1;
    int shipBuildPointIndex = -1;
    std::wstring shipBuildPointName;
};

// Every planet module we ship is drawn with its mesh and is as large as that mesh; the factories
// find the points their build effects start at and the point the ship under construction stands at.
TEST(GameModuleMeshTest, EveryShippedModuleIsAsLargeAsItsMeshAndFactoriesFindTheirBuildPoints)
{
    struct Case
    {
        const wchar_t* name;
        bool isFactory;
    };
    // Names and factory flags are matched to the results by position.
    const Case cases[] = {
        {L"PlanetModule_Halden_FrigateFactory", true},
        {L"PlanetModule_Halden_CapitalFactory", true},
        {L"PlanetModule_Halden_Research", false},
        {L"PlanetModule_Halden_Trade", false},
        {L"PlanetModule_Halden_Refinery", false},
        {L"PlanetModule_Halden_CultureCentre", false},
        {L"PlanetModule_Halden_GunPlatform", false},
        {L"PlanetModule_Halden_HangarDefense", false},
        {L"PlanetModule_Sorr_FrigateFactory", true},
        {L"PlanetModule_Sorr_CapitalFactory", true},
        {L"PlanetModule_Sorr_Research", false},
        {L"PlanetModule_Sorr_Trade", false},
        {L"PlanetModule_Sorr_Refinery", false},
        {L"PlanetModule_Sorr_CultureCentre", false},
        {L"PlanetModule_Sorr_GunPlatform", false},
        {L"PlanetModule_Sorr_HangarDefense", false},
        {L"PLANETMODULE_TECHORBITALMETALEXTRACTOR", false},
        {L"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR", false},
    };
    std::vector<ModuleMeshSeen> seen;
    Determinism::Harness::Options options{4711, 0, Determinism::Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    // Captures the local list and cases by reference, which holds because the harness runs the
    // script only while this test's scope is alive.
    options.script = [&](Game& game, int tick)
    {
        // Measuring on more than one tick would append a second set of entries and break the size
        // check below.
        if (tick != 1)
        {
            return;
        }
        Galaxy& galaxy = game.GetGalaxy();
        for (const Case& c : cases)
        {
            ModuleMeshSeen module;
            module.name = Testing::ToNarrow(c.name);
            Entity* const pModule = galaxy.CreateEntity(EntityDefName(c.name));
            // A module that could not be created still gets its entry, so later results keep their
            // index.
            module.isCreated = pModule != nullptr;
            if (pModule != nullptr)
            {
                const Mesh* const pMesh = IMesh::GetEntityMesh(pModule);
                module.meshRadius = IMesh::GetBoundingRadius(pMesh);
                module.spatialRadius = ISpatial::GetEntityRadius(pModule);
                if (const IBuildEffectHolder* const pHolder = pModule->GetIBuildEffectHolderPtr())
                {
                    module.buildPointCount = pHolder->GetNumBuildEffectPoints();
                    module.shipBuildPointIndex = pHolder->GetShipBuildPointIndex();
                    // The point is looked up only with a mesh and a valid index; otherwise the
                    // name stays empty and the factory check reports it.
                    if (pMesh != nullptr && module.shipBuildPointIndex >= 0)
                    {
                        module.shipBuildPointName =
                            pMesh->GetMeshPoint(module.shipBuildPointIndex).m_DataString.GetText();
                    }
                }
                // Released once its values are copied, so no test module remains in the galaxy for
                // the following ticks.
                galaxy.ReleaseEntity(pModule);
            }
            seen.push_back(module);
        }
    };
    Determinism::Harness harness(options);
    harness.RunNewGame(3);

    // Guards the indexing of cases below, and fails if the script never reached tick 1.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i)
    {
        const ModuleMeshSeen& module = seen[i];
        SCOPED_TRACE(module.name);
        // Ends the whole test at the first module not created; the trace names it.
        ASSERT_TRUE(module.isCreated);
        EXPECT_GT(module.meshRadius, 1.0f) << "the module has its mesh";
        // Compared exactly: the spatial radius must be the mesh's own value, with no scaling in
        // between.
        EXPECT_EQ(module.spatialRadius, module.meshRadius);
        if (cases[i].isFactory)
        {
            EXPECT_GE(module.buildPointCount, 2);
            EXPECT_EQ(module.shipBuildPointName, L"ShipBuild");
        }
        else
        {
            EXPECT_EQ(module.buildPointCount, -1) << "only factories hold build effects";
        }
    }
}

} // namespace
} // namespace Yarv
