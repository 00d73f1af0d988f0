#pragma once

#include "Engine/Platform/GfxTypes.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

namespace Platform
{
class GfxTexture;
}

// How much of a texture is loaded: each step down drops one more of the largest mip levels.
namespace TextureQuality
{

enum Enum : int32_t
{
    Invalid = -1,
    Low,
    Medium,
    High,
    Highest,
    Count
};

// "Low", "Medium", "High", "Highest"; any other value asserts and has no name (null).
const wchar_t* ToString(Enum value);
// The largest mip levels a quality drops: Low 3, Medium 2, High 1, Highest 0.
int GetSkippedMipLevels(Enum value);

} // namespace TextureQuality

// The base of every texture of the program. Device objects are made and freed through the four
// device notifications, as every device-change callback does.
class Texture
{
public:
    virtual ~Texture() = default;

    virtual const wchar_t* GetName() const { return L"Texture (no name)"; }
    virtual Platform::GfxTexture* GetD3DTexture() const { return nullptr; }
    virtual void OnCreateDevice() {}
    virtual void OnDestroyDevice() {}
    virtual void OnResetDevice() {}
    virtual void OnLostDevice() {}
    // Level 0's size, 0 without a device texture.
    virtual int GetWidth() const;
    virtual int GetHeight() const;
};

// A texture loaded from a file in the "Textures" data folder, shared by name and reference count
// through the texture system. The first request decides how it loads: with or without its mip
// chain, and at the quality of a setting (or a fixed one). A texture with a quality setting made
// while the background loader accepts is read on the loader's thread; until it arrives, drawing it
// makes a small placeholder of its four smallest levels.
class FileTexture : public Texture
{
public:
    struct LoadOptions
    {
        bool hasMipMaps = true;
        int32_t qualitySettingIndex = -1;
        int32_t fixedQuality = -1;
    };

    struct ImageInfo
    {
        Platform::GfxFormat format = Platform::GfxFormat::UNKNOWN;
        int width = 0;
        int height = 0;
        int mipLevelCount = 0;
    };

    FileTexture(const wchar_t* fileName, const wchar_t* name, const LoadOptions& loadOptions, bool isValid);
    ~FileTexture() override;

    const wchar_t* GetName() const override { return m_Name; }
    const wchar_t* GetFileName() const { return m_FileName; }
    // Makes the placeholder of a texture still on its way from the loader.
    Platform::GfxTexture* GetD3DTexture() const override;
    void OnCreateDevice() override;
    void OnDestroyDevice() override;

    const LoadOptions& GetLoadOptions() const { return m_LoadOptions; }
    const ImageInfo& GetImageInfo() const { return m_ImageInfo; }
    bool IsValid() const { return m_IsValid; }
    int GetRefCount() const { return m_RefCount; }
    void AddRef() { ++m_RefCount; }
    // One reference back; the new count.
    int DropRef();
    TextureQuality::Enum GetEffectiveQuality() const;
    bool HasD3DTexture() const { return m_pD3DTexture != nullptr; }
    bool UsesBackgroundLoading() const { return m_UseBackgroundLoading; }
    int GetDemandCount() const { return m_DemandCount; }
    bool HasCopiedTexture() const { return m_HasCopiedTexture; }
    // Loads a texture still on its way at once (a mesh about to be drawn the first time).
    void EnsureLoaded();

    // Reads the file's header into the image information; false (reported) when it cannot.
    bool ReadImageInfo();

    // For the background loader, under its lock. Load: the picture read and prepared on the loader's
    // thread (its scratch copy); Copy: on the main thread, the scratch copy becomes the texture.
    void LoadInBackground();
    void CopyFromBackground();
    bool HasScratchCopy() const { return m_pScratch != nullptr; }
    void ReleaseScratchCopy();

private:
    // The picture of the file with the largest skippedLevels levels dropped, in a format the device
    // takes; false (reported) when the file cannot be read.
    bool BuildImage(int skippedLevels, bool isCompressionEnabled, Platform::GfxImage& image) const;
    Platform::GfxTexture* CreateDeviceTexture(const Platform::GfxImage& image, int levelCount) const;
    // Reads, prepares and makes a device texture in one go.
    Platform::GfxTexture* LoadDeviceTexture(int skippedLevels) const;

    FixedString<256> m_FileName;
    FixedString<256> m_Name;
    LoadOptions m_LoadOptions;
    int32_t m_RefCount = 0;
    ImageInfo m_ImageInfo;
    mutable Platform::GfxTexture* m_pD3DTexture = nullptr;
    bool m_IsValid = false;
    bool m_UseBackgroundLoading = false;
    Platform::GfxImage* m_pScratch = nullptr;
    mutable int32_t m_DemandCount = 0;
    bool m_HasCopiedTexture = false;
    // Taken on the main thread when queued, read on the loader's thread.
    int m_QueuedSkippedLevels = 0;
    bool m_IsQueuedCompressionEnabled = true;
};

// A cube texture (the skybox's reflections), shared by name and reference count.
class FileCubeTexture : public Texture
{
public:
    FileCubeTexture(const wchar_t* fileName, const wchar_t* name, bool isValid);
    ~FileCubeTexture() override;

    Platform::GfxTexture* GetD3DTexture() const override { return m_pD3DCubeTexture; }
    void OnCreateDevice() override;
    void OnDestroyDevice() override;

    const wchar_t* GetName() const override { return m_Name; }
    bool IsValid() const { return m_IsValid; }
    int GetRefCount() const { return m_RefCount; }
    void AddRef() { ++m_RefCount; }
    int DropRef();

private:
    FixedString<256> m_FileName;
    FixedString<256> m_Name;
    int32_t m_RefCount = 0;
    bool m_IsValid = false;
    Platform::GfxTexture* m_pD3DCubeTexture = nullptr;
};

// The one volume of turbulence ("turbulence.dds") that the entity and effect shaders sample.
class Noise3DTexture : public Texture
{
public:
    ~Noise3DTexture() override;

    Platform::GfxTexture* GetD3DTexture() const override { return m_pD3DVolumeTexture; }
    void OnResetDevice() override;
    void OnLostDevice() override;

    static constexpr const wchar_t* FILE_NAME = L"turbulence.dds";

private:
    Platform::GfxTexture* m_pD3DVolumeTexture = nullptr;
};

} // namespace Yarv
