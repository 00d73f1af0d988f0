/*
 * Runs one particle simulation that follows an entity, or stays at the last known frame once the
 * entity is forgotten. Setup fixes the entity, offset and flags; repeated calls to Start or
 * KeepAlive then create the simulation when its delay has passed, and Stop releases it and begins
 * the delay anew. The nested controller answers for the simulation's place, colour affector,
 * interpolation and end. It reads the owner's fields at each call, so changes made there reach a
 * running simulation.
 */
#include "Kt/Render/Effect/EffectParticleSimulation.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Platform/Os.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"

#include <algorithm>

namespace Yarv
{

// Both clocks start at construction, so a first delay counts from here and not from Setup.
EffectParticleSimulation::Controller::Controller(EffectParticleSimulation& owner)
    : m_Owner(owner), m_KeptAliveAt(Platform::GetNanoseconds()), m_StartedAt(Platform::GetNanoseconds())
{
}

EffectParticleSimulation::Controller::~Controller()
{
    // The owner's destructor calls Stop, so as a rule nothing is left to release; the check keeps
    // the system from being left with a destroyed controller.
    if (GetParticleSimulation() != nullptr)
    {
        g_ParticleSimulationSystem.ReleaseSimulation(*this);
    }
}

// Fails without a simulation, or when the entity is gone and no earlier frame was stored.
bool EffectParticleSimulation::Controller::GetBasis(GalaxyBasis& basis) const
{
    return GetParticleSimulation() != nullptr && m_Owner.ComputeBasis(basis);
}

int EffectParticleSimulation::Controller::GetNumExposedAffectors() const
{
    // Must agree with GetExposedAffector, which accepts only index 0 and only while the colour
    // override is on.
    return m_Owner.m_NeedsToOverrideParticleColor ? 1 : 0;
}

ParticleAffector* EffectParticleSimulation::Controller::GetExposedAffector(int index)
{
    ASSERT_TEXT(index == 0, L"iAffector == 0");
    ASSERT_TEXT(m_Owner.m_NeedsToOverrideParticleColor, L"m_pOwner->m_NeedsToOverrideParticleColor");
    return &m_Owner.m_Affector;
}

const ParticleAffector* EffectParticleSimulation::Controller::GetExposedAffector(int index) const
{
    ASSERT_TEXT(index == 0, L"iAffector == 0");
    ASSERT_TEXT(m_Owner.m_NeedsToOverrideParticleColor, L"m_pOwner->m_NeedsToOverrideParticleColor");
    return &m_Owner.m_Affector;
}

void EffectParticleSimulation::Controller::CheckFinished(bool& isFinished) const
{
    const ParticleSimulation* const pSimulation = GetParticleSimulation();
    // Only ever sets the flag to true, so a verdict the caller passes in is kept. With a total
    // lifetime of 4 seconds, the simulation ends once more than 4 seconds have passed since the
    // last KeepAlive.
    if (m_Owner.m_NeedsToBeKeptAlive && pSimulation != nullptr &&
        GetSecondsSinceKeptAlive() > GetKeepAliveTimeout(pSimulation->GetDefinition()))
    {
        isFinished = true;
    }
}

// Gives 1 unless a flag selects the ship's speed or the distance to the target planet. The results
// are not clamped, so they can leave the range from 0 to 1.
float EffectParticleSimulation::Controller::GetInterpolation() const
{
    const Entity* const pEntity = m_Owner.m_pEntity;
    if (pEntity == nullptr)
    {
        return 1.0f;
    }
    if (m_Owner.m_NeedsToUseShipPhysics)
    {
        ASSERT_TEXT(pEntity->GetIShipPhysicsPtr() != nullptr, L"m_pOwner->m_pEntity->GetIShipPhysicsPtr() != NULL");
        const IRigidBody* const pBody = pEntity->GetIRigidBodyPtr();
        // A speed of 250 gives 0.25 and one of 1500 gives 1.5.
        return pBody != nullptr ? pBody->GetLinearVelocity().GetLength() / 1000.0f : 0.0f;
    }
    if (m_Owner.m_NeedsToUseDistanceToTarget)
    {
        const IEntryVehicle* const pVehicle = pEntity->GetIEntryVehiclePtr();
        ASSERT_TEXT(pVehicle != nullptr, L"m_pOwner->m_pEntity->GetIEntryVehiclePtr() != NULL");
        const Entity* const pTarget = pVehicle != nullptr ? pVehicle->GetTargetPlanet() : nullptr;
        if (pTarget == nullptr)
        {
            return 1.0f;
        }
        // The planet's radius must exceed the vehicle's, or the divisor is not positive. Radii of
        // 420 and 20 give 0.75 * 400 = 300; a distance of 300 then yields 0, 75 yields 0.75 and 0
        // yields 1.
        const float maxDistance = 0.75f * (ISpatial::GetEntityRadius(pTarget) - ISpatial::GetEntityRadius(pEntity));
        ASSERT_TEXT(maxDistance > 0.f, L"maxDistance > 0.f");
        return 1.0f - ISpatial::GetDistance(pEntity, pTarget, true) / maxDistance;
    }
    return 1.0f;
}

const Entity* EffectParticleSimulation::Controller::GetLightingEntity() const
{
    // Null once the entity has been forgotten, even though the simulation may go on.
    return m_Owner.m_pEntity;
}

double EffectParticleSimulation::Controller::GetSecondsSinceKeptAlive() const
{
    return Platform::NanosecondsToSeconds(Platform::GetNanoseconds() - m_KeptAliveAt);
}

double EffectParticleSimulation::Controller::GetSecondsSinceStarted() const
{
    return Platform::NanosecondsToSeconds(Platform::GetNanoseconds() - m_StartedAt);
}

void EffectParticleSimulation::Controller::RestartKeepAliveTimer()
{
    m_KeptAliveAt = Platform::GetNanoseconds();
}

void EffectParticleSimulation::Controller::RestartStartTimer()
{
    m_StartedAt = Platform::GetNanoseconds();
}

EffectParticleSimulation::Affector::Affector(EffectParticleSimulation& owner)
    : ParticleAffector(ParticleAffectorType::Exposed_By_Controller, nullptr), m_Owner(owner)
{
}

// Walks the particles as a linked list and replaces red, green and blue only, so each particle
// keeps its own alpha. The owner's colour is read at each call, so SetOverrideColor also recolours
// particles that already exist.
void EffectParticleSimulation::Affector::Affect(Particle* pParticles, const GalaxyBasis&, float, float,
                                                const ParticleSimulationController*, RandomStream&)
{
    const Color& color = m_Owner.m_OverrideColor;
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (ShouldAffectParticle(*p))
        {
            p->color.r = color.r;
            p->color.g = color.g;
            p->color.b = color.b;
        }
    }
}

EffectParticleSimulation::EffectParticleSimulation()
    : m_OverrideColor(NAMED_COLOR_WHITE), m_Controller(*this), m_Affector(*this)
{
}

EffectParticleSimulation::~EffectParticleSimulation()
{
    Stop();
}

// Copies the settings only. The controller and affector are bound to their own owner by reference,
// so a running simulation, the clocks and the stored frame stay with this object.
EffectParticleSimulation& EffectParticleSimulation::operator=(const EffectParticleSimulation& other)
{
    if (this != &other)
    {
        m_pEntity = other.m_pEntity;
        m_EntityOffset = other.m_EntityOffset;
        m_Orientation = other.m_Orientation;
        m_NeedsToBeKeptAlive = other.m_NeedsToBeKeptAlive;
        m_NeedsToOverrideParticleColor = other.m_NeedsToOverrideParticleColor;
        m_NeedsToUseShipPhysics = other.m_NeedsToUseShipPhysics;
        m_NeedsToUseDistanceToTarget = other.m_NeedsToUseDistanceToTarget;
        m_OverrideColor = other.m_OverrideColor;
    }
    return *this;
}

void EffectParticleSimulation::Load(Archive& archive)
{
    ArchivableEntityPtr entity(&m_pEntity);
    archive.ReadSingleLine(L"Entity", entity);
    archive.ReadBlock(L"EntityOffset", m_EntityOffset);
    archive.ReadBlock(L"Orientation", m_Orientation);
    archive.ReadBool(L"NeedsToBeKeptAlive", m_NeedsToBeKeptAlive);
    archive.ReadBool(L"NeedsToOverrideParticleColor", m_NeedsToOverrideParticleColor);
    archive.ReadBool(L"NeedsToUseShipPhysics", m_NeedsToUseShipPhysics);
    archive.ReadBool(L"NeedsToUseDistanceToTarget", m_NeedsToUseDistanceToTarget);
    ASSERT(!(m_NeedsToUseShipPhysics && m_NeedsToUseDistanceToTarget));
}

// Names and order must match Load. Only the settings are written, so the override colour and a
// running simulation are not restored.
void EffectParticleSimulation::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"Entity", ArchivableEntityPtr(static_cast<Entity* const*>(&m_pEntity)));
    archive.WriteBlock(L"EntityOffset", m_EntityOffset);
    archive.WriteBlock(L"Orientation", m_Orientation);
    archive.WriteBool(L"NeedsToBeKeptAlive", m_NeedsToBeKeptAlive);
    archive.WriteBool(L"NeedsToOverrideParticleColor", m_NeedsToOverrideParticleColor);
    archive.WriteBool(L"NeedsToUseShipPhysics", m_NeedsToUseShipPhysics);
    archive.WriteBool(L"NeedsToUseDistanceToTarget", m_NeedsToUseDistanceToTarget);
}

void EffectParticleSimulation::Setup(const GalaxyOrientation& orientation, const GalaxyPositionOffset& entityOffset,
                                     Entity* pEntity, int keepAlive, int overrideColor, int useShipPhysics,
                                     int useDistanceToTarget)
{
    m_pEntity = pEntity;
    // Forgets the frame of the previous entity, so that a setup with a null entity does not show
    // up at the old place.
    m_HasLastBasis = false;
    m_EntityOffset = entityOffset;
    m_Orientation = orientation;
    // Only exactly 1 turns a flag on; any other value, 2 or -1 included, leaves it off.
    m_NeedsToBeKeptAlive = keepAlive == 1;
    m_NeedsToOverrideParticleColor = overrideColor == 1;
    m_NeedsToUseShipPhysics = useShipPhysics == 1;
    m_NeedsToUseDistanceToTarget = useDistanceToTarget == 1;
    // GetInterpolation tests ship physics first, so with both flags set the distance would be
    // ignored.
    ASSERT(!(m_NeedsToUseShipPhysics && m_NeedsToUseDistanceToTarget));
    // Where the entity is now: the frame the simulation keeps should the entity go before a frame
    // is drawn.
    GalaxyBasis basis;
    ComputeBasis(basis);
}

void EffectParticleSimulation::StartIfDue(const ParticleSimulationDefinitionRef& definitionRef, float delay)
{
    // Nothing is scheduled, so the caller has to keep calling. With a delay of 2, calls at 0.5 and
    // 1.9 seconds do nothing and the first one from 2 seconds on creates the simulation; later
    // calls leave it alone while it exists.
    if (!HasSimulation() && m_Controller.GetSecondsSinceStarted() >= static_cast<double>(delay))
    {
        g_ParticleSimulationSystem.CreateSimulation(definitionRef, m_Controller);
    }
}

void EffectParticleSimulation::Start(const ParticleSimulationDefinitionRef& definitionRef, float delay)
{
    ASSERT_TEXT(!m_NeedsToBeKeptAlive, L"! m_NeedsToBeKeptAlive");
    StartIfDue(definitionRef, delay);
}

void EffectParticleSimulation::KeepAlive(const ParticleSimulationDefinitionRef& definitionRef, float delay)
{
    ASSERT_TEXT(m_NeedsToBeKeptAlive, L"m_NeedsToBeKeptAlive");
    StartIfDue(definitionRef, delay);
    // Restarted even while the delay is still running, and after creation, so a simulation made
    // after a long gap does not begin already timed out.
    m_Controller.RestartKeepAliveTimer();
}

void EffectParticleSimulation::Stop()
{
    if (HasSimulation())
    {
        g_ParticleSimulationSystem.ReleaseSimulation(m_Controller);
    }
    // Restarted even when there was no simulation, so the next start waits its full delay again.
    m_Controller.RestartStartTimer();
}

// A simulation that has not emitted yet also has no particles and would be released. The start
// clock is left running, so once the delay has passed a later Start or KeepAlive creates a new
// simulation at once.
void EffectParticleSimulation::ReleaseWhenEmpty()
{
    const ParticleSimulation* const pSimulation = m_Controller.GetParticleSimulation();
    if (pSimulation != nullptr && pSimulation->GetParticleCount() == 0)
    {
        g_ParticleSimulationSystem.ReleaseSimulation(m_Controller);
    }
}

void EffectParticleSimulation::SetOverrideColor(const Color& color)
{
    ASSERT_TEXT(m_NeedsToOverrideParticleColor, L"m_NeedsToOverrideParticleColor");
    m_OverrideColor = color;
}

// The stored frame is kept, so ComputeBasis goes on returning the last place and the simulation
// can finish there.
void EffectParticleSimulation::ForgetEntity()
{
    m_pEntity = nullptr;
}

// An endless simulation gets a fixed 10 seconds. Otherwise the lifetime counts, but at least 1
// second: 0.2 becomes 1 and 6 stays 6.
double EffectParticleSimulation::GetKeepAliveTimeout(const ParticleSimulationDefinition& definition)
{
    if (definition.HasInfiniteLifeTime())
    {
        return 10.0;
    }
    return std::max(static_cast<double>(definition.GetTotalLifeTime()), 1.0);
}

bool EffectParticleSimulation::ComputeBasis(GalaxyBasis& basis) const
{
    if (m_pEntity == nullptr)
    {
        // Without a stored frame the caller's basis is left untouched and the result is false.
        if (m_HasLastBasis)
        {
            basis = m_LastBasis;
        }
        return m_HasLastBasis;
    }
    // Where the main camera last drew the entity, or where it is when no camera has drawn it yet.
    const IRender* const pRender = m_pEntity->GetIRenderPtr();
    const RenderCameraRecord* const pRecord = pRender != nullptr ? &pRender->GetCameraRecord(0) : nullptr;
    const GalaxyBasis entityBasis = pRecord != nullptr && pRecord->renderBasisFrame != 0
                                        ? pRecord->renderBasis
                                        : IRender::GetEntityBasis(m_pEntity, false);
    Matrix33 rotation = m_Orientation.GetWorldOrientation(entityBasis.rotation);
    // Makes the combined matrix a pure rotation again, with unit axes at right angles.
    rotation.Orthonormalize();
    basis.rotation = rotation;
    // The offset is turned by the entity's rotation alone; m_Orientation turns the effect about
    // its own point and does not move it.
    basis.position = entityBasis.position.ApplyOffset(m_EntityOffset, entityBasis.rotation);
    // Stored on every success, even though the method is const, so that the frame is there when
    // ForgetEntity is called.
    m_LastBasis = basis;
    m_HasLastBasis = true;
    return true;
}

} // namespace Yarv
