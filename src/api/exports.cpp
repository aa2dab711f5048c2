#include "api/exports.h"

namespace adit::api {

void ExportAll() {
    // A table that extends a class comes after the one that exports it. Otherwise the order is free.
    ExportMaths();
    ExportObjects();
    ExportEngineServices();
    ExportShortcuts();
    ExportMotion();
    ExportTweens();
    ExportMovers();
    ExportGlobalVariable();
    ExportCore();
    ExportAssets();
    ExportScriptHost();
    ExportUtil();
    ExportNet();
    ExportLuaToGameInterface();

    ExportPreferenceOperations();
    ExportSessionOperations();
    ExportTextOperations();
    ExportTimeOperations();
}

}  // namespace adit::api
