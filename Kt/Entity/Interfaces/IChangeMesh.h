#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The part of an entity that changes its mesh with its level, choosing among N meshes. For now it
// knows only its owner; the mesh choice comes with the change-mesh behaviour.
template <int N>
class IChangeMesh : public EntityInterface
{
public:
    static constexpr int MESH_COUNT = N;

    explicit IChangeMesh(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
