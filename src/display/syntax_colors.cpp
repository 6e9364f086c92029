/*
 * Turns a syntax class into screen colours in two steps: ColorsOf picks a pair of slot indices,
 * and SlotColor reads a slot's value from g_appSettings at each call, so a changed setting shows
 * at the next look-up.
 */
#include "display/syntax_colors.h"

#include "base/lum_assert.h"

namespace lum {

QColor SlotColor(ColorSlotIndex slot) {
    // The slot indexes m_colors directly, so it must lie in [0, kColorSlotCount).
    LUM_ASSERT(slot >= 0 && slot < kColorSlotCount);
    const Rgb& rgb = g_appSettings.m_colors[static_cast<std::size_t>(slot)].rgb;
    return QColor(rgb.red, rgb.green, rgb.blue);
}

ClassColors ColorsOf(SyntaxClass syntaxClass) {
    switch (syntaxClass) {
    case SyntaxClass::CKeyword: return {kColorCText, kColorCBk};
    case SyntaxClass::CppKeyword: return {kColorCppText, kColorCppBk};
    case SyntaxClass::Preprocessor: return {kColorPreprocessor, kColorPreprocessorBk};
    case SyntaxClass::Comment: return {kColorComment, kColorCommentBk};
    case SyntaxClass::String: return {kColorString, kColorStringBk};
    case SyntaxClass::Number: return {kColorNumber, kColorNumberBk};
    case SyntaxClass::Type: return {kColorType, kColorTypeBk};
    case SyntaxClass::Function: return {kColorFunction, kColorFunctionBk};
    case SyntaxClass::Constant: return {kColorConstant, kColorConstantBk};
    case SyntaxClass::Operator: return {kColorOperator, kColorOperatorBk};
    // Plain shares the return below with any value outside the enum.
    case SyntaxClass::Plain: break;
    }
    return {kColorText, kColorTextBk};
}

}  // namespace lum
