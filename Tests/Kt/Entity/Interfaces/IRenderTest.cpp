/*
 * Checks how a moving entity is drawn between simulation ticks. SampleBasis stores the spatial
 * basis once every 50 ticks, and drawing blends from the older sample to the newer one by a
 * percentage of the time since the last sample, so the picture runs one period late but smoothly.
 * ResetBasis has to follow the first placement, since it makes the blend start from where the
 * entity stands.
 */
#include "Kt/Entity/Interfaces/IRender.h"
#include "Engine/Math/MathConst.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using RenderSamplingTest = Testing::GravityWellTest;

GalaxyBasis At(float x, const Matrix33& rotation = Matrix33::GetIdentity())
{
    GalaxyBasis basis;
    basis.position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f));
    basis.rotation = rotation;
    return basis;
}

TEST_F(RenderSamplingTest, AnEntityIsDrawnOneSamplePeriodBehindWithoutJumps)
{
    Entity* pStar = CreateStar();
    IRender& render = *pStar->GetIRenderPtr();
    const int period = render.GetTicksPerBasisSample();
    ASSERT_EQ(period, 50);
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(At(0.0f));
    render.ResetBasis();
    // Moving 3 units a tick: every frame draws the position of one period before.
    for (int tick = 1; tick <= 3 * period; ++tick)
    {
        pStar->GetISpatialModificationPtr()->SetSpatialBasis(At(3.0f * static_cast<float>(tick)));
        render.SampleBasis(tick);
        // During the first period the position one period before would lie ahead of the start:
        // tick 10 would ask for x = -120.
        if (tick > period)
        {
            // At tick 75 the samples are x = 0 and x = 150 and the percentage is 25 / 50, which
            // draws 75 = 3 * (75 - 50).
            const GalaxyBasis drawn = render.GetInterpolatedBasis(render.GetInterpolationPercent(tick, 0.0f));
            EXPECT_NEAR(drawn.position.SectorPosition.x, 3.0f * static_cast<float>(tick - period), 0.01f) << tick;
        }
    }
    // Real time past the latest tick moves the frame on, up to the newer sample and no further.
    EXPECT_FLOAT_EQ(render.GetInterpolationPercent(3 * period + 1, 0.005f), (1.0f + 0.5f) / 50.0f);
    // Half a second is far longer than a tick and adds nothing here, leaving the share of the tick
    // alone.
    EXPECT_FLOAT_EQ(render.GetInterpolationPercent(3 * period + 1, 0.5f), 1.0f / 50.0f);
    // The last sample was at tick 150, so 100 ticks have passed; the ratio of 2 is held at 1.
    EXPECT_FLOAT_EQ(render.GetInterpolationPercent(5 * period, 0.0f), 1.0f);
}

TEST_F(RenderSamplingTest, AResetEntityIsAimedAtWhereItStandsBeforeItsFirstSample)
{
    Entity* pStar = CreateStar();
    IRender& render = *pStar->GetIRenderPtr();
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(At(500.0f));
    render.ResetBasis();
    EXPECT_EQ(render.GetRenderBasis().position.SectorPosition.x, 500.0f);
    EXPECT_EQ(IRender::GetEntityBasis(pStar, true).position.SectorPosition.x, 500.0f);
    // Ticks between samples leave it there.
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(At(800.0f));
    render.SampleBasis(1);
    EXPECT_EQ(render.GetRenderBasis().position.SectorPosition.x, 500.0f);
}

TEST_F(RenderSamplingTest, ATurnOfMoreThanHalfACircleIsDrawnTheShortWay)
{
    Entity* pStar = CreateStar();
    IRender& render = *pStar->GetIRenderPtr();
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(At(0.0f));
    render.ResetBasis();
    Matrix33 turned;
    turned.SetRotationZ(1.5f * MathConst::Pi());
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(At(0.0f, turned));
    render.SampleBasis(50);
    Matrix33 halfWay;
    // A turn of 270 degrees ends where one of -90 does, so half way is -45 degrees, not 135.
    halfWay.SetRotationZ(-0.25f * MathConst::Pi());
    const Matrix33 drawn = render.GetInterpolatedBasis(0.5f).rotation;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_NEAR(drawn(row, column), halfWay(row, column), 1e-4f) << row << "," << column;
        }
    }
}

} // namespace
} // namespace Yarv
