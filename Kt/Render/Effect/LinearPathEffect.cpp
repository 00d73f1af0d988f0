/*
 * Flies a shot in a straight line from a start point to a fixed end point while a particle
 * simulation follows it. Init stores the request, OnStart asks for the simulation, and Update
 * moves the basis held in the controller, through which the simulation gets its place by way of
 * GetBasis. The first update of a started flight only places the shot; later ones advance it until
 * it lands and IsFinished turns true.
 */
#include "Kt/Render/Effect/LinearPathEffect.h"

#include "Engine/Render/Color.h"
#include "Engine/Render/Prim3D.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"

namespace Yarv
{

LinearPathEffect::Controller::~Controller()
{
    if (GetParticleSimulation() != nullptr)
    {
        g_ParticleSimulationSystem.ReleaseSimulation(*this);
    }
}

void LinearPathEffect::Init(const LinearPathEffectInfo& info, float startDelay)
{
    SetStartDelay(startDelay);
    m_Info = info;
    m_Definition.SetName(m_Info.definitionName);
}

void LinearPathEffect::OnStart()
{
    // Without a particle system, or with a travel effect that is missing, the shot still flies
    // unseen: its hit waits for it to land.
    m_Controller.isInFlight = m_Info.definitionName != nullptr && m_Info.definitionName[0] != 0;
    if (m_Controller.GetParticleSimulation() == nullptr)
    {
        g_ParticleSimulationSystem.CreateSimulation(m_Definition, m_Controller);
    }
}

void LinearPathEffect::Update(float dt)
{
    Controller& controller = m_Controller;
    if (!controller.isInFlight)
    {
        controller.hasArrived = true;
        return;
    }
    if (!IsStarted() || controller.hasArrived)
    {
        return;
    }
    // The entities' positions are read in this one update only; afterwards the path no longer
    // depends on where source or target move.
    if (!controller.isInitialised)
    {
        controller.isInitialised = true;
        const Entity* const pStart = m_Info.isStartFromSource ? m_Info.pSource : m_Info.pTarget;
        const GalaxyBasis startBasis = g_EffectSystem.GetView().GetRenderBasis(*pStart, 0);
        const GalaxyPosition start = startBasis.position.ApplyOffset(m_Info.startOffset, startBasis.rotation);
        Vector3 direction = GalaxyPosition::Difference(start, m_Info.endPoint);
        // A start lying exactly on the end point gives a zero vector with no direction, so the
        // start entity's forward stands in.
        direction = direction.GetLength() > 0.0f ? direction.GetNormalized() : startBasis.rotation.GetForward();
        const Matrix33 orientation = m_Info.orientation.GetWorldOrientation(startBasis.rotation);
        controller.basis.position = start;
        // The nose follows the path and the weapon orientation supplies only the up vector. That
        // up need not be square to the path, hence the orthonormalising.
        controller.basis.rotation.SetOrientation(direction, orientation.GetUp());
        controller.basis.rotation.Orthonormalize();
        return;
    }
    const Vector3 toEnd = GalaxyPosition::Difference(controller.basis.position, m_Info.endPoint);
    const float remaining = toEnd.GetLength();
    const float step = m_Info.speed * dt;
    // A shot that would reach or pass the end in this step is put exactly on it. With speed 100
    // and dt 0.1 the step is 10: at 40 remaining it covers a quarter of the rest, at 8 it lands.
    if (remaining <= step)
    {
        controller.basis.position = m_Info.endPoint;
        controller.hasArrived = true;
        return;
    }
    controller.basis.position = controller.basis.position + toEnd * (step / remaining);
}

bool LinearPathEffect::GetBasis(GalaxyBasis& basis) const
{
    if (!IsStarted() || m_Controller.hasArrived)
    {
        return false;
    }
    basis = m_Controller.basis;
    return true;
}

void LinearPathEffect::RenderDebugLines(int camera) const
{
    GalaxyBasis basis;
    if (!GetBasis(basis))
    {
        return;
    }
    const GalaxyCamera& galaxyCamera = g_CameraSystem.GetGalaxyCamera(static_cast<CameraID>(camera));
    // Lines are drawn relative to the camera, so the galaxy position is first turned into an
    // offset from it.
    const Vector3 position = GalaxyPosition::Difference(galaxyCamera.GetPosition(), basis.position);
    const Vector3 toEnd = GalaxyPosition::Difference(basis.position, m_Info.endPoint);
    g_Prim3D.Start(Primative::LINE, galaxyCamera.GetViewProjection(), PipelineEffectID::PRIM_3D_PRIMATIVE, nullptr);
    g_Prim3D.RenderAxes(position, basis.rotation, 20.0f, Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f),
                        Color(0.0f, 0.0f, 1.0f, 1.0f));
    g_Prim3D.RenderLine(position, position + toEnd, Color(1.0f, 1.0f, 0.0f, 1.0f));
    g_Prim3D.Stop();
}

} // namespace Yarv
