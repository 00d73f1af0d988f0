/*
 * Runs an explosion along a timeline. SetUp picks one alternative of a group, Start sets the clock
 * to zero, and Update advances it, triggers the sub-explosions whose time has come and reports the
 * end. The finished and mesh queries read the same clock, so their answers change only as Update
 * runs. What is seen and heard goes through one presenter shared by all explosions; without it the
 * timeline runs just the same.
 */
#include "Kt/Render/Effect/ExplosionEffect.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"

namespace Yarv
{

namespace
{

// A game with a window installs the presenter that shows the particle bursts, shakes the main
// camera and plays the sounds (GameExplosionPresenter); a headless one only plays the sounds.
ExplosionPresenter* s_pExplosionPresenter = nullptr;

} // namespace

void ExplosionPresentation::SetPresenter(ExplosionPresenter* pPresenter)
{
    s_pExplosionPresenter = pPresenter;
}

ExplosionPresenter* ExplosionPresentation::GetPresenter()
{
    return s_pExplosionPresenter;
}

void ExplosionEffect::SetUp(const ExplosionEffectDefGroupRef* pGroupRef, Entity* pOwner)
{
    ASSERT_TEXT(m_pOwner == nullptr, L"owner == NULL");
    m_pOwner = pOwner;
    m_pGroupRef = pGroupRef;
    const ExplosionEffectDefGroup* const pGroup = pGroupRef != nullptr ? pGroupRef->Get() : nullptr;
    // The index is drawn whether or not a presenter is installed, so the deterministic stream
    // advances equally with and without a window. An empty group draws nothing.
    if (pGroup != nullptr && pGroup->definitions.Size() > 0)
    {
        m_DefinitionIndex = g_Core.GetDeterministicRandomStream().GetIndex(pGroup->definitions.Size());
    }
}

void ExplosionEffect::Start()
{
    m_IsStarted = true;
    m_TotalTimeElapsed = 0.0f;
}

// A negative index means that no alternative was drawn.
ExplosionEffectDef* ExplosionEffect::GetCurrentDefinition() const
{
    if (m_DefinitionIndex < 0 || m_pGroupRef == nullptr)
    {
        return nullptr;
    }
    ExplosionEffectDefGroup* const pGroup = m_pGroupRef->Get();
    if (pGroup == nullptr || pGroup->definitions.Size() == 0)
    {
        return nullptr;
    }
    // A reload may leave the group with fewer alternatives than when the index was drawn.
    return &pGroup->definitions[m_DefinitionIndex % pGroup->definitions.Size()];
}

bool ExplosionEffect::Update(float dt)
{
    if (!m_IsStarted)
    {
        return false;
    }
    const float t0 = m_TotalTimeElapsed;
    const float t1 = t0 + dt;
    bool hasEnded = false;
    if (ExplosionEffectDef* const pDef = GetCurrentDefinition())
    {
        for (int i = 0; i < pDef->subExplosions.Size(); ++i)
        {
            ExplosionEffectDef::SubExplosionDef& subExplosion = pDef->subExplosions[i];
            // The step includes its start but not its end, so neighbouring steps never trigger
            // twice. With steps of 0.25, a play time of 0.5 is passed over by the step from 0.25
            // to 0.5 and triggers in the next; a step of zero triggers nothing.
            if (t0 <= subExplosion.playTime && subExplosion.playTime < t1)
            {
                Trigger(subExplosion);
            }
        }
        // True for one step only, whereas IsFinished stays true. If a step ends exactly on the
        // total play time, IsFinished already holds, but the end is reported by the following
        // step.
        hasEnded = t0 <= pDef->totalPlayTime && pDef->totalPlayTime < t1;
    }
    m_TotalTimeElapsed = t1;
    return hasEnded;
}

void ExplosionEffect::Trigger(ExplosionEffectDef::SubExplosionDef& subExplosion) const
{
    ExplosionPresenter* const pPresenter = ExplosionPresentation::GetPresenter();
    if (pPresenter == nullptr || m_pOwner == nullptr)
    {
        return;
    }
    // An Effect entry shows particles and then shares the shake and sound below with a Sound
    // entry; other types do nothing.
    if (subExplosion.type == SubExplosionType::Effect)
    {
        pPresenter->PlayExplosionParticles(*m_pOwner, subExplosion.particleSystemName.GetText(), subExplosion.location);
    }
    else if (subExplosion.type != SubExplosionType::Sound)
    {
        return;
    }
    if (subExplosion.cameraShakeMaxSize > 0.0f && subExplosion.cameraShakeStrength != 0.0f)
    {
        pPresenter->ShakeCamera(*m_pOwner, subExplosion.cameraShakeMaxSize, subExplosion.cameraShakeStrength,
                                subExplosion.cameraShakeDuration);
    }
    pPresenter->PlaySoundAtEntity(*m_pOwner, subExplosion.explosionSounds.GetNextSoundID().GetText());
}

bool ExplosionEffect::IsFinished() const
{
    const ExplosionEffectDef* const pDef = m_IsStarted ? GetCurrentDefinition() : nullptr;
    // Without a start or a definition the explosion never counts as finished.
    return pDef != nullptr && pDef->totalPlayTime <= m_TotalTimeElapsed;
}

bool ExplosionEffect::IsMeshVisible() const
{
    const ExplosionEffectDef* const pDef = m_IsStarted ? GetCurrentDefinition() : nullptr;
    // The mesh is hidden from the moment the clock reaches the given time; without a start or a
    // definition it stays visible.
    return pDef == nullptr || pDef->makeMeshInvisibleTime > m_TotalTimeElapsed;
}

CheckSum ExplosionEffect::GetCheckSumValue() const
{
    const ExplosionEffectDef* const pDef = GetCurrentDefinition();
    return pDef != nullptr ? CheckSum::FromFloat(pDef->totalPlayTime) : CheckSum(0);
}

// Owner and group are not archived, so SetUp must supply them, and before Load, since it would
// draw a new index over the loaded one.
void ExplosionEffect::Load(Archive& archive)
{
    archive.ReadInt(L"defIndex", m_DefinitionIndex);
    archive.ReadBool(L"isStarted", m_IsStarted);
    archive.ReadFloat(L"totalTimeElapsed", m_TotalTimeElapsed);
    // A save names its alternative; a damaged one could name none that exists.
    if (m_DefinitionIndex < -1)
    {
        m_DefinitionIndex = -1;
    }
}

void ExplosionEffect::Save(Archive& archive) const
{
    archive.WriteInt(L"defIndex", m_DefinitionIndex);
    archive.WriteBool(L"isStarted", m_IsStarted);
    archive.WriteFloat(L"totalTimeElapsed", m_TotalTimeElapsed);
}

} // namespace Yarv
