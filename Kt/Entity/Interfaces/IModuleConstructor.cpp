#include "Kt/Entity/Interfaces/IModuleConstructor.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

bool IModuleConstructor::IsEntityModuleConstructor(const Entity* pEntity)
{
    const IModuleConstructor* const pConstructor = pEntity != nullptr ? pEntity->GetIModuleConstructorPtr() : nullptr;
    return pConstructor != nullptr && pConstructor->CanConstructModules();
}

void IModuleConstructor::Read(Archive& archive)
{
    ArchivableEntityPtr planet(&m_pPlanet);
    archive.ReadSingleLine(L"planet", planet);
}

void IModuleConstructor::Write(Archive& archive) const
{
    const ArchivableEntityPtr planet(static_cast<Entity* const*>(&m_pPlanet));
    archive.WriteSingleLine(L"planet", planet);
}

} // namespace Yarv
