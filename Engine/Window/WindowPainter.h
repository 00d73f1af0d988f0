#pragma once

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/CursorCoord.h"

#include <vector>

#include <cstdint>

namespace Yarv
{

class File;

// One brush to draw.
struct BrushInfo
{
    int id = -1;
    const Brush* pBrush = nullptr;
    Rectangle area;
    float depth = 0.0f;
    bool hasRotation = false;
    float rotation = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int drawType = BrushDrawType::NATURAL;
    bool isEnabled = true;
    bool isFocused = false;
    bool isForceCursorOver = false;
};

struct FontTextInfo
{
    FixedString<256> text;
    Rectangle area;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int fontId = -1;
    TextFormat format;
};

// The blend a rectangle fills with.
namespace PaintBlend
{
enum Enum : int
{
    NORMAL = 0,
    ADDITIVE = 1,
};
} // namespace PaintBlend

struct RectangleInfo
{
    Rectangle area;
    Color color;
    int blend = PaintBlend::NORMAL;
};

struct RectangleBorderInfo
{
    Rectangle area;
    Color color;
    int thickness = 1;
};

struct LineInfo
{
    static constexpr int MAX_POINTS = 100;
    float points[MAX_POINTS][2];
    int pointCount = 0;
    Color color;
};

// Items drawn layer by layer with the items of the same id queued right after them: many icons of
// one kind draw all their backgrounds, then all their pictures, then all their overlays.
struct LayeredItemInfo
{
    enum LayerType : int
    {
        BRUSH = 0,
        BRUSH_ADDITIVE = 1,
        FONT_TEXT = 2,
        RECTANGLE = 3,
        NOTHING = 4,
    };

    struct Layer
    {
        int type = NOTHING;
        int index = -1;
    };

    static constexpr int MAX_LAYERS = 20;
    int m_UniqueID = -1;
    Layer m_LayerInfo[MAX_LAYERS];
    int m_LayerCount = 0;

    void AddLayer(int type, int index);
};

struct PaintItem
{
    enum class InfoType : int
    {
        LAYERED_ITEM = 0,
        BRUSH = 1,
        BRUSH_ADDITIVE = 2,
        FONT_TEXT = 3,
        RECTANGLE = 4,
        RECTANGLE_BORDER = 5,
        LINE = 6,
    };
    InfoType m_InfoType = InfoType::BRUSH;
    int m_Index = -1;
};

// Where the painter's flush ends up: the device (2D primitives and fonts) in a window, a recording
// in a headless game and in tests. The painter switches modes only when the kind of item changes.
class WindowPainterDevice : public BrushPartSink
{
public:
    enum class Mode : int
    {
        NONE,
        FONT,
        PRIM2D,
        PRIM2D_ADDITIVE,
    };

    virtual void BeginMode(Mode mode) = 0;
    virtual void EndMode(Mode mode) = 0;
    virtual void DrawRectangle(const RectangleInfo& info) = 0;
    virtual void DrawRectangleBorder(const RectangleBorderInfo& info) = 0;
    // Drawn outside any batch: the painter ends its 2D primitives around it.
    virtual void DrawLine(const LineInfo& info) = 0;
    virtual void DrawText(const FontTextInfo& info) = 0;
    // Told before the parts of each brush record (the recording keeps brush and state).
    virtual void OnBrush(const Brush&, int /*state*/, const BrushInfo&) {}
    // What is drawn between the two is cut to the area (the painter flushes around them).
    virtual void BeginClip(const Rectangle&) {}
    virtual void EndClip() {}
};

// What a headless game's painter keeps of its last flush: every drawn item in order, enough for a
// test to see what a screen shows without a device.
class WindowPainterRecording : public WindowPainterDevice
{
public:
    struct Entry
    {
        enum class Kind : int
        {
            BRUSH,
            BRUSH_PART,
            TEXT,
            RECTANGLE,
            RECTANGLE_BORDER,
            LINE,
            MODE,
            CLIP_BEGIN,
            CLIP_END,
        };
        Kind kind = Kind::BRUSH;
        const Brush* pBrush = nullptr;
        int state = -1;
        int drawType = -1;
        Rectangle area;
        Color color;
        FixedString<256> text;
        // A text's alignment in its area.
        TextFormat format;
        Mode mode = Mode::NONE;
    };

    void BeginMode(Mode mode) override;
    void EndMode(Mode) override {}
    void DrawRectangle(const RectangleInfo& info) override;
    void DrawRectangleBorder(const RectangleBorderInfo& info) override;
    void DrawLine(const LineInfo& info) override;
    void DrawText(const FontTextInfo& info) override;
    void DrawBrushPart(const BrushPart& part) override;
    void OnBrush(const Brush& brush, int state, const BrushInfo& info) override;
    void BeginClip(const Rectangle& area) override;
    void EndClip() override;

    // Set off to only count (the benchmark's cost is the painter's, not the recording's).
    void SetIsRecording(bool isRecording) { m_IsRecording = isRecording; }
    void Clear() { m_Entries.clear(); }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    int CountOf(Entry::Kind kind) const;
    int GetModeSwitchCount() const { return m_ModeSwitchCount; }

private:
    void Add(const Entry& entry);

    std::vector<Entry> m_Entries;
    bool m_IsRecording = true;
    int m_ModeSwitchCount = 0;
};

// Windows never draw directly: during the interface pass they queue paint items here, and the
// painter draws the queue in order when the pass ends (or a list flushes it to clip its items).
// Brushes choose their look (disabled, pressed, hovered, focused, normal) only when drawn, from the
// cursor given at the start of the pass. All tables are fixed arrays: nothing is allocated during a
// frame; an item that finds its table full is dropped with one warning per run of the program.
class WindowPainter
{
public:
    static constexpr int MAX_PAINT_ITEMS = 4000;
    static constexpr int MAX_LAYERED_ITEMS = 2000;
    static constexpr int MAX_BRUSHES = 4000;
    static constexpr int MAX_BRUSHES_ADDITIVE = 10;
    static constexpr int MAX_FONT_TEXTS = 200;
    static constexpr int MAX_RECTANGLES = 1000;
    static constexpr int MAX_RECTANGLE_BORDERS = 200;
    static constexpr int MAX_LINES = 20;

    WindowPainter();
    ~WindowPainter();
    WindowPainter(const WindowPainter&) = delete;
    WindowPainter& operator=(const WindowPainter&) = delete;

    // A report file, when given, gets the contents of every flush of the pass. The developer lists,
    // when given, get one line per drawn brush whose area holds the cursor, and per drawn brush.
    void BeginRender(const CursorCoord& cursor, bool isCursorButtonHeld, File* pReportFile = nullptr);
    void BeginRender(const CursorCoord& cursor, bool isCursorButtonHeld,
                     DebugTextRender::StringInfoVector* pBrushesUnderCursor,
                     DebugTextRender::StringInfoVector* pBrushesRendered, File* pReportFile = nullptr);
    void EndRender();
    void Flush();
    // Cuts what is queued between the two to the area: the queue so far is drawn before, and what
    // was queued inside is drawn before the cut is lifted. Clips do not nest.
    void BeginClip(const Rectangle& area);
    void EndClip();
    bool IsClipping() const { return m_IsClipping; }
    bool IsRendering() const { return m_IsRendering; }
    // The pass's cursor, as given to BeginRender.
    const CursorCoord& GetCursor() const { return m_Cursor; }
    bool IsCursorButtonHeld() const { return m_IsCursorButtonHeld; }

    void PaintBrush(const BrushInfo& info);
    // The brush stretched over the area in nine parts, tinted; nothing where there is no brush.
    void PaintBrush(const Brush* pBrush, const Rectangle& area, const Color& color);
    void PaintText(const FontTextInfo& info);
    void PaintRectangle(const Rectangle& area, const Color& color, int blend);
    void PaintOutline(const Rectangle& area, const Color& color, int thickness);
    void PaintLine(const Color& color, const float (*pPoints)[2], int pointCount);
    void PaintLayeredItem(const LayeredItemInfo& info);

    int AddBrushInfo(const BrushInfo& info);
    int AddBrushAdditiveInfo(const BrushInfo& info);
    int AddFontTextInfo(const FontTextInfo& info);
    int AddRectangleInfo(const RectangleInfo& info);

    void ReportOutOfSpace(const wchar_t* tableName);
    bool HasReportedOutOfSpace() const { return m_HasReportedOutOfSpace; }
    // Tests of the warning start a fresh "run".
    void ResetOutOfSpaceReport() { m_HasReportedOutOfSpace = false; }

    int GetQueuedItemCount() const { return m_PaintItemCount; }

    // The device the flush draws on; null gives the recording back.
    void SetDevice(WindowPainterDevice* pDevice);
    WindowPainterDevice& GetDevice() { return *m_pDevice; }
    WindowPainterRecording& GetRecording() { return m_Recording; }

private:
    struct Tables;

    void QueueItem(PaintItem::InfoType type, int index);
    void SwitchMode(WindowPainterDevice::Mode mode);
    void DrawBrushRecord(const BrushInfo& info);
    void DrawLayer(const LayeredItemInfo::Layer& layer);
    void WriteReport();

    bool m_IsRendering = false;
    bool m_IsClipping = false;
    CursorCoord m_Cursor;
    bool m_IsCursorButtonHeld = false;
    WindowPainterDevice::Mode m_Mode = WindowPainterDevice::Mode::NONE;
    int m_RectangleBlend = PaintBlend::NORMAL;
    File* m_pReportFile = nullptr;
    DebugTextRender::StringInfoVector* m_pBrushesUnderCursor = nullptr;
    DebugTextRender::StringInfoVector* m_pBrushesRendered = nullptr;
    bool m_HasReportedOutOfSpace = false;
    Tables* m_pTables;
    int m_PaintItemCount = 0;
    WindowPainterDevice* m_pDevice;
    WindowPainterRecording m_Recording;
};

extern WindowPainter g_WindowPainter;

} // namespace Yarv
