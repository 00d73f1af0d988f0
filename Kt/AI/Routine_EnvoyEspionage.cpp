#include "Kt/AI/Routine_EnvoyEspionage.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IEnvoy.h"

namespace Yarv
{

void Routine_EnvoyEspionage::OnStart()
{
    if (IEnvoy* const pEnvoy = GetThisEntity()->GetIEnvoyPtr())
    {
        pEnvoy->StartEspionage();
    }
}

void Routine_EnvoyEspionage::Update(float)
{
    // The espionage goes on until its order ends, even after its target became invalid.
    IEnvoy* const pEnvoy = GetThisEntity()->GetIEnvoyPtr();
    if (pEnvoy == nullptr)
    {
        Finish();
        return;
    }
    pEnvoy->UpdateEspionage();
}

void Routine_EnvoyEspionage::OnFinish()
{
    if (IEnvoy* const pEnvoy = GetThisEntity()->GetIEnvoyPtr())
    {
        pEnvoy->FinishEspionage();
    }
}

} // namespace Yarv
