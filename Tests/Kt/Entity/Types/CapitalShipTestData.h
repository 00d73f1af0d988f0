#pragma once

#include "Engine/Archive/FileArchiveSystem.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <string>

namespace Yarv::Testing
{

// The text of a whole capital ship definition file with every key at its default, as the game
// writes it: a test ship that needs no values of its own still reads every key it asks for.
inline std::string CapitalShipDefinitionText()
{
    const CapitalShipDef def;
    ArchiveFile file;
    def.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    return "TXT\r\nentityType \"CapitalShip\"\r\n" + file.GetBody();
}

} // namespace Yarv::Testing
