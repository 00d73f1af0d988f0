/*
 * Shows and edits the local player's profile straight from the settings. Both display windows read
 * the setting indices again on each render, so a stored change appears without any notification
 * between them. The buttons lead to the name dialog, to the theme picker, which answers through
 * OnPicked, or directly to a new picture index. The page reads its children through a separate
 * def, and its dialogs hang on a parent that the owner supplies, so the owner must register the
 * defs and attach the dialogs as well as add the page.
 */
#include "Kt/FrontEnd/PlayerSetupContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// Falls back to index 0 while the settings are not set up, so the page can still be drawn then.
int GetSetting(int index)
{
    return Settings::IsSetup() ? Settings::GetInt(index) : 0;
}

// Writes the settings file on every call; without settings the value is dropped.
void StoreSetting(int index, int value)
{
    if (Settings::IsSetup())
    {
        Settings::SetInt(index, value);
        Settings::Save();
    }
}

} // namespace

void PlayerSetupContentWindow::PlayerPicturePreviewWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadSingleLine(L"backdrop", m_Backdrop);
    archive.ReadSingleLine(L"overlay", m_Overlay);
    for (int d = 0; d < RACE_COUNT; ++d)
    {
        wchar_t key[32];
        // The keys run from "racePictureArea-0" to "racePictureArea-2". The areas are relative to
        // the window's corner, and Render moves them to the screen position.
        swprintf(key, 32, L"racePictureArea-%d", d);
        archive.ReadRect(key, m_RacePictureAreas[d]);
    }
}

// Paints back to front: backdrop, portraits, then the overlay on top of them. Without an active
// entity system only the backdrop and overlay appear.
void PlayerSetupContentWindow::PlayerPicturePreviewWindow::Render(const CursorCoord&)
{
    const Rectangle& rect = GetRect();
    PaintBrushStretched(*this, m_Backdrop.GetBrush(), rect);
    const EntitySystem* pEntities = EntitySystem::GetActive();
    const int pictureIndex = GetSetting(SettingIndex::PlayerPictureIndex);
    for (int d = 0; d < RACE_COUNT && pEntities != nullptr; ++d)
    {
        const EntityDefNameDynamicVector& races = pEntities->GetSelectablePlayerEntityDefNames();
        if (d >= races.Size())
        {
            // Fewer selectable races than areas leaves the remaining areas empty.
            break;
        }
        const EntityDef* pDef = pEntities->GetEntityDef(races[d]);
        if (pDef == nullptr || pDef->GetEntityType() != EntityType::Player)
        {
            // Skips this race but not its area: if race 1 has no player def, race 2 is still drawn
            // in area 2. The type test also makes the cast to PlayerDef below valid.
            continue;
        }
        const IPlayerDef& race = static_cast<const PlayerDef*>(pDef)->GetIPlayerDef();
        const Rectangle area = OffsetArea(m_RacePictureAreas[d], rect.m_Left, rect.m_Top);
        g_WindowPainter.PaintBrush(PlayerLookBrushes::GetGroupPictureBrush(race.playerPictureGroupName.c_str(),
                                                                           PlayerPictureType::LargeScreenPicture,
                                                                           pictureIndex),
                                   area, GetAlphaColor());
        PaintFocusFrameIfEnabled(area, Color(NAMED_COLOR_YELLOW_GREEN), 1);
    }
    PaintBrushStretched(*this, m_Overlay.GetBrush(), rect);
    PaintFocusFrameIfEnabled(rect, Color(NAMED_COLOR_WHITE), 1);
}

void PlayerSetupContentWindow::BigNameAndIconWindow::IconBackdropDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"backdropBrush", backdropBrush);
    archive.ReadInt(L"themeIndexStart", themeIndexStart);
    archive.ReadInt(L"themeIndexStop", themeIndexStop);
}

void PlayerSetupContentWindow::BigNameAndIconWindow::IconBackdropDef::Save(Archive&) const
{
    // The def is only ever read from a layout, so saving it is a programming error.
    ASSERT(false);
}

void PlayerSetupContentWindow::BigNameAndIconWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadRect(L"iconBackdropArea", m_IconBackdropArea);
    archive.ReadRect(L"iconArea", m_IconArea);
    archive.ReadRect(L"nameArea", m_NameArea);
    WindowDefRead::ReadFontId(archive, L"nameFont", m_NameFont);
    // Empties the list first, so loading the layout again keeps no backdrops from the previous
    // load.
    m_IconBackdrops.Clear();
    ArchiveArray::Read(archive, L"iconBackdropDefCount", L"iconBackdropDef", m_IconBackdrops);
}

// Both ends of a range are inclusive, and the loop runs on after a match so that a later entry
// overrides an earlier one. With ranges 0 to 9 and 5 to 12, theme 7 gives the second entry, theme
// 3 the first, and theme 20, which is in neither, also the first.
const PlayerSetupContentWindow::BigNameAndIconWindow::IconBackdropDef*
PlayerSetupContentWindow::BigNameAndIconWindow::FindIconBackdrop(int themeIndex) const
{
    if (m_IconBackdrops.Size() == 0)
    {
        return nullptr;
    }
    const IconBackdropDef* pFound = &m_IconBackdrops[0];
    for (int i = 0; i < m_IconBackdrops.Size(); ++i)
    {
        if (m_IconBackdrops[i].themeIndexStart <= themeIndex && themeIndex <= m_IconBackdrops[i].themeIndexStop)
        {
            pFound = &m_IconBackdrops[i];
        }
    }
    return pFound;
}

// The player's colour tints both the theme picture and the name, and carries the window's alpha so
// that they fade with it. The backdrop is painted first because the icon is drawn over it.
void PlayerSetupContentWindow::BigNameAndIconWindow::Render(const CursorCoord&)
{
    const Rectangle& rect = GetRect();
    const int themeIndex = GetSetting(SettingIndex::PlayerThemeIndex);
    const float alpha = GetAlpha();
    const Color playerColor = g_HUDColor.GetPlayerColorByIndex(GetSetting(SettingIndex::PlayerColorIndex), alpha);
    const Rectangle backdropArea = OffsetArea(m_IconBackdropArea, rect.m_Left, rect.m_Top);
    const Rectangle iconArea = OffsetArea(m_IconArea, rect.m_Left, rect.m_Top);
    const Rectangle nameArea = OffsetArea(m_NameArea, rect.m_Left, rect.m_Top);
    if (const IconBackdropDef* pBackdrop = FindIconBackdrop(themeIndex))
    {
        PaintBrushStretched(*this, pBackdrop->backdropBrush.GetBrush(), backdropArea);
    }
    g_WindowPainter.PaintBrush(PlayerLookBrushes::GetDefaultGroupThemeBrush(PlayerThemeType::Picture, themeIndex),
                               iconArea, playerColor);
    PaintText(GameSetup::GetLocalPlayerName(), nameArea, TextFormat::H_LEFT, true, m_NameFont, playerColor);
    PaintFocusFrameIfEnabled(backdropArea, Color(NAMED_COLOR_BLUE_VIOLET), 1);
    PaintFocusFrameIfEnabled(iconArea, Color(NAMED_COLOR_PINK), 1);
    PaintFocusFrameIfEnabled(nameArea, Color(NAMED_COLOR_ROSY_BROWN), 1);
}

// The entry is built on m_TextEntryDef, which is therefore declared before it; Load fills that def
// later.
PlayerSetupContentWindow::ChangePlayerNameDialogWindow::ChangePlayerNameDialogWindow()
    : FixedTitleDialogWindow(L"ChangePlayerNameDialogWindow", BUTTONS_BOTH),
      m_NameEntry(L"nameTextEntry", m_TextEntryDef, MAX_NAME_LENGTH)
{
    AddChild(&m_NameEntry);
}

PlayerSetupContentWindow::ChangePlayerNameDialogWindow::~ChangePlayerNameDialogWindow()
{
    RemoveChild(&m_NameEntry);
}

bool PlayerSetupContentWindow::ChangePlayerNameDialogWindow::GetIsAcceptButtonEnabled() const
{
    // Tests only the first character, so a name made of spaces counts as filled in.
    return m_NameEntry.GetText()[0] != L'\0';
}

// Checks the name again rather than relying on the button's state, so an accept that comes another
// way is refused too. If the settings are not set up, it still returns true but stores no name.
bool PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnAccept()
{
    if (!GetIsAcceptButtonEnabled())
    {
        return false;
    }
    if (Settings::IsSetup())
    {
        GameSetup::SetPlayerName(m_NameEntry.GetText());
    }
    return true;
}

// Starts from the current name at each opening, which discards text left from a cancelled edit.
// Everything is selected so that typing replaces the old name.
void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnOpened()
{
    m_NameEntry.SetText(GameSetup::GetLocalPlayerName());
    m_NameEntry.SelectAll();
    m_NameEntry.SetFocus();
}

void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::Load(Archive& archive)
{
    FixedTitleDialogWindow::Load(archive);
    archive.ReadBlock(L"textEntryDef", m_TextEntryDef);
    archive.ReadBlock(L"nameTextEntry", m_NameEntry);
    // Places the entry once the layout has been read, since its position comes from the content
    // area and not from its own block.
    OnParentRectChanged();
}

void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnParentRectChanged()
{
    // The base class goes first, so that the content area is taken after it has handled the
    // change.
    FixedTitleDialogWindow::OnParentRectChanged();
    const Rectangle content = GetContentArea();
    m_NameEntry.SetPosition(Point{content.m_Left, content.m_Top});
}

// Reads the page's children through the def, which leaves the page's own Load free for the tab's
// keys in the owning screen's layout.
void PlayerSetupContentWindow::Def::Load(Archive& archive)
{
    archive.ReadBlock(L"picturePreviewWindow", m_Window.m_PicturePreviewWindow);
    archive.ReadBlock(L"changeNameButton", m_Window.m_ChangeNameButton);
    archive.ReadBlock(L"changeThemeButton", m_Window.m_ChangeThemeButton);
    archive.ReadBlock(L"changePictureButton", m_Window.m_ChangePictureButton);
    archive.ReadBlock(L"bigNameAndIconWindow", m_Window.m_BigNameAndIconWindow);
}

// m_Def gets the page while its other members are not built yet, which works because it only keeps
// the reference. The picker and the name dialog are not added here; AddDialogsTo does that.
PlayerSetupContentWindow::PlayerSetupContentWindow()
    : FixedIconAndTextTabContentWindow(L"playerSetupContentWindow"), m_Def(*this),
      m_ChangeNameButton(L"changeNameButton", this), m_ChangeThemeButton(L"changeThemeButton", this),
      m_ChangePictureButton(L"changePictureButton", this)
{
    AddChild(&m_PicturePreviewWindow);
    AddChild(&m_ChangeNameButton);
    AddChild(&m_ChangeThemeButton);
    AddChild(&m_ChangePictureButton);
    AddChild(&m_BigNameAndIconWindow);
    m_ThemePicker.SetCallback(this);
}

PlayerSetupContentWindow::~PlayerSetupContentWindow()
{
    RemoveAllChildren();
}

void PlayerSetupContentWindow::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(m_Def, this, DEF_NAME);
    m_ThemePicker.RegisterDefs(windowDefs);
    windowDefs.Register(m_NameDialog, &m_NameDialog, ChangePlayerNameDialogWindow::DEF_NAME);
}

void PlayerSetupContentWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(m_NameDialog);
    m_ThemePicker.UnregisterDefs(windowDefs);
    windowDefs.Unregister(m_Def);
}

// The destructor removes only the page's own children, so the owner pairs this with
// RemoveDialogsFrom on the same parent while the page still exists.
void PlayerSetupContentWindow::AddDialogsTo(Window& parent)
{
    parent.AddChild(&m_ThemePicker);
    parent.AddChild(&m_NameDialog);
}

void PlayerSetupContentWindow::RemoveDialogsFrom(Window& parent)
{
    parent.RemoveChild(&m_NameDialog);
    parent.RemoveChild(&m_ThemePicker);
}

void PlayerSetupContentWindow::GetCurrent(int& themeIndex, int& colorIndex) const
{
    themeIndex = GetSetting(SettingIndex::PlayerThemeIndex);
    colorIndex = GetSetting(SettingIndex::PlayerColorIndex);
}

// Takes effect as two separate stores, so one pick writes the settings file twice.
void PlayerSetupContentWindow::OnPicked(int themeIndex, int colorIndex)
{
    StoreSetting(SettingIndex::PlayerThemeIndex, themeIndex);
    StoreSetting(SettingIndex::PlayerColorIndex, colorIndex);
}

// The profile has no other players competing for a colour, so the index is ignored.
bool PlayerSetupContentWindow::IsColorAvailable(int) const
{
    return true;
}

void PlayerSetupContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType)
{
    if (&button == &m_ChangeNameButton)
    {
        m_NameDialog.Open();
    }
    else if (&button == &m_ChangeThemeButton)
    {
        // Set again at each opening, so the pick comes back to this page even if the callback was
        // changed through GetThemePicker.
        m_ThemePicker.SetCallback(this);
        m_ThemePicker.Open();
    }
    else if (&button == &m_ChangePictureButton)
    {
        // A primary press steps forward and any other press steps back, with the result held at 0
        // or above. From 3 a primary press stores 4; from 0 a backward step gives -1, which is
        // stored as 0.
        const int step = ButtonPressType::IsPrimary(pressType) ? 1 : -1;
        const int pictureIndex = GetSetting(SettingIndex::PlayerPictureIndex) + step;
        StoreSetting(SettingIndex::PlayerPictureIndex, pictureIndex < 0 ? 0 : pictureIndex);
    }
    else
    {
        ASSERT_TEXT(false, L"false");
    }
}

} // namespace Yarv
