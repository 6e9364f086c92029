#pragma once
// A document filled with a text, with the options the primitives read set to known values.

#include <gtest/gtest.h>

#include "app/options.h"
#include "text/lum_doc.h"

namespace lum::test {

class DocFixture : public ::testing::Test {
protected:
    DocFixture() { g_options = COptions(); }
    ~DocFixture() override { g_options = COptions(); }

    void SetText(std::string_view text) {
        ASSERT_TRUE(doc.Buffer().Assign(text));
        doc.SetModifiedFlag(false);
    }
    std::string Text() const { return doc.Buffer().GetText(0, doc.Buffer().Length()); }

    CLumDoc doc;
};

}  // namespace lum::test
