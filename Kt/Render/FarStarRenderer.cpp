/*
 * Walks a galaxy's star list and issues additive billboard batches for the stars visible to one
 * camera. Render filters the list, then hands a star first to RenderIcon, which draws a single
 * textured quad, and next to RenderFarIcons, which draws one batch per usable point list, faded by
 * the star's alpha. Positions begin as offsets from the camera and pass through the star's
 * GetPseudoCameraSpacePosition before drawing. The icon texture cache is the only state kept
 * between frames, and ShutDown releases it.
 */
#include "Kt/Render/FarStarRenderer.h"

#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/FarStarSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/SkyboxRenderer.h"

namespace Yarv
{

FarStarRenderer g_FarStarRenderer;

namespace
{

// Camera space has x right and y up, and the rotation's rows are those axes in galaxy space, so a
// quad spanned by rows 0 and 1 lies parallel to the screen.
Billboard::Axes GetFarStarAxes(const GalaxyCamera& camera)
{
    const Matrix33& rotation = camera.GetBasis().rotation;
    return Billboard::Axes{rotation.GetRow(0), rotation.GetRow(1)};
}

Vector3 GetStarFromCamera(const Entity& star, const GalaxyCamera& camera)
{
    return GalaxyPosition::DifferenceBySector(camera.GetPosition(), star.GetISpatialPtr()->GetSpatialPosition());
}

} // namespace

void FarStarRenderer::ShutDown()
{
    m_IconTextures.Release();
}

void FarStarRenderer::Render(int cameraID, uint32_t frameNumber, const GalaxyCamera& camera, const Galaxy& galaxy,
                             const FarStarSystem& farStars)
{
    const EntityList& stars = galaxy.GetStars();
    for (EntityList::ConstIterator i = stars.Begin(); i != stars.End(); ++i)
    {
        Entity* const pStar = *i;
        IStar* const pIStar = pStar->GetIStarPtr();
        // RenderIcon and RenderFarIcons dereference these two interfaces unchecked, so an entity
        // lacking either must be skipped here.
        if (pIStar == nullptr || pStar->GetISpatialPtr() == nullptr ||
            !pIStar->IsVisibleToCamera(cameraID, frameNumber))
        {
            continue;
        }
        RenderIcon(*pStar, camera, farStars);
        RenderFarIcons(*pStar, camera, farStars, g_SkyboxRenderer.GetStarProperties(pStar),
                       pIStar->GetFarIconAlpha(cameraID, frameNumber));
    }
}

void FarStarRenderer::RenderIcon(const Entity& star, const GalaxyCamera& camera, const FarStarSystem& farStars)
{
    const IStar& iStar = *star.GetIStarPtr();
    FileTexture* const pTexture = m_IconTextures.Get(iStar.GetStarDef().iconTextureName.GetText());
    const float width = farStars.GetStarIconWidth();
    // Leaving before Start keeps Start and Stop paired.
    if (pTexture == nullptr || width <= 0.0f)
    {
        return;
    }
    // The zero offset puts the icon on the star itself; RenderFarIcons passes a point's offset in
    // the same argument.
    const Vector3 position = iStar.GetPseudoCameraSpacePosition(
        GetStarFromCamera(star, camera), Vector3(0.0f, 0.0f, 0.0f), farStars.GetStarPseudoCameraSpaceMultiplier());
    g_Prim3D.Start(Primative::TRIANGLE, camera.GetViewProjection(), PipelineEffectID::PARTICLE_ADDITIVE, pTexture);
    Billboard::Render(position, GetFarStarAxes(camera), Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER), width,
                      width, Color(1.0f, 1.0f, 1.0f, 1.0f));
    g_Prim3D.Stop();
}

void FarStarRenderer::RenderFarIcons(const Entity& star, const GalaxyCamera& camera, const FarStarSystem& farStars,
                                     const SkyboxProperties* pProperties, float alpha)
{
    if (pProperties == nullptr || alpha <= 0.0f)
    {
        return;
    }
    const IStar& iStar = *star.GetIStarPtr();
    const Vector3 starFromCamera = GetStarFromCamera(star, camera);
    const Matrix33& orientation = star.GetISpatialPtr()->GetSpatialBasis().rotation;
    const Billboard::Axes axes = GetFarStarAxes(camera);
    const Billboard::AnchorOffsets centre = Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER);
    const float multiplier = farStars.GetStarPseudoCameraSpaceMultiplier();
    const Color color(1.0f, 1.0f, 1.0f, alpha);
    for (int list = 0; list < FarStarSystem::POINT_LIST_COUNT; ++list)
    {
        const FarStarSystem::FarStarPointVector& points = farStars.GetPointList(list);
        FileTexture* const pTexture = pProperties->m_farStarIconCloudTextures[list];
        // The texture is given to Start, so each list needs its own batch, and a list that is
        // empty or has no texture opens none.
        if (pTexture == nullptr || points.Size() == 0)
        {
            continue;
        }
        g_Prim3D.Start(Primative::TRIANGLE, camera.GetViewProjection(), PipelineEffectID::PARTICLE_ADDITIVE, pTexture);
        for (int i = 0; i < points.Size(); ++i)
        {
            const FarStarSystem::FarStarPoint& point = points[i];
            // Points are stored in the star's own axes; multiplying by its rotation makes the
            // spiral turn with the star.
            const Vector3 position =
                iStar.GetPseudoCameraSpacePosition(starFromCamera, point.position * orientation, multiplier);
            Billboard::Render(position, axes, centre, point.width, point.width, color);
        }
        g_Prim3D.Stop();
    }
}

} // namespace Yarv
