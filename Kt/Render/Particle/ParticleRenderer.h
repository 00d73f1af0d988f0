#pragma once

#include "Engine/Render/PipelineEffect/PipelineEffectTypes.h"

#include <vector>

namespace Yarv
{

class FileTexture;
class GalaxyCamera;
struct EmitterParticles;

// Draws every live particle once a frame. Billboards are batched by shader effect and then by
// texture pair, so that one effect pass and one texture setting serve every emitter that shares
// them; the batches change only when a simulation starts or ends. Mesh particles are drawn one at a
// time. Nothing is sorted by depth: lists draw in registration order, particles in emission order.
class ParticleRenderer
{
public:
    struct BillboardParticleInfoPerTexture
    {
        const FileTexture* pPrimaryTexture = nullptr;
        const FileTexture* pSecondaryTexture = nullptr;
        std::vector<EmitterParticles*> emitterParticles;
    };

    struct BillboardParticleInfoPerPipelineEffectID
    {
        PipelineEffectID::Enum pipelineEffectID = PipelineEffectID::INVALID;
        std::vector<BillboardParticleInfoPerTexture> perTexture;
    };

    void Register(EmitterParticles& list);
    void Unregister(EmitterParticles& list);
    // Each simulation's visibility and render basis are set before.
    void Render(const GalaxyCamera& camera) const;

    const std::vector<BillboardParticleInfoPerPipelineEffectID>& GetBillboardBuckets() const
    {
        return m_billboardParticleInfoPerPipelineEffectIDVector;
    }
    const std::vector<EmitterParticles*>& GetMeshEmitterParticles() const { return m_meshEmitterParticles; }

private:
    void RenderMeshParticles(const GalaxyCamera& camera) const;
    void RenderBillboardParticles(const GalaxyCamera& camera) const;

    std::vector<BillboardParticleInfoPerPipelineEffectID> m_billboardParticleInfoPerPipelineEffectIDVector;
    std::vector<EmitterParticles*> m_meshEmitterParticles;
};

} // namespace Yarv
