#pragma once

namespace adit::api {

/// Fills the application's lua::Surface with all that the scripts see.
void ExportAll();

// The tables, one for each area. lua/export.h explains them.
void ExportMaths();
void ExportObjects();
void ExportAudio();
void ExportEngineServices();
void ExportInput();
void ExportRendering();
void ExportShortcuts();
void ExportMotion();
void ExportTweens();
void ExportMovers();
void ExportCanvases();
void ExportControls();
void ExportWidgets();
void ExportPanels();
void ExportDevice();
void ExportGlobalVariable();
void ExportCore();
void ExportAssets();
void ExportScriptHost();
void ExportPools();
void ExportLaunch();
void ExportUtil();
void ExportNet();
void ExportLuaToGameInterface();

// The families of LuaToGameInterface.
void ExportAccountOperations();
void ExportAdOperations();
void ExportAnalyticsOperations();
void ExportDeviceOperations();
void ExportPreferenceOperations();
void ExportSessionOperations();
void ExportSoundOperations();
void ExportRenderOperations();
void ExportPurchaseOperations();
void ExportTextOperations();
void ExportTimeOperations();
void ExportWebOperations();

}  // namespace adit::api
