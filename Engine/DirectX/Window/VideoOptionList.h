#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

// A list of the video options (resolutions, refresh rates, multisample types) of the applied device,
// refilled whenever a device is created, from which the options screen takes the player's choice.
// It is a window named after the list with one text list child ("<name>_TextList") filling its
// area, which shows the rows and takes the player's pick. A list has a choice when exactly one row
// is selected.
class VideoOptionList : public Window, public D3D9DeviceChangeCallback, public TextListCallback
{
public:
    struct Row
    {
        FixedString<64> text;
        int value0 = 0;
        int value1 = -1;
    };

    explicit VideoOptionList(const wchar_t* windowName);
    ~VideoOptionList() override;

    const wchar_t* GetWindowName() const { return GetName(); }
    const wchar_t* GetTextListName() const { return m_TextListName; }
    // The text list takes the same area.
    void SetArea(const Rectangle& area) { SetRect(area); }
    const Rectangle& GetArea() const { return GetRect(); }
    TextList& GetTextList() { return m_TextList; }

    int GetRowCount() const { return m_Rows.Size(); }
    const Row& GetRow(int index) const { return m_Rows[index]; }
    int GetSelectedRow() const { return m_SelectedRow; }
    // The player's pick (asserting "iItem >= 0" and an index below the row count).
    void SelectRow(int index);

    void OnCreateDevice() override { Fill(); }
    void OnRectChanged() override;
    void OnTextListSelectionChanged(TextList& list) override;

    // The rows of the applied device, and the row of the settings selected.
    virtual void Fill() = 0;

protected:
    // The full-screen mode of the settings.
    struct ModeSettings
    {
        uint32_t width;
        uint32_t height;
        uint32_t refreshRate;
    };
    static ModeSettings ReadModeSettings();
    // The display modes of the applied adapter in the applied adapter format (empty without one).
    static DynamicVector<Platform::GfxDisplayMode, 1> GetAppliedModes(const D3D9& d3d9);

    void ClearRows();
    void AddRow(const wchar_t* text, int value0, int value1);
    // Selects the row, else the last one when there is no match, else nothing.
    void FinishSelection(int matchingRow);
    bool HasSelection() const { return m_SelectedRow >= 0; }

private:
    static FixedString<64> MakeTextListName(const wchar_t* windowName);

    // Before the text list, which keeps a pointer to its name.
    FixedString<64> m_TextListName;
    TextList m_TextList;
    DynamicVector<Row, 1> m_Rows;
    int m_SelectedRow = -1;
};

} // namespace Yarv
