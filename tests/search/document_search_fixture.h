#pragma once
// A document with the view's state around it, for the tests of find next and replace in a
// document.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "search/document_search.h"
#include "support/recording_ui.h"

namespace lum::test {

class DocumentSearchFixture : public ::testing::Test {
protected:
    // The text, with the gap opened at gapAt when that is not -1.
    void SetText(std::string_view text, TextPos gapAt = -1) {
        ASSERT_TRUE(doc.Buffer().Assign(text));
        if (gapAt >= 0) {
            ASSERT_TRUE(doc.Buffer().OpenGap(gapAt, 3));
        }
    }
    std::string Text() const { return doc.Buffer().GetText(0, doc.Buffer().Length()); }

    // One find next from the view's state, which then follows the match as the view does.
    FindNextResult Next(const std::string& text, SearchOptions options) {
        FindNextRequest request{text, options, caret, selStart, selEnd, lastFound};
        FindNextResult result = FindNext(doc, request);
        lastFound = result.match;
        if (result.match >= 0) {
            caret = selStart = result.match;
            selEnd = result.match + result.length;
        }
        return result;
    }

    RecordingUi ui;
    CLumDoc doc;
    TextPos caret = 0, selStart = -1, selEnd = -1, lastFound = -1;
};

}  // namespace lum::test
