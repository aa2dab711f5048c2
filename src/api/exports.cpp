#include "api/exports.h"

namespace adit::api {

void ExportAll() {
    // A table that extends a class comes after the one that exports it. Otherwise the order is free.
    ExportMaths();
    ExportObjects();
    ExportEngineServices();
    ExportShortcuts();
    ExportGlobalVariable();
    ExportCore();
    ExportAssets();
    ExportScriptHost();
    ExportUtil();
    ExportLuaToGameInterface();

    ExportPreferenceOperations();
    ExportTextOperations();
}

}  // namespace adit::api
