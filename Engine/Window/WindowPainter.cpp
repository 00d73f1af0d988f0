/*
 * Queues what the interface paints during a pass and replays it to a device. A paint call copies
 * its data into a fixed table for its kind and queues a small item with the kind and the table
 * index; Flush walks the items, changes the device's batch mode where needed and empties the
 * tables. Painting has to happen between BeginRender and EndRender. Changing the clip flushes
 * first, because a clip acts on drawing and not on queueing. Items keep their queue order, except
 * that neighbouring layered items with one id are drawn layer by layer.
 */
#include "Engine/Window/WindowPainter.h"

#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Render/Texture/Texture.h"

#include <initializer_list>

namespace Yarv
{

WindowPainter g_WindowPainter;

// The index is what the painter's matching Add call returned. A -1 is stored too and skipped when
// drawn, so the layers after it keep their positions and still line up with those of the other
// items in the run.
void LayeredItemInfo::AddLayer(int type, int index)
{
    ASSERT(m_LayerCount < MAX_LAYERS);
    if (m_LayerCount >= MAX_LAYERS)
    {
        return;
    }
    m_LayerInfo[m_LayerCount].type = type;
    m_LayerInfo[m_LayerCount].index = index;
    ++m_LayerCount;
}

// ---- The recording ----

void WindowPainterRecording::Add(const Entry& entry)
{
    if (m_IsRecording)
    {
        m_Entries.push_back(entry);
    }
}

void WindowPainterRecording::BeginMode(Mode mode)
{
    // Counted even while recording is off, unlike the entry, which Add then drops.
    ++m_ModeSwitchCount;
    Entry entry;
    entry.kind = Entry::Kind::MODE;
    entry.mode = mode;
    Add(entry);
}

void WindowPainterRecording::BeginClip(const Rectangle& area)
{
    Entry entry;
    entry.kind = Entry::Kind::CLIP_BEGIN;
    entry.area = area;
    Add(entry);
}

void WindowPainterRecording::EndClip()
{
    Entry entry;
    entry.kind = Entry::Kind::CLIP_END;
    Add(entry);
}

void WindowPainterRecording::DrawRectangle(const RectangleInfo& info)
{
    Entry entry;
    entry.kind = Entry::Kind::RECTANGLE;
    entry.area = info.area;
    entry.color = info.color;
    Add(entry);
}

void WindowPainterRecording::DrawRectangleBorder(const RectangleBorderInfo& info)
{
    Entry entry;
    entry.kind = Entry::Kind::RECTANGLE_BORDER;
    entry.area = info.area;
    entry.color = info.color;
    Add(entry);
}

void WindowPainterRecording::DrawLine(const LineInfo& info)
{
    // Only the colour is kept; the points are not recorded.
    Entry entry;
    entry.kind = Entry::Kind::LINE;
    entry.color = info.color;
    Add(entry);
}

void WindowPainterRecording::DrawText(const FontTextInfo& info)
{
    Entry entry;
    entry.kind = Entry::Kind::TEXT;
    entry.area = info.area;
    entry.color = info.color;
    entry.text = info.text;
    entry.format = info.format;
    Add(entry);
}

void WindowPainterRecording::DrawBrushPart(const BrushPart& part)
{
    Entry entry;
    entry.kind = Entry::Kind::BRUSH_PART;
    entry.area = part.area;
    entry.color = part.color;
    Add(entry);
}

void WindowPainterRecording::OnBrush(const Brush& brush, int state, const BrushInfo& info)
{
    Entry entry;
    entry.kind = Entry::Kind::BRUSH;
    // A bare pointer, so the brush must still exist when the entry is read. The painter calls this
    // before the brush draws, so a BRUSH entry stands ahead of the parts that brush sends.
    entry.pBrush = &brush;
    entry.state = state;
    entry.drawType = info.drawType;
    entry.area = info.area;
    entry.color = info.color;
    Add(entry);
}

int WindowPainterRecording::CountOf(Entry::Kind kind) const
{
    int count = 0;
    for (const Entry& entry : m_Entries)
    {
        count += entry.kind == kind ? 1 : 0;
    }
    return count;
}

// ---- The painter ----

struct WindowPainter::Tables
{
    // The arrays never grow: a full one refuses new records, so indexes into them hold until the
    // next flush.
    PaintItem paintItems[MAX_PAINT_ITEMS];
    LayeredItemInfo layeredItems[MAX_LAYERED_ITEMS];
    int layeredItemCount = 0;
    BrushInfo brushes[MAX_BRUSHES];
    int brushCount = 0;
    BrushInfo brushesAdditive[MAX_BRUSHES_ADDITIVE];
    int brushAdditiveCount = 0;
    FontTextInfo fontTexts[MAX_FONT_TEXTS];
    int fontTextCount = 0;
    RectangleInfo rectangles[MAX_RECTANGLES];
    int rectangleCount = 0;
    RectangleBorderInfo rectangleBorders[MAX_RECTANGLE_BORDERS];
    int rectangleBorderCount = 0;
    LineInfo lines[MAX_LINES];
    int lineCount = 0;

    // Only the counts go back to zero; old records stay in the arrays until new ones overwrite
    // them.
    void Clear()
    {
        layeredItemCount = 0;
        brushCount = 0;
        brushAdditiveCount = 0;
        fontTextCount = 0;
        rectangleCount = 0;
        rectangleBorderCount = 0;
        lineCount = 0;
    }
};

// Starting on its own recording, and going back to it when SetDevice gets null, keeps the device
// pointer from being null, so drawing code uses it without a test.
WindowPainter::WindowPainter() : m_pTables(new Tables()), m_pDevice(&m_Recording) {}

WindowPainter::~WindowPainter()
{
    delete m_pTables;
}

void WindowPainter::SetDevice(WindowPainterDevice* pDevice)
{
    // Queued items and an open clip belong to the device in use, so it may change only between
    // passes.
    ASSERT(!m_IsRendering);
    m_pDevice = pDevice != nullptr ? pDevice : &m_Recording;
}

void WindowPainter::BeginRender(const CursorCoord& cursor, bool isCursorButtonHeld, File* pReportFile)
{
    BeginRender(cursor, isCursorButtonHeld, nullptr, nullptr, pReportFile);
}

// Both lists and the report file are optional, and null turns each off. They are borrowed until
// EndRender, because the brushes are looked at when they are drawn and not when they are queued.
void WindowPainter::BeginRender(const CursorCoord& cursor, bool isCursorButtonHeld,
                                DebugTextRender::StringInfoVector* pBrushesUnderCursor,
                                DebugTextRender::StringInfoVector* pBrushesRendered, File* pReportFile)
{
    m_pBrushesUnderCursor = pBrushesUnderCursor;
    m_pBrushesRendered = pBrushesRendered;
    ASSERT(!m_IsRendering);
    m_IsRendering = true;
    m_Cursor = cursor;
    m_IsCursorButtonHeld = isCursorButtonHeld;
    m_pReportFile = pReportFile;
    // Cleared at the start of a pass and not at its end, so what was drawn can still be read after
    // EndRender.
    if (m_pDevice == &m_Recording)
    {
        m_Recording.Clear();
    }
}

void WindowPainter::BeginClip(const Rectangle& area)
{
    ASSERT(m_IsRendering);
    // Clips do not nest: one must end before the next begins.
    ASSERT(!m_IsClipping);
    // What was queued so far lies outside the clip and has to be drawn before the device starts
    // clipping.
    Flush();
    m_IsClipping = true;
    m_pDevice->BeginClip(area);
}

void WindowPainter::EndClip()
{
    ASSERT(m_IsClipping);
    // The items queued inside the clip are drawn while it still holds; ending it first would let
    // them spill over its edge.
    Flush();
    m_IsClipping = false;
    m_pDevice->EndClip();
}

void WindowPainter::EndRender()
{
    ASSERT(m_IsRendering);
    // Has to come before the pointers below are dropped, since drawing still writes to the report
    // and the brush lists.
    Flush();
    m_IsRendering = false;
    m_pReportFile = nullptr;
    m_pBrushesUnderCursor = nullptr;
    m_pBrushesRendered = nullptr;
}

void WindowPainter::ReportOutOfSpace(const wchar_t* tableName)
{
    // One flag serves all tables, so only the first to fill up is named, and a table that stays
    // full does not flood the log each frame.
    if (m_HasReportedOutOfSpace)
    {
        return;
    }
    m_HasReportedOutOfSpace = true;
    LOG(L"*** Warning: WindowPainter has run out of space for %s ***\n", tableName);
}

// Accepts the -1 of an Add call that kept nothing and then queues nothing, which lets the paint
// methods pass an Add result straight in.
void WindowPainter::QueueItem(PaintItem::InfoType type, int index)
{
    // A full queue drops the item silently; its record waits in its table until the flush.
    if (index < 0 || m_PaintItemCount >= MAX_PAINT_ITEMS)
    {
        return;
    }
    PaintItem& item = m_pTables->paintItems[m_PaintItemCount++];
    item.m_InfoType = type;
    item.m_Index = index;
}

// Stores a brush without queueing it. PaintBrush queues the index as an item of its own, while a
// layered item carries it in a layer. The index is good only until the next flush, and BeginClip
// and EndClip flush too, so a layered item must be painted before the clip changes.
int WindowPainter::AddBrushInfo(const BrushInfo& info)
{
    ASSERT(m_IsRendering);
    if (m_pTables->brushCount >= MAX_BRUSHES)
    {
        ReportOutOfSpace(L"BrushInfo");
        return -1;
    }
    m_pTables->brushes[m_pTables->brushCount] = info;
    return m_pTables->brushCount++;
}

// Additive brushes are numbered in a table of their own: index 0 here is not index 0 of
// AddBrushInfo, so a layer has to name the type that goes with its index.
int WindowPainter::AddBrushAdditiveInfo(const BrushInfo& info)
{
    ASSERT(m_IsRendering);
    if (m_pTables->brushAdditiveCount >= MAX_BRUSHES_ADDITIVE)
    {
        ReportOutOfSpace(L"BrushAdditiveInfo");
        return -1;
    }
    m_pTables->brushesAdditive[m_pTables->brushAdditiveCount] = info;
    return m_pTables->brushAdditiveCount++;
}

int WindowPainter::AddFontTextInfo(const FontTextInfo& info)
{
    ASSERT(m_IsRendering);
    // Empty text takes no slot and is not reported as a lack of space; the -1 keeps it out of the
    // queue.
    if (info.text.IsEmpty())
    {
        return -1;
    }
    if (m_pTables->fontTextCount >= MAX_FONT_TEXTS)
    {
        ReportOutOfSpace(L"FontTextInfo");
        return -1;
    }
    m_pTables->fontTexts[m_pTables->fontTextCount] = info;
    return m_pTables->fontTextCount++;
}

int WindowPainter::AddRectangleInfo(const RectangleInfo& info)
{
    ASSERT(m_IsRendering);
    if (m_pTables->rectangleCount >= MAX_RECTANGLES)
    {
        ReportOutOfSpace(L"RectangleInfo");
        return -1;
    }
    m_pTables->rectangles[m_pTables->rectangleCount] = info;
    return m_pTables->rectangleCount++;
}

// The record copies the pointer and not the brush, so the brush must live until the flush.
void WindowPainter::PaintBrush(const BrushInfo& info)
{
    ASSERT(m_IsRendering);
    QueueItem(PaintItem::InfoType::BRUSH, AddBrushInfo(info));
}

void WindowPainter::PaintBrush(const Brush* pBrush, const Rectangle& area, const Color& color)
{
    // A widget without a brush may call this freely; nothing is queued.
    if (pBrush == nullptr)
    {
        return;
    }
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = area;
    info.color = color;
    info.drawType = BrushDrawType::NINE_PART;
    PaintBrush(info);
}

void WindowPainter::PaintText(const FontTextInfo& info)
{
    ASSERT(m_IsRendering);
    QueueItem(PaintItem::InfoType::FONT_TEXT, AddFontTextInfo(info));
}

void WindowPainter::PaintRectangle(const Rectangle& area, const Color& color, int blend)
{
    ASSERT(m_IsRendering);
    RectangleInfo info;
    info.area = area;
    info.color = color;
    // The blend does not matter until the flush, where it picks the batch the rectangle is drawn
    // in.
    info.blend = blend;
    QueueItem(PaintItem::InfoType::RECTANGLE, AddRectangleInfo(info));
}

void WindowPainter::PaintOutline(const Rectangle& area, const Color& color, int thickness)
{
    ASSERT(m_IsRendering);
    if (m_pTables->rectangleBorderCount >= MAX_RECTANGLE_BORDERS)
    {
        ReportOutOfSpace(L"Prim2DRectangleBorder");
        return;
    }
    // Filled in place. The count goes up only in the QueueItem call below, which gets the index
    // from before the increase.
    RectangleBorderInfo& info = m_pTables->rectangleBorders[m_pTables->rectangleBorderCount];
    info.area = area;
    info.color = color;
    info.thickness = thickness;
    QueueItem(PaintItem::InfoType::RECTANGLE_BORDER, m_pTables->rectangleBorderCount++);
}

void WindowPainter::PaintLine(const Color& color, const float (*pPoints)[2], int pointCount)
{
    ASSERT(m_IsRendering);
    if (m_pTables->lineCount >= MAX_LINES)
    {
        ReportOutOfSpace(L"Prim2DLine");
        return;
    }
    LineInfo& info = m_pTables->lines[m_pTables->lineCount];
    info.color = color;
    // Points beyond the limit are cut off the end, so a longer line is drawn only up to its last
    // kept point.
    info.pointCount = pointCount < LineInfo::MAX_POINTS ? pointCount : LineInfo::MAX_POINTS;
    for (int i = 0; i < info.pointCount; ++i)
    {
        info.points[i][0] = pPoints[i][0];
        info.points[i][1] = pPoints[i][1];
    }
    QueueItem(PaintItem::InfoType::LINE, m_pTables->lineCount++);
}

// Copies the layer list, but the layers still point into the other tables, so their Add calls must
// come earlier and after the last flush.
void WindowPainter::PaintLayeredItem(const LayeredItemInfo& info)
{
    ASSERT(m_IsRendering);
    if (m_pTables->layeredItemCount >= MAX_LAYERED_ITEMS)
    {
        ReportOutOfSpace(L"LayeredItem");
        return;
    }
    m_pTables->layeredItems[m_pTables->layeredItemCount] = info;
    QueueItem(PaintItem::InfoType::LAYERED_ITEM, m_pTables->layeredItemCount++);
}

void WindowPainter::SwitchMode(WindowPainterDevice::Mode mode)
{
    // Staying in a mode costs nothing, so neighbours of one kind share a batch. Brush, brush, text
    // begins two modes, PRIM2D once and FONT once.
    if (m_Mode == mode)
    {
        return;
    }
    // The old mode ends before the new one begins, so the device has at most one open. NONE means
    // no batch and has neither a begin nor an end.
    if (m_Mode != WindowPainterDevice::Mode::NONE)
    {
        m_pDevice->EndMode(m_Mode);
    }
    m_Mode = mode;
    if (mode != WindowPainterDevice::Mode::NONE)
    {
        m_pDevice->BeginMode(mode);
    }
}

void WindowPainter::DrawBrushRecord(const BrushInfo& info)
{
    if (info.pBrush == nullptr)
    {
        return;
    }
    // The state is worked out at drawing time, from the cursor and button given to BeginRender, so
    // every brush of a pass is judged against the same cursor position.
    const int state = Brush::GetState(info.area, m_Cursor.x, m_Cursor.y, m_IsCursorButtonHeld, info.isFocused,
                                      info.isEnabled, info.isForceCursorOver);
    m_pDevice->OnBrush(*info.pBrush, state, info);
    const Rectangle& area = info.area;
    // The edges do not count: for an area from 10 to 20, a cursor at x 10 or x 20 is outside.
    const bool isUnderCursor = m_pBrushesUnderCursor != nullptr && m_Cursor.x > area.m_Left &&
                               m_Cursor.x < area.m_Right && m_Cursor.y > area.m_Top && m_Cursor.y < area.m_Bottom;
    // Two lists in one loop: the first is null unless the cursor is over this brush, and null
    // lists are skipped. With both lists on, a brush under the cursor is written to each.
    for (DebugTextRender::StringInfoVector* pList :
         {isUnderCursor ? m_pBrushesUnderCursor : nullptr, m_pBrushesRendered})
    {
        if (pList != nullptr)
        {
            const Rectangle& box = info.pBrush->GetStateArea(state);
            // Both boxes print as left, top, width and height: edges 10, 10, 30, 50 show as
            // 10,10,20,40.
            DebugTextRender::AddString(*pList, Color(NAMED_COLOR_WHITE), Color(NAMED_COLOR_BLACK),
                                       L"%s(%s) Area[%d,%d,%d,%d] Tex[%d,%d,%d,%d]", info.pBrush->GetName(),
                                       BrushState::GetStateName(state), area.m_Left, area.m_Top,
                                       area.m_Right - area.m_Left, area.m_Bottom - area.m_Top, box.m_Left, box.m_Top,
                                       box.m_Right - box.m_Left, box.m_Bottom - box.m_Top);
        }
    }
    if (m_pReportFile != nullptr)
    {
        const FileTexture* pTexture = info.pBrush->GetStateTexture(state);
        m_pReportFile->Printf(L"Brush:%s (%s)\n", pTexture != nullptr ? pTexture->GetName() : L"",
                              info.pBrush->GetName());
    }
    info.pBrush->Draw(info.area, state, info.drawType, info.color, info.depth, info.hasRotation, info.rotation,
                      *m_pDevice);
}

void WindowPainter::DrawLayer(const LayeredItemInfo::Layer& layer)
{
    // The Add call refused this layer's record; the other layers of the item are still drawn.
    if (layer.index < 0)
    {
        return;
    }
    switch (layer.type)
    {
        case LayeredItemInfo::BRUSH:
            SwitchMode(WindowPainterDevice::Mode::PRIM2D);
            DrawBrushRecord(m_pTables->brushes[layer.index]);
            break;
        case LayeredItemInfo::BRUSH_ADDITIVE:
            SwitchMode(WindowPainterDevice::Mode::PRIM2D_ADDITIVE);
            DrawBrushRecord(m_pTables->brushesAdditive[layer.index]);
            break;
        case LayeredItemInfo::FONT_TEXT:
        {
            const FontTextInfo& info = m_pTables->fontTexts[layer.index];
            // Tested before the mode switch, so text without a font does not break up the batch.
            if (info.fontId != -1)
            {
                SwitchMode(WindowPainterDevice::Mode::FONT);
                m_pDevice->DrawText(info);
            }
            break;
        }
        case LayeredItemInfo::RECTANGLE:
        {
            const RectangleInfo& info = m_pTables->rectangles[layer.index];
            SwitchMode(info.blend == PaintBlend::ADDITIVE ? WindowPainterDevice::Mode::PRIM2D_ADDITIVE
                                                          : WindowPainterDevice::Mode::PRIM2D);
            m_pDevice->DrawRectangle(info);
            break;
        }
        // An empty place that keeps the layers above it at the same number as in the other items
        // of the run.
        case LayeredItemInfo::NOTHING:
            break;
        default:
            ASSERT(false);
            break;
    }
}

// Needs an open report file; Flush tests for it. Layers add records without adding items, so the
// counts need not match: one layered item with a brush and a text gives PaintItems 1, LayeredItems
// 1, Brushes 1 and FontText 1.
void WindowPainter::WriteReport()
{
    m_pReportFile->Printf(L"\n");
    m_pReportFile->Printf(L"WindowPainter -> Flush\n");
    m_pReportFile->Printf(L"PaintItems      : %d\n", m_PaintItemCount);
    m_pReportFile->Printf(L"LayeredItems    : %d\n", m_pTables->layeredItemCount);
    m_pReportFile->Printf(L"Brushes         : %d\n", m_pTables->brushCount);
    m_pReportFile->Printf(L"BrushesAdditive : %d\n", m_pTables->brushAdditiveCount);
    m_pReportFile->Printf(L"FontText        : %d\n", m_pTables->fontTextCount);
    m_pReportFile->Printf(L"Rectangle       : %d\n", m_pTables->rectangleCount);
    m_pReportFile->Printf(L"RectangleBorder : %d\n", m_pTables->rectangleBorderCount);
    m_pReportFile->Printf(L"Line            : %d\n", m_pTables->lineCount);
    m_pReportFile->Printf(L"\n");
}

// Runs at each clip change as well as at the end of the pass, so a pass can flush several times,
// also with nothing queued.
void WindowPainter::Flush()
{
    if (m_pReportFile != nullptr)
    {
        WriteReport();
    }
    Tables& tables = *m_pTables;
    int itemIndex = 0;
    while (itemIndex < m_PaintItemCount)
    {
        const PaintItem& item = tables.paintItems[itemIndex];
        switch (item.m_InfoType)
        {
            case PaintItem::InfoType::LAYERED_ITEM:
            {
                // The run: this item and the layered items right after it with the same id.
                const LayeredItemInfo& first = tables.layeredItems[item.m_Index];
                ASSERT_TEXT(first.m_UniqueID != -1, L"currentLayeredItemInfo.m_UniqueID != -1");
                // The first item sets the number of layers for the whole run, which is why the
                // others are checked against it.
                const int numLayers = first.m_LayerCount;
                int runEnd = itemIndex + 1;
                while (runEnd < m_PaintItemCount &&
                       tables.paintItems[runEnd].m_InfoType == PaintItem::InfoType::LAYERED_ITEM &&
                       tables.layeredItems[tables.paintItems[runEnd].m_Index].m_UniqueID == first.m_UniqueID)
                {
                    ASSERT_TEXT(tables.layeredItems[tables.paintItems[runEnd].m_Index].m_LayerCount == numLayers,
                                L"currentLayeredItemInfo.m_LayerInfo.Size() == numLayers");
                    ++runEnd;
                }
                // Layers go outside and items inside. Two list lines A and B, each with a backdrop
                // as layer 0 and text as layer 1, are drawn A0, B0, A1, B1: no backdrop covers a
                // neighbour's text, and two mode begins do instead of four.
                for (int layer = 0; layer < numLayers; ++layer)
                {
                    for (int i = itemIndex; i < runEnd; ++i)
                    {
                        const LayeredItemInfo& info = tables.layeredItems[tables.paintItems[i].m_Index];
                        // Where asserts are compiled out, this keeps a shorter item from being
                        // read past its own layers.
                        if (layer < info.m_LayerCount)
                        {
                            DrawLayer(info.m_LayerInfo[layer]);
                        }
                    }
                }
                // The run is used up and runEnd is already the next item, so continue passes over
                // the increment at the bottom of the loop.
                itemIndex = runEnd;
                continue;
            }
            case PaintItem::InfoType::BRUSH:
                SwitchMode(WindowPainterDevice::Mode::PRIM2D);
                DrawBrushRecord(tables.brushes[item.m_Index]);
                break;
            case PaintItem::InfoType::BRUSH_ADDITIVE:
                SwitchMode(WindowPainterDevice::Mode::PRIM2D_ADDITIVE);
                DrawBrushRecord(tables.brushesAdditive[item.m_Index]);
                break;
            case PaintItem::InfoType::FONT_TEXT:
            {
                const FontTextInfo& info = tables.fontTexts[item.m_Index];
                // Font id -1 marks text that is not to be drawn; it is left out of the report as
                // well.
                if (info.fontId != -1)
                {
                    SwitchMode(WindowPainterDevice::Mode::FONT);
                    m_pDevice->DrawText(info);
                    if (m_pReportFile != nullptr)
                    {
                        m_pReportFile->Printf(L"FontText:%s\n", info.text.GetText());
                    }
                }
                break;
            }
            case PaintItem::InfoType::RECTANGLE:
            {
                const RectangleInfo& info = tables.rectangles[item.m_Index];
                // An additive rectangle shares its batch with additive brushes, a plain one with
                // plain brushes and borders.
                SwitchMode(info.blend == PaintBlend::ADDITIVE ? WindowPainterDevice::Mode::PRIM2D_ADDITIVE
                                                              : WindowPainterDevice::Mode::PRIM2D);
                m_pDevice->DrawRectangle(info);
                if (m_pReportFile != nullptr)
                {
                    m_pReportFile->Printf(L"Rectangle\n");
                }
                break;
            }
            case PaintItem::InfoType::RECTANGLE_BORDER:
                SwitchMode(WindowPainterDevice::Mode::PRIM2D);
                m_pDevice->DrawRectangleBorder(tables.rectangleBorders[item.m_Index]);
                if (m_pReportFile != nullptr)
                {
                    m_pReportFile->Printf(L"RectangleBorder\n");
                }
                break;
            case PaintItem::InfoType::LINE:
                // Lines draw outside any 2D batch.
                SwitchMode(WindowPainterDevice::Mode::NONE);
                m_pDevice->DrawLine(tables.lines[item.m_Index]);
                if (m_pReportFile != nullptr)
                {
                    m_pReportFile->Printf(L"Line\n");
                }
                break;
            default:
                ASSERT(false);
                break;
        }
        ++itemIndex;
    }
    // Closes the last batch, so no mode is open when the caller changes the clip or ends the pass,
    // and the next flush starts from NONE.
    SwitchMode(WindowPainterDevice::Mode::NONE);
    m_PaintItemCount = 0;
    // From here on, indexes returned by earlier Add calls are void, because new records start
    // again at 0.
    tables.Clear();
}

} // namespace Yarv
