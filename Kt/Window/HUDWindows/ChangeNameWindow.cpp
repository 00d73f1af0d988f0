/*
 * Lets the player type a new name for one entity and sends it off as a command. Open stores the
 * entity, fills the text entry and shows the window; Enter sends the text and closes. The stored
 * entity pointer is the open state, so OnEntityReleased must be called before an entity goes away.
 * Commands and open or close notices go through the environment, which is replaceable.
 */
#include "Kt/Window/HUDWindows/ChangeNameWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/RenameEntityCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

void ChangeNameWindow::Environment::SendCommand(Command& command)
{
    g_Game.GetCommandSystem().SendCommand(command);
}

void ChangeNameWindow::Environment::OnToggled()
{
    g_HUD.OnRenameWindowToggled();
}

// The length limit here is only a starting value; Open replaces it with the limit of the entity's
// own name.
ChangeNameWindow::ChangeNameWindow() : Window(L"ChangeNameWindow"), m_TextEntry(L"nameTextEntry")
{
    m_FocusWindow.SetFocusParent(this);
    m_TextEntry.SetMaxTextLength(MAX_NAME_LENGTH);
    AddChild(&m_TextEntry);
    SetIsVisible(false);
}

// The window has to be closed by now: an entity still held means that Close was not called.
ChangeNameWindow::~ChangeNameWindow()
{
    ASSERT_TEXT(m_pEntity == nullptr, L"entity == NULL");
    RemoveChild(&m_TextEntry);
}

void ChangeNameWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void ChangeNameWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

// The pointer is used at each Open, Close and rename, so a replacement must outlive the window or
// be reset with null first.
void ChangeNameWindow::SetEnvironment(Environment* pEnvironment)
{
    m_pEnvironment = pEnvironment != nullptr ? pEnvironment : &m_DefaultEnvironment;
}

void ChangeNameWindow::Load(Archive& archive)
{
    archive.ReadIntPair(L"size", m_Size);
    archive.ReadIntPair(L"offsetFromBottomCenter", m_OffsetFromBottomCenter);
    OnParentRectChanged();
}

void ChangeNameWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// Opening again while open simply switches to the new entity and notifies once more.
void ChangeNameWindow::Open(Entity* pEntity)
{
    ASSERT_TEXT(pEntity != nullptr && pEntity->GetINamePtr() != nullptr, L"_entity->GetINamePtr() != NULL");
    if (pEntity == nullptr || pEntity->GetINamePtr() == nullptr)
    {
        return;
    }
    m_pEntity = pEntity;
    const IName& name = *pEntity->GetINamePtr();
    m_TextEntry.SetMaxTextLength(name.GetMaxNameLength());
    // The entry shows the name as the player reads it elsewhere: a name the galaxy gave as a string
    // id shows its text, never the id. Setting the text leaves the caret at its end.
    m_TextEntry.SetText(IName::CopyOutsideName(GameEventText::EntityName(pEntity), name.GetMaxNameLength()).GetText());
    SetIsVisible(true);
    m_TextEntry.SetFocus();
    // Comes last, so a listener already finds the window open, visible and filled.
    m_pEnvironment->OnToggled();
}

// The entity is cleared before the notice, so IsOpen is already false for the listener.
void ChangeNameWindow::Close()
{
    m_pEntity = nullptr;
    SetIsVisible(false);
    m_pEnvironment->OnToggled();
}

void ChangeNameWindow::OnEntityReleased(const Entity& entity)
{
    if (m_pEntity == &entity)
    {
        Close();
    }
}

void ChangeNameWindow::OnParentRectChanged()
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle& parent = GetParent()->GetRect();
    const int left =
        parent.m_Left + (parent.m_Right - parent.m_Left) / 2 + m_OffsetFromBottomCenter.x - m_Size.width / 2;
    // The offset counts upwards from the parent's bottom to the window's top edge: a bottom of
    // 1080 and an offset of 300 put the top at 780. The entry then fills the whole window.
    const int top = parent.m_Bottom - m_OffsetFromBottomCenter.y;
    const Rectangle area(left, top, left + m_Size.width, top + m_Size.height);
    SetRect(area);
    m_TextEntry.SetRect(area);
}

bool ChangeNameWindow::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    if (event.GetKey() != Key::RETURN)
    {
        return false;
    }
    // An empty entry sends nothing, so Enter on it just closes. The command must go out before
    // Close, which clears the entity whose id it needs.
    if (m_pEntity != nullptr && m_TextEntry.GetTextLength() > 0)
    {
        RenameEntityCommand rename;
        rename.entityID = m_pEntity->GetEntityID();
        rename.newName = m_TextEntry.GetText();
        m_pEnvironment->SendCommand(rename);
    }
    // Handled in every case, so the same Enter does not open the chat entry too.
    Close();
    return true;
}

} // namespace Yarv
