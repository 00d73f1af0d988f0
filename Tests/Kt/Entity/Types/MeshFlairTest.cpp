#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Render/Effect/FlairEffects.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// What a window would start and stop: "start <particle> <point>" and "stop".
class FlairRecorder : public MeshEffectPresenter
{
public:
    int StartFlairEffect(Entity&, const wchar_t* particleName, int meshPointIndex, float) override
    {
        calls.push_back("start " + Testing::ToNarrow(particleName) + " " + std::to_string(meshPointIndex));
        return static_cast<int>(calls.size());
    }
    void AdvanceFlairEffect(int) override {}
    void StopFlairEffect(int) override { calls.push_back("stop"); }
    void PlayAttachedEffect(Entity&, const wchar_t*) override {}

    std::vector<std::string> calls;
};

// Every mesh (a stand-in) carries two flair points among others.
class MeshFlairTest : public Testing::GravityWellTest
{
protected:
    void SetUp() override
    {
        DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1> points;
        for (const wchar_t* name : {L"Center", L"FlairGlow", L"Above", L"FlairSpark"})
        {
            points.PushBack(name);
        }
        g_MeshSystem.SetMock(50.0f, points);
        MeshEffectPresentation::SetPresenter(&m_Recorder);
        GravityWellTest::SetUp();
        m_Recorder.calls.clear();
    }

    void TearDown() override
    {
        GravityWellTest::TearDown();
        MeshEffectPresentation::SetPresenter(nullptr);
        g_MeshSystem.ClearMock();
    }

    FlairRecorder m_Recorder;
};

// A star's mesh never changes: its flair starts with the star and stops when it goes.
TEST_F(MeshFlairTest, AStarShowsTheFlairOfItsMeshWhileItLives)
{
    Entity* const pStar = CreateStar();
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(m_Recorder.calls, (std::vector<std::string>{"start Glow 1", "start Spark 3"}));
    m_Recorder.calls.clear();
    m_Galaxy.ReleaseEntity(pStar);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(m_Recorder.calls, (std::vector<std::string>{"stop", "stop"}));
}

} // namespace
} // namespace Yarv
