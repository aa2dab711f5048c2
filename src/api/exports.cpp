#include "api/exports.h"

namespace adit::api {

void ExportAll() {
    // A table that extends a class comes after the one that exports it. Otherwise the order is free.
    ExportMaths();
    ExportObjects();
    ExportAudio();
    ExportEngineServices();
    ExportInput();
    ExportRendering();
    ExportShortcuts();
    ExportMotion();
    ExportTweens();
    ExportMovers();
    ExportCanvases();
    ExportControls();
    ExportWidgets();
    ExportPanels();
    ExportDevice();
    ExportGlobalVariable();
    ExportCore();
    ExportAssets();
    ExportScriptHost();
    ExportPools();
    ExportLaunch();
    ExportUtil();
    ExportNet();
    ExportLuaToGameInterface();

    ExportAccountOperations();
    ExportAdOperations();
    ExportAnalyticsOperations();
    ExportDeviceOperations();
    ExportPreferenceOperations();
    ExportSessionOperations();
    ExportSoundOperations();
    ExportRenderOperations();
    ExportPurchaseOperations();
    ExportTextOperations();
    ExportTimeOperations();
    ExportWebOperations();
}

}  // namespace adit::api
