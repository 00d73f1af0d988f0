#include "Engine/Render/Mesh/MeshSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/String.h"

namespace Yarv
{

MeshSystem g_MeshSystem;

// The pool's block lives as long as the system, so that a tool may ask for a mesh by its path
// before the system starts.
MeshSystem::MeshSystem() : m_MeshPool(sizeof(Mesh), MAX_MESHES)
{
    m_MeshPool.SetCanExceedMaxNumElements(false);
}

MeshSystem::~MeshSystem()
{
    ASSERT(m_MeshPtrVector.Size() == 0);
}

bool MeshSystem::Setup()
{
    ASSERT(m_MeshPtrVector.Size() == 0);
    m_pDeviceOwner = g_Core.GetD3D9();
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->AddDeviceChangeCallback(this);
    }
    m_MeshFolderPath = Directories::GetDirectoryPath(Directories::MESH);
    m_ResolvedNames.clear();
    m_TotalLoadSeconds = 0.0;
    m_IsStartedUp = true;
    return true;
}

void MeshSystem::ShutDown()
{
    // Meshes asked for by their path before the start are released as well.
    const bool wasStarted = BeginShutDown();
    for (int i = 0; i < m_MeshPtrVector.Size(); ++i)
    {
        Mesh* const pMesh = m_MeshPtrVector[i];
        ASSERT(pMesh->GetRefCount() == 0);
        // A mesh still held is dropped all the same: the system that owns it is going away.
        while (pMesh->GetRefCount() > 0)
        {
            pMesh->DropRef();
        }
        pMesh->ReleaseRenderInfo();
        m_MeshPool.Delete(pMesh);
    }
    m_MeshPtrVector.Clear();
    m_MeshesByPath.clear();
    if (!wasStarted)
    {
        return;
    }
    // The core destroys its device owner only after the engine systems have stopped.
    if (m_pDeviceOwner != nullptr && m_pDeviceOwner == g_Core.GetD3D9())
    {
        m_pDeviceOwner->RemoveDeviceChangeCallback(this);
        m_pDeviceOwner = nullptr;
    }
    m_MeshFolderPath = L"";
    m_ResolvedNames.clear();
}

bool MeshSystem::ResolveName(FixedString<260>& path, const wchar_t* name, bool isReported) const
{
    if (m_MeshFolderPath.GetLength() == 0 && FileSystem::DoesFileExist(name))
    {
        path = name;
        return true;
    }
    const auto known = m_ResolvedNames.find(name);
    if (known != m_ResolvedNames.end())
    {
        if (known->second.empty())
        {
            if (isReported)
            {
                Report::ErrorBox(L"Could not find Mesh: %s\n", name);
            }
            return false;
        }
        path = known->second.c_str();
        return true;
    }
    // Only the title counts, so a name from a definition can never reach outside the mesh folder.
    FixedString<260> title;
    FileSystem::GetFileTitle(title.GetStringBuffer(), name);
    FixedString<260> fileName;
    String::Format(fileName.GetStringBuffer(), L"%s.mesh", title.GetText());
    DataFileSystem::Path found;
    const bool isFound = g_Core.GetDataFileSystem().FindFile(found, m_MeshFolderPath, fileName, false);
    m_ResolvedNames.emplace(name, isFound ? found.GetText() : L"");
    if (!isFound)
    {
        if (isReported)
        {
            Report::ErrorBox(L"Could not find Mesh: %s\n", name);
        }
        return false;
    }
    path = found.GetText();
    return true;
}

bool MeshSystem::DoesMeshFileExist(const wchar_t* name) const
{
    FixedString<260> path;
    return ResolveName(path, name, false);
}

Mesh* MeshSystem::GetMesh(const wchar_t* name, const Mesh::TextureLoadInfo& textureLoadInfo)
{
    if (m_IsMock)
    {
        Mesh* const pMesh = new Mesh(textureLoadInfo);
        Mesh::Data& data = pMesh->GetData();
        data.fileName = name;
        data.isLoaded = true;
        data.BoundingRadius = m_MockBoundingRadius;
        // Sizes and boxes follow the radius, so that code reading them sees a sound mesh.
        data.MaxBoundingExtents = Vector3(m_MockBoundingRadius, m_MockBoundingRadius, m_MockBoundingRadius);
        data.MinBoundingExtents = -data.MaxBoundingExtents;
        data.ComputeDerivedBounds();
        data.m_Points.Resize(m_MockPointNames.Size(), false);
        for (int i = 0; i < m_MockPointNames.Size(); ++i)
        {
            data.m_Points.PushBackDefault()->m_DataString = m_MockPointNames[i];
        }
        pMesh->SetStandalone();
        return pMesh;
    }

    FixedString<260> path;
    if (!ResolveName(path, name, true))
    {
        return nullptr;
    }
    const auto held = m_MeshesByPath.find(path.GetText());
    Mesh* pMesh = held != m_MeshesByPath.end() ? held->second : nullptr;
    if (pMesh == nullptr)
    {
        ASSERT(m_MeshPtrVector.Size() < MAX_MESHES);
        if (m_MeshPtrVector.Size() >= MAX_MESHES)
        {
            return nullptr;
        }
        pMesh = m_MeshPool.New<Mesh>(textureLoadInfo);
        pMesh->GetData().fileName = path;
        m_MeshPtrVector.PushBack(pMesh);
        m_MeshesByPath.emplace(path.GetText(), pMesh);
    }
    if (m_IsLoadImmediately && !pMesh->GetData().isLoaded)
    {
        LoadMeshData(*pMesh);
    }
    if (pMesh->HasLoadFailed())
    {
        return nullptr;
    }
    pMesh->AddRef();
    return pMesh;
}

void MeshSystem::LoadMeshData(Mesh& mesh)
{
    const int64_t start = Platform::GetNanoseconds();
    mesh.LoadData();
    m_TotalLoadSeconds += Platform::NanosecondsToSeconds(Platform::GetNanoseconds() - start);
}

void MeshSystem::ReleaseMesh(Mesh* pMesh)
{
    ASSERT(pMesh != NULL);
    if (pMesh == nullptr)
    {
        return;
    }
    if (pMesh->IsStandalone())
    {
        delete pMesh;
        return;
    }
    pMesh->DropRef();
}

void MeshSystem::LoadAllMeshData()
{
    for (int i = 0; i < m_MeshPtrVector.Size(); ++i)
    {
        if (!m_MeshPtrVector[i]->GetData().isLoaded)
        {
            LoadMeshData(*m_MeshPtrVector[i]);
        }
    }
}

// A mesh named while its data was put off (a reference entity's) is read before its render data is
// made from it; one whose file could not be read has nothing to draw.
void MeshSystem::CreateLoadedRenderInfo(Mesh& mesh)
{
    if (!mesh.GetData().isLoaded && !mesh.HasLoadFailed())
    {
        LoadMeshData(mesh);
    }
    if (mesh.GetData().isLoaded && !mesh.HasLoadFailed())
    {
        mesh.CreateRenderInfo();
    }
}

bool MeshSystem::IsKeepingRenderInfo() const
{
    return !m_IsMock && g_Core.IsDrawing();
}

void MeshSystem::CreateAllRenderInfo(RenderInfoCreatedFunctor* pFunctor)
{
    if (!IsKeepingRenderInfo())
    {
        return;
    }
    for (int i = 0; i < m_MeshPtrVector.Size(); ++i)
    {
        if (!m_MeshPtrVector[i]->HasInfoForRendering())
        {
            CreateLoadedRenderInfo(*m_MeshPtrVector[i]);
            if (pFunctor != nullptr)
            {
                pFunctor->OnRenderInfoCreated();
            }
        }
    }
}

void MeshSystem::OnCreateDevice()
{
    if (!IsKeepingRenderInfo())
    {
        return;
    }
    for (int i = 0; i < m_MeshPtrVector.Size(); ++i)
    {
        if (!m_MeshPtrVector[i]->HasInfoForRendering())
        {
            CreateLoadedRenderInfo(*m_MeshPtrVector[i]);
        }
    }
}

void MeshSystem::OnDestroyDevice()
{
    for (int i = 0; i < m_MeshPtrVector.Size(); ++i)
    {
        m_MeshPtrVector[i]->ReleaseRenderInfo();
    }
}

void MeshSystem::SetMock(float boundingRadius, const DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1>& pointNames)
{
    m_IsMock = true;
    m_MockBoundingRadius = boundingRadius;
    m_MockPointNames = pointNames;
    LOG(L"MeshSystem Mock: %s\n", L"TRUE");
}

void MeshSystem::ClearMock()
{
    m_IsMock = false;
    m_MockBoundingRadius = 0.0f;
    m_MockPointNames.Clear();
}

void MeshSystem::LogMeshMemory() const
{
    // A vertex's share of what a mesh holds, as the memory view has always counted it.
    constexpr double MEGABYTES_PER_VERTEX = 52.0 * 0.125 / (1024.0 * 1024.0);
    double total = 0.0;
    for (int i = 0; i < m_MeshPtrVector.Size(); ++i)
    {
        const Mesh::Data& data = m_MeshPtrVector[i]->GetData();
        const double megabytes = data.m_Vertices.Size() * MEGABYTES_PER_VERTEX;
        LOG(L"%s : %.2f mb\n", data.fileName.GetText(), megabytes);
        total += megabytes;
    }
    LOG(L"TotalSize : %.2f mb\n", total);
}

} // namespace Yarv
