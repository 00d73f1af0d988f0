/*
 * Checks which gravity well a camera controller takes as its zoom focus when it is given only a
 * position, and whether that focus counts as close or far. The fixture puts two stars into a
 * galaxy and hands it to a controller with a camera of its own. A test then sets the camera
 * distance or takes the galaxy away, asks for a focus and reads the stored result back.
 */
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// Two shipped yellow stars (move area radius 36,000) far apart, and a camera controller of its own
// over them.
class CameraZoomFocusTest : public Testing::GravityWellTest
{
protected:
    void SetUp() override
    {
        GravityWellTest::SetUp();
        m_pHome = CreateStar(Vector3(0.0f, 0.0f, 0.0f));
        m_pOther = CreateStar(Vector3(500000.0f, 0.0f, 0.0f));
        m_Galaxy.FlushCreatedEntities();
        m_Controller.SetGalaxy(&m_Galaxy);
    }

    void TearDown() override
    {
        // The controller drops the galaxy before the base fixture tears down, so it holds no
        // pointer to it meanwhile.
        m_Controller.ClearGalaxy();
        GravityWellTest::TearDown();
    }

    static GalaxyPosition At(float x, float z) { return GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, z)); }

    GalaxyCamera m_Camera;
    CameraController m_Controller{0, &m_Camera};
    Entity* m_pHome = nullptr;
    Entity* m_pOther = nullptr;
};

TEST_F(CameraZoomFocusTest, AFocusSetFromAPositionTakesTheGravityWellThatHoldsIt)
{
    struct Case
    {
        const char* name;
        float x;
        float z;
        float cameraDistance;
        int expectedBody; // 0 none, 1 home, 2 other
        ZoomFocusType expectedType;
    };
    // The home well reaches 36,000 from the origin, so 35,000 is inside and 36,100 outside. The
    // other star stands at 500,000, so 480,000 is 20,000 from its centre. A camera distance equal
    // to the radius, 36,000, already counts as Far.
    const Case cases[] = {
        {"home star's centre, camera inside its move area", 0.0f, 0.0f, 1000.0f, 1, ZoomFocusType::Close},
        {"inside the home well's edge", 35000.0f, 0.0f, 1000.0f, 1, ZoomFocusType::Close},
        {"home well seen from beyond its move area", 0.0f, 20000.0f, 36000.0f, 1, ZoomFocusType::Far},
        {"just past the home well", 36100.0f, 0.0f, 1000.0f, 0, ZoomFocusType::Invalid},
        {"the other star's well", 480000.0f, 0.0f, 50000.0f, 2, ZoomFocusType::Far},
        {"between the systems", 250000.0f, 0.0f, 1000.0f, 0, ZoomFocusType::Invalid},
    };
    for (const Case& c : cases)
    {
        // The distance is set first because the focus type is judged from it.
        m_Controller.SetDistanceToTarget(c.cameraDistance);
        m_Controller.SetZoomFocusFromPosition(At(c.x, c.z));
        const CameraController::ZoomFocusPos& focus = m_Controller.GetZoomFocus();
        const Entity* const pExpected = c.expectedBody == 1 ? m_pHome : c.expectedBody == 2 ? m_pOther : nullptr;
        EXPECT_EQ(focus.isValid, pExpected != nullptr) << c.name;
        EXPECT_EQ(focus.orbitBody, pExpected) << c.name;
        EXPECT_EQ(focus.type, c.expectedType) << c.name;
        EXPECT_EQ(focus.zoomTarget, nullptr) << c.name;
        EXPECT_FLOAT_EQ(GalaxyPosition::DifferenceBySector(At(c.x, c.z), focus.pos).GetLength(), 0.0f) << c.name;
    }
}

TEST_F(CameraZoomFocusTest, WithoutAGalaxyNoFocusIsFound)
{
    // TearDown clears the galaxy again after this, so a second clear has to be harmless.
    m_Controller.ClearGalaxy();
    m_Controller.SetZoomFocusFromPosition(At(0.0f, 0.0f));
    EXPECT_FALSE(m_Controller.GetZoomFocus().isValid);
    EXPECT_EQ(m_Controller.GetZoomFocus().orbitBody, nullptr);
}

} // namespace
} // namespace Yarv
