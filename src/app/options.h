#pragma once
// The editing options, read once at start-up and written once at exit. Every part of the
// program reads g_options directly; there is no change notification.

namespace lum {

struct COptions {
    bool m_autoIndent = true;
    bool m_backup = true;
    bool m_useBlanks = false;
    int m_tabLength = 8;  // tab stop distance in columns, kept in 1..32
};

extern COptions g_options;

}  // namespace lum
