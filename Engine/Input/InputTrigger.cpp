/*
 * Turns a mapping's last and current magnitudes into a trigger state, and reads and writes
 * triggers as JSON. A trigger stores no history: the caller passes in the last frame's value.
 */
#include "Input/InputTrigger.h"
#include "Object/Reflect.h"

GF_ENUM_NAMES(EInputTriggerType, "Down", "Pressed", "Released")

ETriggerState FInputTrigger::Evaluate(double LastMagnitudeSq, double MagnitudeSq) const
{
    const bool bNow = IsActuated(MagnitudeSq);
    // The same threshold judges both frames, so a change of actuation comes only from the value.
    const bool bBefore = IsActuated(LastMagnitudeSq);
    switch (Type)
    {
    case EInputTriggerType::Down:
        return bNow ? ETriggerState::Triggered : ETriggerState::None;
    case EInputTriggerType::Pressed:
        return bNow && !bBefore ? ETriggerState::Triggered : ETriggerState::None;
    case EInputTriggerType::Released:
        // With a threshold of 0.5, squared lengths of 0, 1 and 0 over three frames give None,
        // Ongoing and Triggered.
        if (bNow)
            return ETriggerState::Ongoing;
        return bBefore ? ETriggerState::Triggered : ETriggerState::None;
    }
    return ETriggerState::None;
}

bool TPropertyTraits<FInputTrigger>::Import(FInputTrigger& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    // Out is written only on success; a missing ActuationThreshold keeps its default.
    FInputTrigger T;
    if (V.is_string())
    {
        if (!TPropertyTraits<EInputTriggerType>::Import(T.Type, V, Context, OutError))
            return false;
        Out = T;
        return true;
    }
    if (!V.is_object() || V.find("Type") == V.end())
    {
        OutError = "expected a trigger: a type name or an object with a \"Type\"";
        return false;
    }
    for (auto It = V.begin(); It != V.end(); ++It)
    {
        bool bOk = true;
        if (It.key() == "Type")
            bOk = TPropertyTraits<EInputTriggerType>::Import(T.Type, *It, Context, OutError);
        else if (It.key() == "ActuationThreshold")
            bOk = TPropertyTraits<float>::Import(T.ActuationThreshold, *It, Context, OutError);
        else
        {
            OutError = FString::Printf("unknown trigger field '%s'", It.key().c_str());
            return false;
        }
        if (!bOk)
        {
            OutError = FString::Printf("trigger field '%s': %s", It.key().c_str(), *OutError);
            return false;
        }
    }
    Out = T;
    return true;
}

nlohmann::json TPropertyTraits<FInputTrigger>::Export(const FInputTrigger& T)
{
    // nlohmann::json turns a list of pairs that each begin with a string into an object, here with
    // two fields.
    return {{"Type", TPropertyTraits<EInputTriggerType>::Export(T.Type)}, {"ActuationThreshold", T.ActuationThreshold}};
}
