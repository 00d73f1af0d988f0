#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class FileTexture;
class Texture;

// The five looks of a brush, in the order they are stored.
namespace BrushState
{
enum Enum : int
{
    DISABLED = 0,
    PRESSED = 1,
    CURSOR_OVER = 2,
    FOCUSED = 3,
    NORMAL = 4,
    COUNT = 5,
};
// "Disabled", "Pressed", "CursorOver", "Focused", "Normal"; any other value asserts and gives null.
const wchar_t* GetStateName(int state);
} // namespace BrushState

// How a brush fills an area.
namespace BrushDrawType
{
enum Enum : int
{
    NINE_PART = 0,                   // stretched to the area both ways
    NINE_PART_HORIZONTAL = 1,        // stretched across; natural height, centred
    NINE_PART_VERTICAL = 2,          // stretched down; natural width, centred
    NINE_PART_VERTICAL_MIRROR_X = 3, // as 2, each part mirrored left to right
    NINE_PART_VERTICAL_MIRROR_Y = 4, // as 2, each part mirrored top to bottom
    NATURAL = 5,                     // natural size, centred
    TILED = 6,                       // tiles from the top-left corner, cut at the edges
    NATURAL_EXACT = 7,               // as 5, and an error box when the sizes differ
    NATURAL_MIRROR_X = 8,
    NATURAL_MIRROR_Y = 9,
    COUNT = 10,
};
} // namespace BrushDrawType

// Texture coordinates of a quad's corners: top-left, top-right, bottom-right, bottom-left.
struct BrushQuad
{
    float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};

    // A pixel rectangle of a texture width x height pixels.
    static BrushQuad FromPixels(int left, int top, int right, int bottom, int width, int height);
    void MirrorLeftRight();
    void MirrorTopBottom();
};

// One textured quad of a drawn brush, handed to whatever draws it (the window painter's device).
struct BrushPart
{
    const Texture* pTexture = nullptr;
    Rectangle area;
    BrushQuad quad;
    Color color;
    float depth = 0.0f;
    bool hasRotation = false;
    float rotation = 0.0f;
    // The point the quad turns about (the drawn area's centre).
    float centerX = 0.0f;
    float centerY = 0.0f;
};

class BrushPartSink
{
public:
    virtual ~BrushPartSink() = default;
    virtual void DrawBrushPart(const BrushPart& part) = 0;
};

// A named picture of the interface: for each of five looks a texture and a rectangle of it (the
// pixel box); stretch margins split each picture into nine parts that stretch without distorting
// the corners, content margins say how far content keeps from the edges.
class Brush : public Archivable
{
public:
    struct Margins : public Archivable
    {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;

        int GetHorizontalSize() const { return left + right; }
        int GetVerticalSize() const { return top + bottom; }
        bool IsZero() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    // One look: the texture (one reference held) and the pixel box; the ten quads follow from
    // them and the brush's stretch margins.
    class StateInfo : public Archivable
    {
    public:
        enum QuadIndex : int
        {
            TOP_LEFT,
            LEFT,
            BOTTOM_LEFT,
            TOP_RIGHT,
            RIGHT,
            BOTTOM_RIGHT,
            TOP,
            BOTTOM,
            CENTER,
            WHOLE,
            QUAD_COUNT,
        };

        StateInfo() = default;
        ~StateInfo();
        StateInfo(const StateInfo& other);
        StateInfo& operator=(const StateInfo& other);
        bool operator==(const StateInfo& other) const;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        void SetTexture(const wchar_t* fileName);
        void ReleaseTexture();
        const FileTexture* GetTexture() const { return m_pTexture; }
        const wchar_t* GetTextureName() const { return m_TextureName; }
        Rectangle m_PixelBox{-1, -1, -1, -1};
        // Made again when the texture's size is first known or changes (a device comes and goes).
        const BrushQuad& GetQuad(int index, const Margins& stretchMargins) const;
        void DeriveQuads(const Margins& stretchMargins) const;

    private:
        FileTexture* m_pTexture = nullptr;
        FixedString<260> m_TextureName;
        mutable BrushQuad m_Quads[QUAD_COUNT];
        mutable int m_QuadTextureWidth = -1;
        mutable int m_QuadTextureHeight = -1;
    };

    // The kinds of brush block in a brush file.
    enum class Content : int
    {
        INVALID = -1,
        SIMPLE = 0,
        MARGINS_AND_STATES = 1,
        MARGINS = 2,
        STATES = 3,
    };

    Brush() = default;
    ~Brush() = default;
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    const wchar_t* GetName() const { return m_Name; }
    void SetName(const wchar_t* name) { m_Name = name; }

    static int GetState(const Rectangle& area, int cursorX, int cursorY, bool isCursorButtonHeld, bool isFocused,
                        bool isEnabled, bool isForceCursorOver);
    // Draws the look into the sink as textured quads.
    void Draw(const Rectangle& area, int state, int drawType, const Color& color, float depth, bool hasRotation,
              float rotation, BrushPartSink& sink) const;

    const Rectangle& GetStateArea(int state) const { return m_States[state].m_PixelBox; }
    const FileTexture* GetStateTexture(int state) const { return m_States[state].GetTexture(); }
    const BrushQuad& GetNormalTextureCoordinates() const
    {
        return m_States[BrushState::NORMAL].GetQuad(StateInfo::WHOLE, m_StretchMargins);
    }
    const Margins& GetStretchMargins() const { return m_StretchMargins; }
    const Margins& GetContentMargins() const { return m_ContentMargins; }
    void SetStretchMargins(const Margins& margins) { m_StretchMargins = margins; }
    void SetContentMargins(const Margins& margins) { m_ContentMargins = margins; }
    Rectangle GetContentArea(const Rectangle& area) const;
    Rectangle GetOuterArea(const Rectangle& contentArea) const;

    void SetStateTexture(int state, const wchar_t* fileName);
    void SetStatePixelBox(int state, const Rectangle& pixelBox);
    void ReleaseTextures();

private:
    void DrawNinePart(const Rectangle& area, const StateInfo& info, int drawType, const BrushPart& base,
                      BrushPartSink& sink) const;
    void DrawTiled(const Rectangle& area, const StateInfo& info, const BrushPart& base, BrushPartSink& sink) const;

    FixedString<128> m_Name;
    StateInfo m_States[BrushState::COUNT];
    Margins m_StretchMargins;
    Margins m_ContentMargins;
};

// A brush by name: found on first use and found again only after the brush system changed, so a
// window keeps a reference rather than a pointer that a reload would leave dangling.
class BrushRef final : public SingleLineArchivable
{
public:
    // isOnDemand: validated by the counter that every change moves (references into brush sets
    // loaded on demand); otherwise by the counter of full loads.
    explicit BrushRef(bool isOnDemand = false) : m_IsOnDemand(isOnDemand) {}
    BrushRef(const wchar_t* name, bool isOnDemand = false) : m_IsOnDemand(isOnDemand) { m_Name = name; }

    const Brush* GetBrush() const;
    const wchar_t* GetName() const { return m_Name; }
    bool IsEmpty() const { return m_Name.IsEmpty(); }
    void SetName(const wchar_t* name);

    void Read(const wchar_t* label, Archive& archive) override;
    void Write(const wchar_t* label, Archive& archive) const override;

private:
    bool m_IsOnDemand;
    FixedString<100> m_Name;
    mutable int m_CounterValue = -1;
    mutable const Brush* m_pCachedBrush = nullptr;
};

} // namespace Yarv
