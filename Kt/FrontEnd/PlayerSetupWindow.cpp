/*
 * Runs the lobby's seat table: lays out a button per seat and column, turns presses into edits of
 * the shared PlayerSetup and draws the names. A press goes from OnScreenButtonPressed to
 * StepField, which checks the seat's edit rules and then applies the step, sends it as a request,
 * or hands the seat to the theme picker; the picker's answer comes back through ThemeRow to
 * PickTheme. The buttons keep no seat data of their own but ask the window for text, icon and
 * colour. Visibility is pushed to them instead, by Refresh.
 */
#include "Kt/FrontEnd/PlayerSetupWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"
#include "Kt/Window/WindowDefRead.h"

#include <cwchar>

namespace Yarv
{

namespace
{

// Archive keys for the column widths, in the order of the Column enum because Load indexes them by
// column. A new column needs its entry at the same position here and in BUTTON_NAMES.
const wchar_t* const COLUMN_NAMES[PlayerSetupWindow::COLUMN_COUNT] = {L"statusColumnWidth", L"difficultyColumnWidth",
                                                                      L"teamColumnWidth",   L"themeColumnWidth",
                                                                      L"raceColumnWidth",   L"readyColumnWidth"};
constexpr int COLOR_COUNT = 10;
constexpr int TEAM_COUNT = PlayerSetup::SLOT_COUNT;

// Brings a value into 0 to count - 1 in both directions. The C++ remainder of a negative value is
// not positive, so count is added before the second remainder: with count 10, -1 gives -1, then 9.
// The count is the divisor and must be above zero.
int Wrap(int value, int count)
{
    return ((value % count) + count) % count;
}

const wchar_t* GetStatusStringId(PlayerSetupSlotStatus::Enum status)
{
    switch (status)
    {
        case PlayerSetupSlotStatus::Available:
        case PlayerSetupSlotStatus::AvailableForFriend:
            return L"IDS_FRONTEND_SLOTSTATUS_OPEN";
        case PlayerSetupSlotStatus::Human:
            return L"IDS_FRONTEND_SLOTSTATUS_HUMAN";
        case PlayerSetupSlotStatus::AI:
            return L"IDS_FRONTEND_SLOTSTATUS_COMPUTER";
        default:
            return L"IDS_FRONTEND_SLOTSTATUS_CLOSED";
    }
}

// "Player_Halden" shows as "Halden".
std::wstring GetRaceText(const wchar_t* raceName)
{
    static const wchar_t PREFIX[] = L"Player_";
    const size_t prefixLength = wcslen(PREFIX);
    return wcsncmp(raceName, PREFIX, prefixLength) == 0 ? std::wstring(raceName + prefixLength) : raceName;
}

} // namespace

// One cell of the table. It looks up what it shows when asked, so its contents need no update when
// the setup is replaced. The window owns the cells, so the reference to it outlives them.
class PlayerSetupWindow::FieldButton : public ScreenButton
{
public:
    FieldButton(PlayerSetupWindow& owner, int slot, Column column, const wchar_t* name)
        : ScreenButton(name, &owner), m_Owner(owner), m_Slot(slot), m_Column(column)
    {
        SetSharedInternals(&owner.m_ButtonLook);
    }

    const wchar_t* GetText() const override
    {
        // Kept in a member because the caller gets a bare pointer, which a local string would not
        // survive. It holds until the next GetText on the same button.
        m_Text = m_Owner.GetFieldText(m_Slot, m_Column);
        return m_Text.c_str();
    }
    const Brush* GetIcon() const override
    {
        return m_Column == COLUMN_THEME && m_Owner.IsFieldShown(m_Slot, m_Column) ? m_Owner.GetThemeIcon(m_Slot)
                                                                                  : nullptr;
    }
    // The theme's picture in the seat's colour.
    Color GetIconColor() const override
    {
        if (m_Column != COLUMN_THEME)
        {
            return GetAlphaColor();
        }
        return g_HUDColor.GetPlayerColorByIndex(m_Owner.m_PlayerSetup.GetSlot(m_Slot).colorIndex, GetAlpha());
    }

    int GetSlot() const { return m_Slot; }
    Column GetColumn() const { return m_Column; }

private:
    PlayerSetupWindow& m_Owner;
    int m_Slot;
    Column m_Column;
    mutable std::wstring m_Text;
};

PlayerSetupWindow::PlayerSetupWindow(const wchar_t* name, PlayerSetup& playerSetup, const EntitySystem& entitySystem)
    : ScreenWindow(name), m_PlayerSetup(playerSetup), m_EntitySystem(entitySystem)
{
    SetConsumesCursorInput(false);
    static const wchar_t* const BUTTON_NAMES[COLUMN_COUNT] = {L"statusButton", L"difficultyButton", L"teamButton",
                                                              L"themeButton",  L"raceButton",       L"readyButton"};
    // Seat by seat, and within a seat in Column order: GetButton computes its index from this, and
    // m_ThemeRows is indexed by the seat alone.
    for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
    {
        for (int column = 0; column < COLUMN_COUNT; ++column)
        {
            m_Buttons.push_back(
                std::make_unique<FieldButton>(*this, slot, static_cast<Column>(column), BUTTON_NAMES[column]));
            AddChild(m_Buttons.back().get());
        }
        m_ThemeRows.push_back(std::make_unique<ThemeRow>(*this, slot));
    }
}

PlayerSetupWindow::~PlayerSetupWindow()
{
    // The picker may still point at a ThemeRow, and the child list holds bare pointers to buttons
    // that m_Buttons owns. Both links are cut here, before the members are destroyed, so neither
    // is left pointing at a dead object.
    m_ThemePicker.SetCallback(nullptr);
    RemoveAllChildren();
}

void PlayerSetupWindow::RegisterDefs(WindowDefs& windowDefs)
{
    m_ThemePicker.RegisterDefs(windowDefs);
}

void PlayerSetupWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    m_ThemePicker.UnregisterDefs(windowDefs);
}

void PlayerSetupWindow::AddDialogsTo(Window& parent)
{
    // The parent gets a bare pointer to a member of this window, so RemoveDialogsFrom must be
    // called with the same parent before this window is destroyed.
    parent.AddChild(&m_ThemePicker);
}

void PlayerSetupWindow::RemoveDialogsFrom(Window& parent)
{
    m_ThemePicker.Close();
    m_ThemePicker.SetCallback(nullptr);
    parent.RemoveChild(&m_ThemePicker);
}

void PlayerSetupWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadInt(L"rowHeight", m_RowHeight);
    archive.ReadInt(L"nameColumnWidth", m_NameWidth);
    WindowDefRead::ReadFontId(archive, L"nameFont", m_NameFont);
    for (int column = 0; column < COLUMN_COUNT; ++column)
    {
        archive.ReadInt(COLUMN_NAMES[column], m_ColumnWidths[column]);
    }
    archive.ReadBlock(L"buttonInternals", m_ButtonLook);
    // The button rectangles depend on the widths just read, so the layout runs again after them.
    OnRectChanged();
}

Rectangle PlayerSetupWindow::GetRowArea(int slot) const
{
    const Rectangle& area = GetRect();
    const int top = area.m_Top + slot * m_RowHeight;
    return Rectangle(area.m_Left, top, area.m_Right, top + m_RowHeight);
}

// A column starts where the widths before it end. With the row at x 0, a name width of 200 and
// columns of 100, the team button (column 2) has its cell from 400 to 500 and its rectangle from
// 402 to 498. The two pixels taken off each side leave a gap of four between neighbours.
void PlayerSetupWindow::OnRectChanged()
{
    for (const std::unique_ptr<FieldButton>& pButton : m_Buttons)
    {
        const Rectangle row = GetRowArea(pButton->GetSlot());
        int left = row.m_Left + m_NameWidth;
        for (int column = 0; column < pButton->GetColumn(); ++column)
        {
            left += m_ColumnWidths[column];
        }
        const int width = m_ColumnWidths[pButton->GetColumn()];
        pButton->SetButtonRect(Rectangle(left + 2, row.m_Top + 2, left + width - 2, row.m_Bottom - 2));
    }
    Refresh();
}

void PlayerSetupWindow::Refresh()
{
    for (const std::unique_ptr<FieldButton>& pButton : m_Buttons)
    {
        pButton->SetIsVisible(IsFieldShown(pButton->GetSlot(), pButton->GetColumn()));
    }
}

// Follows the order of the constructor: seat 2, team column (2) is 2 * 6 + 2 = 14. Neither
// argument is checked, so both must be in range.
ScreenButton& PlayerSetupWindow::GetButton(int slot, Column column)
{
    return *m_Buttons[static_cast<size_t>(slot * COLUMN_COUNT + column)];
}

// An available seat shows at least its status, so that a seat nobody uses can still be changed.
// Difficulty and ready follow rules of their own; team, theme and race need a used seat.
bool PlayerSetupWindow::IsFieldShown(int slot, Column column) const
{
    const PlayerSetupSlotEditRules rules = m_PlayerSetup.GetSlotEditRules(slot, GetConnectedNetworkPlayerId());
    if (!rules.isAvailable)
    {
        return false;
    }
    if (column == COLUMN_STATUS)
    {
        return true;
    }
    if (column == COLUMN_DIFFICULTY)
    {
        return rules.showAIDifficulty;
    }
    if (column == COLUMN_READY)
    {
        return rules.isHuman;
    }
    return rules.isUsed;
}

bool PlayerSetupWindow::IsFieldEditable(int slot, Column column) const
{
    const PlayerSetupSlotEditRules rules = m_PlayerSetup.GetSlotEditRules(slot, GetConnectedNetworkPlayerId());
    switch (column)
    {
        case COLUMN_STATUS:
            // With a single allowed status a step would wrap back to the same one. The test also
            // guarantees ApplyStep a list that is not empty.
            return rules.canChangeStatus && rules.allowedStatuses.Size() > 1;
        case COLUMN_DIFFICULTY:
            return rules.canChangeAIDifficulty;
        case COLUMN_TEAM:
            return rules.canChangeTeam;
        case COLUMN_THEME:
            return rules.canChangeTheme;
        case COLUMN_RACE:
            return rules.canChangeRace;
        case COLUMN_READY:
            return rules.canChangeReady;
        default:
            return false;
    }
}

int32_t PlayerSetupWindow::GetConnectedNetworkPlayerId() const
{
    return m_pCallback != nullptr ? m_pCallback->GetConnectedNetworkPlayerId() : 0;
}

bool PlayerSetupWindow::IsWindowEnabled(const Window* pChild) const
{
    for (const std::unique_ptr<FieldButton>& pButton : m_Buttons)
    {
        if (pButton.get() == pChild)
        {
            return IsFieldEditable(pButton->GetSlot(), pButton->GetColumn());
        }
    }
    return true;
}

std::wstring PlayerSetupWindow::GetFieldText(int slot, Column column) const
{
    if (!IsFieldShown(slot, column))
    {
        return std::wstring();
    }
    const PlayerSetupSlot& seat = m_PlayerSetup.GetSlot(slot);
    wchar_t text[128];
    switch (column)
    {
        case COLUMN_STATUS:
            return g_StringSystem.GetString(GetStatusStringId(seat.status));
        case COLUMN_DIFFICULTY:
        {
            const wchar_t* stringId = PlayerAIDifficulty::GetStringID(seat.aiDifficulty);
            return stringId != nullptr ? g_StringSystem.GetString(stringId) : L"";
        }
        case COLUMN_TEAM:
            if (seat.teamIndex < 0)
            {
                return g_StringSystem.GetString(L"IDS_FRONTEND_NOTEAM");
            }
            swprintf(text, 128, L"%ls %d", g_StringSystem.GetString(L"IDS_FRONTEND_TEAM"), seat.teamIndex + 1);
            return text;
        case COLUMN_THEME:
            // The picture in the seat's colour says it all.
            return std::wstring();
        case COLUMN_RACE:
            if (seat.isRaceRandom)
            {
                return g_StringSystem.GetString(L"IDS_FRONTEND_RANDOMRACE");
            }
            return GetRaceText(seat.raceIfNotRandom.GetText());
        case COLUMN_READY:
            return g_StringSystem.GetString(seat.isReadyToStart ? L"IDS_FRONTEND_READY" : L"IDS_FRONTEND_NOTREADY");
        default:
            return std::wstring();
    }
}

bool PlayerSetupWindow::StepField(int slot, Column column, int step)
{
    // The range test comes first because the rule lookups pass the slot on unchecked. Testing the
    // rules here holds direct callers to them too, not just button presses.
    if (slot < 0 || slot >= PlayerSetup::SLOT_COUNT || !IsFieldShown(slot, column) || !IsFieldEditable(slot, column))
    {
        return false;
    }
    if (column == COLUMN_THEME)
    {
        // The row must be set before the picker opens: its Build reads the seat's theme and colour
        // through the callback and makes no buttons without one.
        m_ThemePicker.SetCallback(m_ThemeRows[static_cast<size_t>(slot)].get());
        m_ThemePicker.Open();
        return true;
    }
    if (m_pCallback == nullptr)
    {
        return ApplyStep(slot, column, step);
    }
    // The step is taken on the setup and undone at once: what goes out is the changed seat, and
    // the setup changes when the host's answer comes.
    const PlayerSetup before = m_PlayerSetup;
    if (!ApplyStep(slot, column, step))
    {
        return false;
    }
    const PlayerSetupSlot changed = m_PlayerSetup.GetSlot(slot);
    // m_PlayerSetup is a reference, so this restores the owner's object, and Refresh undoes the
    // visibility ApplyStep set. Both come before the request: if the callback changes the setup at
    // once, its change is not overwritten.
    m_PlayerSetup = before;
    Refresh();
    m_pCallback->RequestSlotChange(slot, changed);
    return true;
}

// Changes the seat in place and relies on StepField for the slot and rule checks. It returns false
// before anything has changed.
bool PlayerSetupWindow::ApplyStep(int slot, Column column, int step)
{
    const PlayerSetupSlotEditRules rules = m_PlayerSetup.GetSlotEditRules(slot, GetConnectedNetworkPlayerId());
    PlayerSetupSlot& seat = m_PlayerSetup.GetSlot(slot);
    RandomStream& lobbyStream = g_Core.GetNonDeterministicRandomStream();
    switch (column)
    {
        case COLUMN_STATUS:
        {
            const int count = rules.allowedStatuses.Size();
            int current = -1;
            for (int i = 0; i < count; ++i)
            {
                if (rules.allowedStatuses[i] == seat.status)
                {
                    current = i;
                }
            }
            // A status missing from the list goes to the first entry. Otherwise the step wraps:
            // with three statuses, forward from the last is Wrap(3, 3) = 0 and back from the first
            // is Wrap(-1, 3) = 2.
            const int next = current == -1 ? 0 : Wrap(current + step, count);
            seat.status = rules.allowedStatuses[next];
            break;
        }
        case COLUMN_DIFFICULTY:
            seat.aiDifficulty =
                static_cast<PlayerAIDifficulty::Enum>(Wrap(seat.aiDifficulty + step, PlayerAIDifficulty::Count));
            break;
        case COLUMN_TEAM:
            seat.SetTeamIndex(Wrap(seat.teamIndex + step, TEAM_COUNT));
            break;
        case COLUMN_RACE:
        {
            // Random first, then each selectable race.
            const EntityDefNameDynamicVector& races = m_EntitySystem.GetSelectablePlayerEntityDefNames();
            const int count = races.Size() + 1;
            int current = 0;
            // Race i sits at position i + 1; a fixed race missing from the list stays at 0 and
            // steps as if it were random. With three races the count is 4: back from random is
            // Wrap(-1, 4) = 3, which picks races[2], and forward from there returns to 0.
            if (!seat.isRaceRandom)
            {
                for (int i = 0; i < races.Size(); ++i)
                {
                    if (races[i] == seat.raceIfNotRandom)
                    {
                        current = i + 1;
                    }
                }
            }
            const int next = Wrap(current + step, count);
            if (next == 0)
            {
                // A race name is passed even for random. With no selectable races the count is 1,
                // so every step ends here and the seat's own name is used instead of reading an
                // empty list.
                seat.SetRace(races.Size() > 0 ? races[0] : seat.raceIfNotRandom, true, lobbyStream);
            }
            else
            {
                seat.SetRace(races[next - 1], false, lobbyStream);
            }
            break;
        }
        case COLUMN_READY:
            seat.isReadyToStart = !seat.isReadyToStart;
            break;
        default:
            return false;
    }
    Refresh();
    return true;
}

bool PlayerSetupWindow::PickTheme(int slot, int themeIndex, int colorIndex)
{
    // Checked at the moment of the pick because the setup may have changed while the picker was
    // open. A colour out of range is refused, while the theme index goes through BoundLookIndex
    // instead.
    if (slot < 0 || slot >= PlayerSetup::SLOT_COUNT || !IsFieldShown(slot, COLUMN_THEME) ||
        !IsFieldEditable(slot, COLUMN_THEME) || colorIndex < 0 || colorIndex >= COLOR_COUNT ||
        !IsColorAvailable(slot, colorIndex))
    {
        return false;
    }
    if (m_pCallback == nullptr)
    {
        m_PlayerSetup.GetSlot(slot).themeIndex = PlayerSetupSlot::BoundLookIndex(themeIndex);
        m_PlayerSetup.SwapColor(slot, colorIndex);
        return true;
    }
    // Works on a copy, so the setup keeps its old values. Just this one seat is sent; a computer's
    // seat that holds the colour is not part of the request.
    PlayerSetupSlot changed = m_PlayerSetup.GetSlot(slot);
    changed.themeIndex = PlayerSetupSlot::BoundLookIndex(themeIndex);
    changed.colorIndex = colorIndex;
    m_pCallback->RequestSlotChange(slot, changed);
    return true;
}

bool PlayerSetupWindow::IsColorAvailable(int slot, int colorIndex) const
{
    // The first seat found with the colour decides. If seat 0 is a human with colour 3 and seat 1
    // a computer with colour 5, seat 1 may have 5 but not 3, and seat 0 may have both.
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        const PlayerSetupSlot& holder = m_PlayerSetup.GetSlot(i);
        if (holder.colorIndex == colorIndex)
        {
            // A computer's colour is swapped with the seat's; a human's stays that human's.
            return holder.status != PlayerSetupSlotStatus::Human || i == slot;
        }
    }
    return true;
}

const Brush* PlayerSetupWindow::GetThemeIcon(int slot) const
{
    const PlayerSetupSlot& seat = m_PlayerSetup.GetSlot(slot);
    if (seat.isRaceRandom)
    {
        return PlayerLookBrushes::GetDefaultGroupThemeBrush(PlayerThemeType::PlanetIcon, seat.themeIndex);
    }
    const EntityDef* pDef = m_EntitySystem.GetEntityDef(seat.raceIfNotRandom);
    // The type test is what makes the static_cast below valid. An unknown race name or a
    // definition of another type gives no picture.
    if (pDef == nullptr || pDef->GetEntityType() != EntityType::Player)
    {
        return nullptr;
    }
    const IPlayerDef& race = static_cast<const PlayerDef*>(pDef)->GetIPlayerDef();
    return PlayerLookBrushes::GetGroupThemeBrush(race.playerThemeGroupName.c_str(), PlayerThemeType::PlanetIcon,
                                                 seat.themeIndex);
}

void PlayerSetupWindow::ThemeRow::GetCurrent(int& themeIndex, int& colorIndex) const
{
    const PlayerSetupSlot& seat = m_Owner.m_PlayerSetup.GetSlot(m_Slot);
    themeIndex = seat.themeIndex;
    colorIndex = seat.colorIndex;
}

void PlayerSetupWindow::ThemeRow::OnPicked(int themeIndex, int colorIndex)
{
    // The result is dropped: a pick that is refused leaves the seat as it was.
    m_Owner.PickTheme(m_Slot, themeIndex, colorIndex);
}

void PlayerSetupWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType)
{
    // The cast holds because the constructor passes this window as callback to FieldButton objects
    // alone; another kind of button reporting here would break it.
    const FieldButton& field = static_cast<const FieldButton&>(button);
    StepField(field.GetSlot(), field.GetColumn(), ButtonPressType::IsPrimary(pressType) ? 1 : -1);
}

void PlayerSetupWindow::Render(const CursorCoord&)
{
    for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
    {
        // The status column is shown for exactly the available seats, so it stands for the whole
        // row.
        if (!IsFieldShown(slot, COLUMN_STATUS))
        {
            continue;
        }
        const PlayerSetupSlot& seat = m_PlayerSetup.GetSlot(slot);
        const Rectangle row = GetRowArea(slot);
        // A seat not in use gets an empty text even if a name is still stored in it; a computer
        // without a name gets the general label below.
        const wchar_t* name = seat.IsInUse() && !seat.name.IsEmpty() ? seat.name.GetText() : L"";
        if (seat.status == PlayerSetupSlotStatus::AI && seat.name.IsEmpty())
        {
            name = g_StringSystem.GetString(L"IDS_FRONTEND_SLOTSTATUS_COMPUTER");
        }
        PaintText(name, Rectangle(row.m_Left + 6, row.m_Top, row.m_Left + m_NameWidth - 4, row.m_Bottom),
                  TextFormat::H_LEFT, true, m_NameFont, ApplyAlpha(Color(NAMED_COLOR_WHITE)));
    }
}

} // namespace Yarv
