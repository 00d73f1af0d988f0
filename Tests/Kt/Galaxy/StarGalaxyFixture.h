/*
 * Gives a test a running galaxy over a data tree written on the spot, with the game clock at zero.
 * SetUp loads the definitions, then starts the pool and the galaxy; TearDown goes back in reverse
 * order before the data tree itself is taken down.
 */
#pragma once

#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

namespace Yarv::Testing
{

// A started, empty galaxy whose data knows one definition: the plain star "TestStar".
class StarGalaxyTest : public DataTreeTest
{
protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        WriteFile("dev/DataSource/entity.manifest", "TXT\nentityNameCount 1\nentityName \"TestStar.entity\"\n");
        WriteFile("dev/DataSource/GameInfo/TestStar.entity", "TXT\nentityType \"Star\"\n");
        SetupSearchPath();
        {
            ExpectedReports incompleteData;
            m_EntitySystem.Load();
            incompleteData.Get();
        }
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Galaxy.StartUp();
    }

    void TearDown() override
    {
        m_Galaxy.ShutDown(false);
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        // The clock is global, so it goes back to zero for whichever test runs next.
        g_TimeSystem.SetGameTime(0, 0.0);
        DataTreeTest::TearDown();
    }

    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    // Declared after the pool it is built from.
    Galaxy m_Galaxy{m_Pool};
};

} // namespace Yarv::Testing
