#pragma once

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Render/Mesh/Mesh.h"

namespace Yarv::Testing
{

// A box about the origin: six faces of four vertices with the face's normal, two triangles each,
// all of material 0; the bounds computed from the vertices.
inline void BuildBoxMesh(Mesh::Data& data, const Vector3& halfExtents)
{
    data.m_Materials.Resize(1, false);
    data.m_Materials.PushBackDefault()->Diffuse = Color(1.0f, 0.4f, 0.2f, 1.0f);
    data.m_Vertices.Resize(24, false);
    data.m_Triangles.Resize(12, false);
    for (int axis = 0; axis < 3; ++axis)
    {
        for (const float sign : {1.0f, -1.0f})
        {
            const int b = (axis + 1) % 3;
            const int c = (axis + 2) % 3;
            Vector3 normal;
            normal[axis] = sign;
            const int first = data.m_Vertices.Size();
            const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
            for (const auto& corner : corners)
            {
                Mesh::Vertex vertex;
                vertex.position[axis] = sign * halfExtents[axis];
                vertex.position[b] = corner[0] * halfExtents[b];
                vertex.position[c] = corner[1] * halfExtents[c];
                vertex.normal = normal;
                vertex.u0 = vertex.u1 = corner[0] * 0.5f + 0.5f;
                vertex.v0 = vertex.v1 = corner[1] * 0.5f + 0.5f;
                data.m_Vertices.PushBack(vertex);
            }
            data.m_Triangles.PushBack({first, first + 1, first + 2, 0});
            data.m_Triangles.PushBack({first, first + 2, first + 3, 0});
        }
    }
    data.ComputeBounds();
    data.ComputeDerivedBounds();
}

// Writes the mesh's data to the path in the given archive form; false when it could not be opened.
inline bool WriteMeshFile(const wchar_t* path, Mesh& mesh, int kind, bool isBitExact = false)
{
    FileArchiveSystem& system = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = system.OpenForWrite(path, kind, isBitExact);
    if (pArchive == nullptr)
    {
        return false;
    }
    mesh.SaveData(*pArchive);
    system.CloseArchive(pArchive);
    return true;
}

} // namespace Yarv::Testing
