#pragma once
// A modeless window beside the main window sees the main window's menu bar letters
// (Alt+F for File, Alt+W for Window) as its own shortcuts too, and the menu bar wins. With
// the focus in such a window, its own controls' letters must come first: Alt+W ticks its
// "Match &Whole Word Only", Alt+F presses its "&Find Next"; other Alt keys pass on.

class QWidget;

namespace lum {

// For as long as window lives.
void GiveOwnAccessKeys(QWidget& window);

}  // namespace lum
