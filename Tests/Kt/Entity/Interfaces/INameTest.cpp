#include "Kt/Entity/Interfaces/IName.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

class NamedDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

const NamedDef& GetNamedDef()
{
    static NamedDef def;
    return def;
}

class NamedEntity : public Entity, public IName
{
public:
    NamedEntity() : Entity(GetNamedDef()), IName(this) {}
    IName* GetINamePtr() override { return this; }
    const IName* GetINamePtr() const override { return this; }

    int changeCount = 0;

protected:
    void OnNameChanged() override { ++changeCount; }
};

// The name travels in saves as its text and enters the checksum as the sum of its UTF-16 code
// units, so a character beyond U+FFFF counts as its two surrogates on every machine.
TEST(NameTest, ANameIsSavedLoadedAndSummedByItsCodeUnits)
{
    NamedEntity named;
    EXPECT_EQ(named.IName::GetCheckSum().GetValue(), 0);
    named.SetName(L"Vega \U0001D538");
    EXPECT_EQ(named.changeCount, 1);
    EXPECT_EQ(named.IName::GetCheckSum().GetValue(), L'V' + L'e' + L'g' + L'a' + L' ' + 0xD835 + 0xDD38);

    BitStreamArchive stream;
    named.IName::Write(stream);
    stream.Rewind();
    NamedEntity loaded;
    loaded.IName::Read(stream);
    EXPECT_FALSE(stream.HasFailed());
    EXPECT_STREQ(loaded.GetName(), L"Vega \U0001D538");
    EXPECT_EQ(loaded.IName::GetCheckSum(), named.IName::GetCheckSum());

    named.SetName(named.GetName());
    EXPECT_STREQ(named.GetName(), L"Vega \U0001D538");
    EXPECT_EQ(named.changeCount, 2);
}

// Code that names an entity with a text too long is told so, and the name keeps 24 characters.
TEST(NameTest, ATooLongNameFromCodeIsReportedAndCut)
{
    NamedEntity named;
    Testing::ExpectedReports reports;
    named.SetName(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    EXPECT_FALSE(reports.GetExpressions().empty());
    EXPECT_STREQ(named.GetName(), L"ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(named.GetMaxNameLength(), 24);
}

// A name from a map or a peer is cut to the limit silently and loses what a name cannot show.
TEST(NameTest, OutsideNamesLoseControlCharactersAndAreCutToTheLimit)
{
    struct Case
    {
        const wchar_t* text;
        int maxLength;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"Home\tWorld\r\n", 24, L"HomeWorld"},
        {L"\x1B[31mRed\x7F\x85", 24, L"[31mRed"},
        {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 13, L"ABCDEFGHIJKLM"},
        {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 100, L"ABCDEFGHIJKLMNOPQRSTUVWX"},
        {L"\x01\x02\x03", 13, L""},
        {L"Caf\u00E9 \u00A0ok", 13, L"Caf\u00E9 \u00A0ok"},
        {L"Anything", -1, L""},
        {nullptr, 13, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(IName::CopyOutsideName(c.text, c.maxLength).GetText(), c.expected);
    }
}

} // namespace
} // namespace Yarv
