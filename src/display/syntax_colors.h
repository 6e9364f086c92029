#pragma once
// The colours of the syntax classes as the Colors settings give them, shared by the
// screen painter and the printer.

#include <QColor>

#include "display/syntax_keywords.h"
#include "settings/app_settings.h"

namespace lum {

QColor SlotColor(ColorSlotIndex slot);

struct ClassColors {
    ColorSlotIndex text;
    ColorSlotIndex back;
};

ClassColors ColorsOf(SyntaxClass syntaxClass);

}  // namespace lum
