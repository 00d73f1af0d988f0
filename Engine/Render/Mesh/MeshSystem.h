#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/FixedString.h"

#include <string>
#include <unordered_map>

namespace Yarv
{

// The owner of every mesh. Callers ask for a mesh by name and share it by reference count; the
// file "<title>.mesh" is found through the data search path in the "Mesh" data folder, read once
// and kept for the rest of the run, even at no reference. Where a name's file lies (or that it lies
// nowhere) is looked up once between start and stop: a ship's death asks for its debris meshes by
// name, and each look-up walks the data search path on disk. Reading can be deferred while the entity
// definitions are loaded (SetLoadImmediately) and done in one pass later (LoadAllMeshData).
//
// Mock mode stands in for every mesh when real ones are not wanted (tests, tools): each request
// gets a new stand-alone mesh holding only a bounding radius, matching extents and one point per
// mock name, freed when released.
//
// Started by the core's start chain after the textures, stopped by its reverse chain.
class MeshSystem : public StartableSystem, public D3D9DeviceChangeCallback
{
public:
    static constexpr int MAX_MESHES = 800;

    // Told after each mesh whose render info was just made (the loading screen's progress).
    class RenderInfoCreatedFunctor
    {
    public:
        virtual ~RenderInfoCreatedFunctor() = default;
        virtual void OnRenderInfoCreated() = 0;
    };

    MeshSystem();
    ~MeshSystem() override;

    MeshSystem(const MeshSystem&) = delete;
    MeshSystem& operator=(const MeshSystem&) = delete;

    bool Setup();
    // Every mesh must be released by now; each goes back to the pool.
    void ShutDown();

    // The shared mesh of that name with one reference more, or null (reported) when no file of
    // that name exists, the file was refused or the system holds its 800 meshes already.
    Mesh* GetMesh(const wchar_t* name, const Mesh::TextureLoadInfo& textureLoadInfo);
    // Drops one reference; a stand-alone (mock) mesh is freed.
    void ReleaseMesh(Mesh* pMesh);
    bool DoesMeshFileExist(const wchar_t* name) const;

    void SetLoadImmediately(bool isLoadImmediately) { m_IsLoadImmediately = isLoadImmediately; }
    bool IsLoadImmediately() const { return m_IsLoadImmediately; }
    // Reads every mesh whose data was deferred.
    void LoadAllMeshData();
    // Render info of every mesh without it, in vector order, telling the functor after each (the
    // loading screen). Nothing in mock mode, nor on a device whose frames reach no screen.
    void CreateAllRenderInfo(RenderInfoCreatedFunctor* pFunctor);

    bool IsMock() const { return m_IsMock; }
    void SetMock(float boundingRadius, const DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1>& pointNames);
    // Leaves mock mode (tests that turned it on put the system back).
    void ClearMock();

    int GetNumMeshes() const { return m_MeshPtrVector.Size(); }
    Mesh* GetMesh(int index) const { return m_MeshPtrVector[index]; }
    // Seconds spent reading mesh files since start-up.
    double GetTotalLoadTime() const { return m_TotalLoadSeconds; }
    void LogMeshMemory() const;

    // Meshes live in the managed pool: only creation and destruction concern them. A device whose
    // frames reach no screen (a headless run) gets no render info up front; a mesh drawn there
    // all the same makes its own.
    void OnCreateDevice() override;
    void OnDestroyDevice() override;

private:
    bool ResolveName(FixedString<260>& path, const wchar_t* name, bool isReported) const;
    void LoadMeshData(Mesh& mesh);
    void CreateLoadedRenderInfo(Mesh& mesh);
    bool IsKeepingRenderInfo() const;

    bool m_IsMock = false;
    float m_MockBoundingRadius = 0.0f;
    DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1> m_MockPointNames;
    bool m_IsLoadImmediately = true;
    FixedVector<Mesh*, MAX_MESHES> m_MeshPtrVector;
    // The same meshes by the path of their file, which names one mesh.
    std::unordered_map<std::wstring, Mesh*> m_MeshesByPath;
    Pool m_MeshPool;
    FixedString<260> m_MeshFolderPath;
    // By name as asked: the file found, or empty where none was. Kept from start to stop, since the
    // search path only changes with a restart of the engine's systems.
    mutable std::unordered_map<std::wstring, std::wstring> m_ResolvedNames;
    D3D9* m_pDeviceOwner = nullptr;
    double m_TotalLoadSeconds = 0.0;
};

extern MeshSystem g_MeshSystem;

} // namespace Yarv
