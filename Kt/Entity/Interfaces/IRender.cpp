/*
 * Turns an entity's tick-by-tick movement into a basis that can be drawn at any frame rate.
 * SampleBasis shifts the newer sample into the older slot and takes a fresh one; a frame then gets
 * its fraction from GetInterpolationPercent and passes it to GetInterpolatedBasis, which blends
 * position and rotation separately. ResetBasis should follow a placement, since it makes both
 * samples equal. The camera record at the end steadies projected sizes in a similar spirit, but
 * shares no state with the sampling.
 */
#include "Kt/Entity/Interfaces/IRender.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Quaternion.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"

namespace Yarv
{

namespace
{

// The render interface stores only a pointer to its definition, so the default one is a static
// that outlives the constructor call.
const IRenderDefinition& GetDefaultRenderDefinition()
{
    static const IRenderDefinition definition;
    return definition;
}

} // namespace

void IRenderDefinition::Load(Archive& archive)
{
    archive.ReadFloat(L"minShadow", minShadow);
    archive.ReadFloat(L"maxShadow", maxShadow);
}

void IRenderDefinition::Save(Archive& archive) const
{
    archive.WriteFloat(L"minShadow", minShadow);
    archive.WriteFloat(L"maxShadow", maxShadow);
}

IRender::IRender(Entity* pOwner, const IRenderDefinition& def, int ticksPerBasisSample)
    : EntityInterface(pOwner), m_pDef(&def), m_TicksPerBasisSample(ticksPerBasisSample)
{
    ASSERT(m_TicksPerBasisSample != 0);
    // The period is used as a modulus and as a divisor, so zero or a negative value is replaced by
    // 1, which samples on every tick.
    if (m_TicksPerBasisSample <= 0)
    {
        m_TicksPerBasisSample = 1;
    }
}

IRender::IRender(Entity* pOwner) : IRender(pOwner, GetDefaultRenderDefinition(), 1) {}

const GalaxyBasis& IRender::GetOwnerBasis() const
{
    const ISpatial* const pSpatial = GetOwner()->GetISpatialPtr();
    // The method returns a reference, so the fallback for an entity without a spatial interface
    // has to be static.
    static const GalaxyBasis origin;
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis() : origin;
}

void IRender::SampleBasis(int gameTick)
{
    // With a period of 5, ticks 10 and 15 take samples and ticks 11 to 14 return here.
    if (gameTick % m_TicksPerBasisSample != 0)
    {
        return;
    }
    // The samples shift only once per tick. A repeated call for the same tick just refreshes the
    // newer sample; shifting again would lose the older one and stop the motion between them.
    if (gameTick > m_LastSampleTick)
    {
        m_LastSampleTick = gameTick;
        m_PreviousBasis = m_NextBasis;
        m_RenderBasis = m_PreviousBasis;
    }
    m_NextBasis = GetOwnerBasis();
}

void IRender::ResetBasis()
{
    m_PreviousBasis = GetOwnerBasis();
    m_NextBasis = m_PreviousBasis;
    // What the player aims at is where the entity now stands, not where it stood a period ago.
    m_RenderBasis = m_PreviousBasis;
}

float IRender::GetInterpolationPercent(int gameTick, float renderSeconds) const
{
    // Real time beyond one tick means the simulation is late; the frame then waits at the tick.
    const float sinceTick = renderSeconds > 0.01f ? 0.0f : renderSeconds;
    // With a period of 5, a last sample at tick 10, the game at tick 12 and 0.005 s since that
    // tick, this is (0.02 + 0.005) / 0.05 = 0.5, halfway between the samples.
    const float percent = (static_cast<float>(gameTick - m_LastSampleTick) * 0.01f + sinceTick) /
                          (static_cast<float>(m_TicksPerBasisSample) * 0.01f);
    return Math::Min(percent, 1.0f);
}

GalaxyBasis IRender::GetInterpolatedBasis(float percent) const
{
    GalaxyBasis basis;
    basis.position = InterpolatePosition(m_PreviousBasis.position, m_NextBasis.position, percent);
    basis.rotation = InterpolateOrientation(m_PreviousBasis.rotation, m_NextBasis.rotation, percent);
    return basis;
}

void IRender::PrintInterpolationPercent(int gameTick, float renderSeconds) const
{
    LOG(L"RenderInterpPerc: %.1f", GetInterpolationPercent(gameTick, renderSeconds) * 100.0f);
}

GalaxyBasis IRender::GetEntityBasis(const Entity* pEntity, bool isRenderBasisUsed)
{
    if (pEntity == nullptr)
    {
        return GalaxyBasis();
    }
    const IRender* const pRender = pEntity->GetIRenderPtr();
    // An entity without a render interface falls through to its spatial basis even when the drawn
    // one is asked for.
    if (isRenderBasisUsed && pRender != nullptr)
    {
        return pRender->GetRenderBasis();
    }
    const ISpatial* const pSpatial = pEntity->GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis() : GalaxyBasis();
}

GalaxyPosition IRender::InterpolatePosition(const GalaxyPosition& previous, const GalaxyPosition& next,
                                            float percent) const
{
    return GalaxyPosition::Interpolate(previous, next, 0.0f, 1.0f, percent);
}

Matrix33 IRender::InterpolateOrientation(const Matrix33& previous, const Matrix33& next, float percent) const
{
    const Quaternion from = previous.ToQuaternion();
    Quaternion to = next.ToQuaternion();
    float dot = Quaternion::GetDot(from, to);
    // The short way round: a turn of more than half a circle between samples is drawn the other way.
    if (dot < 0.0f)
    {
        // A quaternion and its negative describe the same rotation, so the flip changes only the
        // path taken. The dot product flips along with it, -0.8 becoming 0.8, to keep the test
        // below valid.
        to = -to;
        dot = -dot;
    }
    // Slerp divides by the sine of the angle between the quaternions, which nears zero as they
    // align; from a dot product of 0.95 up, the straight blend is close enough.
    const Quaternion blended = dot < 0.95f ? Quaternion::Slerp(to, from, percent) : Quaternion::Lerp(to, from, percent);
    Matrix33 orientation = blended.ToMatrix33();
    // A straight blend of unit quaternions comes out shorter than unit length, which can reach the
    // matrix as scale or skew.
    orientation.Orthonormalize();
    return orientation;
}

bool IRender::IsEntityHidden(const Entity* pEntity)
{
    const IRender* const pRender = pEntity != nullptr ? pEntity->GetIRenderPtr() : nullptr;
    // A null entity, or one without a render interface, counts as not hidden.
    return pRender != nullptr && pRender->IsHidden();
}

void RenderCameraRecord::AcceptScreenSize(int newSize)
{
    const int change = newSize - screenSize;
    if (change == 0)
    {
        return;
    }
    const bool isSameWay = (change > 0 && lastScreenSizeChange > 0) || (change < 0 && lastScreenSizeChange < 0);
    // A refused size leaves both fields alone, so small steps back add up against the held size.
    // At 100 after growth, 99 and 97 are refused, 96 is taken as a change of -4, and 95 then
    // passes as the same direction.
    if (isSameWay || change >= SCREEN_SIZE_REVERSAL_PIXELS || change <= -SCREEN_SIZE_REVERSAL_PIXELS)
    {
        screenSize = newSize;
        lastScreenSizeChange = change;
    }
}

} // namespace Yarv
