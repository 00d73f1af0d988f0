/*
 * Groups the particle lists of running simulations and draws them. A list is filed once, when it
 * is registered: under the meshes if its emitter has a mesh, else under its shader effect and,
 * within that, its pair of textures. Drawing walks these groups and then the particles linked from
 * each list, turning stored positions into camera-relative ones. Particles of attached emitters
 * are stored in their simulation's frame, so they also need its render basis, which must be
 * brought up to date for the same camera first. Lists are held by address and must stay in place
 * until they are unregistered.
 */
#include "Kt/Render/Particle/ParticleRenderer.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/EntityMeshRenderer.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/Particle/ParticleEmitter.h"
#include "Kt/Render/Particle/ParticleSimulation.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// Absolute coordinates: where an attached particle sits in its simulation's frame.
Vector3 GetAbsolute(const GalaxyPosition& position)
{
    return position.GetAbsolute();
}

} // namespace

// Files the list by what its emitter holds at this moment. A mesh or texture that changes
// afterwards does not move the list to another group, so the emitter's resources have to be loaded
// before this call.
void ParticleRenderer::Register(EmitterParticles& list)
{
    const ParticleEmitter& emitter = *list.pEmitter;
    if (emitter.GetMesh() != nullptr)
    {
        m_meshEmitterParticles.push_back(&list);
        return;
    }
    auto effectBucket = std::find_if(m_billboardParticleInfoPerPipelineEffectIDVector.begin(),
                                     m_billboardParticleInfoPerPipelineEffectIDVector.end(),
                                     [&](const BillboardParticleInfoPerPipelineEffectID& bucket)
                                     { return bucket.pipelineEffectID == emitter.m_PipelineEffectID; });
    if (effectBucket == m_billboardParticleInfoPerPipelineEffectIDVector.end())
    {
        BillboardParticleInfoPerPipelineEffectID bucket;
        bucket.pipelineEffectID = emitter.m_PipelineEffectID;
        m_billboardParticleInfoPerPipelineEffectIDVector.push_back(bucket);
        // The iterator was end() and push_back may have moved the storage, so it is taken again to
        // point at the new last element.
        effectBucket = m_billboardParticleInfoPerPipelineEffectIDVector.end() - 1;
    }
    const FileTexture* const pPrimary = emitter.GetPrimaryTexture();
    const FileTexture* const pSecondary = emitter.GetSecondaryTexture();
    // Both textures have to match, because one SetTextures call serves the whole bucket. Two
    // emitters that share a primary texture, one with a secondary and one without, land in
    // separate buckets.
    auto textureBucket =
        std::find_if(effectBucket->perTexture.begin(), effectBucket->perTexture.end(),
                     [&](const BillboardParticleInfoPerTexture& bucket)
                     { return bucket.pPrimaryTexture == pPrimary && bucket.pSecondaryTexture == pSecondary; });
    if (textureBucket == effectBucket->perTexture.end())
    {
        BillboardParticleInfoPerTexture bucket;
        bucket.pPrimaryTexture = pPrimary;
        bucket.pSecondaryTexture = pSecondary;
        effectBucket->perTexture.push_back(bucket);
        textureBucket = effectBucket->perTexture.end() - 1;
    }
    textureBucket->emitterParticles.push_back(&list);
}

// Retraces the choices made in Register, so the emitter must still have its mesh, if it had one,
// and the same effect ID. Textures are not compared: the list's address is looked up in the
// effect's texture buckets one after another, so a texture that has changed since does not hide
// it.
void ParticleRenderer::Unregister(EmitterParticles& list)
{
    const ParticleEmitter& emitter = *list.pEmitter;
    if (emitter.GetMesh() != nullptr)
    {
        const auto iFind = std::find(m_meshEmitterParticles.begin(), m_meshEmitterParticles.end(), &list);
        ASSERT_TEXT(iFind != m_meshEmitterParticles.end(), L"iFind != m_meshEmitterParticles.End()");
        // Tested apart from the assertion, because erasing end() is undefined behaviour.
        if (iFind != m_meshEmitterParticles.end())
        {
            m_meshEmitterParticles.erase(iFind);
        }
        return;
    }
    const auto iInfoPerPipelineEffectID = std::find_if(m_billboardParticleInfoPerPipelineEffectIDVector.begin(),
                                                       m_billboardParticleInfoPerPipelineEffectIDVector.end(),
                                                       [&](const BillboardParticleInfoPerPipelineEffectID& bucket) {
                                                           return bucket.pipelineEffectID == emitter.m_PipelineEffectID;
                                                       });
    ASSERT_TEXT(iInfoPerPipelineEffectID != m_billboardParticleInfoPerPipelineEffectIDVector.end(),
                L"iInfoPerPipelineEffectID != m_billboardParticleInfoPerPipelineEffectIDVector.End()");
    if (iInfoPerPipelineEffectID == m_billboardParticleInfoPerPipelineEffectIDVector.end())
    {
        return;
    }
    bool foundEmitter = false;
    std::vector<BillboardParticleInfoPerTexture>& perTexture = iInfoPerPipelineEffectID->perTexture;
    for (auto bucket = perTexture.begin(); bucket != perTexture.end(); ++bucket)
    {
        const auto iList = std::find(bucket->emitterParticles.begin(), bucket->emitterParticles.end(), &list);
        if (iList == bucket->emitterParticles.end())
        {
            continue;
        }
        bucket->emitterParticles.erase(iList);
        // An empty texture bucket goes away, so drawing sets no textures for it and its texture
        // pointers do not outlive their last user. The effect bucket stays even when it has no
        // textures left, and the next emitter with that effect reuses it.
        if (bucket->emitterParticles.empty())
        {
            // This invalidates the loop's iterator, so the loop has to end right after it.
            perTexture.erase(bucket);
        }
        foundEmitter = true;
        break;
    }
    ASSERT_TEXT(foundEmitter, L"foundEmitter");
}

// Meshes go first, so billboards are drawn after them whatever their distance from the camera.
void ParticleRenderer::Render(const GalaxyCamera& camera) const
{
    RenderMeshParticles(camera);
    RenderBillboardParticles(camera);
}

// Begin and End enclose a whole list, while the matrices, the color and the passes are repeated
// for each particle. Position and orientation are worked out on copies, so drawing leaves the
// simulation's state as it was.
void ParticleRenderer::RenderMeshParticles(const GalaxyCamera& camera) const
{
    for (const EmitterParticles* pList : m_meshEmitterParticles)
    {
        const ParticleEmitter& emitter = *pList->pEmitter;
        const ParticleSimulation& simulation = *pList->pSimulation;
        PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(emitter.m_PipelineEffectID);
        // Without an effect there is nothing to draw with, so the whole list is left out for this
        // frame.
        if (pEffect == nullptr)
        {
            continue;
        }
        pEffect->Begin();
        // The ship effect lights its particles as the entity the simulation names.
        const Entity* const pLightingEntity = emitter.m_PipelineEffectID == PipelineEffectID::KT_SHIP
                                                  ? simulation.GetController().GetLightingEntity()
                                                  : nullptr;
        // Lighting is set once for the list, as the entity is the same for all its particles. It
        // comes from the main view's mesh renderer, which is asked for only when the camera system
        // is running.
        if (pLightingEntity != nullptr && g_CameraSystem.IsStartedUp())
        {
            g_CameraSystem.GetEntityMeshRenderer(CameraID::MainView).SetLighting(*pEffect, *pLightingEntity);
        }
        for (const Particle* p = pList->pFirst; p != nullptr; p = p->pNext)
        {
            GalaxyPosition position = p->position;
            Matrix33 orientation = p->orientation;
            // Attached particles are stored relative to the simulation, so its basis is applied
            // here, at draw time, and they follow it as it moves. With an unrotated basis at (100,
            // 0, 0), a stored position of (0, 5, 0) becomes (100, 5, 0). Vectors multiply from the
            // left, so in the matrix product the particle's own rotation acts first and the basis
            // second.
            if (emitter.m_AreParticlesAttached)
            {
                const GalaxyBasis& basis = simulation.GetRenderBasis();
                position = basis.position + GetAbsolute(p->position) * basis.rotation;
                orientation = Matrix33::GetProduct(p->orientation, basis.rotation);
            }
            orientation.Orthonormalize();
            if (emitter.m_ParticlesRotate)
            {
                // The axis must be in the same space as the finished orientation. Type 0 spins
                // about the particle's own forward direction, type 1 turns the stored axis along
                // with the particle, and other values use the stored axis unturned, so that it
                // stays fixed however the particle is oriented.
                Vector3 axis = p->spinAxis;
                if (emitter.m_MeshParticleRotationAxisType == 0)
                {
                    axis = orientation.GetForward();
                }
                else if (emitter.m_MeshParticleRotationAxisType == 1)
                {
                    axis = p->spinAxis * orientation;
                }
                // A zero axis has no direction and cannot be normalized; such a particle keeps its
                // orientation without spin.
                if (axis.GetLengthSquared() > 0.0f)
                {
                    // The spin is the right-hand factor, so it is applied after the orientation,
                    // about an axis already expressed in the outer space.
                    orientation = Matrix33::GetProduct(
                        orientation, Matrix33::CreateRotationAboutAxis(axis.GetNormalized(), p->rotation));
                    orientation.Orthonormalize();
                }
            }
            // The translation is the offset between camera and particle, not an absolute position,
            // which keeps the numbers small enough for floats even when both are far from the
            // origin.
            const Matrix44 world = Matrix44::FromMatrix33AndPosition(
                orientation, GalaxyPosition::Difference(camera.GetPosition(), position));
            pEffect->SetMatrix(PipelineEffectParam::g_World, world);
            pEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection,
                               Matrix44::GetProduct(world, camera.GetViewProjection()));
            pEffect->SetColor(PipelineEffectParam::g_MeshColor, p->color);
            // The color's alpha is passed a second time as a separate parameter, so fading a
            // particle also drives this value in effects that read it.
            pEffect->SetFloat(PipelineEffectParam::g_ShieldPercent, p->color.a);
            pEffect->CommitChanges();
            Mesh* const pMesh = const_cast<Mesh*>(emitter.GetMesh());
            for (int pass = 0; pass < pEffect->GetNumPasses(); ++pass)
            {
                pEffect->BeginPass(pass);
                pMesh->Render(pEffect);
                pEffect->EndPass();
            }
        }
        pEffect->End();
    }
}

// Brings each particle to three things: a pair of axes for the quad, a camera-relative center and
// four texture coordinates. The camera's rotation is converted once, up front, because it is the
// same for every particle in the frame.
void ParticleRenderer::RenderBillboardParticles(const GalaxyCamera& camera) const
{
    const Matrix33& cameraRotation = camera.GetBasis().rotation;
    const Quaternion cameraQuaternion = cameraRotation.ToQuaternion();
    const Vector3 viewDirection = cameraRotation.GetForward();
    for (const BillboardParticleInfoPerPipelineEffectID& effectBucket :
         m_billboardParticleInfoPerPipelineEffectIDVector)
    {
        // Unregister leaves effect buckets behind when their last texture bucket goes, and
        // starting the effect for one of those would be wasted work.
        if (effectBucket.perTexture.empty())
        {
            continue;
        }
        g_Prim3D.StartTextured(effectBucket.pipelineEffectID, camera.GetViewProjection());
        for (const BillboardParticleInfoPerTexture& textureBucket : effectBucket.perTexture)
        {
            g_Prim3D.SetTextures(textureBucket.pPrimaryTexture, textureBucket.pSecondaryTexture);
            for (const EmitterParticles* pList : textureBucket.emitterParticles)
            {
                const ParticleSimulation& simulation = *pList->pSimulation;
                // The render matrix used below is refreshed only when the simulation becomes
                // visible, so for a hidden one it may be left from an earlier frame.
                if (!simulation.IsVisible())
                {
                    continue;
                }
                const ParticleEmitter& emitter = *pList->pEmitter;
                const bool isAttached = emitter.m_AreParticlesAttached;
                const Matrix33& basisRotation = simulation.GetRenderBasis().rotation;
                const Billboard::AnchorOffsets offsets{emitter.GetAnchorLeft(), emitter.GetAnchorTop(),
                                                       emitter.GetAnchorRight(), emitter.GetAnchorBottom()};
                for (const Particle* p = pList->pFirst; p != nullptr; p = p->pNext)
                {
                    Billboard::Axes axes;
                    // Camera-facing quads ignore the particle's orientation. The other two modes
                    // use it, and for attached particles it must first be turned by the
                    // simulation's basis, just as the position is.
                    switch (emitter.m_ParticleFacing)
                    {
                        case ParticleFacing::CameraFacing:
                            axes = Billboard::GetCameraFacingAxes(cameraQuaternion, p->rotation);
                            break;
                        case ParticleFacing::AboutForwardAxis:
                        {
                            const Vector3 forward =
                                isAttached ? p->orientation.GetForward() * basisRotation : p->orientation.GetForward();
                            axes = Billboard::GetAxialAxes(forward, viewDirection, p->rotation);
                            break;
                        }
                        case ParticleFacing::InOrientation:
                            axes = Billboard::GetCameraPlaneAxes(
                                isAttached ? Matrix33::GetProduct(p->orientation, basisRotation) : p->orientation,
                                p->rotation);
                            break;
                        default:
                            // The continue belongs to the particle loop, not the switch: a
                            // particle with an unknown facing is skipped instead of being drawn
                            // with axes that were not set.
                            ASSERT(false);
                            continue;
                    }
                    // Both branches end in the same camera-relative space. The render matrix
                    // already contains the offset from the camera, so attached particles need one
                    // multiplication, while free particles hold galaxy positions and have the
                    // camera's subtracted here.
                    const Vector3 position = isAttached ? GetAbsolute(p->position) * simulation.GetRenderMatrix()
                                                        : GalaxyPosition::Difference(camera.GetPosition(), p->position);
                    const Prim3D::TextureCoord coords[4] = {
                        {p->u[0], p->v[0]}, {p->u[1], p->v[1]}, {p->u[2], p->v[2]}, {p->u[3], p->v[3]}};
                    Billboard::Render(position, axes, offsets, p->width, p->height, p->color, p->color, coords);
                }
            }
        }
        g_Prim3D.Stop();
    }
}

} // namespace Yarv
