/*
 * Shows the list of achievements and the details of the selected one, and wraps that window in a
 * tab. The layout arrives through Def, Refresh fills the list, and from then on the selected row
 * drives everything else: the labels call back into GetText and GetTextColor, and PostRender
 * paints the icon and description, each asking GetSelectedAchievement anew. Nothing is cached on a
 * selection change, so row numbers and achievement types have to stay the same thing.
 */
#include "Kt/FrontEnd/AchievementsWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringFormat.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Kt/Core/AchievementType.h"
#include "Kt/Core/Achievements.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// The description's place and font.
class DescriptionDef : public Archivable
{
public:
    // Keeps references to the caller's variables, so Load writes straight into them and they must
    // outlive this object.
    DescriptionDef(Rectangle& area, int& fontId) : m_Area(area), m_FontId(fontId) {}
    void Load(Archive& archive) override
    {
        archive.ReadRect(L"area", m_Area);
        WindowDefRead::ReadFontId(archive, L"font", m_FontId);
    }
    // Layouts are only ever read through this class, so a call to Save is a programming error.
    void Save(Archive&) const override { ASSERT(false); }

private:
    Rectangle& m_Area;
    int& m_FontId;
};

// The icons are named by data: one that no brush file has is left out.
void PaintNamedBrush(const Window& window, const wchar_t* name, const Rectangle& area)
{
    if (name != nullptr && name[0] != 0)
    {
        window.PaintBrush(g_Core.GetBrushSystem().FindBrush(name), area);
    }
}

} // namespace

void AchievementsWindow::Def::Load(Archive& archive)
{
    AchievementsWindow& w = m_Window;
    archive.ReadBlock(L"achievementsList", w.m_List);
    archive.ReadBlock(L"percCompleteLabel", w.m_PercentCompleteLabel);
    archive.ReadBlock(L"percCompleteValue", w.m_PercentCompleteValue);
    archive.ReadBlock(L"selectedName", w.m_SelectedName);
    archive.ReadBlock(L"selectedIsCompletedLabel", w.m_SelectedIsCompletedLabel);
    archive.ReadBlock(L"selectedIsCompletedValue", w.m_SelectedIsCompletedValue);
    // A temporary is enough: it fills the window's two members by reference and holds nothing
    // itself.
    DescriptionDef description(w.m_DescriptionArea, w.m_DescriptionFontId);
    archive.ReadBlock(L"selectedDesc", description);
    // The 256 here and below is the size of the FixedString<256> members whose buffers are
    // written, so the two must change together.
    WindowDefRead::ReadStringId(archive, L"selectedIsCompletedLabelString", w.m_IsCompletedLabelStringId.GetText(),
                                256);
    WindowDefRead::ReadStringId(archive, L"isCompletedString", w.m_IsCompletedStringId.GetText(), 256);
    WindowDefRead::ReadStringId(archive, L"isNotCompletedString", w.m_IsNotCompletedStringId.GetText(), 256);
    archive.ReadString(L"iconBackdrop", w.m_IconBackdrop.GetText(), 256);
    archive.ReadString(L"notCompletedIcon", w.m_NotCompletedIcon.GetText(), 256);
    archive.ReadRect(L"iconArea", w.m_IconArea);
    archive.ReadRect(L"iconBackdropArea", w.m_IconBackdropArea);
}

AchievementsWindow::AchievementsWindow(const Achievements& achievements)
    : ScreenWindow(L"AchievementsWindow"), m_Achievements(achievements), m_Def(*this), m_List(L"AchievementsList"),
      m_PercentCompleteLabel(L"percCompleteLabel"), m_PercentCompleteValue(L"percCompleteValue", this),
      m_SelectedName(L"selectedName", this), m_SelectedIsCompletedLabel(L"selectedIsCompletedLabel", this),
      m_SelectedIsCompletedValue(L"selectedIsCompletedValue", this)
{
    SetConsumesCursorInput(false);
    AddChild(&m_List);
    AddChild(&m_PercentCompleteLabel);
    AddChild(&m_PercentCompleteValue);
    AddChild(&m_SelectedName);
    AddChild(&m_SelectedIsCompletedLabel);
    AddChild(&m_SelectedIsCompletedValue);
    // The window's selection handler is empty; the callback interface is met, but the details are
    // looked up when drawn.
    m_List.SetCallback(this);
}

AchievementsWindow::~AchievementsWindow()
{
    // The children are members and die before the Window base does, so they are detached while
    // they still exist.
    RemoveAllChildren();
}

void AchievementsWindow::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(m_Def, this, LAYOUT_NAME);
}

void AchievementsWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(m_Def);
}

void AchievementsWindow::Refresh()
{
    // The selection is read before the rows are removed, because it is put back by row number
    // afterwards.
    const int selected = m_List.GetSelectedItem();
    m_List.RemoveAllItems();
    for (int i = 0; i < AchievementType::Count; ++i)
    {
        // Rows are added in enum order without gaps, so row 3 is the achievement with value 3.
        // Sorting or filtering the list would break GetSelectedAchievement.
        const AchievementType::Enum type = static_cast<AchievementType::Enum>(i);
        // The state is sampled now: an achievement completed later keeps its old row colour until
        // the next Refresh, while the labels ask again each time.
        const Color color =
            m_Achievements.IsAchieved(type) ? g_HUDColor.GetPositiveColor(1.0f) : g_HUDColor.GetSubValueColor(1.0f);
        m_List.AddItem(TextListItem(m_Achievements.GetName(type), color, false));
    }
    if (selected >= 0 && selected < m_List.GetNumItems())
    {
        m_List.SetSelectedItem(selected);
    }
}

int AchievementsWindow::GetSelectedAchievement() const
{
    const int selected = m_List.GetSelectedItem();
    // Anything outside the enum becomes -1, so callers need only test for a negative value before
    // they cast.
    return selected >= 0 && selected < AchievementType::Count ? selected : -1;
}

const wchar_t* AchievementsWindow::GetText(const ScreenLabel& label) const
{
    const int selected = GetSelectedAchievement();
    // Without a selection this is -1 cast to the enum and names no achievement; the branches below
    // test selected before they use it.
    const AchievementType::Enum type = static_cast<AchievementType::Enum>(selected);
    if (&label == &m_PercentCompleteValue)
    {
        // The caller gets a bare pointer, so the text lives in a mutable member; a local string
        // would be gone on return. The next call for this label overwrites it.
        m_PercentText = StringFormat::FormatNumber(m_Achievements.GetCompletedFraction(), NUMBER_STYLE_PERCENT);
        return m_PercentText.GetText();
    }
    if (&label == &m_SelectedName)
    {
        return selected >= 0 ? m_Achievements.GetName(type) : nullptr;
    }
    if (&label == &m_SelectedIsCompletedLabel)
    {
        return selected >= 0 ? WindowDefRead::GetLocalizedText(m_IsCompletedLabelStringId) : nullptr;
    }
    if (&label == &m_SelectedIsCompletedValue)
    {
        if (selected < 0)
        {
            return nullptr;
        }
        return WindowDefRead::GetLocalizedText(m_Achievements.IsAchieved(type) ? m_IsCompletedStringId.GetText()
                                                                               : m_IsNotCompletedStringId.GetText());
    }
    // Each label constructed with this window as its callback needs a branch above; the fixed
    // "percCompleteLabel" is constructed without one.
    ASSERT_TEXT(false, L"false");
    return nullptr;
}

Color AchievementsWindow::GetTextColor(const ScreenLabel& label) const
{
    const float alpha = GetAlpha();
    if (&label == &m_PercentCompleteValue)
    {
        return g_HUDColor.GetHighlightColor(alpha);
    }
    const int selected = GetSelectedAchievement();
    if (&label == &m_SelectedIsCompletedValue && selected >= 0)
    {
        return m_Achievements.IsAchieved(static_cast<AchievementType::Enum>(selected))
                   ? g_HUDColor.GetPositiveColor(alpha)
                   : g_HUDColor.GetNegativeColor(alpha);
    }
    // The name, the state's caption, and the state value while nothing is selected take the
    // default colour.
    return ScreenLabelCallback::GetTextColor(label);
}

void AchievementsWindow::PostRender(const CursorCoord&)
{
    const int selected = GetSelectedAchievement();
    if (selected < 0)
    {
        return;
    }
    const AchievementType::Enum type = static_cast<AchievementType::Enum>(selected);
    const Rectangle& area = GetRect();
    // The backdrop is painted first so that the icon lies on top of it. The areas are relative to
    // the window: with the window's left at 200, an area starting at 10 is painted at 210.
    PaintBrushStretched(*this, g_Core.GetBrushSystem().FindBrush(m_IconBackdrop),
                        OffsetArea(m_IconBackdropArea, area.m_Left, area.m_Top));
    // Until an achievement is completed, one shared icon is painted in place of its own.
    PaintNamedBrush(*this,
                    m_Achievements.IsAchieved(type) ? m_Achievements.GetIcon(type) : m_NotCompletedIcon.GetText(),
                    OffsetArea(m_IconArea, area.m_Left, area.m_Top));
    // The local object keeps the text alive until PaintText has used it.
    const GameEvent::Text description = m_Achievements.GetDescription(type);
    PaintText(description.GetText(), OffsetArea(m_DescriptionArea, area.m_Left, area.m_Top), TextFormat::H_LEFT, false,
              m_DescriptionFontId, g_HUDColor.GetHighlightColor(GetAlpha()));
    PaintFocusFrameIfEnabled(OffsetArea(m_IconArea, area.m_Left, area.m_Top), Color(NAMED_COLOR_WHITE), 1);
}

AchievementsTabContentWindow::AchievementsTabContentWindow(const Achievements& achievements)
    : FixedIconAndTextTabContentWindow(L"achievementsContentWindow"), m_AchievementsWindow(achievements)
{
    AddChild(&m_AchievementsWindow);
}

AchievementsTabContentWindow::~AchievementsTabContentWindow()
{
    RemoveAllChildren();
}

void AchievementsTabContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    // This block is read into the window itself; its Def is separate and is registered under
    // LAYOUT_NAME.
    archive.ReadBlock(L"achievementsWindow", m_AchievementsWindow);
}

void AchievementsTabContentWindow::OnTabActivated()
{
    // The constructor adds no rows, so the list is filled here, and each activation picks up
    // achievements completed since the last one.
    m_AchievementsWindow.Refresh();
}

} // namespace Yarv
