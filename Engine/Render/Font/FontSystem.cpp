/*
 * Loads the fonts, resolves typeface names to files and hands out glyph atlases, and brackets each
 * frame's text with the begin and end of one sprite batch. Setup loads the definitions and then
 * subscribes to device events, which drive the rest: creation makes the sprite, reset gives it and
 * the atlases their device objects, and loss and destruction undo this in reverse. The sprite
 * pointer is null outside the device's life, so the rendering calls test it first. Atlases are
 * made on demand by GetAtlas and live until ShutDown.
 */
#include "Engine/Render/Font/FontSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/FontRasterizer.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Font/FontSprite.h"
#include "Engine/Render/Font/GlyphAtlas.h"
#include "Engine/String/StringConvert.h"

namespace Yarv
{

FontSystem g_FontSystem;

FontSystem::FontSystem() = default;

FontSystem::~FontSystem()
{
    // OnDestroyDevice deletes the sprite, so that event must have come before the system is
    // destroyed.
    ASSERT_TEXT(m_pSprite == NULL, L"m_pSprite == NULL");
}

bool FontSystem::Setup()
{
    const FilePath folder = Directories::GetDirectoryPath(Directories::FONT);
    for (int i = 0; i < FontID::Count; ++i)
    {
        FixedString<256> fileName;
        String::Format(fileName.GetStringBuffer(), L"%s.font", FontID::ToString(static_cast<FontID::Enum>(i)));
        m_Fonts[i].Load(fileName, folder);
    }
    // The callback is registered after the fonts are loaded, so device events find them ready.
    // Without a D3D9 object nothing is registered, and no event makes a sprite.
    m_pDeviceOwner = g_Core.GetD3D9();
    m_IsStartedUp = true;
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->AddDeviceChangeCallback(this);
    }
    return true;
}

void FontSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->RemoveDeviceChangeCallback(this);
        m_pDeviceOwner = nullptr;
    }
    // Registered typefaces stay for the run; the atlases go with the fonts that used them.
    m_Atlases.clear();
}

void FontSystem::Reload()
{
    // Atlas pointers obtained before this call are invalid after it, because ShutDown destroys the
    // atlases.
    ShutDown();
    Setup();
}

Font* FontSystem::GetFont(FontID::Enum id)
{
    ASSERT(id >= 0 && id < FontID::Count);
    // Tested again after the assertion, so a bad id yields the Debugger font instead of reading
    // outside the array.
    if (id < 0 || id >= FontID::Count)
    {
        return &m_Fonts[FontID::Debugger];
    }
    return &m_Fonts[id];
}

void FontSystem::StartRendering()
{
    ASSERT_TEXT(!m_IsRenderingStarted, L"! m_IsRenderingStarted");
    if (m_IsRenderingStarted)
    {
        return;
    }
    // Set even when there is no sprite, so that starts and stops still pair up.
    m_IsRenderingStarted = true;
    if (m_pSprite != nullptr)
    {
        DX_VERIFY(m_pSprite->Begin(), L"m_pSprite->Begin( D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE )");
    }
}

void FontSystem::StopRendering()
{
    ASSERT_TEXT(m_IsRenderingStarted, L"m_IsRenderingStarted");
    m_IsRenderingStarted = false;
    // The sprite may be missing or never have begun, for example when its Begin failed; then there
    // is no batch to end.
    if (m_pSprite != nullptr && m_pSprite->IsBegun())
    {
        DX_VERIFY(m_pSprite->End(), L"m_pSprite->End()");
    }
}

bool FontSystem::AddFontFile(const wchar_t* typeFaceName)
{
    FixedString<256> fileName;
    String::Format(fileName.GetStringBuffer(), L"%s.ttf", typeFaceName);
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, Directories::GetDirectoryPath(Directories::FONT), fileName, false))
    {
        return true;
    }
    const std::string narrowPath = StringConvert::ToUtf8(path);
    for (const RegisteredFace& face : m_RegisteredFaces)
    {
        if (face.typeFaceName == typeFaceName)
        {
            return true;
        }
    }
    std::string error;
    // A trial opening at height 12, only to prove that the file is a font. The face is closed at
    // once; GetAtlas opens the file again at the height it needs.
    Platform::FontFace* pFace = Platform::FontFace::Open(narrowPath.c_str(), 12, error);
    if (pFace == nullptr)
    {
        Report::ErrorBox(L"Failed to add font resource: %s", path.GetText());
        return false;
    }
    delete pFace;
    m_RegisteredFaces.push_back(RegisteredFace{typeFaceName, narrowPath});
    return true;
}

bool FontSystem::FindFaceFile(const wchar_t* typeFaceName, std::string& path) const
{
    for (const RegisteredFace& face : m_RegisteredFaces)
    {
        if (face.typeFaceName == typeFaceName)
        {
            path = face.path;
            return true;
        }
    }
    // An empty name skips the search of installed fonts and goes straight to the default face.
    if (typeFaceName[0] != 0 && Platform::FindInstalledFontFile(StringConvert::ToUtf8(typeFaceName).c_str(), path))
    {
        return true;
    }
    // The system's substitute for a face it does not have.
    return Platform::FindInstalledFontFile(StringConvert::ToUtf8(DEFAULT_TYPEFACE).c_str(), path);
}

GlyphAtlas* FontSystem::GetAtlas(const wchar_t* typeFaceName, int height)
{
    std::string path;
    if (!FindFaceFile(typeFaceName, path))
    {
        return nullptr;
    }
    // Matched by file and not by name: two names that resolve to one file share an atlas at equal
    // heights.
    for (AtlasEntry& entry : m_Atlases)
    {
        if (entry.path == path && entry.height == height)
        {
            return entry.pAtlas.get();
        }
    }
    std::string error;
    Platform::FontFace* pFace = Platform::FontFace::Open(path.c_str(), height, error);
    if (pFace == nullptr)
    {
        LOG(L"The typeface file %S could not be opened: %S.\n", path.c_str(), error.c_str());
        return nullptr;
    }
    FixedString<256> name;
    String::Format(name.GetStringBuffer(), L"%S %d", pFace->GetFamilyName().c_str(), height);
    AtlasEntry entry;
    entry.path = path;
    entry.height = height;
    // The id is the number of atlases made so far: 0 for the first, 2 for the third. The atlas
    // takes over the open face. As the entry holds it by unique_ptr, the returned pointer survives
    // growth of the vector.
    entry.pAtlas = std::make_unique<GlyphAtlas>(pFace, static_cast<int>(m_Atlases.size()), name);
    m_Atlases.push_back(std::move(entry));
    return m_Atlases.back().pAtlas.get();
}

void FontSystem::OnCreateDevice()
{
    for (int i = 0; i < FontID::Count; ++i)
    {
        m_Fonts[i].OnCreateDevice();
    }
    ASSERT(m_pSprite == NULL);
    m_pSprite = new FontSprite;
}

void FontSystem::OnDestroyDevice()
{
    for (int i = 0; i < FontID::Count; ++i)
    {
        m_Fonts[i].OnDestroyDevice();
    }
    delete m_pSprite;
    m_pSprite = nullptr;
}

void FontSystem::OnResetDevice()
{
    // The atlases kept their pixels in memory, so new textures can be filled without rasterising
    // again.
    for (AtlasEntry& entry : m_Atlases)
    {
        entry.pAtlas->OnCreateDevice();
    }
    if (m_pSprite != nullptr)
    {
        DX_VERIFY(m_pSprite->Create(m_pDeviceOwner != nullptr ? m_pDeviceOwner->GetDevice() : nullptr),
                  L"D3DXCreateSprite( g_Core.d3d9->GetDevice(), & m_pSprite )");
    }
}

void FontSystem::OnLostDevice()
{
    for (AtlasEntry& entry : m_Atlases)
    {
        entry.pAtlas->OnDestroyDevice();
    }
    if (m_pSprite != nullptr)
    {
        m_pSprite->Release();
    }
}

} // namespace Yarv
