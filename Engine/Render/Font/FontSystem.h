#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Render/Font/Font.h"

#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

class FontSprite;
class GlyphAtlas;

// The fonts of the program, one per FontID, loaded from their definitions at start-up (in the
// engine's chain right after the effects, before the sounds), and the one sprite through which all
// text of a frame is batched. Typeface files shipped beside the definitions are registered for the
// program alone; a face without such a file is taken from the installed fonts (Debian's DejaVu
// fonts), and a face found nowhere falls back to "DejaVu Sans". Fonts of one face and height share
// one glyph atlas.
class FontSystem : public StartableSystem, public D3D9DeviceChangeCallback
{
public:
    static constexpr const wchar_t* DEFAULT_TYPEFACE = L"DejaVu Sans";

    FontSystem();
    ~FontSystem() override;

    // Always true.
    bool Setup();
    void ShutDown();
    // ShutDown then Setup (a changed definition file).
    void Reload();

    Font* GetFont(FontID::Enum id);
    void StartRendering();
    void StopRendering();
    bool IsRenderingStarted() const { return m_IsRenderingStarted; }
    FontSprite* GetSprite() const { return m_pSprite; }

    // Registers "<typeFaceName>.ttf" of the "Font" data folder for the program (silently nothing
    // when there is none); false, with a report, when the file is not a font.
    bool AddFontFile(const wchar_t* typeFaceName);
    // The atlas of a face and height, made on first use; null when no face can be opened.
    GlyphAtlas* GetAtlas(const wchar_t* typeFaceName, int height);

    void OnCreateDevice() override;
    void OnDestroyDevice() override;
    void OnResetDevice() override;
    void OnLostDevice() override;

private:
    struct RegisteredFace
    {
        std::wstring typeFaceName;
        std::string path;
    };

    struct AtlasEntry
    {
        std::string path;
        int height;
        std::unique_ptr<GlyphAtlas> pAtlas;
    };

    // The file of a face: registered, else installed, else the default face's.
    bool FindFaceFile(const wchar_t* typeFaceName, std::string& path) const;

    FixedArray<Font, FontID::Count> m_Fonts;
    bool m_IsRenderingStarted = false;
    FontSprite* m_pSprite = nullptr;
    std::vector<RegisteredFace> m_RegisteredFaces;
    std::vector<AtlasEntry> m_Atlases;
    D3D9* m_pDeviceOwner = nullptr;
};

extern FontSystem g_FontSystem;

} // namespace Yarv
