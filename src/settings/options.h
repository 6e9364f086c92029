#pragma once
// The editing options, read once at start-up and written once at exit. Every part of the
// program reads g_options directly; there is no change notification.
//
// The initial values are the defaults of the settings key table (settings_keys.cpp); a
// holder made without a profile therefore already carries what a first start shows.

#include <algorithm>
#include <string>

namespace lum {

struct COptions {
    COptions();

    bool m_autoIndent;              // a new line copies the previous line's leading blanks and tabs
    bool m_backup;                  // keep a ".BAK" copy of the previous contents on save
    bool m_notebookCursor;          // caret shape of the "Notebook cursor" option
    bool m_permanentFileList;       // the workset file list stays open after a pick
    int m_autoSaveMinutes;          // minutes between automatic temporary copies, kept in 0..60
    int m_tabLength;                // tab stop distance in columns, kept in 1..32
    bool m_autoSave;                // automatic temporary copies are on
    std::string m_defaultFontName;  // face name shown on the Editor page only; not stored
    bool m_saveOnFocusLoss;         // save every modified document when the program loses the focus
    bool m_useBlanks;               // Tab and indentation insert blanks instead of tab characters
    bool m_lineCutCopy;             // keypad plus and minus copy and cut the whole current line
    bool m_restoreDesktop;          // save the open windows at exit and reopen them at start
    bool m_includeSubfolders;       // find in files' "Include subfolders", as last left
    int m_regexSyntax;              // the regular expressions' syntax, as last chosen: 0 classic, 1 Perl
    std::string m_encoding;         // "auto" (the bytes decide), "utf-8", "windows-1252" or "cp437"
    bool m_wrapLongLines;           // new views wrap long lines at the window's edge, as last chosen
    bool m_lineNumbers;             // every view shows the line-number gutter at its left
    bool m_highlightCurrentLine;    // the caret's line is drawn in the current line's background
    std::string m_keymap;           // the keymap's name, "Classic" or "Common" (resources/keymaps.h)
    bool m_smartIndent;             // with m_autoIndent: blocks of the code indent and "}" goes back
};

extern COptions g_options;

// The tab length the column arithmetic uses: a damaged or unset value never reaches it
// outside 1..32, where a tab stop would divide by zero or run away.
inline int TabLength() { return std::clamp(g_options.m_tabLength, 1, 32); }

}  // namespace lum
