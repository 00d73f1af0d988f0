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
    if (m_IsSoundLooping && m_Sound.HasChannel())
    {
        GameSound::StopEntitySound(m_Sound);
    }
    // Placeholder: a running particle simulation is released here, with the particle system.
}

void AttachedEffect::Init(const AttachedEffectInfo& info, EffectParent* pParent, float startDelay)
{
    SetStartDelay(startDelay);
    if (pParent != nullptr)
    {
        pParent->AddChild(this);
    }
    m_Info = info;
    // Placeholder: the particle simulation is set up here from the definition, with the owner, the
    // offset, the orientation, the keep-alive and the three flags, with the particle system.
    if (NeedsToBeKeptAlive() && m_Info.soundName[0] != 0)
    {
        const SoundData* const pData = g_SoundSystem.FindSoundData(m_Info.soundName);
        m_IsSoundLooping = pData != nullptr && pData->IsLooping();
        m_Sound.SetName(m_IsSoundLooping ? m_Info.soundName : L"");
    }
}

void AttachedEffect::OnStart()
{
    // Placeholder: the particle simulation starts here (a one-shot at once), with the particle
    // system; until it exists a kept-alive effect runs unseen and a one-shot ends at once.
    m_IsSimulationRunning = NeedsToBeKeptAlive() && m_Info.definitionName[0] != 0;
    if (m_IsSoundLooping)
    {
        GameSound::UpdateEntitySound(*m_Info.pOwner, m_Sound);
    }
    else
    {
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
    // Placeholder: the particle simulation is kept alive (restarted when it lapsed), with the
    // particle system.
    m_IsSimulationRunning = m_Info.definitionName[0] != 0;
    if (m_IsSoundLooping)
    {
        GameSound::UpdateEntitySound(*m_Info.pOwner, m_Sound);
    }
}

void AttachedEffect::Stop()
{
    m_IsSimulationRunning = false;
    RequestStop();
}

bool AttachedEffect::IsFinished() const
{
    if (NeedsToBeKeptAlive())
    {
        return IsStarted() && IsStopRequested();
    }
    return !m_IsSimulationRunning;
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
        const wchar_t* const rest = String::GetLength(name) >= prefixLength ? name + prefixLength : L"";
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
    return true;
}

} // namespace Yarv
