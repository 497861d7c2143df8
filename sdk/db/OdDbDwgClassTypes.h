// The table of fixed DWG object types and the SDK classes registered for them.
#pragma once

class OdRxClass;

/// The registered class for a fixed DWG object type (for example 47, the multiline), or null when
/// the type is unknown or its class is not registered.
OdRxClass* odrxGetClassForDwgType(int dwgType);
/// The fixed DWG object type of a class, or 0 when it has none.
int odrxGetDwgTypeForClass(const OdRxClass* cls);
