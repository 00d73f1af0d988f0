/*
 * Ties a fighter to its squad and, through the squad, to the carrier it docks with. The squad
 * pointer is the shared link: the carrier, the lead fighter, the formation offset and the dock
 * position are looked up from it on demand, and the lookups answer with null, false or a zero
 * vector when the chain is broken. SetSquad makes and breaks the link, SetDocked reports the
 * passage in and out of the hangar to camera and sensors, and an illusion carries its own expiry
 * time.
 */
#include "Kt/Entity/Interfaces/IFighter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatGeometry.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PointInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"

namespace Yarv
{

void IFighterDefinition::Load(Archive& archive)
{
    archive.ReadString(L"nameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"counterDescriptionStringID", counterDescriptionStringID.GetText(), TEXT_SIZE);
    // The enum goes through its ToString names with Count as the limit, so Load and Save must use
    // the same name function.
    ArchiveEnum::Read(archive, L"statCountType", statCountType, PlayerEntityCountType::Count,
                      &PlayerEntityCountType::ToString);
    archive.ReadFloat(L"formationOffsetDistance", formationOffsetDistance);
}

void IFighterDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"nameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"counterDescriptionStringID", counterDescriptionStringID.GetText(), TEXT_SIZE);
    ArchiveEnum::Write(archive, L"statCountType", statCountType, &PlayerEntityCountType::ToString);
    archive.WriteFloat(L"formationOffsetDistance", formationOffsetDistance);
}

IFighter::IFighter(Entity* pOwner, const IFighterDefinition* pDefinition)
    : EntityInterface(pOwner), m_pDefinition(pDefinition), m_RoutineSet(pOwner)
{
}

// Joins a squad, or leaves the present one when given null. Moving from one squad to another takes
// two calls, null first, since joining expects no squad and leaving expects one.
void IFighter::SetSquad(Entity* pSquad)
{
    if (pSquad != nullptr)
    {
        ASSERT_TEXT(m_pSquad == nullptr, L"m_squad == NULL");
        m_pSquad = pSquad;
        // Drawn once on joining and then kept, so the fighter holds the same place in formation.
        // It uses the simulation stream, so an extra call would also shift the draws that follow.
        m_FormationOffset = CombatGeometry::GetRandomDirection(CombatRules::GetSimulationStream()) *
                            m_pDefinition->formationOffsetDistance;
        return;
    }
    ASSERT_TEXT(m_pSquad != nullptr, L"m_squad != NULL");
    m_pSquad = nullptr;
}

Entity* IFighter::GetSquadOwner() const
{
    const ISquad* const pSquad = m_pSquad != nullptr ? m_pSquad->GetISquadPtr() : nullptr;
    if (pSquad == nullptr)
    {
        return nullptr;
    }
    // The squad's own owner comes first; the illusion owner stands in only when there is none.
    return pSquad->GetOwner() != nullptr ? pSquad->GetOwner() : pSquad->GetIllusionOwner();
}

Entity* IFighter::GetEntitySquadOwner(const Entity* pEntity)
{
    const IFighter* const pFighter = pEntity != nullptr ? pEntity->GetIFighterPtr() : nullptr;
    return pFighter != nullptr ? pFighter->GetSquadOwner() : nullptr;
}

Entity* IFighter::GetLeadFighter() const
{
    const ISquad* const pSquad = m_pSquad != nullptr ? m_pSquad->GetISquadPtr() : nullptr;
    return pSquad != nullptr ? pSquad->GetLeadFighter() : nullptr;
}

void IFighter::SetDocked(bool isDocked)
{
    m_IsDocked = isDocked;
    // Only docking moves the camera, and only when it was following this very fighter.
    if (isDocked && g_CameraSystem.IsCameraEnabled(CameraID::MainView))
    {
        // A camera following the fighter into its hangar goes on with the carrier.
        CameraController& camera = g_CameraSystem.GetMainCameraController();
        Entity* const pCarrier = GetSquadOwner();
        if (camera.GetZoomTarget() == GetOwner() && pCarrier != nullptr)
        {
            camera.SetZoomTarget(pCarrier);
        }
    }
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (!isDocked && pGalaxy != nullptr && m_pSquad != nullptr)
    {
        // A fighter out of the hangar is shown wherever its squad is shown.
        pGalaxy->GetSensorSystem().AddLaunchedFighter(*GetOwner(), *m_pSquad);
    }
}

Vector3 IFighter::GetFormationOffset() const
{
    // The leader flies at the formation's centre and the others around it. The test is made at
    // each call, so a fighter that becomes leader gets a zero offset at once, while its stored
    // offset stays for later.
    return GetLeadFighter() == GetOwner() ? Vector3() : m_FormationOffset;
}

// Gives the world basis of the hangar point this fighter uses. When it returns false, the caller's
// basis is left untouched.
bool IFighter::GetDockBasis(GalaxyBasis& basis) const
{
    const Entity* const pCarrier = GetSquadOwner();
    const ISquadOwner* const pHangar = pCarrier != nullptr ? pCarrier->GetISquadOwnerPtr() : nullptr;
    if (pHangar == nullptr)
    {
        return false;
    }
    const int dockPointCount = pHangar->GetNumHangarPoints();
    ASSERT_TEXT(dockPointCount > 0, L"dockPointCount > 0");
    PointInfo local;
    // The entity ID picks the point, so a fighter returns to the same one while the number of
    // points stays the same: ID 17 with 5 points takes point 2. Fighters can share a point. The
    // count is tested first because a remainder by zero is undefined.
    if (dockPointCount <= 0 || !pHangar->GetHangarPoint(GetOwner()->GetEntityID() % dockPointCount, local))
    {
        return false;
    }
    const GalaxyBasis& carrier = ISpatial::GetEntityBasis(pCarrier);
    GalaxyBasis world;
    // The point is stored in the carrier's axes: its position is turned by the carrier's rotation
    // before it is added, and its own rotation is applied before the carrier's.
    world.position = carrier.position + local.pos * carrier.rotation;
    world.rotation = local.rot;
    world.rotation *= carrier.rotation;
    basis.SetOrthonormalized(world);
    return true;
}

Vector3 IFighter::GetDockApproachOffset() const
{
    GalaxyBasis dock;
    const Entity* const pCarrier = GetSquadOwner();
    if (pCarrier == nullptr || !GetDockBasis(dock))
    {
        return Vector3();
    }
    // The approach point lies one carrier radius in front of the dock. For a dock 50 ahead of the
    // carrier's centre and facing forward, with a radius of 200, it lies 250 ahead; the result is
    // that distance as an offset from the carrier, plus the formation offset.
    const GalaxyPosition approach = dock.position + dock.rotation.GetForward() * ISpatial::GetEntityRadius(pCarrier);
    return GetFormationOffset() + GalaxyPosition::Difference(approach, ISpatial::GetEntityPosition(pCarrier));
}

void IFighter::MakeIllusion(float duration)
{
    m_IsIllusion = true;
    m_IllusionExpiryTime = CombatRules::GetNow() + duration;
}

bool IFighter::IsIllusionExpired() const
{
    // The flag is tested first, so the expiry time of a real fighter has no effect. An illusion
    // made at time 100 for 30 seconds is still valid at exactly 130 and expires just after.
    return m_IsIllusion && m_IllusionExpiryTime < CombatRules::GetNow();
}

// Takes the fighter out of its squad and off its parent; the entity itself is not destroyed here.
void IFighter::ReleaseFighter()
{
    if (m_pSquad != nullptr)
    {
        if (ISquad* const pSquad = m_pSquad->GetISquadPtr())
        {
            pSquad->RemoveFighter(GetOwner(), nullptr);
        }
    }
    if (IChild* const pChild = GetOwner()->GetIChildPtr())
    {
        pChild->SetParent(nullptr);
    }
}

// The docked flag is saved beside the illusion keys: without it a fighter out in space at the save
// would come back inside its hangar.
void IFighter::Load(Archive& archive)
{
    // The squad pointer is read straight into the field and not through SetSquad, which would draw
    // a new formation offset and advance the simulation stream.
    ArchivableEntityPtr(&m_pSquad).Read(L"squad", archive);
    m_RoutineSet.Load(archive);
    archive.ReadVector3(L"formationOffset", m_FormationOffset);
    archive.ReadBool(L"isIllusion", m_IsIllusion);
    archive.ReadFloat(L"illusionExpiryTime", m_IllusionExpiryTime);
    // Set directly too, so loading skips the camera and sensor steps of SetDocked.
    archive.ReadBool(L"isDocked", m_IsDocked);
}

void IFighter::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pSquad).Write(L"squad", archive);
    m_RoutineSet.Save(archive);
    archive.WriteVector3(L"formationOffset", m_FormationOffset);
    archive.WriteBool(L"isIllusion", m_IsIllusion);
    archive.WriteFloat(L"illusionExpiryTime", m_IllusionExpiryTime);
    archive.WriteBool(L"isDocked", m_IsDocked);
}

CheckSum IFighter::GetCheckSum() const
{
    // Covers the same fields that Save writes, so a new field that affects the simulation belongs
    // in both.
    return CheckSum::FromEntity(m_pSquad) + CheckSum(m_RoutineSet.GetCheckSum()) +
           CheckSum::FromVector3(m_FormationOffset) + CheckSum::FromBool(m_IsIllusion) +
           CheckSum::FromFloat(m_IllusionExpiryTime) + CheckSum::FromBool(m_IsDocked);
}

} // namespace Yarv
