#pragma once
// The entry point every outliner library exports, shared by the editor (which resolves it
// by name) and the libraries (which define it). Qt types only: a library links against Qt
// and nothing of the editor.
//
// The editor calls OUTLINE with its view (the host), the document's full path and the
// document's text as one contiguous run of bytes. The library copies what it needs before
// it returns, shows its list window, owned by the host, and returns it; nullptr when it
// shows nothing (it has then told the user why). A click on an entry sends the host a
// CGotoLineEvent with the entry's line. Each library shows at most one list window: a new
// call closes the one before.

#include <QtGlobal>
#include <cstddef>

class QWidget;

extern "C" {

using OutlineFunction = QWidget* (*)(QWidget* host, const char* path, const char* text, std::size_t length);

#ifdef LUM_OUTLINER_LIBRARY
Q_DECL_EXPORT QWidget* OUTLINE(QWidget* host, const char* path, const char* text, std::size_t length);
#endif
}
