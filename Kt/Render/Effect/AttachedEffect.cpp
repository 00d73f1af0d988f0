/*
 * Ties one particle simulation and its sound to an owner entity, in one of two modes chosen by
 * keepAlive. A one-shot effect starts its simulation in OnStart and is finished when that
 * simulation is gone; a kept-alive one starts it in the first KeepAlive after the start and is
 * finished once a stop is requested. Init must come first, since the later calls dereference the
 * owner it stores. The free function at the end matches mesh points by name and hands them to a
 * callback.
 */
#include "Kt/Render/Effect/AttachedEffect.h"

#include "Engine/Debug/Report.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Render/Effect/EffectParent.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

// Null names become empty strings. The info stores the pointers and not the text, so the strings
// must outlive it and the effects initialised from it.
AttachedEffectInfo::AttachedEffectInfo(const wchar_t* definition, Entity* pOwnerEntity,
                                       const GalaxyPositionOffset& offsetValue,
                                       const GalaxyOrientation& orientationValue, const wchar_t* sound,
                                       int32_t keepAliveValue)
    : definitionName(definition != nullptr ? definition : L""), pOwner(pOwnerEntity), offset(offsetValue),
      orientation(orientationValue), soundName(sound != nullptr ? sound : L""), keepAlive(keepAliveValue),
      isPersistent(keepAliveValue == 1)
{
}

AttachedEffectInfo AttachedEffectInfo::MakeExhaust(const wchar_t* definition, Entity* pOwner,
                                                   const GalaxyPositionOffset& offset,
                                                   const GalaxyOrientation& orientation)
{
    AttachedEffectInfo info(definition, pOwner, offset, orientation, L"", 1);
    info.overrideColor = 1;
    info.useShipPhysics = 1;
    return info;
}

AttachedEffect::~AttachedEffect()
{
    // m_Sound gets a name only for a looping sound; a one-shot sound is played through the effect
    // system and is not stopped here.
    if (m_IsSoundLooping && m_Sound.HasChannel())
    {
        GameSound::StopEntitySound(m_Sound);
    }
    m_Simulation.Stop();
}

void AttachedEffect::Init(const AttachedEffectInfo& info, EffectParent* pParent, float startDelay)
{
    SetStartDelay(startDelay);
    if (pParent != nullptr)
    {
        pParent->AddChild(this);
    }
    // Stored before the steps below, because NeedsToBeKeptAlive and the simulation's setup read
    // the member.
    m_Info = info;
    m_Definition.SetName(m_Info.definitionName);
    m_Simulation.Setup(m_Info.orientation, m_Info.offset, m_Info.pOwner, m_Info.keepAlive, m_Info.overrideColor,
                       m_Info.useShipPhysics, m_Info.useDistanceToTarget);
    // Only a kept-alive effect can loop its sound; a one-shot effect plays its sound once from
    // OnStart, whatever the sound data says. A name without sound data counts as not looping.
    if (NeedsToBeKeptAlive() && m_Info.soundName[0] != 0)
    {
        const SoundData* const pData = g_SoundSystem.FindSoundData(m_Info.soundName);
        m_IsSoundLooping = pData != nullptr && pData->IsLooping();
        m_Sound.SetName(m_IsSoundLooping ? m_Info.soundName : L"");
    }
}

void AttachedEffect::OnStart()
{
    // A one-shot shows at once; a kept-alive one starts at its holder's first refresh.
    if (!NeedsToBeKeptAlive())
    {
        m_Simulation.Start(m_Definition, 0.0f);
        // Nothing ran before this start, so a start offset is applied here.
        ApplyStartOffset(false);
    }
    if (m_IsSoundLooping)
    {
        GameSound::UpdateEntitySound(*m_Info.pOwner, m_Sound);
    }
    else
    {
        // Played once per start: a simulation that KeepAlive starts again does not repeat it.
        g_EffectSystem.PlaySoundAtEntity(*m_Info.pOwner, m_Info.soundName, m_Info.offset);
    }
}

void AttachedEffect::Update(float)
{
    if (m_IsSoundLooping)
    {
        GameSound::UpdateEntitySound(*m_Info.pOwner, m_Sound);
    }
}

void AttachedEffect::KeepAlive()
{
    if (!IsStarted())
    {
        return;
    }
    ASSERT_TEXT(NeedsToBeKeptAlive(), L"NeedsToBeKeptAlive()");
    // Also starts the simulation again when it lapsed unrefreshed.
    const bool hadSimulation = m_Simulation.HasSimulation();
    m_Simulation.KeepAlive(m_Definition, 0.0f);
    // The flag was read before the refresh, so the offset applies only if this very refresh
    // brought the simulation into being.
    ApplyStartOffset(hadSimulation);
    if (m_IsSoundLooping)
    {
        GameSound::UpdateEntitySound(*m_Info.pOwner, m_Sound);
    }
}

void AttachedEffect::ApplyStartOffset(bool hadSimulation)
{
    // With an offset of 2, the first refresh that creates a simulation runs it 2 seconds ahead and
    // clears the offset; a later restart after a lapse begins at zero. If no simulation came into
    // being, the offset is kept for the next attempt.
    if (!hadSimulation && m_Simulation.HasSimulation() && m_StartOffset > 0.0f)
    {
        m_Simulation.RunAhead(m_StartOffset);
        m_StartOffset = 0.0f;
    }
}

void AttachedEffect::Stop()
{
    // Dropping the simulation finishes a one-shot effect, while the stop request is what finishes
    // a kept-alive one.
    m_Simulation.Stop();
    RequestStop();
}

void AttachedEffect::SetOverrideColor(const Color& color)
{
    // Kept even when the effect does not tint its particles, so GetOverrideColor returns the last
    // colour set.
    m_OverrideColor = color;
    if (m_Info.overrideColor == 1)
    {
        m_Simulation.SetOverrideColor(color);
    }
}

void AttachedEffect::SetEmitCountLimit(int count, bool isLimited)
{
    m_EmitCountLimit = count;
    m_IsEmitCountLimited = isLimited;
    m_Simulation.SetEmitCountLimit(isLimited, count);
}

bool AttachedEffect::IsFinished() const
{
    // A kept-alive effect may lack a simulation before its first refresh or after a lapse, so that
    // alone must not end it. A stop requested before the start takes effect only once it has
    // started.
    if (NeedsToBeKeptAlive())
    {
        return IsStarted() && IsStopRequested();
    }
    return !m_Simulation.HasSimulation();
}

bool ForEachMeshPointNamed(const Entity& entity, const wchar_t* effectLabel, const wchar_t* prefix, int maxCount,
                           MeshPointEffectCallback& callback)
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(&entity);
    if (pMesh == nullptr || !pMesh->GetData().isLoaded)
    {
        return false;
    }
    const int prefixLength = String::GetLength(prefix);
    int count = 0;
    for (int i = 0; i < pMesh->GetNumMeshPoints(); ++i)
    {
        const wchar_t* const name = pMesh->GetMeshPoint(i).m_DataString.GetText();
        if (String::Find(name, prefix) == nullptr)
        {
            continue;
        }
        // With the prefix "Exhaust", the name "Exhaust2" gives "2", and a name equal to the prefix
        // gives an empty rest.
        const wchar_t* const rest = String::GetLength(name) >= prefixLength ? name + prefixLength : L"";
        // With maxCount 2 and four matching points, the first two reach the callback and the other
        // two are each reported, as the loop carries on.
        if (count >= maxCount)
        {
            Report::ErrorBox(L"*** No more room for '%s' effect.\n\nEntity: %s\nMesh: %s\nMesh Point: %s\nEffect "
                             L"Name: %s\nMax Count: %d\n",
                             effectLabel, entity.GetEntityDef()->GetName().GetText(),
                             pMesh->GetData().fileName.GetText(), name, rest, maxCount);
            continue;
        }
        callback.OnMeshPoint(i, rest);
        ++count;
    }
    // True says only that the mesh could be searched; there may have been no matching point.
    return true;
}

} // namespace Yarv
