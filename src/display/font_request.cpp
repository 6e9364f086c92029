/*
 * Builds a QFont from a request in two steps: set the requested attributes, then ask Qt what it
 * really matched. If a fixed-pitch request got a proportional face, the system's fixed font is
 * given the same weight and height and returned instead.
 */
#include "display/font_request.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

#include "settings/app_settings.h"

namespace lum {
namespace {

constexpr int kFixedPitch = 1;  // the pitch bits of a font request

void SetHeight(QFont& font, int height) {
    if (height < 0) {
        font.setPixelSize(-height);
        return;
    }
    if (height == 0)
        return;
    // A cell height includes the leading: shrink the pixel size until the cell fits.
    int size = height;
    // Starts at the full height and measures again after each step down, since the leading differs
    // by face; it stops at one pixel even if the cell is still too tall.
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > height)
        font.setPixelSize(--size);
}

}  // namespace

FontRequest DefaultEditorFontRequest() {
    return {g_appSettings.m_fontName, g_appSettings.m_fontHeight, g_appSettings.m_fontWeight,
            g_appSettings.m_fontCharset, g_appSettings.m_fontFamily};
}

QFont CreateRequestedFont(const FontRequest& request) {
    QFont font(QString::fromStdString(request.name));
    const bool fixed = (request.pitchAndFamily & 3) == kFixedPitch;
    if (fixed)
        font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(fixed);
    // Zero or a negative weight means 400; others are held to 1..1000, the range Qt accepts.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(request.weight > 0 ? request.weight : 400, 1, 1000)));
    font.setKerning(false);
    SetHeight(font, request.height);
    // QFont just repeats the request; QFontInfo describes the face actually found.
    if (fixed && !QFontInfo(font).fixedPitch()) {
        QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        system.setWeight(font.weight());
        system.setKerning(false);
        SetHeight(system, request.height);
        return system;
    }
    return font;
}

}  // namespace lum
