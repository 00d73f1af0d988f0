#include "Kt/Command/Types/SaveGameCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandPayload.h"

namespace Yarv
{

SaveGameCommand::SaveGameCommand() : Command(CommandID::SAVE_GAME) {}

bool SaveGameCommand::IsBareFileName(const wchar_t* name)
{
    if (name[0] == 0 || String::IsEqual(name, L".") || String::IsEqual(name, L".."))
    {
        return false;
    }
    for (const wchar_t* p = name; *p != 0; ++p)
    {
        if (*p == L'/' || *p == L'\\' || *p == L':' || *p < 0x20)
        {
            return false;
        }
    }
    return true;
}

void SaveGameCommand::Load(Archive& archive)
{
    CommandPayload::ReadText(archive, L"", fileName);
    if (!archive.HasFailed() && !IsBareFileName(fileName.GetText()))
    {
        LOG(L"SaveGameCommand: '%s' is no bare file name: dropped.\n", fileName.GetText());
        archive.SetFailed();
    }
}

void SaveGameCommand::Save(Archive& archive) const
{
    archive.WriteString(L"", fileName.GetText(), fileName.BUFFER_SIZE);
}

} // namespace Yarv
