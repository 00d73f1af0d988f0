/*
 * Runs one fixed list of fields through whatever archive it is given, and keeps raw input in
 * temporary files for readers that need a path. LoadValues and SaveValues hold that list twice,
 * once per direction, and the record's methods and SaveSample only wrap them, so a sample is
 * written with the fields that Load asks for. No state passes from one call to the next: what is
 * loaded is dropped. A path from WriteInputFile is meant to end in RemoveInputFile.
 */
#include "Tools/Fuzz/FuzzRecord.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DataStructures/FixedLoopVector.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Color.h"
#include "Engine/String/DynamicString.h"
#include "Engine/Time/Timer.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace Yarv::Fuzz
{

namespace
{

// Count is passed to ArchiveEnum::Read as the bound, here 2, so a new race goes before it and also
// needs a case in GetRaceName.
enum class Race
{
    Ostrel,
    Helvath,
    Count
};

// The callback by which the enum is both read and written. A value without a name, Count included,
// gives null.
const wchar_t* GetRaceName(Race race)
{
    // -1 is no enumerator: the switch would warn of it.
    if (race == static_cast<Race>(-1))
    {
        return L"Invalid";
    }
    switch (race)
    {
        case Race::Ostrel:
            return L"Ostrel";
        case Race::Helvath:
            return L"Helvath";
        default:
            return nullptr;
    }
}

struct Child : public Archivable
{
    int level = 0;
    // The size 8 is repeated in Load and Save. Load hands over the bare buffer, so the three
    // numbers must change together.
    FixedString<8> name;
    Vector3 position;

    void Load(Archive& archive) override
    {
        archive.ReadInt(L"level", level);
        archive.ReadString(L"name", name.GetText(), 8);
        archive.ReadVector3(L"position", position);
    }

    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"level", level);
        archive.WriteString(L"name", name, 8);
        archive.WriteVector3(L"position", position);
    }
};

// The defaults matter: FuzzRecord::Save writes a Values exactly as it is constructed.
struct Values
{
    int integer = 0;
    uint32_t unsignedInteger = 0;
    int bits = 0;
    float number = 0.0f;
    double precise = 0.0;
    bool flag = false;
    FixedString<16> shortText;
    FixedString<256> text;
    Vector3 vector;
    float four[4] = {};
    Color color;
    IntSize size;
    Point point;
    Rectangle rect;
    Matrix33 rotation;
    Matrix44 transform;
    Race race = Race::Ostrel;
    Child child;
    // Three slots against a count that the input chooses, so a count of 4 or more puts the
    // reader's bound to the test.
    FixedVector<Child, 3> children;
    DynamicVector<int, 1> numbers;
    DynamicVector<FixedString<12>, 0> names;
    FixedLoopVector<float, 4> history;
    Timer<1> timer;
    DynamicString description;
    int64_t wide = 0;
};

// Keep the order the same as in SaveValues: an archive that goes by position instead of label
// would otherwise take one field's data for the next.
void LoadValues(Values& values, Archive& archive)
{
    archive.ReadInt(L"integer", values.integer);
    archive.ReadInt(L"unsignedInteger", values.unsignedInteger);
    archive.ReadBits(L"bits", values.bits, 5);
    archive.ReadFloat(L"number", values.number);
    archive.ReadDouble(L"precise", values.precise);
    archive.ReadBool(L"flag", values.flag);
    archive.ReadString(L"shortText", values.shortText.GetText(), 16);
    archive.ReadString(L"text", values.text.GetText(), 256);
    archive.ReadVector3(L"vector", values.vector);
    archive.ReadFloat4(L"four", values.four);
    archive.ReadColor(L"color", values.color);
    archive.ReadIntPair(L"size", values.size);
    archive.ReadIntPair(L"point", values.point);
    archive.ReadRect(L"rect", values.rect);
    archive.ReadMatrix33(L"rotation", values.rotation);
    archive.ReadMatrix44(L"transform", values.transform);
    ArchiveEnum::Read(archive, L"race", values.race, static_cast<int>(Race::Count), GetRaceName);
    archive.ReadBlock(L"child", values.child);
    ArchiveArray::Read(archive, L"childCount", L"child", values.children);
    ArchiveArray::Read(archive, L"numberCount", L"number", values.numbers);
    ArchiveArray::Read(archive, L"nameCount", L"name", values.names);
    archive.ReadBlock(L"history", values.history);
    archive.ReadBlock(L"timer", values.timer);
    values.description.Read(archive, L"description");
    // Only BitStreamArchive is asked for a 64-bit value; with another archive the cast gives null
    // and wide stays as it was. SaveValues makes the same test, so both directions agree on
    // whether the field is there.
    if (BitStreamArchive* pStream = dynamic_cast<BitStreamArchive*>(&archive))
    {
        pStream->ReadInt64(L"wide", values.wide);
    }
}

void SaveValues(const Values& values, Archive& archive)
{
    archive.WriteInt(L"integer", values.integer);
    archive.WriteInt(L"unsignedInteger", values.unsignedInteger);
    archive.WriteBits(L"bits", values.bits, 5);
    archive.WriteFloat(L"number", values.number);
    archive.WriteDouble(L"precise", values.precise);
    archive.WriteBool(L"flag", values.flag);
    archive.WriteString(L"shortText", values.shortText, 16);
    archive.WriteString(L"text", values.text, 256);
    archive.WriteVector3(L"vector", values.vector);
    archive.WriteFloat4(L"four", values.four);
    archive.WriteColor(L"color", values.color);
    archive.WriteIntPair(L"size", values.size);
    archive.WriteIntPair(L"point", values.point);
    archive.WriteRect(L"rect", values.rect);
    archive.WriteMatrix33(L"rotation", values.rotation);
    archive.WriteMatrix44(L"transform", values.transform);
    ArchiveEnum::Write(archive, L"race", values.race, GetRaceName);
    archive.WriteBlock(L"child", values.child);
    ArchiveArray::Write(archive, L"childCount", L"child", values.children);
    ArchiveArray::Write(archive, L"numberCount", L"number", values.numbers);
    ArchiveArray::Write(archive, L"nameCount", L"name", values.names);
    archive.WriteBlock(L"history", values.history);
    archive.WriteBlock(L"timer", values.timer);
    // The limit of 1024 is given on this side only; the matching Read call names none.
    archive.WriteString(L"description", values.description, 1024);
    if (BitStreamArchive* pStream = dynamic_cast<BitStreamArchive*>(&archive))
    {
        pStream->WriteInt64(L"wide", values.wide);
    }
}

} // namespace

// The reading itself is the test. The values go into a local that is destroyed on return, so one
// load can't influence the next.
void FuzzRecord::Load(Archive& archive)
{
    Values values;
    LoadValues(values, archive);
}

// Writes default values, not those of an earlier Load, so loading and then saving is no round
// trip.
void FuzzRecord::Save(Archive& archive) const
{
    SaveValues(Values(), archive);
}

void SaveSample(Archive& archive)
{
    Values values;
    values.integer = -42;
    // Above 2147483647, the largest 32-bit signed value, so it comes back intact only if it is
    // treated as unsigned.
    values.unsignedInteger = 4000000000u;
    // 17 is 10001 in binary: it fits the 5 bits given in SaveValues and sets both the highest and
    // the lowest.
    values.bits = 17;
    values.number = 0.1f;
    values.precise = 2.5;
    values.flag = true;
    values.shortText = L"short";
    // Two characters beyond ASCII: in UTF-8 the first takes two bytes and the second four, and
    // where wchar_t has 16 bits the second needs a surrogate pair.
    values.text = L"a longer text \u00e9\U0001F600";
    values.vector = Vector3(1.0f, -2.0f, 3.5f);
    values.four[2] = 0.75f;
    values.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    values.size = IntSize{640, 480};
    values.point = Point{3, -4};
    values.rect = Rectangle(10, 20, 110, 70);
    values.rotation.SetRotationZ(0.5f);
    values.race = Race::Helvath;
    values.child.level = 3;
    values.child.name = L"kid";
    // Two children leave one of the three slots free.
    for (int i = 0; i < 2; ++i)
    {
        Child* pChild = values.children.PushBackDefault();
        pChild->level = i;
        pChild->name = L"c";
    }
    values.numbers.PushBack(7);
    values.numbers.PushBack(-8);
    values.names.Resize(1, false);
    values.names.PushBack(FixedString<12>(L"name"));
    values.history.PushBack(1.0f);
    values.history.PushBack(2.0f);
    values.description.Assign(L"described");
    // Reaches the output only when the archive is a BitStreamArchive.
    values.wide = -5;
    SaveValues(values, archive);
}

// With the folder /tmp, process 1234 and the suffix "a.bin" the path is /tmp/yarv-fuzz-1234-a.bin.
// The process id keeps targets running side by side apart; within one process the same suffix
// overwrites the previous input. The path is returned even if the file could not be opened.
std::wstring WriteInputFile(const char* suffix, const uint8_t* data, size_t size)
{
    wchar_t folder[512];
    Platform::GetTemporaryFolder(folder, 512);
    char narrowFolder[1024];
    Platform::WideToUtf8(narrowFolder, sizeof(narrowFolder), folder);
    const std::string path =
        std::string(narrowFolder) + "/yarv-fuzz-" + std::to_string(static_cast<int>(getpid())) + "-" + suffix;
    FILE* pFile = fopen(path.c_str(), "wb");
    if (pFile != nullptr)
    {
        // An empty input may come with a null pointer, so nothing is written, but the file still
        // exists with length zero.
        if (size > 0)
        {
            fwrite(data, 1, size, pFile);
        }
        fclose(pFile);
    }
    wchar_t widePath[1024];
    Platform::Utf8ToWide(widePath, 1024, path.c_str());
    return widePath;
}

// The result of remove is ignored, so a file that was never created causes no error here.
void RemoveInputFile(const std::wstring& path)
{
    char narrowPath[1024];
    Platform::WideToUtf8(narrowPath, sizeof(narrowPath), path.c_str());
    remove(narrowPath);
}

} // namespace Yarv::Fuzz
