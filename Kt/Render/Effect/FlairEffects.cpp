/*
 * Holds the one presenter that mesh effects are sent to; the pointer is not owned, and null means
 * none.
 */
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv::MeshEffectPresentation
{

namespace
{

MeshEffectPresenter* s_pMeshEffectPresenter = nullptr;

} // namespace

void SetPresenter(MeshEffectPresenter* pPresenter)
{
    s_pMeshEffectPresenter = pPresenter;
}

MeshEffectPresenter* GetPresenter()
{
    return s_pMeshEffectPresenter;
}

} // namespace Yarv::MeshEffectPresentation
