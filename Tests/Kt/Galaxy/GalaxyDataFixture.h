#pragma once

#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

namespace Yarv::Testing
{

// A started, empty galaxy over a small data set of the test's own, which WriteEntityData writes into
// the scratch tree: by default one definition, the plain star "TestStar".
class GalaxyDataTest : public DataTreeTest
{
protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        WriteEntityData();
        SetupSearchPath();
        {
            // The data set holds only what the tests create; the entity system reports the rest.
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
        if (m_Galaxy.IsStartedUp())
        {
            m_Galaxy.ShutDown(false);
        }
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        g_TimeSystem.SetGameTime(0, 0.0);
        DataTreeTest::TearDown();
    }

    // The entity manifest and the definitions it names.
    virtual void WriteEntityData()
    {
        WriteFile("dev/DataSource/entity.manifest", "TXT\nentityNameCount 1\nentityName \"TestStar.entity\"\n");
        WriteFile("dev/DataSource/GameInfo/TestStar.entity", "TXT\nentityType \"Star\"\n");
    }

    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
};

} // namespace Yarv::Testing
