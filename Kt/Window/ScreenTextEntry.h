/*
 * Pairs a text entry with a label in one window, so that a screen can place and drive both as a
 * unit. Calls about the typed text pass straight through to the inner entry, which holds it, while
 * the label's text and width are kept in the window itself. The label and entry fonts come from a
 * separate definition object that several entries can share.
 */
#pragma once

#include "Engine/String/FixedString.h"
#include "Engine/Window/TextEntry.h"
#include "Kt/Window/ScreenWindow.h"

namespace Yarv
{

// The fonts shared by labelled text entries.
class ScreenTextEntryDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int labelFontId = -1;
    int textEntryFontId = -1;
};

// A label and a text entry beside it. Clicks on the label do not reach the entry.
class ScreenTextEntry : public ScreenWindow
{
public:
    ScreenTextEntry(const wchar_t* name, const ScreenTextEntryDef& def, int maxTextLength);
    ~ScreenTextEntry() override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void OnRectChanged() override;
    void Render(const CursorCoord& position) override;

    const wchar_t* GetText() const { return m_TextEntry.GetText(); }
    void SetText(const wchar_t* text) { m_TextEntry.SetText(text); }
    void SetCallback(TextEntryCallback* pCallback) { m_TextEntry.SetCallback(pCallback); }
    void SetIsFileNameOnly() { m_TextEntry.SetIsFileName(); }
    void SetIsPassword() { m_TextEntry.SetIsPassword(); }
    void SetIsNumericOnly() { m_TextEntry.SetIsDigitsOnly(); }
    int GetMaxTextLength() const { return m_TextEntry.GetMaxTextLength(); }
    void SelectAll() { m_TextEntry.SelectAll(); }
    void SetFocus() { m_TextEntry.SetFocus(); }
    TextEntry& GetTextEntry() { return m_TextEntry; }
    // Keeps the id as given; nothing is looked up here.
    void SetLabelTextId(const wchar_t* textId) { m_LabelText = textId; }
    void SetLabelWidth(int labelWidth) { m_LabelWidth = labelWidth; }

private:
    // Held by reference, so the definition must outlive each entry built on it.
    const ScreenTextEntryDef& m_Def;
    int m_LabelWidth = 0;
    FixedString<256> m_LabelText;
    TextEntry m_TextEntry;
};

} // namespace Yarv
