/*
 * Sends a craft from a launcher to a point on a planet and plays its landing. Launch creates the
 * entity, places it, and passes the impact point to SetTarget, which registers the craft with the
 * planet and orders the move. Update then drives the entry state from travelling to entering the
 * atmosphere, and calls Land once the move has run out. Land shows the impact and gives the
 * vehicle up, through the planet if there is one and otherwise through the galaxy.
 */
#include "Kt/Entity/Interfaces/IEntryVehicle.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

namespace
{

// Tied to the buffer of AssetName, so the text limit in Load and Save follows if that type changes
// size.
constexpr int VEHICLE_DEF_TEXT_SIZE = IEntryVehicleDefinition::AssetName::BUFFER_SIZE;

// The share of the room between a planet's surface and the edge of its sphere that counts as its
// atmosphere.
constexpr float ATMOSPHERE_SHARE = 0.75f;

} // namespace

void IEntryVehicleDefinition::Load(Archive& archive)
{
    archive.ReadString(L"AtmosphereEntryEffectName", atmosphereEntryEffectName.GetText(), VEHICLE_DEF_TEXT_SIZE);
    archive.ReadBool(L"HasSurfaceImpactEffect", hasSurfaceImpactEffect);
    archive.ReadString(L"SurfaceImpactEffectName", surfaceImpactEffectName.GetText(), VEHICLE_DEF_TEXT_SIZE);
    archive.ReadString(L"SurfaceImpactSoundID", surfaceImpactSoundID.GetText(), VEHICLE_DEF_TEXT_SIZE);
    archive.ReadString(L"LaunchSoundID", launchSoundID.GetText(), VEHICLE_DEF_TEXT_SIZE);
}

void IEntryVehicleDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"AtmosphereEntryEffectName", atmosphereEntryEffectName.GetText(), VEHICLE_DEF_TEXT_SIZE);
    archive.WriteBool(L"HasSurfaceImpactEffect", hasSurfaceImpactEffect);
    archive.WriteString(L"SurfaceImpactEffectName", surfaceImpactEffectName.GetText(), VEHICLE_DEF_TEXT_SIZE);
    archive.WriteString(L"SurfaceImpactSoundID", surfaceImpactSoundID.GetText(), VEHICLE_DEF_TEXT_SIZE);
    archive.WriteString(L"LaunchSoundID", launchSoundID.GetText(), VEHICLE_DEF_TEXT_SIZE);
}

// The launcher needs a spatial part, and the created entity needs spatial modification and child
// parts, since these are used without a test. The render part is optional. The caller gets a
// pointer to an entity that the galaxy created and that Land later gives up, so it should not be
// kept beyond the landing.
Entity* IEntryVehicle::Launch(const EntityDefName& definitionName, Entity& launcher,
                              const GalaxyPositionOffset& launchOffset, const EntryVehicleImpactInfo& impact)
{
    Galaxy* pGalaxy = launcher.GetGalaxy();
    Entity* pVehicle = pGalaxy != nullptr ? pGalaxy->CreateEntity(definitionName) : nullptr;
    IEntryVehicle* pEntryVehicle = pVehicle != nullptr ? pVehicle->GetIEntryVehiclePtr() : nullptr;
    ASSERT_TEXT(pEntryVehicle != nullptr, L"entryVehicle->GetIEntryVehiclePtr() != NULL");
    // Covers both a failed creation and an entity of another kind. The second already exists in
    // the galaxy, so it has to be released before returning or it would stay there with nobody
    // steering it.
    if (pEntryVehicle == nullptr)
    {
        if (pVehicle != nullptr)
        {
            pGalaxy->ReleaseEntity(pVehicle);
        }
        return nullptr;
    }
    // Starts the vehicle with the launcher's own velocity, so it does not begin at rest beside a
    // moving ship.
    CombatMoves::StartIdleWithVelocity(pVehicle, CombatMoves::GetLinearVelocity(&launcher));
    const GalaxyBasis& launcherBasis = launcher.GetISpatialPtr()->GetSpatialBasis();
    GalaxyBasis basis;
    basis.rotation = launcherBasis.rotation;
    // The offset is given in the launcher's axes, so it is turned by the launcher's rotation
    // before it is added; the vehicle leaves from the same spot on the hull whichever way the ship
    // faces.
    basis.position = launcherBasis.position.ApplyOffset(launchOffset, launcherBasis.rotation);
    pVehicle->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    pVehicle->GetIChildPtr()->SetParent(IChild::GetEntityOrbitBody(&launcher));
    if (IRender* pRender = pVehicle->GetIRenderPtr())
    {
        // Comes after the new spatial basis is set, so that the drawn basis is reset with the
        // vehicle already at its launch point.
        pRender->ResetBasis();
    }
    // The move is ordered only now, with the vehicle placed and parented. OnLaunched and the
    // launch sound follow, so an override of OnLaunched can already read the target and the state.
    pEntryVehicle->SetTarget(impact);
    pEntryVehicle->OnLaunched(launcher);
    GameSound::PlaySoundAtEntity(*pVehicle, pEntryVehicle->GetEntryVehicleDefinition()->launchSoundID.GetText());
    return pVehicle;
}

void IEntryVehicle::SetTarget(const EntryVehicleImpactInfo& impact)
{
    // A vehicle gets one target in its life; a second call would leave it registered with the
    // first planet as well.
    ASSERT_TEXT(m_pTargetPlanet == nullptr, L"m_pTargetPlanet == NULL");
    IPlanet* pPlanet = impact.pTargetPlanet != nullptr ? impact.pTargetPlanet->GetIPlanetPtr() : nullptr;
    // Without a planet nothing is registered or ordered, and the state stays STATE_IDLE.
    if (pPlanet == nullptr)
    {
        return;
    }
    m_pTargetPlanet = impact.pTargetPlanet;
    // Paired with RemoveIncomingEntryVehicle in Land.
    pPlanet->AddIncomingEntryVehicle(GetOwner());
    m_ImpactPointOffset = impact.impactPointOffset;
    m_EntryState = STATE_TRAVELLING;
    // The stored offset is kept in its own space and only the move gets the world offset, worked
    // out from the planet's rotation at launch.
    CombatMoves::MoveToTargetWithOffset(GetOwner(), m_pTargetPlanet,
                                        m_ImpactPointOffset.GetWorldOffset(pPlanet->GetPlanetBasis().rotation));
}

void IEntryVehicle::Update()
{
    Entity* pOwner = GetOwner();
    // The move advances before the state is looked at, so the tests below see this step's position
    // and remaining segments.
    CombatMoves::UpdateMove(pOwner);
    const IPlanet* pPlanet = m_pTargetPlanet != nullptr ? m_pTargetPlanet->GetIPlanetPtr() : nullptr;
    switch (m_EntryState)
    {
        case STATE_TRAVELLING:
        {
            if (pPlanet == nullptr)
            {
                return;
            }
            // A planet radius of 1000 in a sphere of 3000 makes the atmosphere 2000 * 0.75 = 1500
            // deep. A vehicle of radius 50 at distance 2600 has a gap of 1550 and keeps
            // travelling; at 2550 the gap is 1500 and it enters.
            const float planetMeshRadius = pPlanet->GetPlanetRadius();
            const float atmosphere =
                (m_pTargetPlanet->GetISpatialPtr()->GetSpatialRadius() - planetMeshRadius) * ATMOSPHERE_SHARE;
            const float gap = ISpatial::GetDistance(pOwner, m_pTargetPlanet) - planetMeshRadius -
                              pOwner->GetISpatialPtr()->GetSpatialRadius();
            if (gap <= atmosphere)
            {
                m_EntryState = STATE_ENTERING_ATMOSPHERE;
            }
            // Returns even after the change of state, so the landing test comes at the next update
            // at the earliest.
            return;
        }
        case STATE_ENTERING_ATMOSPHERE:
            // An empty segment list is taken as arrival; the distance to the impact point is not
            // measured.
            if (!CombatMoves::HasMoveSegments(pOwner))
            {
                Land();
            }
            return;
        default:
            ASSERT_TEXT(false, L"false");
            return;
    }
}

void IEntryVehicle::Land()
{
    Entity* pOwner = GetOwner();
    // The flag governs the impact sound as well as the effect.
    if (m_pDefinition->hasSurfaceImpactEffect)
    {
        if (const IPlanet* pPlanet = m_pTargetPlanet != nullptr ? m_pTargetPlanet->GetIPlanetPtr() : nullptr)
        {
            // Shown only: the impact at the point, turned along the offset's direction.
            if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
            {
                const Vector3& offset = m_ImpactPointOffset.offset;
                // An offset of almost no length has no usable direction to normalise, so the X
                // axis stands in for it.
                const Vector3 direction =
                    offset.GetLength() > 0.01f ? offset.GetNormalized() : Vector3(1.0f, 0.0f, 0.0f);
                pPresenter->PlayEntityEffect(*m_pTargetPlanet, m_pDefinition->surfaceImpactEffectName.GetText(),
                                             m_ImpactPointOffset,
                                             GalaxyOrientation(m_ImpactPointOffset.space, direction), true);
            }
            const GalaxyBasis& planetBasis = pPlanet->GetPlanetBasis();
            // Uses the planet's present position and rotation, so the sound comes from where the
            // point is at landing.
            GameSound::PlaySoundAtPosition(planetBasis.position.ApplyOffset(m_ImpactPointOffset, planetBasis.rotation),
                                           m_pDefinition->surfaceImpactSoundID.GetText());
        }
    }
    // The planet lets go of the vehicle and releases it; without the planet it goes by itself.
    if (IPlanet* pPlanet = m_pTargetPlanet != nullptr ? m_pTargetPlanet->GetIPlanetPtr() : nullptr)
    {
        pPlanet->RemoveIncomingEntryVehicle(pOwner);
    }
    else if (Galaxy* pGalaxy = pOwner->GetGalaxy())
    {
        pGalaxy->ReleaseEntity(pOwner);
    }
    m_EntryState = STATE_IDLE;
}

void IEntryVehicle::Load(Archive& archive)
{
    // Restores the fields directly and not through SetTarget, so loading neither registers the
    // vehicle with the planet nor orders a new move.
    ArchivableEntityPtr(&m_pTargetPlanet).Read(L"TargetPlanet", archive);
    archive.ReadBlock(L"ImpactPointOffset", m_ImpactPointOffset);
    archive.ReadInt(L"EntryState", m_EntryState);
}

void IEntryVehicle::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pTargetPlanet).Write(L"TargetPlanet", archive);
    archive.WriteBlock(L"ImpactPointOffset", m_ImpactPointOffset);
    archive.WriteInt(L"EntryState", m_EntryState);
}

CheckSum IEntryVehicle::GetCheckSum() const
{
    return CheckSum::FromEntity(m_pTargetPlanet) + CheckSum(m_EntryState) + m_ImpactPointOffset.GetCheckSum();
}

} // namespace Yarv
