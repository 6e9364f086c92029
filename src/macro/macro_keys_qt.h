#pragma once
// Qt key events and the journal's key records: Qt keys are mapped to the virtual-key codes
// of the macro file and back, so that a ".mac" file holds the same records whichever
// platform made it.
//
// Keys that produce characters are recorded as the virtual key of the US layout together
// with the state of Shift (which is recorded as keys of its own). A character the US layout
// cannot type with the Shift state in force (a dead-key or national character, an input
// method's text) becomes a character record (message WM_CHAR, the UTF-16 unit in the first
// parameter), so that nothing typed is lost.

#include <QChar>
#include <QEvent>
#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <vector>

#include "macro/macro_event.h"

class QKeyEvent;

namespace lum {

inline constexpr std::uint16_t kWmChar = 258;
// Second parameter of a key record: repeat count 1, with these flags.
inline constexpr std::uint16_t kKeyRepeatOne = 1;
inline constexpr std::uint16_t kKeyFlagRepeat = 0x4000;    // the key was already down
inline constexpr std::uint16_t kKeyFlagExtended = 0x8000;  // navigation block, keypad Enter

// A key event to deliver, made from a record.
struct PlaybackKey {
    QEvent::Type type = QEvent::KeyPress;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat = false;
};

// The records of one key press or release; empty for keys the journal has no code for.
// modifiers are the ones held during the event; time is the event's time stamp.
std::vector<EventMsg> RecordsForKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                                    bool autoRepeat, std::uint32_t time);
std::vector<EventMsg> RecordsForKeyEvent(const QKeyEvent& event);
// The character records of text an input method committed.
std::vector<EventMsg> RecordsForText(const QString& text, std::uint32_t time);

// Turns records back into key events, keeping the modifier keys that the records press and
// release, as the keyboard would.
class PlaybackKeyboard {
public:
    // The key event of record; nothing for records that are no key event (mouse messages)
    // and for virtual keys without a Qt key.
    std::optional<PlaybackKey> KeyFor(const EventMsg& record);
    Qt::KeyboardModifiers Modifiers() const { return m_modifiers; }

private:
    Qt::KeyboardModifiers m_modifiers;
    QChar m_highSurrogate;  // the first half of a character of two UTF-16 units
};

}  // namespace lum
