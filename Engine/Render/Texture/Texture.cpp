/*
 * Turns picture files into device textures and lets them go again with the device. A FileTexture
 * takes one of two ways: it loads at once in OnCreateDevice, or it is queued, LoadInBackground
 * preparing the pixels in memory and CopyFromBackground making the device texture from them. Until
 * that copy is made, GetD3DTexture loads a reduced version on demand. Both ways share BuildImage
 * and CreateDeviceTexture. Cube and volume textures load directly, with the levels their files
 * hold. File and cube textures must get OnDestroyDevice before they are destroyed, as their
 * destructors only assert that the device texture is gone.
 */
#include "Engine/Render/Texture/Texture.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Texture/ImageFile.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/StringConvert.h"

namespace Yarv
{

namespace TextureQuality
{

const wchar_t* ToString(Enum value)
{
    switch (value)
    {
        case Low:
            return L"Low";
        case Medium:
            return L"Medium";
        case High:
            return L"High";
        case Highest:
            return L"Highest";
        default:
            break;
    }
    ASSERT(false);
    return nullptr;
}

// Each skipped level halves both sides, so a picture 1024 wide is loaded 128 wide at Low. Highest
// and unknown values skip nothing.
int GetSkippedMipLevels(Enum value)
{
    switch (value)
    {
        case Low:
            return 3;
        case Medium:
            return 2;
        case High:
            return 1;
        default:
            return 0;
    }
}

} // namespace TextureQuality

namespace
{

Platform::GfxDevice* GetDevice()
{
    return g_Core.GetD3D9() != nullptr ? g_Core.GetD3D9()->GetDevice() : nullptr;
}

// A device texture of the picture's size and format with that many levels; the picture's levels
// go in when the counts agree.
Platform::GfxTexture* MakeDeviceTexture(const Platform::GfxImage& image, int levelCount, const wchar_t* name)
{
    Platform::GfxDevice* pDevice = GetDevice();
    if (pDevice == nullptr)
    {
        return nullptr;
    }
    Platform::GfxTexture* pTexture =
        pDevice->CreateTexture(image.type, image.format, image.width, image.height, image.depth, levelCount);
    if (pTexture == nullptr)
    {
        return nullptr;
    }
    pTexture->SetDebugName(StringConvert::ToUtf8(name).c_str());
    // With differing counts the texture is still returned, but without pixels; CopyFromBackground
    // compares the same two counts and reports the difference.
    if (levelCount == image.levelCount)
    {
        for (int face = 0; face < image.faceCount; ++face)
        {
            for (int level = 0; level < image.levelCount; ++level)
            {
                const std::vector<uint8_t>& bytes = image.GetLevel(face, level);
                pTexture->SetLevelData(face, level, bytes.data(), bytes.size());
            }
        }
    }
    return pTexture;
}

// A device texture with all the levels of the picture in the file's bytes, when the picture is of
// that type (a cube or a volume); in a format the device takes.
Platform::GfxTexture* MakeDeviceTextureOfType(const std::vector<uint8_t>& bytes, Platform::GfxTextureType type,
                                              const wchar_t* name)
{
    Platform::GfxImage image;
    if (!ImageFile::Read(bytes.data(), bytes.size(), image) || image.type != type)
    {
        return nullptr;
    }
    Platform::GfxDevice* pDevice = GetDevice();
    // Without a device there is nothing to convert for: MakeDeviceTexture then returns null.
    if (pDevice != nullptr && !pDevice->SupportsTextureFormat(image.format))
    {
        ImageFile::ConvertToA8R8G8B8(image);
    }
    return MakeDeviceTexture(image, image.levelCount, name);
}

} // namespace

int Texture::GetWidth() const
{
    // This is the width of the device texture, so it shrinks with skipped levels, and where
    // GetD3DTexture loads on demand, asking for it can read a file.
    const Platform::GfxTexture* pTexture = GetD3DTexture();
    return pTexture != nullptr ? pTexture->GetWidth() : 0;
}

int Texture::GetHeight() const
{
    const Platform::GfxTexture* pTexture = GetD3DTexture();
    return pTexture != nullptr ? pTexture->GetHeight() : 0;
}

// The choice of loading way made here has to hold for the object's whole life, because creating,
// destroying and fetching the device texture all branch on it.
FileTexture::FileTexture(const wchar_t* fileName, const wchar_t* name, const LoadOptions& loadOptions, bool isValid)
    : m_FileName(fileName), m_Name(name), m_LoadOptions(loadOptions), m_IsValid(isValid)
{
    // Decided once: only textures with a quality setting made while the loader accepts go that way.
    m_UseBackgroundLoading =
        m_LoadOptions.qualitySettingIndex >= 0 && g_TextureSystem.GetBackgroundLoader().IsAccepting();
}

FileTexture::~FileTexture()
{
    ASSERT_TEXT(m_RefCount == 0, L"refCount == 0");
    ASSERT_TEXT(m_pD3DTexture == NULL, L"d3dTexture == NULL");
    // Only a prepared picture that was never copied is freed here; the device texture belongs to
    // OnDestroyDevice.
    delete m_pScratch;
}

// Only counts: nothing is freed at zero, and the remaining count goes back to the caller.
int FileTexture::DropRef()
{
    --m_RefCount;
    ASSERT(m_RefCount >= 0);
    return m_RefCount;
}

TextureQuality::Enum FileTexture::GetEffectiveQuality() const
{
    // A quality setting wins over a fixed quality, and with neither (index below zero, fixed
    // quality -1) the picture keeps all its levels. The setting is clamped to 0..3 before the
    // cast, so 7 counts as 3 and -2 as 0.
    if (m_LoadOptions.qualitySettingIndex >= 0)
    {
        const int value = Settings::GetInt(m_LoadOptions.qualitySettingIndex);
        return static_cast<TextureQuality::Enum>(value < 0 ? 0 : (value > 3 ? 3 : value));
    }
    if (m_LoadOptions.fixedQuality != -1)
    {
        return static_cast<TextureQuality::Enum>(m_LoadOptions.fixedQuality);
    }
    return TextureQuality::Highest;
}

// Takes the values from the file's header, before any level is skipped or generated. GetD3DTexture
// relies on the level count kept here; on failure the earlier values stay.
bool FileTexture::ReadImageInfo()
{
    std::vector<uint8_t> bytes;
    ImageFile::Info info;
    if (!ImageFile::ReadFileBytes(m_FileName, bytes) || !ImageFile::ReadInfo(bytes.data(), bytes.size(), info))
    {
        Report::ErrorBox(L"Could not extract Image Info from Texture: %s\n\nDoes the file exist?\n",
                         m_FileName.GetText());
        return false;
    }
    m_ImageInfo.format = info.format;
    m_ImageInfo.width = info.width;
    m_ImageInfo.height = info.height;
    m_ImageInfo.mipLevelCount = info.levelCount;
    return true;
}

// Works from the file, the load options and its arguments, and touches neither device nor
// settings. That lets LoadInBackground run it with the values saved when the texture was queued.
bool FileTexture::BuildImage(int skippedLevels, bool isCompressionEnabled, Platform::GfxImage& image) const
{
    std::vector<uint8_t> bytes;
    if (!ImageFile::ReadFileBytes(m_FileName, bytes) || !ImageFile::Read(bytes.data(), bytes.size(), image) ||
        image.type != Platform::GfxTextureType::TEXTURE_2D)
    {
        return false;
    }
    if (!isCompressionEnabled && Platform::IsCompressedFormat(image.format))
    {
        ImageFile::ConvertToA8R8G8B8(image);
    }
    if (m_LoadOptions.hasMipMaps)
    {
        if (image.levelCount == 1)
        {
            // GenerateMipChain handles just the two 32-bit formats, so other uncompressed pictures
            // are converted first. A compressed picture of one level passes through unchanged and
            // keeps that one level.
            if (image.format != Platform::GfxFormat::A8R8G8B8 && image.format != Platform::GfxFormat::X8R8G8B8 &&
                !Platform::IsCompressedFormat(image.format))
            {
                ImageFile::ConvertToA8R8G8B8(image);
            }
            ImageFile::GenerateMipChain(image);
        }
        // Comes after the chain is made, so that the quality also applies to files without one:
        // 512x512 has 10 levels, and skipping 2 leaves 128x128 with 8.
        ImageFile::SkipLevels(image, skippedLevels);
    }
    else
    {
        // Without mip maps the quality has no effect: the full-size level is kept whatever
        // skippedLevels says.
        ImageFile::KeepLevels(image, 1);
    }
    return true;
}

Platform::GfxTexture* FileTexture::CreateDeviceTexture(const Platform::GfxImage& image, int levelCount) const
{
    Platform::GfxDevice* pDevice = GetDevice();
    if (pDevice == nullptr)
    {
        return nullptr;
    }
    if (!pDevice->SupportsTextureFormat(image.format))
    {
        // A device without the file's format takes the picture as plain 32-bit colour.
        Platform::GfxImage converted = image;
        // Converts a copy, since the caller's picture is const.
        if (!ImageFile::ConvertToA8R8G8B8(converted))
        {
            return nullptr;
        }
        return MakeDeviceTexture(converted, levelCount, m_Name);
    }
    return MakeDeviceTexture(image, levelCount, m_Name);
}

Platform::GfxTexture* FileTexture::LoadDeviceTexture(int skippedLevels) const
{
    Platform::GfxImage image;
    Platform::GfxTexture* pTexture = nullptr;
    if (BuildImage(skippedLevels, Settings::GetBool(SettingIndex::TextureCompressionEnabled), image))
    {
        pTexture = CreateDeviceTexture(image, image.levelCount);
    }
    FixedString<512> text;
    String::Format(text.GetStringBuffer(), L"Can't create texture: %s", m_FileName.GetText());
    // One check covers both an unreadable picture and a device that could not make the texture.
    DX_VERIFY(pTexture != nullptr, text);
    return pTexture;
}

void FileTexture::OnCreateDevice()
{
    if (!m_IsValid)
    {
        return;
    }
    if (m_UseBackgroundLoading)
    {
        // Cleared for each new device, or EnsureLoaded would take the copy made for the previous
        // one as done.
        m_HasCopiedTexture = false;
        // Quality and compression are saved now, so a setting changed while the texture waits does
        // not alter the picture being prepared.
        m_QueuedSkippedLevels = TextureQuality::GetSkippedMipLevels(GetEffectiveQuality());
        m_IsQueuedCompressionEnabled = Settings::GetBool(SettingIndex::TextureCompressionEnabled);
        g_TextureSystem.GetBackgroundLoader().Enqueue(this);
        return;
    }
    m_pD3DTexture = LoadDeviceTexture(TextureQuality::GetSkippedMipLevels(GetEffectiveQuality()));
}

void FileTexture::OnDestroyDevice()
{
    if (m_UseBackgroundLoading)
    {
        // Taken out of the loader before the prepared picture is freed, because LoadInBackground
        // fills that same pointer.
        g_TextureSystem.GetBackgroundLoader().Remove(this);
        ReleaseScratchCopy();
    }
    delete m_pD3DTexture;
    m_pD3DTexture = nullptr;
}

Platform::GfxTexture* FileTexture::GetD3DTexture() const
{
    if (m_IsValid && m_UseBackgroundLoading && m_pD3DTexture == nullptr)
    {
        // Until the loader's copy arrives: the four smallest levels (a texture without a chain whole).
        const int skipped = m_ImageInfo.mipLevelCount - 4 > 0 ? m_ImageInfo.mipLevelCount - 4 : 0;
        // A file of 1024x1024 with 11 levels skips 7 and starts at 8x8. The result is kept, so
        // later calls return it without reading the file again.
        m_pD3DTexture = LoadDeviceTexture(skipped);
        ++m_DemandCount;
    }
    return m_pD3DTexture;
}

void FileTexture::EnsureLoaded()
{
    if (m_IsValid && m_UseBackgroundLoading && !m_HasCopiedTexture)
    {
        g_TextureSystem.GetBackgroundLoader().LoadNow(this);
        // Holds only if LoadNow has run CopyFromBackground by the time it returns, as nothing else
        // here sets the flag.
        ASSERT_TEXT(m_HasCopiedTexture, L"backgroundLoadingContext.hasCopiedTexture");
    }
}

void FileTexture::LoadInBackground()
{
    // A picture already prepared is kept; building another would leak it.
    if (m_pScratch != nullptr)
    {
        return;
    }
    Platform::GfxImage* pImage = new Platform::GfxImage;
    if (!BuildImage(m_QueuedSkippedLevels, m_IsQueuedCompressionEnabled, *pImage))
    {
        // An empty copy: the copy step reports the file.
        pImage->levelCount = 0;
    }
    // Set only after the attempt is over, so a non-null pointer means a finished picture or an
    // empty one marking failure.
    m_pScratch = pImage;
}

void FileTexture::ReleaseScratchCopy()
{
    delete m_pScratch;
    m_pScratch = nullptr;
}

void FileTexture::CopyFromBackground()
{
    ASSERT_TEXT(m_pScratch != nullptr, L"backgroundLoadingContext.d3dTexture != 0");
    if (m_pScratch != nullptr && m_pScratch->levelCount > 0)
    {
        const Platform::GfxImage& image = *m_pScratch;
        // Counted from the size left after skipping: 1024x1024 less 2 levels is 256x256, a full
        // chain of 9, which matches 11 - 2. A file with just 5 levels leaves 3 against 9 and is
        // reported below.
        const int levelCount = m_LoadOptions.hasMipMaps ? Platform::GetFullMipLevelCount(image.width, image.height) : 1;
        Platform::GfxTexture* pTexture = CreateDeviceTexture(image, levelCount);
        if (pTexture != nullptr)
        {
            // The version loaded on demand goes only once its replacement exists, so a failed
            // creation leaves it in use. Pointers fetched earlier from GetD3DTexture are dead
            // after this.
            delete m_pD3DTexture;
            m_pD3DTexture = pTexture;
            if (image.levelCount != levelCount)
            {
                Report::Error(L"Texture mismatch.\n\nName: %s\nsrcLevelCount: %d\ndstLevelCount: %d\nHasMipMaps: "
                              L"%d\nTextureQuality: %d",
                              m_FileName.GetText(), image.levelCount, levelCount, m_LoadOptions.hasMipMaps ? 1 : 0,
                              static_cast<int>(GetEffectiveQuality()));
            }
        }
    }
    else if (m_pScratch != nullptr)
    {
        FixedString<512> text;
        String::Format(text.GetStringBuffer(), L"Can't create texture: %s", m_FileName.GetText());
        DX_VERIFY(false, text);
    }
    ReleaseScratchCopy();
    // Set on failure too: it says that the copy step has run, not that there is a texture.
    m_HasCopiedTexture = true;
}

FileCubeTexture::FileCubeTexture(const wchar_t* fileName, const wchar_t* name, bool isValid)
    : m_FileName(fileName), m_Name(name), m_IsValid(isValid)
{
}

FileCubeTexture::~FileCubeTexture()
{
    ASSERT_TEXT(m_RefCount == 0, L"refCount == 0");
    ASSERT_TEXT(m_pD3DCubeTexture == NULL, L"d3dCubeTexture == NULL");
}

int FileCubeTexture::DropRef()
{
    --m_RefCount;
    ASSERT(m_RefCount >= 0);
    return m_RefCount;
}

void FileCubeTexture::OnCreateDevice()
{
    // A second creation needs OnDestroyDevice in between, or the old texture would leak.
    ASSERT_TEXT(m_pD3DCubeTexture == NULL, L"d3dCubeTexture == NULL");
    if (!m_IsValid)
    {
        return;
    }
    std::vector<uint8_t> bytes;
    ImageFile::Info info;
    // The header is read only to report a missing or unreadable file by name; its values are not
    // used further.
    if (!ImageFile::ReadFileBytes(m_FileName, bytes) || !ImageFile::ReadInfo(bytes.data(), bytes.size(), info))
    {
        Report::ErrorBox(L"Could not extract Image Info from Texture: %s\n\nDoes the file exist?\n",
                         m_FileName.GetText());
        return;
    }
    // Also null when the file is a good picture but not a cube, which the check below catches.
    m_pD3DCubeTexture = MakeDeviceTextureOfType(bytes, Platform::GfxTextureType::CUBE, m_Name);
    DX_VERIFY(m_pD3DCubeTexture != nullptr, L"D3DXCreateCubeTextureFromFileW");
}

void FileCubeTexture::OnDestroyDevice()
{
    delete m_pD3DCubeTexture;
    m_pD3DCubeTexture = nullptr;
}

Noise3DTexture::~Noise3DTexture()
{
    // Frees the texture itself, unlike the file textures, so OnLostDevice need not have come
    // first.
    delete m_pD3DVolumeTexture;
}

void Noise3DTexture::OnResetDevice()
{
    ASSERT_TEXT(m_pD3DVolumeTexture == NULL, L"d3dVolumeTexture == NULL");
    DataFileSystem::Path path;
    // A file that is not found leaves the texture null without a report; one that is found but
    // unreadable, or not a volume, reaches the check at the end.
    if (!g_Core.GetDataFileSystem().FindFile(path, Directories::GetDirectoryPath(Directories::TEXTURES), FILE_NAME,
                                             true))
    {
        return;
    }
    std::vector<uint8_t> bytes;
    if (ImageFile::ReadFileBytes(path, bytes))
    {
        m_pD3DVolumeTexture = MakeDeviceTextureOfType(bytes, Platform::GfxTextureType::VOLUME, FILE_NAME);
    }
    DX_VERIFY(m_pD3DVolumeTexture != nullptr, L"D3DXCreateVolumeTextureFromFileW");
}

void Noise3DTexture::OnLostDevice()
{
    delete m_pD3DVolumeTexture;
    // Cleared because OnResetDevice asserts a null pointer before it reads the file again.
    m_pD3DVolumeTexture = nullptr;
}

} // namespace Yarv
