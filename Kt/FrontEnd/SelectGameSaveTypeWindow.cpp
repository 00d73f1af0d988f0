/*
 * Steps one button through the kinds of saved files that a mode offers and tells the owner after
 * each press. A fixed table holds the kinds of each mode, and the current kind is taken from the
 * row of the window's mode, first on construction and then on each press. The button's look and
 * the label ids come from a layout registered on its own, and the label text is looked up from the
 * current kind when it is asked for.
 */
#include "Kt/FrontEnd/SelectGameSaveTypeWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// Per mode, the kinds it offers in stepping order: hand-made before automatic, single player
// before multiplayer, games before records.
constexpr int MODE_TYPES[SelectGameSaveTypeWindow::MODE_COUNT][8] = {
    {GameSaveType::SavedSinglePlayer, GameSaveType::AutoSavedSinglePlayer, GameSaveType::SavedMultiPlayer,
     GameSaveType::AutoSavedMultiPlayer, GameSaveType::RecordedSinglePlayer, GameSaveType::AutoRecordedSinglePlayer,
     GameSaveType::RecordedMultiPlayer, GameSaveType::AutoRecordedMultiPlayer},
    {GameSaveType::SavedSinglePlayer, GameSaveType::AutoSavedSinglePlayer, GameSaveType::SavedMultiPlayer,
     GameSaveType::AutoSavedMultiPlayer},
    {GameSaveType::RecordedSinglePlayer, GameSaveType::AutoRecordedSinglePlayer, GameSaveType::RecordedMultiPlayer,
     GameSaveType::AutoRecordedMultiPlayer},
    {GameSaveType::SavedMultiPlayer, GameSaveType::AutoSavedMultiPlayer},
    {GameSaveType::RecordedMultiPlayer, GameSaveType::AutoRecordedMultiPlayer},
};
// Each count must match the entries written in its row above: the rest of a shorter row is filled
// with zeros, which too high a count would read as kinds.
constexpr int MODE_TYPE_COUNTS[SelectGameSaveTypeWindow::MODE_COUNT] = {8, 4, 4, 2, 2};

} // namespace

SelectGameSaveTypeWindow::Def::Def(ScreenButtonCallback* pCallback) : changeTypeButton(L"changeTypeButton", pCallback)
{
}

void SelectGameSaveTypeWindow::Def::Load(Archive& archive)
{
    archive.ReadBlock(L"changeTypeButton", changeTypeButton);
    for (int type = 0; type < GameSaveType::Count; ++type)
    {
        // Each kind has its own key, labelText- followed by the kind's name. labelTexts has eight
        // places, so GameSaveType::Count must not exceed eight.
        FixedString<64> key;
        String::Format(key.GetStringBuffer(), L"labelText-%s",
                       GameSaveType::GetName(static_cast<GameSaveType::Enum>(type)));
        WindowDefRead::ReadStringId(archive, key, labelTexts[type].GetText(), 256);
    }
}

SelectGameSaveTypeWindow::SelectGameSaveTypeWindow(SelectGameSaveTypeWindowCallback& callback, int mode)
    : ScreenWindow(L"SelectGameSaveTypeWindow"), m_Callback(callback), m_Mode(mode),
      m_SaveType(GetModeTypeCount(mode) > 0 ? GetModeType(mode, 0) : GameSaveType::Invalid), m_Def(this)
{
    ASSERT_TEXT(GetModeTypeCount(mode) > 0, L"mode >= 0 && mode < 5");
    SetConsumesCursorInput(false);
    AddChild(&m_Def.changeTypeButton);
}

SelectGameSaveTypeWindow::~SelectGameSaveTypeWindow()
{
    // The button is a member, so it leaves the child list before the members are destroyed.
    RemoveAllChildren();
}

void SelectGameSaveTypeWindow::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(m_Def, this, LAYOUT_NAME);
}

void SelectGameSaveTypeWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(m_Def);
}

int SelectGameSaveTypeWindow::GetModeTypeCount(int mode)
{
    return mode >= 0 && mode < MODE_COUNT ? MODE_TYPE_COUNTS[mode] : 0;
}

int SelectGameSaveTypeWindow::GetModeType(int mode, int position)
{
    ASSERT(position >= 0 && position < GetModeTypeCount(mode));
    return MODE_TYPES[mode][position];
}

const wchar_t* SelectGameSaveTypeWindow::GetLabelText() const
{
    if (m_SaveType < 0 || m_SaveType >= GameSaveType::Count)
    {
        return L"";
    }
    return g_StringSystem.GetString(m_Def.labelTexts[m_SaveType].GetText());
}

void SelectGameSaveTypeWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType)
{
    ASSERT_TEXT(&button == &m_Def.changeTypeButton, L"screenButton == &def.changeTypeButton");
    const int count = GetModeTypeCount(m_Mode);
    if (count == 0)
    {
        return;
    }
    int position = -1;
    for (int i = 0; i < count; ++i)
    {
        if (MODE_TYPES[m_Mode][i] == m_SaveType)
        {
            position = i;
        }
    }
    position += ButtonPressType::IsPrimary(pressType) ? 1 : -1;
    // In C++ the remainder of a negative number is not positive, so count is added before the
    // second remainder. With 4 kinds, a step back from 0 gives -1, then -1 + 4 = 3, the last kind;
    // a step on from 3 gives 4, then 0.
    position = (position % count + count) % count;
    m_SaveType = MODE_TYPES[m_Mode][position];
    // Called after the new kind is stored, so that an owner asking GetGameSaveType from here gets
    // the new one.
    m_Callback.OnSaveTypeChanged(*this);
}

} // namespace Yarv
