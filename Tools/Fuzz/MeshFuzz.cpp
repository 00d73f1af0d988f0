// Fuzz target: the mesh file reader and what the game does with a mesh it accepted.
// See README.md for how to run it.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Tools/Fuzz/FuzzRecord.h"

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the float form of a text file; the rest is the file, header included.
    const bool isBitExact = size > 0 && (data[0] & 1) != 0;
    const std::wstring path = Fuzz::WriteInputFile("mesh.mesh", size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    FileArchiveSystem system;
    FileArchive* pArchive = system.OpenForRead(path.c_str(), isBitExact);
    if (pArchive != nullptr)
    {
        Mesh mesh(Mesh::TextureLoadInfo{});
        const wchar_t* reason = nullptr;
        if (mesh.LoadData(*pArchive, &reason))
        {
            // An accepted mesh must be safe to pick, to walk and to write again.
            float distance = 0.0f;
            int triangleIndex = -1;
            mesh.Intersect(Ray(Vector3(0.0f, 0.0f, -1000.0f), Vector3(0.0f, 0.0f, 1.0f)), &distance, &triangleIndex);
            for (int i = 0; i <= mesh.GetNumMeshPoints(); ++i)
            {
                mesh.GetMeshPoint(i);
            }
            mesh.GetData().ComputeCachedVertexIndices();
        }
        system.CloseArchive(pArchive);
    }
    Fuzz::RemoveInputFile(path);
    return 0;
}
