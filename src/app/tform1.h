#pragma once
// The main window: owns the project for the whole run, builds its regions, menus and toolbar once
// from the tables, and wires every command to the code that implements it.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/app_settings.h"
#include "app/tool_keys.h"
#include "connect/autorouter.h"
#include "files/settings_companion.h"
#include "files/settings_ini.h"
#include "edit/favourite_lists.h"
#include "edit/shape_generators.h"
#include "edit/tool_panel.h"
#include "edit/tools/tool.h"
#include "edit/view_state.h"
#include "model/clipboard.h"
#include "model/projekt.h"
#include "output/export_result.h"
#include "output/gerber_export.h"
#include "view/color_scheme.h"
#include "view/image_export.h"
#include "view/renderer.h"
#include "view/template_paint.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QRadioButton;
class QWidget;
class QMouseEvent;
class QWheelEvent;
class QDropEvent;
class QPainter;

namespace tf::app {

class AboutWindow;
class BoardCanvas;
class RulerStrip;
class BoardOverview;
class TVurSpinEdit;
class DrcPanel;
class MacroPanel;
class NetlistPart;
class TAutoRouter;

// The window's normal (not maximised) rectangle from the settings, on the available screen area.
QRect NormalWindowRect(const WindowSettings& w, const QRect& available);
class TEigenschaftenDlg;
class TGerberDlg;
class TLochDlg;
class TOptionsDlg;
class TGerberImport_Dlg;
class TUmrissDlg;
class TKonturFraesenDlg;
class TRealAnsichtDlg;
class TVorlageDlg;
struct OptionsValues;

class TForm1 : public QMainWindow, public ClearProjectUi {
  Q_OBJECT

 public:
  struct StartOptions {
    QString programFolder;  // empty: the folder of the executable
    QStringList params;     // command-line parameters (without the program)
    bool splash = true;
  };
  explicit TForm1(StartOptions options, QWidget* parent = nullptr);
  ~TForm1() override;

  TProjekt& Projekt() { return project_; }
  ClipboardList& Clipboard() { return clipboard_; }
  const std::string& CurrentFileName() const { return currentFileName_; }
  AppSettings& Settings() { return settings_; }
  const ViewState& View() const { return view_; }
  int ToolMode() const { return toolMode_; }
  const QString& ProgramFolder() const { return programFolder_; }
  QString ConfigFolder() const { return configFolder_; }
  const ColorSchemes& Schemes() const { return schemes_; }

  QAction* Action(const QString& name) const { return actions_.value(name); }
  QMenu* Menu(const QString& name) const { return menus_.value(name); }
  QTimer* SplashTimer() const { return splashTimer_; }
  QTimer* AutoSaveTimer() const { return autoSaveTimer_; }
  QTimer* SetStandardTimer() const { return setStandardTimer_; }

  // Runs a command by its name in the command map, with the tag of the item that asked.
  void RunCommand(const QString& command, int tag = 0);
  bool HasCommand(const QString& command) const { return commands_.contains(command); }
  // keepSelection: returning to paste placing, whose pasted objects stay selected.
  void SelectTool(int mode, const QString& button = {}, bool keepSelection = false);
  // Opens a file the way the command line and the recent files do; false when nothing was read.
  bool OpenFile(const QString& path);
  void AutoSaveNow();
  void AddRecentFile(const std::string& path);
  void UpdateTitle();
  void UpdateCommandStates();
  void BoardChanged();  // after any change of boards, tabs or objects: tabs, layers, states, repaint
  // The shortcut handler: true when the key was taken.
  bool HandleShortcutKey(int key, Qt::KeyboardModifiers mods);
  // The sizes the tool panel shows, and the ones the tools fall back to.
  ToolSizes CurrentSizes() const;
  const ToolSizes& RememberedSizes() const { return rememberedSizes_; }
  // Everything new objects take from the tool panel, as the tools want it.
  ToolValues CurrentToolValues() const;
  // The tool panel follows the selection (after an edit-tool click or a frame selection).
  void SyncToolPanel(bool ctrlHeld);
  int BendMode() const { return bendMode_; }
  bool SpaceZoomActive() const { return spaceZoom_.active; }
  void RunDeferredStart();

  // ClearProject's save question.
  SaveAnswer AskSaveChanges() override;
  bool Save() override;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Building (tform1_build.cpp, tform1_menus.cpp).
  void BuildRegions();
  QWidget* BuildToolColumn();
  QWidget* BuildDrawingArea();
  QWidget* BuildStatusBar();
  QWidget* BuildSidePanel(const char* name, const char* titleId);
  void BuildMenus();
  void BuildToolbar();
  void ApplyTexts();
  void RefreshRecentMenu();
  void RefreshGridMenu();
  void RegisterCommands();
  // The edit and node commands (tform1_edit.cpp).
  void RegisterEditCommands();
  void AfterEdit();  // after a command changed the selected objects: repaint, panels, states
  // The properties panel (tform1_properties.cpp).
  void BuildPropertiesPanel(QWidget* host);
  void RefreshProperties();
  // The shape generators (tform1_shapes.cpp).
  void RegisterShapeCommands();
  void RegisterPrintCommands();  // tform1_print.cpp
  void StartSpecialShape();  // the special-shapes dialog, then the shape follows the mouse
  // The tool panel (tform1_toolpanel.cpp).
  void WireToolPanel();
  void ShowPanelSizes(const ToolSizes& s);  // sets the fields without touching the selection
  void LoadRememberedSizes();
  void PanelSizeChanged(int field);
  void ApplyToSelection(const std::vector<PanelValue>& values, int field);
  void ApplyPadChoice(PanelValue what);
  void ChoosePadShape(int shape);
  void RefreshPadPictures();
  void ChooseFavourite(FavouriteKind kind, int32_t value);
  void ChangeFavourites(FavouriteKind kind, bool add);
  std::vector<int32_t>& FavouriteList(FavouriteKind kind);
  void RefreshFavouriteMenus();
  void RefreshFavouriteMenu(FavouriteKind kind);
  // Start and stop (tform1_lifecycle.cpp).
  void StartSequence();
  void ShowSequence();
  void ShutdownSequence();
  void ApplyReadSettings();
  void CollectSettings();
  // Views of the state.
  void RefreshTabs();
  void RefreshLayerButtons();
  void RefreshToolButtons();
  void RefreshGridButton();
  void RefreshView();  // canvas size, scroll, overview, rulers
  void StoreViewInBoard();
  void SetUnitMil(bool mil);
  // Commands (tform1_commands.cpp).
  void CmdNew();
  void CmdOpen(bool import);
  bool CmdSaveAs();
  void CmdRecent(int number);
  void CmdNewBoard();
  void CmdDeleteBoard();
  void CmdMoveBoard(int how);
  void CmdBoardProperties();
  void CmdProjectInfo();
  void CmdAutoSaveDialog();
  void CmdClearConnections();
  void CmdZoom(const QString& which);
  void CmdSetActiveLayer(int layer);
  void CmdToggleLayer(int layer);
  void CmdGroundPlane();
  // Manufacturing output (tform1_output.cpp).
  void CmdGerberExport();
  void CmdDrillExport();
  void CmdListDrillings();
  void CmdIsolationMilling();  // tform1_milling.cpp
  QString HpglFolder() const;
  void CmdOutlineMilling();
  void CmdRemoveContours();
  bool PrepareOutput();
  void OfferLegacyTextConversion();
  QString AskOutputFile(const QString& folder, const QString& name, const QString& filter);
  QString OutputFolder() const;
  QString DialogFolder(const QString& folder) const;
  void ExportGerberLayer(const GerberExportOptions& o);
  void ExportAllGerberLayers(const GerberExportOptions& o);
  void CmdGerberImport();  // tform1_import.cpp
  // Pictures of the board (tform1_image.cpp).
  void RegisterImageCommands();
  void CmdExportImage(ImageFormat format);
  RenderJob ViewRenderJob();  // the drawing area's painting (tform1_view.cpp)
  void RegisterEmfCommands();  // tform1_emf.cpp
  void CmdExportEmf();
  // The view's colour switches from the options, for the drawing area and its pictures.
  RenderOptions ViewRenderOptions() const;
  // The options dialog (tform1_options.cpp).
  void CmdOptions(int page);
  void ApplyOptions(const OptionsValues& v);
  void CmdHelp();
  void CmdAbout();
  void AfterRead(const QString& path, bool openMode);
  bool ReadFile(const QString& path, bool openMode);
  bool WriteFile(const std::string& path);
  void Deselect();
  void WireCanvas();
  // The connectivity engines in the window (tform1_engines.cpp): router window, DRC and macro
  // panels, ground-plane controls and the solder mask.
  void BuildEnginePanels();
  void RegisterEngineCommands();
  void ShowRouterWindow(bool on);
  void ToggleDrcPanel();
  void ZoomToFinding(const IntRect& r);
  void RefreshGroundPlaneControls(bool plane);
  void ClearanceEdited();
  void CmdKeepOut(bool down);
  void CmdResetSolderMask();
  QString MacroRoot() const;
  void ScanMacros();
  void CmdSaveMacro();
  void CmdMacroNewFolder();
  bool MacroDragMove(QDropEvent* e);
  void MacroDrop(QDropEvent* e);
  Overlay EngineFigure() const;  // the router's search window and a dragged macro
  // Photo view, template bitmaps and the layer information (tform1_photo.cpp).
  void RegisterPhotoCommands();
  QWidget* BuildTemplateButtons(QWidget* bar);  // status-bar panel 3
  void ShowPhotoWindow(bool on);
  void DropPhotoWindow();  // at shutdown, its notifications unhooked first
  void PhotoShown(bool shown);
  void PhotoOptionChanged(bool showHide);
  void AddPhotoAndTemplate(RenderJob& job);  // the drawing area's job draws either
  // After the shown board's settings were replaced (another board, a file read, a new project):
  // its template files are loaded.
  void SyncTemplates();
  void RefreshTemplateButtons();
  void CmdTemplateDialog();
  void TemplateChanged();
  void TemplateOnlyPressed(bool down);
  void TemplateHidePressed(bool down);
  void CmdLayerInfo();
  // The tools of the drawing area (tform1_tools.cpp).
  Tool& ActiveTool();
  TObjekt* DrawnFigure();  // the track or zone being drawn, if any
  ToolContext MakeToolContext();
  ToolEvent ToolEventOf(QPoint content, int button, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const;
  void CancelTool();  // ends what the tool has in progress before anything else changes the board
  void ToolPress(QMouseEvent* e);
  void ToolMove(QMouseEvent* e);
  void ToolRelease(QMouseEvent* e);
  void ToolDoubleClick(QMouseEvent* e);
  bool ToolKey(int key);
  void ApplyToolOutput(const ToolOutput& out, QPoint globalPos = {});
  void OpenToolMenu(const ToolOutput& out, QPoint globalPos);
  void ShowToolHint(const std::string& id);
  void ShowReadout(ReadoutKind kind, TFloatPoint value);
  void ShowRulerMarkers(TFloatPoint p);
  void PaintOverlay(QPainter& p);
  void Pan(QPoint global);
  void AutoScroll(QPoint content);
  void WheelZoom(QWheelEvent* e);
  void MoveCursorTo(IntPoint client);
  void AfterSelectionChange();
  void CmdPaste();
  void CmdGridAdd();  // a user grid value from TRasterDlg
  void CmdDuplicate();
  void RefreshToolAtMouse();
  void OriginMoved();  // the marker, the rulers and the readout follow a new origin  // the tool's figure after a panel value or the bend mode changed
  // Texts (tform1_text.cpp).
  void StartTextPlacing();  // the text dialog, then the text follows the mouse
  void TextNotGenerated();
  void EditText(int index);  // double-click on a text
  // The keys of the drawing area (tform1_keys.cpp).
  void HandleArrowKey(Arrow key, bool ctrl);
  bool HandleSpacePress();
  bool EndSpaceZoom();  // false when Space had not switched to the zoom tool

  StartOptions options_;
  QString programFolder_, configFolder_;
  TProjekt project_;
  ClipboardList clipboard_;
  AppSettings settings_;
  std::unique_ptr<IniFile> ini_;
  ColorSchemes schemes_;
  ViewState view_;
  std::vector<Contour> millingContours_;  // shown after an isolation-milling export until removed
  std::string currentFileName_;
  int toolMode_ = 0;
  bool closing_ = false;
  bool shown_ = false;
  bool activatedOnce_ = false;
  bool hintsOn_ = true;
  bool isNtFamily_ = true;
  QPoint contextPos_;
  std::array<std::unique_ptr<Tool>, 16> tools_;  // made on first use, one per tool mode
  PickIndex pickIndex_;
  ToolValues toolValues_;  // filled from the tool panel for each tool call
  TextDialogValues textValues_;
  TextNumbering numbering_;
  double pictureZoom_ = 0;  // the zoom the canvas picture was painted at
  bool refreshingView_ = false;
  int viewBoard_ = -1;  // the board whose view `view_` holds
  ReadoutKind lastReadout_ = ReadoutKind::Position;
  TFloatPoint lastReadoutValue_;
  QPoint mouseContent_;  // last mouse position over the drawing area
  QPoint panStart_;
  QString nameLabel_;  // hover name
  int contextObject_ = -1;  // object under the last context menu
  int nodeMenuObject_ = -1, nodeMenuNode_ = -1;
  int bendMode_ = 0;
  ToolSizes rememberedSizes_;
  uint8_t padShape_ = kShapeRound;  // chosen in LAForm_Popup
  PanelUndoGate panelUndo_;
  int panelQuiet_ = 0;  // the program sets the fields: nothing goes to the selection
  int32_t drillBeforeOuter_ = 0;  // the drill when the outer diameter field got the focus
  struct {
    bool active = false;  // Space switched to the zoom tool and is still held
    int mode = 0;         // the tool to return to, with its button
    QString button;
  } spaceZoom_;

  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, std::function<void(int)>> commands_;
  QHash<QString, QToolButton*> toolButtons_;
  QHash<QString, QWidget*> hintWidgets_;  // widgets whose hints come from "Hint." + objectName
  QActionGroup* toolGroup_ = nullptr;

  QToolBar* toolBar_ = nullptr;
  QScrollArea* pageScroller_ = nullptr;
  QScrollArea* toolScroll_ = nullptr;
  QFrame* toolPanel_ = nullptr;
  QScrollArea* scrollBox_ = nullptr;
  BoardCanvas* canvas_ = nullptr;
  RulerStrip* hRuler_ = nullptr;
  RulerStrip* vRuler_ = nullptr;
  QToolButton* unitButton_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QWidget* removeContours_ = nullptr;
  BoardOverview* overview_ = nullptr;
  QToolButton* gridButton_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* propertiesPanel_ = nullptr;
  TEigenschaftenDlg* properties_ = nullptr;
  TileParams lastTile_;
  FootprintParams lastFootprint_;
  QWidget* drcPanel_ = nullptr;
  QWidget* macroPanel_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  QLabel* coordX_ = nullptr;
  QLabel* coordY_ = nullptr;
  QToolButton* groundButton_ = nullptr;
  TVurSpinEdit* clearanceEdit_ = nullptr;
  std::array<QRadioButton*, 7> layerRadios_{};
  std::array<QToolButton*, 7> layerButtons_{};
  std::array<TVurSpinEdit*, 5> valueEdits_{};  // SE_Breite, SE_Aussen, SE_Innen, SE_SMDPad_X, SE_SMDPad_Y
  QList<QLabel*> captionLabels_;                 // labels with a "Cap." id as object property

  QTimer* splashTimer_ = nullptr;
  QTimer* autoSaveTimer_ = nullptr;
  QTimer* setStandardTimer_ = nullptr;
  QPointer<AboutWindow> splash_;
  DrcPanel* drcView_ = nullptr;
  MacroPanel* macroView_ = nullptr;
  NetlistPart* netlist_ = nullptr;
  TAutoRouter* router_ = nullptr;
  RouteCallbacks routeCallbacks_;
  std::optional<std::pair<TFloatPoint, TFloatPoint>> routeWindow_;
  std::optional<TFloatPoint> macroDragAt_;  // where a dragged macro would land
  bool clearanceUndoDue_ = false;  // one undo step per visit of the clearance edit
  int clearanceQuiet_ = 0;         // the program fills the clearance edit
  // The output dialogs keep their choices for the run; the folder of the last file they wrote.
  QPointer<TGerberDlg> gerberDlg_;
  QPointer<TLochDlg> lochDlg_;
  QPointer<TOptionsDlg> optionsDlg_;
  QPointer<TGerberImport_Dlg> importDlg_;
  QPointer<TUmrissDlg> umrissDlg_;
  QPointer<TKonturFraesenDlg> konturDlg_;
  TRealAnsichtDlg* photoDlg_ = nullptr;
  bool photoOn_ = false;    // the photo paint replaces the normal one while its window shows
  bool fromBelow_ = false;  // kept equal to the window's choice of side 2
  TemplateState templates_;  // the shown board's template bitmaps
  QPointer<TVorlageDlg> templateDlg_;
  QWidget* templatePanel_ = nullptr;
  std::array<uint8_t, kLayerCount> heldVisibility_{};
  QString lastHpglDirectory_;
  QString lastImageDirectory_;  // of the last picture written (BMP, JPG, GIF, EMF)
  QString lastOutputDirectory_;
};

}  // namespace tf::app
