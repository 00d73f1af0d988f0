/*
 * Paints a small panel with a label and a number of seconds while a scuttle runs on the selected
 * entity. Load reads the offset, the size and the two text areas, and OnParentRectChanged turns
 * the first two into the panel's rectangle. Render and the three cursor handlers each ask
 * GetShownEntity afresh, so painting and cursor answers follow the same condition. StartUp
 * registers the window under its layout name, and ShutDown takes that back.
 */
#include "Kt/Window/HUDWindows/ScuttleWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"

#include <cmath>

namespace Yarv
{

ScuttleWindow::ScuttleWindow() : Window(L"ScuttleWindow")
{
    SetConsumesCursorInput(false);
}

void ScuttleWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void ScuttleWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

void ScuttleWindow::Load(Archive& archive)
{
    archive.ReadIntPair(L"offsetFromBottomCenter", m_OffsetFromBottomCenter);
    archive.ReadIntPair(L"size", m_Size);
    archive.ReadRect(L"labelArea", m_LabelArea);
    archive.ReadRect(L"timeArea", m_TimeArea);
    // The offset and size may just have changed, so the rectangle made from them is worked out
    // again.
    OnParentRectChanged();
}

void ScuttleWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

Entity* ScuttleWindow::GetShownEntity(const Selection& selection, bool isRenameWindowOpen)
{
    if (isRenameWindowOpen)
    {
        return nullptr;
    }
    Entity* const pEntity = selection.GetSubSelectedEntityForFilter(SelectionFilter::Scuttlers);
    // Being able to scuttle is not enough, the scuttle must be running. The null test has to come
    // first, because the filter may find nothing.
    return pEntity != nullptr && pEntity->GetIScuttlePtr()->IsScuttled() ? pEntity : nullptr;
}

int ScuttleWindow::GetShownSeconds(float secondsRemaining)
{
    // Adding a half before the floor rounds to the nearest: 2.4 gives 2 and 2.5 gives 3. With 0.4
    // left it gives 0, so a 0 can show while the scuttle still runs.
    return secondsRemaining > 0.0f ? static_cast<int>(std::floor(secondsRemaining + 0.5f)) : 0;
}

Entity* ScuttleWindow::GetShownEntity() const
{
    return GetShownEntity(g_Selection, g_HUD.IsRenameWindowOpen());
}

void ScuttleWindow::OnParentRectChanged()
{
    // Without a parent there is nothing to measure from, and the rectangle stays as it was.
    if (!HasParent())
    {
        return;
    }
    const Rectangle& parent = GetParent()->GetRect();
    // Centred, then shifted by the offset: a parent from 0 to 1920, an x offset of 0 and a width
    // of 300 give 960 - 150 = 810.
    const int left =
        parent.m_Left + (parent.m_Right - parent.m_Left) / 2 + m_OffsetFromBottomCenter.x - m_Size.width / 2;
    // The y offset is how far the top edge lies above the parent's bottom: 1080 and 200 give 880.
    // A panel taller than its offset reaches below the parent.
    const int top = parent.m_Bottom - m_OffsetFromBottomCenter.y;
    SetRect(Rectangle(left, top, left + m_Size.width, top + m_Size.height));
}

bool ScuttleWindow::OnCursorDown(const CursorCoord&, int)
{
    // The rectangle remains while nothing is shown, so the lookup decides the answer, not the
    // position alone.
    return GetShownEntity() != nullptr;
}

bool ScuttleWindow::OnCursorUp(const CursorCoord&, int)
{
    return GetShownEntity() != nullptr;
}

bool ScuttleWindow::OnCursorQuery(const CursorCoord&)
{
    return GetShownEntity() != nullptr;
}

void ScuttleWindow::Render(const CursorCoord&)
{
    const Entity* const pEntity = GetShownEntity();
    if (pEntity == nullptr)
    {
        return;
    }
    const Rectangle& area = GetRect();
    const float alpha = GetAlpha();
    g_WindowPainter.PaintRectangle(area, Color(NAMED_COLOR_BLACK, alpha * 0.6f), PaintBlend::NORMAL);
    const TextFormat& format = TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_CENTER, 0, 0, 0);
    FontTextInfo label;
    label.text = g_StringSystem.GetString(pEntity->GetIPlanetPtr() != nullptr ? L"IDS_SCUTTLEWINDOW_LABELTEXTFORPLANET"
                                                                              : L"IDS_SCUTTLEWINDOW_LABELTEXT");
    // Layout areas are measured from the panel's top-left corner, so they move with it.
    label.area = Rectangle(area.m_Left + m_LabelArea.m_Left, area.m_Top + m_LabelArea.m_Top,
                           area.m_Left + m_LabelArea.m_Right, area.m_Top + m_LabelArea.m_Bottom);
    label.color = g_HUDColor.GetNormalColor(alpha);
    label.fontId = FontID::ScuttleInfo;
    label.format = format;
    g_WindowPainter.PaintText(label);
    FontTextInfo time;
    FixedString<16> seconds;
    String::Format(seconds.GetStringBuffer(), L"%d", GetShownSeconds(pEntity->GetIScuttlePtr()->GetTimeRemaining()));
    time.text = seconds.GetText();
    time.area = Rectangle(area.m_Left + m_TimeArea.m_Left, area.m_Top + m_TimeArea.m_Top,
                          area.m_Left + m_TimeArea.m_Right, area.m_Top + m_TimeArea.m_Bottom);
    time.color = g_HUDColor.GetHighlightColor(alpha);
    time.fontId = FontID::ScuttleInfo;
    time.format = format;
    g_WindowPainter.PaintText(time);
}

} // namespace Yarv
