// Start-up and shutdown of the main window, which wire every subsystem
// together: the settings, the first document and its colouring, the tidying
// reports to the undo history, the keyboard hook and the canvas procedure.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "find/frm_find.h"
#include "input/keyboard_hook.h"
#include "render/scrollbar_skin.h"
#include "runner/run_session.h"
#include "settings/settings.h"
#include "syntax/syntax.h"

using modSTR::Lines;

frmMain::frmMain(const platform::Services& services)
    : svc(services),
      pc(801, 416),
      curb(2, 25),
      scbr(35, 78),
      Find(std::make_unique<frmFind>(*this)),
      Replace(std::make_unique<frmReplace>(*this)) {
  pc.SetFont(svc.font);
  LoadScrollbarSkin(scbr);
  OnTidied = [this](int32_t Y, const std::string& before) { History.Tidied(Y, before); };
  History.OnChange = [this](int32_t y, std::span<const LineRec> before, int32_t count) {
    svc.host->TextChanged(y, static_cast<int32_t>(before.size()), count,
                          [before](int32_t i) { return std::string_view(before[i].Text); });
  };
}

frmMain::~frmMain() {
  OnTidied = nullptr;
}

void frmMain::Form_Initialize() {
  SearchLine = "by QEL";
  modSettings::LoadSettings();
  static const char* const demo[] = {
      "' by QEL",
      "' contact: editor@example.org",
      "",
      "Dim NAME$ as string",
      "Dim age$ as string",
      "INPUT \"What is your name\"; NAME$",
      "PRINT \"Hello, \"; NAME$; \"! \";",
      "INPUT \"How old are you\"; age$",
      "PRINT \"The user, \"; NAME$; \" is \"; age$; \" years old\"",
      "End",
  };
  SourceText = demo[0];
  for (size_t i = 1; i < std::size(demo); ++i) SourceText += std::string("\r\n") + demo[i];
  SplitText();
  MeasureFont();
  scOYP = -1;
  DrawBOX();
  modKeybHook::Main = this;
  modKeybHook::HookHandle = svc.host->SetWindowsHookEx(modKeybHook::KeyboardProc);
  modKeybHook::HookCanvas(svc.host->CanvasHandle());
}

void frmMain::SplitText(bool fromFile, scan::Break brk) {
  docfile::SplitLines(SourceText, Lines, LoadProgress, fromFile, brk);
  if (SourceText.empty()) return;
  if (BoxHeight == 0) BoxHeight = pc.Height();
  if (LineHeight == 0) LineHeight = static_cast<int32_t>(std::lrint(pc.TextHeight("0")));
  // Only the first screenful is coloured now; the painter colours the rest
  // when it first shows them.
  const double fit = LineHeight > 0 ? static_cast<double>(BoxHeight) / LineHeight + 1 : 0;
  const double count = static_cast<double>(Lines.size());
  for (int32_t y = 0; y < std::min(count, std::trunc(fit)); ++y) FormateLine(y);
}

void frmMain::Form_Unload() {
  // The unsaved changes were saved or discarded before the window closes.
  if (!RecoveryCopy.empty()) svc.files->RemoveInBackground(RecoveryCopy);
  RecoveryCopy.clear();
  svc.host->SetRecoveryTimer(0);
  svc.find->Unload();
  svc.replace->Unload();
  svc.host->UnhookWindowsHookEx(modKeybHook::HookHandle);
  modKeybHook::UnhookCanvas();
}
