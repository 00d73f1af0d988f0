/*
 * Keeps registries of shared textures and passes device changes on to file textures, render
 * targets and the turbulence volume. A request reduces the name to its title and shares the entry
 * of that title, or finds the file, makes the texture and brings it up to the current device. The
 * matching release drops a reference and destroys the texture at zero. Setup registers the system
 * for device changes, and the registries must be empty again by ShutDown. The remaining methods
 * measure loaded textures for reports and on-screen statistics.
 */
#include "Engine/Render/Texture/TextureSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9Enum.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/GfxDevice.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

TextureSystem g_TextureSystem;

namespace
{
// The extensions a texture's file may have, in the order they are looked for.
const wchar_t* const TEXTURE_EXTENSIONS[] = {L".dds", L".tga", L".png"};
} // namespace

TextureSystem::~TextureSystem()
{
    ASSERT(m_FileTextures.Size() == 0);
    ASSERT(m_FileCubeTextures.Size() == 0);
}

bool TextureSystem::Setup()
{
    ASSERT(m_FileTextures.Size() == 0);
    ASSERT(m_FileCubeTextures.Size() == 0);
    ASSERT(m_RenderTargetTextures.Size() == 0);
    ASSERT(m_pTurbulenceTexture == NULL);
    m_WorkingDirectory = Directories::GetDirectoryPath(Directories::TEXTURES).GetText();
    m_pDeviceOwner = g_Core.GetD3D9();
    m_IsStartedUp = true;
    // With no device owner there is no callback to register, and GetSharedTexture skips its device
    // steps; sharing by name and reference count still works.
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->AddDeviceChangeCallback(this);
    }
    return true;
}

void TextureSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    // Holders must have released their textures by now: these asserts report leftovers, but
    // nothing here frees them.
    ASSERT(m_FileTextures.Size() == 0);
    ASSERT(m_FileCubeTextures.Size() == 0);
    ASSERT(m_RenderTargetTextures.Size() == 0);
    ASSERT(m_pTurbulenceTexture == NULL);
    if (m_pDeviceOwner != nullptr)
    {
        // Undoes the registration made in Setup; the pointer is cleared last because the call goes
        // through it.
        m_pDeviceOwner->RemoveDeviceChangeCallback(this);
        m_pDeviceOwner = nullptr;
    }
}

// Tries the extensions in table order, so with both brick.dds and brick.png present the .dds wins.
// The title is written even when no file is found; the path is then empty.
bool TextureSystem::FindTextureFile(const wchar_t* name, FixedString<256>& title, FixedString<256>& path) const
{
    // Only the title counts: a name from data never reaches outside the texture folder.
    FileSystem::GetFileTitle(title.GetStringBuffer(), name != nullptr ? name : L"");
    path = L"";
    if (title.GetLength() == 0)
    {
        return false;
    }
    for (const wchar_t* extension : TEXTURE_EXTENSIONS)
    {
        FixedString<256> fileName;
        String::Format(fileName.GetStringBuffer(), L"%s%s", title.GetText(), extension);
        DataFileSystem::Path found;
        // The path must be shorter than BUFFER_SIZE to leave room for its terminator; a longer one
        // is passed over and the next extension is tried.
        if (g_Core.GetDataFileSystem().FindFile(found, m_WorkingDirectory, fileName, false) &&
            found.GetLength() < path.BUFFER_SIZE)
        {
            path = found.GetText();
            return true;
        }
    }
    return false;
}

// Finds or makes the entry for a title and adds one reference for the caller either way. Titles
// alone are compared, so requests that differ only in folder or extension share one texture. A
// null name is treated as an empty one.
template <typename TextureType, int N, typename MakeTexture>
TextureType* TextureSystem::GetSharedTexture(FixedVector<TextureType*, N>& registry, const wchar_t* name,
                                             MakeTexture makeTexture)
{
    FixedString<256> title;
    FileSystem::GetFileTitle(title.GetStringBuffer(), name != nullptr ? name : L"");
    for (TextureType** ppTexture = registry.Begin(); ppTexture != registry.End(); ++ppTexture)
    {
        if (String::Compare((*ppTexture)->GetName(), title) == 0)
        {
            (*ppTexture)->AddRef();
            return *ppTexture;
        }
    }
    ASSERT(registry.Size() < N);
    // Tested before anything is made, so a full registry returns null with nothing to free. Titles
    // already registered are still shared, as the loop above comes first.
    if (registry.Size() >= N)
    {
        return nullptr;
    }
    FixedString<256> path;
    const bool isFound = FindTextureFile(name, title, path);
    // A missing file still gets an entry, marked as not valid, so later requests for the same
    // title share it instead of searching the disk again.
    if (!isFound)
    {
        LOG(L"*** TextureSystem could not find file (%s) within TextureSystem's working directory (%s).\n",
            title.GetText(), L"Textures");
    }
    TextureType* pTexture = makeTexture(path, title, isFound);
    // A texture made after the device has missed the device's own notifications, so create and
    // reset are replayed here, in that order, before the caller gets it.
    if (m_pDeviceOwner != nullptr && m_pDeviceOwner->GetDevice() != nullptr)
    {
        pTexture->OnCreateDevice();
        pTexture->OnResetDevice();
    }
    registry.PushBack(pTexture);
    // The count starts at 0, so a new texture leaves with 1, the caller's reference; the registry
    // itself holds none.
    pTexture->AddRef();
    return pTexture;
}

FileTexture* TextureSystem::GetFileTexture(const wchar_t* name, bool hasMipMaps, int qualitySettingIndex)
{
    FileTexture::LoadOptions options;
    options.hasMipMaps = hasMipMaps;
    options.qualitySettingIndex = qualitySettingIndex;
    options.fixedQuality = -1;
    // ReadImageInfo runs inside the factory, so the image information is read before
    // GetSharedTexture calls OnCreateDevice. Capturing the options by reference holds because the
    // factory is used only during this call.
    return GetSharedTexture(m_FileTextures, name,
                            [&options](const FixedString<256>& path, const FixedString<256>& title, bool isFound)
                            {
                                FileTexture* pTexture = new FileTexture(path, title, options, isFound);
                                if (isFound)
                                {
                                    pTexture->ReadImageInfo();
                                }
                                return pTexture;
                            });
}

FileTexture* TextureSystem::GetFileTexture(const wchar_t* name, bool hasMipMaps)
{
    FileTexture* pTexture = GetFileTexture(name, hasMipMaps, -1);
    return pTexture;
}

// With two holders, the first release lowers the count to 1 and returns early; the second reaches
// 0 and destroys the texture, after which no pointer to it may be used.
void TextureSystem::ReleaseFileTexture(FileTexture* pTexture)
{
    ASSERT_TEXT(pTexture != NULL, L"pFileTexture != NULL");
    if (pTexture == nullptr)
    {
        return;
    }
    if (pTexture->GetRefCount() <= 0)
    {
        // Given back once too often: the registry no longer holds it.
        ASSERT_TEXT(pTexture->GetRefCount() > 0, L"refCount > 0");
        return;
    }
    if (pTexture->DropRef() > 0)
    {
        return;
    }
    // The texture leaves the registry before it is deleted, so neither a notification nor a later
    // request for its title can reach a dead pointer.
    FileTexture** ppFound = m_FileTextures.Find(pTexture);
    ASSERT_TEXT(ppFound != m_FileTextures.End(), L"i != pCollection->End()");
    if (ppFound != m_FileTextures.End())
    {
        m_FileTextures.Erase(ppFound);
    }
    // Takes the steps of creation backwards: lost answers reset, destroy answers create, both
    // while the object still exists.
    pTexture->OnLostDevice();
    pTexture->OnDestroyDevice();
    delete pTexture;
}

FileCubeTexture* TextureSystem::GetFileCubeTexture(const wchar_t* name)
{
    // A new texture comes back with a count of exactly 1, which is how the assert below tells it
    // from a shared one.
    FileCubeTexture* pTexture =
        GetSharedTexture(m_FileCubeTextures, name,
                         [](const FixedString<256>& path, const FixedString<256>& title, bool isFound)
                         { return new FileCubeTexture(path, title, isFound); });
    // A missing cube file is reported when its texture is made, not at each later share.
    ASSERT_TEXT(pTexture == nullptr || pTexture->GetRefCount() > 1 || pTexture->IsValid(), L"isValid");
    return pTexture;
}

void TextureSystem::ReleaseFileCubeTexture(FileCubeTexture* pTexture)
{
    ASSERT_TEXT(pTexture != NULL, L"pFileTexture != NULL");
    // The order of the tests matters: null is ruled out before the count is read, and DropRef,
    // which changes the count, runs only on a positive one.
    if (pTexture == nullptr || pTexture->GetRefCount() <= 0 || pTexture->DropRef() > 0)
    {
        return;
    }
    FileCubeTexture** ppFound = m_FileCubeTextures.Find(pTexture);
    ASSERT_TEXT(ppFound != m_FileCubeTextures.End(), L"i != pCollection->End()");
    if (ppFound != m_FileCubeTextures.End())
    {
        m_FileCubeTextures.Erase(ppFound);
    }
    pTexture->OnLostDevice();
    pTexture->OnDestroyDevice();
    delete pTexture;
}

void TextureSystem::CreateTurbulenceTexture()
{
    // There is one volume and no reference count: a second call while it exists asserts and keeps
    // the first.
    ASSERT_TEXT(m_pTurbulenceTexture == NULL, L"m_pTurbulenceTexture == NULL");
    if (m_pTurbulenceTexture != nullptr)
    {
        return;
    }
    m_pTurbulenceTexture = new Noise3DTexture;
    if (m_pDeviceOwner != nullptr && m_pDeviceOwner->GetDevice() != nullptr)
    {
        m_pTurbulenceTexture->OnCreateDevice();
        m_pTurbulenceTexture->OnResetDevice();
    }
}

void TextureSystem::DestroyTurbulenceTexture()
{
    if (m_pTurbulenceTexture == nullptr)
    {
        return;
    }
    m_pTurbulenceTexture->OnLostDevice();
    m_pTurbulenceTexture->OnDestroyDevice();
    delete m_pTurbulenceTexture;
    // Cleared so that later device notifications skip it and CreateTurbulenceTexture can make a
    // new one.
    m_pTurbulenceTexture = nullptr;
}

// Stores the pointer without taking ownership and sends no notification for a device that already
// exists. The caller must remove the texture before destroying it. Null is ignored, and so is a
// texture that finds the list full, after an assert.
void TextureSystem::AddRenderTargetTexture(Texture* pTexture)
{
    ASSERT(m_RenderTargetTextures.Size() < MAX_RENDER_TARGET_TEXTURES);
    if (m_RenderTargetTextures.Size() < MAX_RENDER_TARGET_TEXTURES && pTexture != nullptr)
    {
        m_RenderTargetTextures.PushBack(pTexture);
    }
}

void TextureSystem::RemoveRenderTargetTexture(Texture* pTexture)
{
    if (m_RenderTargetTextures.Contains(pTexture))
    {
        m_RenderTargetTextures.Remove(pTexture);
    }
}

// Rebuilds device textures in place: the FileTexture objects and their counts stay, so holders
// keep their pointers. A device texture taken earlier from GetD3DTexture must be fetched again.
void TextureSystem::ReloadFileTextures()
{
    for (FileTexture** ppTexture = m_FileTextures.Begin(); ppTexture != m_FileTextures.End(); ++ppTexture)
    {
        (*ppTexture)->OnDestroyDevice();
        (*ppTexture)->OnCreateDevice();
    }
}

// The member pointer names a method of the base, but the call through it is still virtual, so each
// texture runs its own override.
void TextureSystem::NotifyTextures(void (Texture::*pNotify)())
{
    for (FileTexture** ppTexture = m_FileTextures.Begin(); ppTexture != m_FileTextures.End(); ++ppTexture)
    {
        ((*ppTexture)->*pNotify)();
    }
    for (Texture** ppTexture = m_RenderTargetTextures.Begin(); ppTexture != m_RenderTargetTextures.End(); ++ppTexture)
    {
        ((*ppTexture)->*pNotify)();
    }
}

// Placeholder: the render-to-texture helpers of the bloom post-process (surfaces of the screen size
// divided by their divisors) join these notifications after the textures, made and freed with the
// device, once the post-process exists.
void TextureSystem::OnCreateDevice()
{
    NotifyTextures(&Texture::OnCreateDevice);
    if (m_pTurbulenceTexture != nullptr)
    {
        m_pTurbulenceTexture->OnCreateDevice();
    }
}

void TextureSystem::OnDestroyDevice()
{
    NotifyTextures(&Texture::OnDestroyDevice);
    if (m_pTurbulenceTexture != nullptr)
    {
        m_pTurbulenceTexture->OnDestroyDevice();
    }
}

// Render targets are reset by NotifyTextures and then lost and reset again below; the lost call in
// between keeps the two resets paired. File textures and the turbulence volume are reset once.
void TextureSystem::OnResetDevice()
{
    NotifyTextures(&Texture::OnResetDevice);
    if (m_pTurbulenceTexture != nullptr)
    {
        m_pTurbulenceTexture->OnResetDevice();
    }
    // Render targets follow the new screen size.
    for (Texture** ppTexture = m_RenderTargetTextures.Begin(); ppTexture != m_RenderTargetTextures.End(); ++ppTexture)
    {
        (*ppTexture)->OnLostDevice();
        (*ppTexture)->OnResetDevice();
    }
}

void TextureSystem::OnLostDevice()
{
    NotifyTextures(&Texture::OnLostDevice);
    if (m_pTurbulenceTexture != nullptr)
    {
        m_pTurbulenceTexture->OnLostDevice();
    }
}

int TextureSystem::GetBitsPerPixel(Platform::GfxFormat format)
{
    return Platform::GetFormatBitsPerPixel(format);
}

float TextureSystem::GetTextureSizeInMB(const Platform::GfxTexture* pTexture)
{
    if (pTexture == nullptr)
    {
        return 0.0f;
    }
    const int bits = GetBitsPerPixel(pTexture->GetFormat());
    uint64_t bytes = 0;
    for (int level = 0; level < pTexture->GetLevelCount(); ++level)
    {
        // A 256 x 256 level at 32 bits gives 65536 * 32 / 8 = 262144 bytes, 0.25 MB. Multiplying
        // by the bits before dividing by 8 keeps formats below 8 bits from counting as nothing: 4
        // x 4 at 4 bits is 8 bytes. The product needs 64 bits, since 16384 x 16384 at 32 bits
        // reaches 2^33 before the division.
        bytes += static_cast<uint64_t>(pTexture->GetLevelWidth(level)) *
                 static_cast<uint64_t>(pTexture->GetLevelHeight(level)) * static_cast<uint64_t>(bits) / 8u *
                 static_cast<uint64_t>(pTexture->GetLevelDepth(level) * pTexture->GetFaceCount());
    }
    return static_cast<float>(static_cast<double>(bytes) / 1048576.0);
}

void TextureSystem::AddTextureToReport(const wchar_t* name, const Platform::GfxTexture* pTexture,
                                       DynamicVector<TextureReportRow, 1>& rows)
{
    // Once MAX_REPORT_ROWS rows exist, further textures are left out without notice, so the order
    // of the calls decides which ones are kept.
    if (pTexture == nullptr || rows.Size() >= MAX_REPORT_ROWS)
    {
        return;
    }
    TextureReportRow row;
    row.name = name;
    row.width = pTexture->GetWidth();
    row.height = pTexture->GetHeight();
    row.levelCount = pTexture->GetLevelCount();
    row.bitsPerPixel = GetBitsPerPixel(pTexture->GetFormat());
    row.megabytes = GetTextureSizeInMB(pTexture);
    rows.PushBack(row);
}

void TextureSystem::AddFileTexturesToReport(DynamicVector<TextureReportRow, 1>& rows) const
{
    for (FileTexture* const* ppTexture = m_FileTextures.Begin(); ppTexture != m_FileTextures.End(); ++ppTexture)
    {
        // Asked first because GetD3DTexture makes a placeholder for a texture still on its way,
        // and a report should not cause loading.
        if ((*ppTexture)->HasD3DTexture())
        {
            AddTextureToReport((*ppTexture)->GetName(), (*ppTexture)->GetD3DTexture(), rows);
        }
    }
}

void TextureSystem::RenderStatistics(DebugTextRender::StringInfoVector& list) const
{
    std::vector<const FileTexture*> textures;
    float total = 0.0f;
    for (FileTexture* const* ppTexture = m_FileTextures.Begin(); ppTexture != m_FileTextures.End(); ++ppTexture)
    {
        if ((*ppTexture)->HasD3DTexture())
        {
            textures.push_back(*ppTexture);
            total += GetTextureSizeInMB((*ppTexture)->GetD3DTexture());
        }
    }
    // Largest first; textures of equal size keep their registry order, so their lines do not swap
    // places from one call to the next.
    std::stable_sort(textures.begin(), textures.end(),
                     [](const FileTexture* pA, const FileTexture* pB)
                     { return GetTextureSizeInMB(pA->GetD3DTexture()) > GetTextureSizeInMB(pB->GetD3DTexture()); });
    DebugTextRender::AddWhiteString(list, L"%d textures using %.2f MB", static_cast<int>(textures.size()), total);
    DebugTextRender::AddWhiteString(list, L"%-40s %-20s %-20s %-20s %-20s", L"(Worst Textures)", L"Size(MB)",
                                    L"Dimensions", L"MipLevels", L"Format");
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // At most 25 textures are listed: with 26, the 25 rows are followed by "...", while with
        // exactly 25 the loop ends before this test. The total above still counts them all.
        if (i == 25)
        {
            DebugTextRender::AddWhiteString(list, L"...");
            break;
        }
        const Platform::GfxTexture* pTexture = textures[i]->GetD3DTexture();
        FixedString<64> dimensions;
        String::Format(dimensions.GetStringBuffer(), L"%d x %d", pTexture->GetWidth(), pTexture->GetHeight());
        DebugTextRender::AddWhiteString(list, L"%-40s %-20.2f %-20s %-20d %-20s", textures[i]->GetName(),
                                        GetTextureSizeInMB(pTexture), dimensions.GetText(), pTexture->GetLevelCount(),
                                        D3D9Enum::GetFormatName(pTexture->GetFormat()));
    }
    int queued = 0;
    int finished = 0;
    // Takes the loader's lock, which the worker holds while it reads a file, so the statistics may
    // wait for one texture. Both counts are also 0 when background loading is switched off.
    m_BackgroundLoader.GetStatus(queued, finished);
    if (queued == 0 && finished == 0)
    {
        DebugTextRender::AddWhiteString(list, L"Background loader is empty.");
    }
    else
    {
        DebugTextRender::AddWhiteString(list, L"Background loader has %d queued and %d finished.", queued, finished);
    }
}

} // namespace Yarv
