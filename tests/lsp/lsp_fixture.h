#pragma once
// A started program for the language server tests, with the waits and looks they share.

#include <QColor>
#include <QImage>
#include <QRect>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "lsp/diagnostic_list.h"

namespace lum {
class CLspClient;
class CLumView;
}  // namespace lum

namespace lum::test {

// A server answers a small project within seconds; the limit leaves room for a busy machine.
inline constexpr int kServerWaitMs = 30000;

class LspTest : public AppTest {
protected:
    LspTest();
    CLspClient& Client();
    // Opens path and waits until its server has looked at it (fails the test when it does not).
    CLumDoc& OpenReady(const std::string& path);
    CLumView& ViewOf(CLumDoc& doc);
    std::vector<Diagnostic> Diagnostics(const CLumDoc& doc);
    // Replaces length bytes at pos by text, as one undo step.
    static void Replace(CLumDoc& doc, TextPos pos, std::int32_t length, const std::string& text);
    // Line n (from 0) of doc with its line feed.
    static std::string LineOf(const CLumDoc& doc, std::int32_t n);
    static int PixelsOf(const QImage& image, const QRect& rect, const QColor& color);
    bool StatusMentions(const std::string& text) const;
};

}  // namespace lum::test
