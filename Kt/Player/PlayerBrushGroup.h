#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/File/FilePath.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

// Where one brush of a theme or picture group lies: a rectangle of a texture. The window toolkit
// turns it into a drawable brush; the data side only cuts the rectangles.
struct PlayerBrushSource
{
    static constexpr int TEXTURE_NAME_SIZE = 256;

    FixedString<TEXTURE_NAME_SIZE> textureName;
    Rectangle area;
};

// A grid of equally sized brushes in one texture: the first at (left, top), the next stepX to its
// right, and after columnCount brushes a new row stepY further down.
class PlayerBrushLayout final : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The first count brushes of the grid, in order. A layout without columns keeps every brush on
    // its first row.
    void CutBrushes(int count, DynamicVector<PlayerBrushSource, 1>& brushes) const;

    FixedString<PlayerBrushSource::TEXTURE_NAME_SIZE> textureName;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t columnCount = 0;
    int32_t stepX = 0;
    int32_t stepY = 0;
};

// One kind of brush of a group (an icon, a picture size ...): its layout and the brushes cut from
// it, one per theme or picture of the group.
class PlayerBrushKindDef
{
public:
    int GetBrushCount() const { return m_Brushes.Size(); }
    // Null for an index outside the brushes, after the assertion.
    const PlayerBrushSource* GetBrushAt(int index) const;
    const PlayerBrushLayout& GetLayout() const { return m_Layout; }

    void Load(Archive& archive, const wchar_t* kindName, int count);
    void Clear();

private:
    PlayerBrushLayout m_Layout;
    DynamicVector<PlayerBrushSource, 1> m_Brushes;
};

// A group file: a numbered set of themes or pictures, each with one brush of every kind. The
// group's name is its file's title, which races and player references name it by.
template <int KIND_COUNT>
class PlayerBrushGroup
{
public:
    static constexpr int KIND_COUNT_VALUE = KIND_COUNT;

    PlayerBrushGroup(const wchar_t* path, const wchar_t* countKey, const wchar_t* const (&kindNames)[KIND_COUNT]);

    const wchar_t* GetName() const { return m_Name.GetText(); }
    const wchar_t* GetPath() const { return m_Path.GetText(); }
    int GetCount() const { return m_Count; }
    const PlayerBrushKindDef& GetKind(int kind) const { return m_Kinds[kind]; }

    // Reads the group file again from its path; an unreadable or damaged file leaves the group
    // empty.
    void Load();
    void Clear();
    // The brush of one kind for an index, taken modulo the kind's brushes (so an index from the
    // lobby's 0 ... 99 always finds one); null for a kind without brushes.
    const PlayerBrushSource* GetBrush(int index, int kind) const;

private:
    FixedString<PlayerBrushSource::TEXTURE_NAME_SIZE> m_Name;
    FilePath m_Path;
    const wchar_t* m_CountKey;
    const wchar_t* const (&m_KindNames)[KIND_COUNT];
    int32_t m_Count = 0;
    FixedArray<PlayerBrushKindDef, KIND_COUNT> m_Kinds;
};

namespace PlayerBrushFiles
{

// The data folder of the theme and picture files.
constexpr const wchar_t* DATA_FOLDER = L"Window";
// At most this many groups: far beyond any data set, it bounds what a damaged manifest can ask.
constexpr int MAX_MANIFEST_FILE_COUNT = 4096;

// The file names a manifest at the top of the data folders lists; none without the manifest.
void ReadManifest(const wchar_t* manifestName, DynamicVector<FilePath, 1>& fileNames);
// The full path of a file of the "Window" data folder, quietly; false when it is not there.
bool FindFile(FilePath& path, const wchar_t* fileName);
// An index into count entries, wrapped into 0 ... count - 1 whatever its sign.
int WrapIndex(int index, int count);

} // namespace PlayerBrushFiles

} // namespace Yarv
