// Registration of the module's run-time classes, in the module's fixed order.
#pragma once

/// The module's run-time classes, registered parent first in one fixed order and removed child first.
class FxCustBlockClasses
{
public:
    FxCustBlockClasses() = delete;

    /// Registers every class of the table in its order. A class registered already throws the SDK's
    /// error for it (OdError 315); the classes registered before it stay registered.
    static void RegisterAll();
    /// Removes every class of the table in removal order. A class that is not registered throws the
    /// SDK's error for it (OdError 255).
    static void UnregisterAll();
};
