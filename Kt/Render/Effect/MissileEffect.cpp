/*
 * Steers a missile from its launch point to a target that may move, and lets a particle simulation
 * follow it. Init stores the request, OnStart asks for the simulation, and each Update runs one
 * flight phase: launch, straight flight, slow turn, homing, arrival. The phases share the basis in
 * the controller, through which the simulation gets its place by way of GetBasis. Reaching the
 * target point in the slow turn skips the homing phase.
 */
#include "Kt/Render/Effect/MissileEffect.h"

#include "Engine/Math/Math.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"

namespace Yarv
{

namespace
{

// The forward direction turned toward the wanted one by at most the angle (radians).
Vector3 TurnToward(const Vector3& forward, const Vector3& wanted, float maxAngle)
{
    // The dot product is the cosine only if both vectors have unit length. Rounding can push it
    // slightly past 1, where the arc cosine is undefined, hence the clamp.
    const float cosine = Math::Clamp(Vector3::GetDot(forward, wanted), -1.0f, 1.0f);
    const float angle = Math::ACos(cosine);
    // Close enough to finish the turn now, so the result does not swing past the wanted direction.
    // With a limit of 0.1 radians, an angle of 0.05 is closed at once, while 0.5 leaves 0.4 to go.
    if (angle <= maxAngle)
    {
        return wanted;
    }
    Vector3 axis = Vector3::GetCross(forward, wanted);
    if (axis.GetLength() <= 0.0f)
    {
        // Straight away from the target: any side will do; turn about an axis across the flight.
        axis = Vector3::GetCross(forward,
                                 Math::Abs(forward.y) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f));
    }
    const Matrix33 turn = Matrix33::CreateRotationAboutAxis(axis.GetNormalized(), maxAngle);
    return (forward * turn).GetNormalized();
}

} // namespace

MissileEffect::Controller::~Controller()
{
    if (GetParticleSimulation() != nullptr)
    {
        g_ParticleSimulationSystem.ReleaseSimulation(*this);
    }
}

void MissileEffect::Init(const MissileEffectInfo& info, float startDelay)
{
    SetStartDelay(startDelay);
    m_Info = info;
    m_Definition.SetName(m_Info.definitionName);
}

void MissileEffect::OnStart()
{
    // Without a particle system, or with a travel effect that is missing, the missile still flies
    // unseen: its hit waits for it to land.
    m_Controller.isInFlight = m_Info.definitionName != nullptr && m_Info.definitionName[0] != 0;
    if (m_Controller.GetParticleSimulation() == nullptr)
    {
        g_ParticleSimulationSystem.CreateSimulation(m_Definition, m_Controller);
    }
}

// Flies along the nose, not straight at the target, so a phase that steers must set the rotation
// before it moves.
void MissileEffect::Move(float distance)
{
    m_Controller.basis.position = m_Controller.basis.position + m_Controller.basis.rotation.GetForward() * distance;
}

void MissileEffect::Update(float dt)
{
    Controller& controller = m_Controller;
    if (!controller.isInFlight)
    {
        controller.flightPhase = PHASE_ARRIVED;
        return;
    }
    if (!IsStarted())
    {
        return;
    }
    const EffectView& view = g_EffectSystem.GetView();
    const float step = m_Info.speed * dt;
    // The target is read before the phase is looked at, so it must still exist at each update
    // after the start. Working out its point afresh each time is what lets the missile follow it.
    const GalaxyBasis targetBasis = view.GetRenderBasis(*m_Info.pTarget, 0);
    const GalaxyPosition targetPoint = targetBasis.position.ApplyOffset(m_Info.targetOffset, targetBasis.rotation);
    switch (controller.flightPhase)
    {
        case PHASE_LAUNCH:
        {
            // The source's place matters in this phase only. The missile is set at the weapon
            // point and does not move until the next update.
            const GalaxyBasis sourceBasis = view.GetRenderBasis(*m_Info.pSource, 0);
            controller.basis.position = sourceBasis.position.ApplyOffset(m_Info.launchOffset, sourceBasis.rotation);
            controller.basis.rotation = m_Info.launchOrientation.GetWorldOrientation(sourceBasis.rotation);
            controller.launchBasis = controller.basis;
            controller.phaseTime = 0.0f;
            // A turning distance within about 0.1 of zero leaves out the straight flight.
            controller.flightPhase =
                Math::IsNear(m_Info.startTurningDistance, 0.0f, 0.1f) ? PHASE_SLOW_TURN : PHASE_STRAIGHT;
            break;
        }
        case PHASE_STRAIGHT:
            Move(step);
            // Measured from the stored launch point, after the move. With a turning distance of
            // 100 and a step of 30, the missile stands at 120 after four straight updates and
            // begins to turn on the fifth.
            if (GalaxyPosition::Difference(controller.launchBasis.position, controller.basis.position).GetLength() >
                m_Info.startTurningDistance)
            {
                controller.flightPhase = PHASE_SLOW_TURN;
                controller.phaseTime = 0.0f;
            }
            break;
        case PHASE_SLOW_TURN:
        {
            controller.phaseTime += dt;
            const Vector3 toTarget = GalaxyPosition::Difference(controller.basis.position, targetPoint);
            if (toTarget.GetLength() > 0.0f)
            {
                const Vector3 forward = TurnToward(controller.basis.rotation.GetForward(), toTarget.GetNormalized(),
                                                   m_Info.slowTurnRate * dt);
                controller.basis.rotation.SetOrientation(forward, controller.basis.rotation.GetUp());
                controller.basis.rotation.Orthonormalize();
            }
            Move(step);
            // Half a step either way counts as a hit, since a missile moving in whole steps rarely
            // ends exactly on the point.
            if (Math::IsNear(GalaxyPosition::Difference(controller.basis.position, targetPoint).GetLength(), 0.0f,
                             step * 0.5f))
            {
                controller.basis.position = targetPoint;
                controller.flightPhase = PHASE_ARRIVED;
            }
            else if (controller.phaseTime > m_Info.maxSlowTurnTime)
            {
                // With a limited turn rate a missile can circle its target without reaching it: at
                // speed 100 and 0.5 radians per second the circle has a radius of 200. The time
                // limit ends that, as homing turns without a limit.
                controller.flightPhase = PHASE_HOMING;
            }
            break;
        }
        case PHASE_HOMING:
        {
            const Vector3 toTarget = GalaxyPosition::Difference(controller.basis.position, targetPoint);
            const float distance = toTarget.GetLength();
            // The last step is cut short at the target point. This also keeps a zero distance away
            // from the division below, as long as the step is not negative.
            if (distance <= step)
            {
                controller.basis.position = targetPoint;
                controller.flightPhase = PHASE_ARRIVED;
                break;
            }
            controller.basis.rotation.SetOrientation(toTarget * (1.0f / distance), controller.basis.rotation.GetUp());
            controller.basis.rotation.Orthonormalize();
            Move(step);
            break;
        }
        default:
            break;
    }
}

bool MissileEffect::GetBasis(GalaxyBasis& basis) const
{
    // Once the missile has arrived, its simulation is no longer given a place to draw at.
    if (!IsStarted() || m_Controller.flightPhase == PHASE_ARRIVED)
    {
        return false;
    }
    basis = m_Controller.basis;
    return true;
}

} // namespace Yarv
