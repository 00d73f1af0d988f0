#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Core/StartableSystem.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/File/FilePath.h"
#include "Engine/String/DynamicString.h"
#include "Engine/String/FixedString.h"

#include <string_view>
#include <unordered_map>

namespace Yarv
{

// The localised string table: every text the player sees is looked up by its id (a short name
// beginning with IDS) in the table of the chosen language.
//
// The table is the archive "<language>.str" in the "String" data folder, found through the data
// search path: "NumStrings", then one "StringInfo" block per entry holding its "ID" and "Value"
// (a backslash followed by 'n' in a value is a line break). The program never writes it.
//
// The language is "English" unless the environment variable CALVORIN_LANGUAGE names another whose
// file exists; the choice is made again at every set-up. Look-ups compare ids exactly; the first
// entry of an id wins; an id found nowhere gives "String Not Found", and only the first such miss
// of a run is logged. The texts returned stay valid until the next reload.
//
// The entries and their indices are those of the English table whatever the language: another
// language's table gives its texts to the ids it has (the others keep their English text), and its
// ids that the English table lacks follow after. The simulation draws names by table index (the
// star and planet name pools, the races' ship names), so two machines showing different languages
// draw the same names; the names enter the simulation as their ids and are shown through Localize.
class StringSystem : public StartableSystem
{
public:
    // One entry of the table.
    class StringInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        // The table is written by hand, never by the program.
        void Save(Archive& archive) const override;

        const wchar_t* GetID() const { return m_ID; }
        const wchar_t* GetValue() const { return m_Value; }
        void Assign(const wchar_t* id, const wchar_t* value);

    private:
        DynamicString m_ID;
        DynamicString m_Value;
    };

    static constexpr const char* LANGUAGE_VARIABLE = "CALVORIN_LANGUAGE";
    // The language whose table gives every machine the same entries in the same order.
    static constexpr const wchar_t* BASE_LANGUAGE = L"English";
    // A language named by the environment is read into 128 characters at most, terminator
    // included.
    static constexpr int MAX_LANGUAGE_LENGTH = 127;

    StringSystem();

    // Chooses the language and loads its table. Always true: a missing table leaves every look-up
    // answering "String Not Found", and the engine goes on.
    bool Setup();
    void ShutDown();
    // Reads the language and the table again (the string file changed while the program ran).
    void Reload();

    const wchar_t* GetString(const wchar_t* stringID);
    // What a name from the simulation shows: the text of a string id the table holds, any other
    // name (a player's own, a map's literal one) as it stands. Misses are not reported.
    const wchar_t* Localize(const wchar_t* name) const;
    const wchar_t* GetStringByIndex(int index) const;
    const wchar_t* GetIDByIndex(int index) const;
    int GetNumStrings() const { return m_Strings.Size(); }

    // The full path of the language's table; a missing file is reported unless told otherwise.
    bool GetLanguageFilePath(FilePath& path, bool isReported = true) const;
    const wchar_t* GetLanguage() const { return m_Language; }
    const wchar_t* GetNotFoundText() const { return m_NotFoundText; }

private:
    void ReadLanguageFromEnvironment();
    // The first entry of the id, or null.
    const StringInfo* Find(const wchar_t* stringID) const;
    bool FindLanguageFile(FilePath& path, const wchar_t* language, bool isReported) const;

    DynamicArray<StringInfo> m_Strings;
    // Each id's first entry in m_Strings, made when the table is read: a look-up costs no walk over
    // the thousands of entries (the interface looks names up every frame).
    std::unordered_map<std::wstring_view, int> m_Index;
    FixedString<256> m_Language;
    FixedString<256> m_NotFoundText;
    // Set at start and cleared by the first miss; a reload does not set it again.
    bool m_IsMissReportPending;
};

extern StringSystem g_StringSystem;

} // namespace Yarv
