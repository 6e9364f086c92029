#pragma once
// Turning the program's font settings (face, height, weight, character set, pitch and
// family, as a font request gives them) into a Qt font. A fixed-pitch request that no
// fixed-pitch face of that name can meet falls back to the system's fixed-pitch font.

#include <QFont>
#include <string>

namespace lum {

struct FontRequest {
    std::string name;
    int height = -12;  // negative: pixel size of the characters; positive: cell height
    int weight = 400;
    int charset = 0;
    int pitchAndFamily = 1;

    bool operator==(const FontRequest&) const = default;
};

// The default editor font of the settings.
FontRequest DefaultEditorFontRequest();
QFont CreateRequestedFont(const FontRequest& request);

}  // namespace lum
