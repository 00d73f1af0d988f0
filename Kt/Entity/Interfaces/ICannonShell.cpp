/*
 * Flies a shell at its target planet and delivers the impact. Launch sets speed, place, owner and
 * target; each Update then raises the speed, moves the shell and calls Impact once the planet's
 * centre has been passed or the target is gone. Impact applies the buff, plays sound and effects,
 * and releases the shell as its last step. The target is a plain pointer, so ForgetEntity has to
 * be called when that planet leaves the galaxy; the next Update then ends the shell without a hit.
 */
#include "Kt/Entity/Interfaces/ICannonShell.h"
#include "Kt/Core/GameEventText.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Sound/GameSound.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// The impact point lies this close to straight below the shell.
constexpr float IMPACT_ANGLE_VARIANCE = 0.001f;

} // namespace

// The text lengths all use TEXT_SIZE, the buffer size of AssetName, so each read fits its field.
// Save writes the same labels in the same order.
void ICannonShellDefinition::Load(Archive& archive)
{
    archive.ReadFloat(L"acceleration", acceleration);
    archive.ReadFloat(L"startingSpeed", startingSpeed);
    archive.ReadFloat(L"maxSpeed", maxSpeed);
    archive.ReadSingleLine(L"buffToApplyOnImpact", buffToApplyOnImpact);
    archive.ReadString(L"planetImpactEffectName", planetImpactEffectName.GetText(), TEXT_SIZE);
    archive.ReadBlock(L"planetImpactSounds", planetImpactSounds);
    archive.ReadFloat(L"planetImpactCameraShakeMaxSize", planetImpactCameraShakeMaxSize);
    archive.ReadFloat(L"planetImpactCameraShakeStrength", planetImpactCameraShakeStrength);
    archive.ReadFloat(L"planetImpactCameraShakeDuration", planetImpactCameraShakeDuration);
    archive.ReadString(L"meshName", meshName.GetText(), TEXT_SIZE);
    archive.ReadString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.ReadString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.ReadString(L"nameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"descStringID", descStringID.GetText(), TEXT_SIZE);
    archive.ReadBool(L"renderMesh", renderMesh);
}

void ICannonShellDefinition::Save(Archive& archive) const
{
    archive.WriteFloat(L"acceleration", acceleration);
    archive.WriteFloat(L"startingSpeed", startingSpeed);
    archive.WriteFloat(L"maxSpeed", maxSpeed);
    archive.WriteSingleLine(L"buffToApplyOnImpact", buffToApplyOnImpact);
    archive.WriteString(L"planetImpactEffectName", planetImpactEffectName.GetText(), TEXT_SIZE);
    archive.WriteBlock(L"planetImpactSounds", planetImpactSounds);
    archive.WriteFloat(L"planetImpactCameraShakeMaxSize", planetImpactCameraShakeMaxSize);
    archive.WriteFloat(L"planetImpactCameraShakeStrength", planetImpactCameraShakeStrength);
    archive.WriteFloat(L"planetImpactCameraShakeDuration", planetImpactCameraShakeDuration);
    archive.WriteString(L"meshName", meshName.GetText(), TEXT_SIZE);
    archive.WriteString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.WriteString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.WriteString(L"nameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"descStringID", descStringID.GetText(), TEXT_SIZE);
    archive.WriteBool(L"renderMesh", renderMesh);
}

// The owner must have spatial, player and child interfaces, since they are used here without a
// test. The shell becomes a child of the planet it flies at, not of the place it starts from.
void ICannonShell::Launch(Entity* pTargetPlanet, int playerIndex, const GalaxyBasis& start)
{
    Entity* pOwner = GetOwner();
    m_Speed = m_pDefinition->startingSpeed;
    pOwner->GetISpatialModificationPtr()->SetSpatialBasis(start);
    pOwner->GetIPlayerOwnedPtr()->SetPlayerIndex(playerIndex, true);
    ASSERT_TEXT(pTargetPlanet != nullptr && pTargetPlanet->GetIPlanetPtr() != nullptr,
                L"_target->GetIPlanetPtr() != NULL");
    m_pTargetPlanet = pTargetPlanet;
    pOwner->GetIChildPtr()->SetParent(pTargetPlanet);
    Galaxy* pGalaxy = pOwner->GetGalaxy();
    // Compares the local player with the launcher, so the launcher's own machine raises no
    // warning.
    if (pGalaxy != nullptr && pGalaxy->GetPlayerSystem().GetActivePlayerIndex() != playerIndex)
    {
        const wchar_t* const shellName =
            m_pDefinition != nullptr ? GameEventText::Show(m_pDefinition->nameStringID.GetText()) : L"";
        pGalaxy->GetPlayerSystem().RaiseGameEvent(
            GameEvent(GameEventType::CannonShellDetected,
                      GameEventText::Format(L"IDS_GAMEMESSAGE_CANNONSHELLDETECTED", shellName).GetText(), pOwner));
    }
}

void ICannonShell::Update(float elapsed)
{
    // With a speed of 100, an acceleration of 50 and 0.1 seconds elapsed, the speed becomes 105.
    // The minimum also pulls a starting speed above the cap down to it on the first update.
    m_Speed = std::min(m_Speed + m_pDefinition->acceleration * elapsed, m_pDefinition->maxSpeed);
    const ISpatial* pPlanet = m_pTargetPlanet != nullptr ? m_pTargetPlanet->GetISpatialPtr() : nullptr;
    // Reached after ForgetEntity has cleared the target: Impact then finds no planet, applies
    // nothing and just releases the shell.
    if (pPlanet == nullptr)
    {
        Impact();
        return;
    }
    Entity* pOwner = GetOwner();
    GalaxyBasis basis = pOwner->GetISpatialPtr()->GetSpatialBasis();
    const GalaxyPosition& target = pPlanet->GetSpatialPosition();
    const Vector3 before = GalaxyPosition::Difference(basis.position, target).GetNormalized();
    // The whole speed each update: only the gain above is scaled by the elapsed time.
    basis.position = basis.position + before * m_Speed;
    // Stored before the test below, because Impact reads the shell's position from the owner and
    // not from this local basis.
    pOwner->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    // The direction to the planet flips once the centre lies behind the shell. From 30 away with a
    // speed of 50, the shell ends 20 beyond, the two directions are opposite and their dot product
    // is -1. No distance threshold is needed, so a fast shell cannot step over the planet
    // unnoticed.
    const Vector3 after = GalaxyPosition::Difference(basis.position, target).GetNormalized();
    if (Vector3::GetDot(before, after) < 0.0f)
    {
        Impact();
    }
}

// Called by Update as its last action in both branches, so nothing there touches the shell after
// it has been released.
void ICannonShell::Impact()
{
    Entity* pOwner = GetOwner();
    IPlanet* pPlanet = m_pTargetPlanet != nullptr ? m_pTargetPlanet->GetIPlanetPtr() : nullptr;
    if (pPlanet != nullptr)
    {
        CombatBuffs::ApplyImpactBuff(m_pTargetPlanet, m_pDefinition->buffToApplyOnImpact, pOwner,
                                     IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner));
        const Vector3 towardsShell = GalaxyPosition::Difference(pPlanet->GetPlanetBasis().position,
                                                                pOwner->GetISpatialPtr()->GetSpatialPosition())
                                         .GetNormalized();
        // Read after the impact buff has been applied. A total above 0 asks for a point on the
        // shield instead of the ground.
        const bool onShield =
            CombatBuffs::GetTotal(m_pTargetPlanet, CombatBuffs::Float::PlanetBombingDamageAbsorption) > 0.0f;
        // Drawn from the simulation's stream on every machine, with a window or without.
        const GalaxyPositionOffset impact =
            pPlanet->GetSurfaceImpactOffset(towardsShell, IMPACT_ANGLE_VARIANCE, onShield);
        // Kept outside the presenter block, like the impact point it uses, so both run without a
        // window too.
        GameSound::PlaySoundAtPosition(
            pPlanet->GetPlanetBasis().position.ApplyOffset(impact, pPlanet->GetPlanetBasis().rotation),
            m_pDefinition->planetImpactSounds.GetNextSoundID().GetText());
        // Shown only: the impact at that point facing outwards, and the camera shake.
        if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
        {
            // An offset of length 0 has no direction to normalize, so the effect then faces
            // straight up its y axis.
            const Vector3 outwards =
                impact.offset.GetLength() > 0.0f ? impact.offset.GetNormalized() : Vector3(0.0f, 1.0f, 0.0f);
            pPresenter->PlayEntityEffect(*m_pTargetPlanet, m_pDefinition->planetImpactEffectName.GetText(), impact,
                                         GalaxyOrientation(impact.space, outwards), true);
            pPresenter->ShakeCamera(*m_pTargetPlanet, m_pDefinition->planetImpactCameraShakeMaxSize,
                                    m_pDefinition->planetImpactCameraShakeStrength,
                                    m_pDefinition->planetImpactCameraShakeDuration);
        }
    }
    // Runs even when there was no planet to hit; otherwise a shell that lost its target would stay
    // in the galaxy and reach Impact on every update.
    if (Galaxy* pGalaxy = pOwner->GetGalaxy())
    {
        pGalaxy->ReleaseEntity(pOwner);
    }
}

// Compares addresses and never reads the entity, so it does nothing for entities other than the
// target.
void ICannonShell::ForgetEntity(const Entity* pEntity)
{
    if (m_pTargetPlanet == pEntity)
    {
        m_pTargetPlanet = nullptr;
    }
}

// The definition is not part of the save: it comes from the constructor, so the shell must have
// been created with it before this is called.
void ICannonShell::Load(Archive& archive)
{
    archive.ReadFloat(L"speed", m_Speed);
    ArchivableEntityPtr(&m_pTargetPlanet).Read(L"targetPlanet", archive);
}

void ICannonShell::Save(Archive& archive) const
{
    archive.WriteFloat(L"speed", m_Speed);
    ArchivableEntityPtr(&m_pTargetPlanet).Write(L"targetPlanet", archive);
}

// Sums the same two values that Save writes; a new saved field belongs here as well.
CheckSum ICannonShell::GetCheckSum() const
{
    return CheckSum::FromFloat(m_Speed) + CheckSum::FromEntity(m_pTargetPlanet);
}

} // namespace Yarv
