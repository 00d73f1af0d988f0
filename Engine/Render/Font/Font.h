#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

class GlyphAtlas;

// The uses of text, one font each; an archive stores an id by its name, which with ".font" is also
// the name of the font's definition file.
namespace FontID
{

enum Enum : int32_t
{
    Invalid = -1,
    Debugger,
    ListItem,
    ListItemSmall,
    ChatListItem,
    WindowTitle,
    WindowSubTitle,
    WindowSubTitle2,
    ButtonLabel,
    HudIconNumberOverlay,
    InfoCardCapitalShipLevel,
    InfoCardKing,
    InfoCardStandard,
    PlanetNameMainView,
    PlanetNameEmpireWindow,
    ResearchTreeName,
    NetworkConnectionStatus,
    NotificationPlayer,
    NotificationUser,
    Label,
    AssetAndResourceAmount,
    TextEntry,
    ChatTextEntry,
    ScuttleInfo,
    StatisticsNumber,
    Tutorial,
    EntityGroupHeader,
    PlaybackWindowTime,
    PlayerName,
    EntityName,
    RaceName,
    SlotStatus,
    PlayerTeam,
    TabbedScreenTitle,
    GameOverTitle,
    Count
};

// The name, "Invalid" for -1; any other value asserts and gives null.
const wchar_t* ToString(Enum value);

} // namespace FontID

// How a text sits in its rectangle.
struct TextFormat
{
    enum HorizontalAlignment
    {
        H_LEFT = 0,
        H_RIGHT = 1,
        H_CENTER = 2,
    };

    enum VerticalAlignment
    {
        V_TOP = 0,
        V_BOTTOM = 1,
        V_CENTER = 2,
    };

    int horizontalAlignment = H_LEFT;
    int verticalAlignment = V_TOP;
    // 1: the text may leave its rectangle.
    int isNoClip = 0;
    // 1: a text too wide for the rectangle is split into lines at blanks.
    int isWrap = 0;
    // 1: drawn without its drop shadow; 0 (usual) draws the shadow and makes a line a pixel taller.
    int isNoShadow = 0;

    // The shared read-only presets, each made on first use.
    static const TextFormat& Get(int horizontal, int vertical, int isNoClip, int isWrap, int isNoShadow);
};

// One font: a typeface at a pixel height, read from its definition file "<FontID name>.font" in the
// "Font" data folder (a block "Font" with "Height" and "TypeFaceName"). Measures text, wraps it at
// blanks and draws it with a two-layer drop shadow through the font system's shared sprite.
//
// Wrapping measures the prefixes of the caller's text, which it does not change.
class Font : public Archivable
{
public:
    // The shadow under every text: two black copies, two and one pixels to the lower right, at
    // 0.4 and 0.8 of the text's alpha.
    struct DropShadowLayer
    {
        Color color;
        int xOffset = 0;
        int yOffset = 0;
        float colorScale = -1.0f;
        float alphaScale = -1.0f;
    };

    struct DropShadow
    {
        FixedArray<DropShadowLayer, 2> layers;
        Color textColor;

        // Each layer's colour from the text's: (scale * r, scale * g, scale * b, alpha scale * a).
        void SetTextColor(const Color& color);
    };

    static DropShadow& GetStandardDropShadow();

    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Load(Archive& archive) override;
    // Font definitions are not written.
    void Save(Archive& archive) const override;

    // Reads the definition from the folder; a missing file is reported and leaves the height -1.
    void Load(const wchar_t* fileName, const wchar_t* folder);

    int GetHeight() const { return m_Height; }
    const wchar_t* GetTypeFaceName() const { return m_TypeFaceName; }
    const wchar_t* GetFilePath() const { return m_FilePath; }
    // The height of a line of capitals, -1 while no device font exists.
    int GetCachedMaxCharHeight() const { return m_CachedMaxCharHeight; }
    bool HasDeviceFont() const { return m_pAtlas != nullptr; }

    // Trailing blanks count.
    int GetTextWidth(const wchar_t* text) const;
    int GetLineHeight(const TextFormat& format) const;
    int GetTextHeight(int width, const TextFormat& format, const wchar_t* text) const;
    void RenderText(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text) const;

    // Where a text too wide for the width is split: the index that starts its second line, or -1.
    int FindWrapIndex(const wchar_t* text, int width) const;

    // By the font system only.
    void OnCreateDevice();
    void OnDestroyDevice();

private:
    int GetTextWidth(const wchar_t* text, int length) const;
    // Draws or, with pMeasuredHeight, measures.
    void DrawOrMeasure(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text,
                       int* pMeasuredHeight) const;
    void RenderWrapped(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text,
                       int lineHeight, int* pMeasuredHeight) const;
    void DrawLine(const TextFormat& format, const Rectangle& rect, const Color& color, const wchar_t* text,
                  int length) const;

    FixedString<256> m_FilePath;
    int m_Height = -1;
    FixedString<256> m_TypeFaceName;
    int m_CachedMaxCharHeight = -1;
    GlyphAtlas* m_pAtlas = nullptr;
};

} // namespace Yarv
