#include "Kt/Entity/Interfaces/IAutoRotate.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Math/MathConst.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

namespace Yarv
{
namespace
{

// The turn rate is written in degrees a second and held in radians a second.
TEST(IAutoRotateDefTest, TheTurnRateIsHeldInRadiansAndWrittenInDegrees)
{
    Testing::ArchiveFile file;
    file.SetBody("angularSpeed 90\nrotateSoundName \"Turret\"\nrotateFacingType \"AwayFromOrbitBody\"\n"
                 "rotateConstantly TRUE\n");
    IAutoRotateDef def;
    def.Load(*file.OpenForRead());
    file.Close();
    EXPECT_NEAR(def.angularSpeed, 1.5707964f, 1e-6f);
    EXPECT_EQ(def.rotateFacingType, RotateFacingType::AwayFromOrbitBody);
    EXPECT_TRUE(def.rotateConstantly);

    def.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    EXPECT_EQ(file.GetBody(), "angularSpeed 90.000000\r\nrotateSoundName \"Turret\"\r\n"
                              "rotateFacingType \"AwayFromOrbitBody\"\r\nrotateConstantly TRUE\r\n");
}

using IAutoRotateTest = Testing::MovementTest;

// A structure turns towards a position no faster than its rate: at an eighth of a turn a second, a
// point on its right takes two seconds to face, and a further second keeps it there.
TEST_F(IAutoRotateTest, AStructureTurnsTowardsAPositionAtItsRate)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pBase = CreateShip(L"StarBase_Halden", 0, pWell, Vector3(5000.0f, 0.0f, 0.0f));
    IAutoRotate& rotate = *pBase->GetIAutoRotatePtr();
    const GalaxyPosition onTheRight = ISpatial::GetEntityPosition(pBase) + Vector3(1000.0f, 0.0f, 0.0f);
    const float rate = MathConst::HalfPi() / 2.0f;
    const float expectedX[] = {0.7071068f, 1.0f, 1.0f};
    for (const float x : expectedX)
    {
        rotate.TurnTowardsPosition(1.0f, onTheRight, rate);
        EXPECT_NEAR(ISpatial::GetEntityBasis(pBase).rotation.GetForward().x, x, 1e-5f);
    }
}

} // namespace
} // namespace Yarv
