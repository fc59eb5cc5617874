#pragma once
// An editor on the in-memory platform that uses the real Qt list box,
// context menu and find dialog, so their wiring to the handlers shows.
#include <QWidget>
#include <string>
#include <vector>

#include "core/frm_main.h"
#include "core/line_store.h"
#include "fake_platform.h"
#include "platform/qt/find_dialog.h"
#include "platform/qt/list_box.h"
#include "platform/qt/popup_menu.h"
#include "settings/settings.h"

struct QtWidgetEditor {
  FakeHost host;
  FakeFont font;
  QWidget canvas;
  QtListBox list{&canvas};
  QtPopupMenu menu{&canvas, &canvas};
  QtFindDialog find;
  FakeFiles files;
  QtReplaceDialog replace;
  frmMain form{platform::Services{&host, &font, &list, &menu, &find, &files, &replace}};

  QtWidgetEditor() {
    modSettings::LoadSettings();
    modSTR::Lines.assign(1, LineRec{});
    canvas.resize(801, 416);
    list.Attach(&form);
    find.Attach(&form);
    replace.Attach(&form);
  }

  // These lines as the document, the cursor at (x, y) with no selection.
  void Load(const std::vector<std::string>& lines, int x = 0, int y = 0) {
    modSTR::Lines.assign(lines.size(), LineRec{});
    for (size_t i = 0; i < lines.size(); ++i) modSTR::Lines[i].Text = lines[i];
    form.CurX = form.WantX = x;
    form.CurY = y;
    form.UnSelect();
  }

  // The list filled with these items, shown with item 0 selected, as the
  // completion steps leave it.
  void OpenList(const std::vector<std::string>& items) {
    list.Clear();
    for (size_t i = 0; i < items.size(); ++i) {
      list.AddItem(items[i], static_cast<int>(i));
      list.SetItemData(static_cast<int>(i), static_cast<int>(i));
    }
    list.SetListIndex(0);
    list.SetVisible(true);
  }

  std::string Text(int y) const { return modSTR::Lines.at(y).Text; }
};
