/*
 * Runs attached effects on entities behind integer handles that stay valid even when the effect
 * itself goes away. A handle is a slot index plus one, so 0 means that nothing was started. Start
 * fills a slot and Create makes its effect, which is given the slot as its reference; when the
 * effect is released, the slot's pointer is cleared but the slot stays in use. KeepAlive then
 * makes the effect again from the values stored in the slot, and Stop frees the slot.
 */
#include "Kt/Render/Effect/MeshEffectSpawner.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Render/Effect/EffectSystem.h"

namespace Yarv
{

MeshEffectSpawner::~MeshEffectSpawner()
{
    // The effects refer to slots inside this object, so they have to be detached before it goes.
    StopAll();
}

MeshEffectSpawner::Slot* MeshEffectSpawner::GetSlot(int effect)
{
    const int index = effect - 1;
    return index >= 0 && index < MAX_HANDLES && m_Slots[index].isUsed ? &m_Slots[index] : nullptr;
}

AttachedEffect* MeshEffectSpawner::GetEffect(int effect) const
{
    const int index = effect - 1;
    return index >= 0 && index < MAX_HANDLES && m_Slots[index].isUsed ? m_Slots[index].pEffect : nullptr;
}

// Counts slots in use, including those whose effect is gone for the moment.
int MeshEffectSpawner::GetNumHandles() const
{
    int count = 0;
    for (const Slot& slot : m_Slots)
    {
        count += slot.isUsed ? 1 : 0;
    }
    return count;
}

// Reads everything from the slot, so it serves both a first start and a later remake. A negative
// mesh point index means no point, and the offset and orientation keep their defaults; any other
// index needs a loaded mesh that has that point.
bool MeshEffectSpawner::Create(Slot& slot, float startDelay)
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(slot.pEntity);
    GalaxyPositionOffset offset;
    GalaxyOrientation orientation;
    if (slot.meshPointIndex >= 0)
    {
        if (pMesh == nullptr || !pMesh->GetData().isLoaded || slot.meshPointIndex >= pMesh->GetNumMeshPoints())
        {
            return false;
        }
        const Mesh::Point& point = pMesh->GetMeshPoint(slot.meshPointIndex);
        offset = GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, point.m_Position);
        orientation = GalaxyOrientation(GALAXY_SPACE_RELATIVE, point.m_Orientation);
    }
    const AttachedEffectInfo info(slot.particleName.GetText(), slot.pEntity, offset, orientation, L"", 1);
    AttachedEffect* const pEffect = g_EffectSystem.CreateAttachedEffect(nullptr, info, slot.type, startDelay);
    if (pEffect == nullptr)
    {
        return false;
    }
    slot.pEffect = pEffect;
    pEffect->SetReference(&slot);
    return true;
}

int MeshEffectSpawner::Start(Entity& entity, const wchar_t* particleName, int meshPointIndex,
                             AttachedEffectType::Enum type, float startDelay)
{
    // A free slot, searched from where the last one was taken.
    for (int tried = 0; tried < MAX_HANDLES; ++tried)
    {
        // The search wraps round the array. With m_NextFree at 5 and slots 5 and 6 in use, slot 7
        // is taken, handle 8 is returned and the next search begins at 8.
        const int index = (m_NextFree + tried) % MAX_HANDLES;
        Slot& slot = m_Slots[index];
        if (slot.isUsed)
        {
            continue;
        }
        slot.pEntity = &entity;
        slot.particleName = particleName != nullptr ? particleName : L"";
        slot.meshPointIndex = meshPointIndex;
        slot.type = type;
        if (!Create(slot, startDelay))
        {
            return 0;
        }
        // Marked only after Create succeeded, so a failed start leaves the slot free.
        slot.isUsed = true;
        m_NextFree = (index + 1) % MAX_HANDLES;
        return index + 1;
    }
    return 0;
}

int MeshEffectSpawner::StartFlairEffect(Entity& entity, const wchar_t* particleName, int meshPointIndex,
                                        float startOffset)
{
    const int effect = Start(entity, particleName, meshPointIndex, AttachedEffectType::Buff, 0.0f);
    // A failed start gave handle 0, for which GetEffect returns null.
    if (AttachedEffect* const pEffect = GetEffect(effect))
    {
        pEffect->SetStartOffset(startOffset);
    }
    return effect;
}

int MeshEffectSpawner::StartBuildEffect(Entity& entity, const wchar_t* particleName, int meshPointIndex)
{
    return Start(entity, particleName, meshPointIndex, AttachedEffectType::PersistentDamage, 0.0f);
}

// Takes no slot and returns no handle, so neither KeepAlive nor Stop can reach this effect.
void MeshEffectSpawner::PlayAttachedEffect(Entity& entity, const wchar_t* effectName)
{
    const AttachedEffectInfo info(effectName, &entity, GalaxyPositionOffset(), GalaxyOrientation(), L"", 0);
    g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::Buff, 0.0f);
}

void MeshEffectSpawner::KeepAlive(int effect)
{
    Slot* const pSlot = GetSlot(effect);
    if (pSlot == nullptr)
    {
        return;
    }
    // Its entity still asks for it: an effect that was evicted is made again.
    if (pSlot->pEffect == nullptr && !Create(*pSlot, 0.0f))
    {
        // The handle stays valid after a failed remake, so the next call tries again, for instance
        // once the mesh has loaded.
        return;
    }
    pSlot->pEffect->KeepAlive();
}

void MeshEffectSpawner::Stop(int effect)
{
    Slot* const pSlot = GetSlot(effect);
    if (pSlot == nullptr)
    {
        return;
    }
    if (AttachedEffect* const pEffect = pSlot->pEffect)
    {
        pEffect->Stop();
        // Detached so that a later release of this effect cannot clear the pointer of a slot that
        // has since been given to another.
        pEffect->ClearReference(pSlot);
    }
    pSlot->isUsed = false;
    pSlot->pEntity = nullptr;
}

void MeshEffectSpawner::StopAll()
{
    for (int i = 0; i < MAX_HANDLES; ++i)
    {
        Stop(i + 1);
    }
}

} // namespace Yarv
