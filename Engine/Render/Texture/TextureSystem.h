#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Render/Texture/RenderToTextureHelper.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/Texture/TextureBackgroundLoader.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// One line of the texture memory report.
struct TextureReportRow
{
    FixedString<256> name;
    int width = 0;
    int height = 0;
    int levelCount = 0;
    int bitsPerPixel = 0;
    float megabytes = 0.0f;
};

// The owner of every texture the program draws with. Callers ask for a texture by name and share
// it by reference count; the name's title is looked up as "<title>.dds", then ".tga", then ".png" in
// the "Textures" data folder, so "ship", "ship.tga" and "Textures/ship.dds" are one texture (and
// "Ship" another). A texture whose file is missing stays registered with no device texture and
// draws untextured; it is logged once. The system follows the device through every change and
// reloads every file texture when the quality options change.
//
// Started in the engine's chain after the audio and before the meshes; every owner must have given
// its textures back before it stops.
class TextureSystem : public StartableSystem, public D3D9DeviceChangeCallback
{
public:
    static constexpr int MAX_FILE_TEXTURES = 2000;
    static constexpr int MAX_FILE_CUBE_TEXTURES = 10;
    static constexpr int MAX_RENDER_TARGET_TEXTURES = 200;
    static constexpr int MAX_RENDER_TO_TEXTURE_HELPERS = 8;
    static constexpr int MAX_REPORT_ROWS = 1000;

    TextureSystem() = default;
    ~TextureSystem() override;

    bool Setup();
    void ShutDown();

    // The shared texture of the name with one reference more; the first request decides how it
    // loads. Without a setting the quality is Highest.
    FileTexture* GetFileTexture(const wchar_t* name, bool hasMipMaps, int qualitySettingIndex);
    FileTexture* GetFileTexture(const wchar_t* name, bool hasMipMaps);
    // Gives one reference back; at none the texture is released and deleted.
    void ReleaseFileTexture(FileTexture* pTexture);
    FileCubeTexture* GetFileCubeTexture(const wchar_t* name);
    void ReleaseFileCubeTexture(FileCubeTexture* pTexture);

    void CreateTurbulenceTexture();
    void DestroyTurbulenceTexture();
    Noise3DTexture* GetTurbulenceTexture() const { return m_pTurbulenceTexture; }

    // Textures that must be made again when the screen's size changes.
    void AddRenderTargetTexture(Texture* pTexture);
    void RemoveRenderTargetTexture(Texture* pTexture);

    // A helper the system keeps and makes again with the device and the screen's size: made at once
    // when the device exists. Null when all MAX_RENDER_TO_TEXTURE_HELPERS are taken (asserted).
    RenderToTextureHelper* CreateRenderToTextureHelper(const RenderToTextureHelper::Params& params);
    void DestroyRenderToTextureHelper(RenderToTextureHelper* pHelper);
    int GetRenderToTextureHelperCount() const { return m_RenderToTextureHelpers.Size(); }

    // Every file texture made again (the quality options changed).
    void ReloadFileTextures();
    void ReloadTextures() { ReloadFileTextures(); }

    int GetFileTextureCount() const { return m_FileTextures.Size(); }
    FileTexture* GetFileTextureAt(int index) const { return m_FileTextures[index]; }
    const wchar_t* GetWorkingDirectory() const { return m_WorkingDirectory; }
    TextureBackgroundLoader& GetBackgroundLoader() { return m_BackgroundLoader; }

    // The memory report.
    static int GetBitsPerPixel(Platform::GfxFormat format);
    static float GetTextureSizeInMB(const Platform::GfxTexture* pTexture);
    static void AddTextureToReport(const wchar_t* name, const Platform::GfxTexture* pTexture,
                                   DynamicVector<TextureReportRow, 1>& rows);
    void AddFileTexturesToReport(DynamicVector<TextureReportRow, 1>& rows) const;
    // The texture lines of the developer overlay.
    void RenderStatistics(DebugTextRender::StringInfoVector& list) const;

    void OnCreateDevice() override;
    void OnDestroyDevice() override;
    void OnResetDevice() override;
    void OnLostDevice() override;

    // The file of a texture name in the data search path: the title with ".dds", else ".tga", else
    // ".png". False when none exists (the path is then empty).
    bool FindTextureFile(const wchar_t* name, FixedString<256>& title, FixedString<256>& path) const;

private:
    // File textures, then render-target textures, in their registries' order.
    void NotifyTextures(void (Texture::*pNotify)());
    // Each helper made for the device's present screen size; false when there is no device.
    void CreateRenderToTextureHelpers();
    void DestroyRenderToTextureHelpers();
    // The shared texture of a name: a registered one gains a reference; otherwise a new one is made
    // by makeTexture(path, title, isFound), joined to the device when there is one, and registered.
    // Null when the registry is full.
    template <typename TextureType, int N, typename MakeTexture>
    TextureType* GetSharedTexture(FixedVector<TextureType*, N>& registry, const wchar_t* name, MakeTexture makeTexture);

    FixedString<256> m_WorkingDirectory;
    FixedVector<FileTexture*, MAX_FILE_TEXTURES> m_FileTextures;
    FixedVector<FileCubeTexture*, MAX_FILE_CUBE_TEXTURES> m_FileCubeTextures;
    FixedVector<Texture*, MAX_RENDER_TARGET_TEXTURES> m_RenderTargetTextures;
    FixedVector<RenderToTextureHelper*, MAX_RENDER_TO_TEXTURE_HELPERS> m_RenderToTextureHelpers;
    Noise3DTexture* m_pTurbulenceTexture = nullptr;
    TextureBackgroundLoader m_BackgroundLoader;
    D3D9* m_pDeviceOwner = nullptr;
};

extern TextureSystem g_TextureSystem;

} // namespace Yarv
