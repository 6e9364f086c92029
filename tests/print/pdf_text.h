#pragma once
// Reading a printed PDF back with poppler's tools, for the printing tests.

#include <string>
#include <vector>

namespace lum::test {

// The output of a command line; empty when it could not run.
std::string CommandOutput(const std::string& command);
// pdftotext of the file: with layout the rows as printed, pages separated by form feeds.
std::string PdfText(const std::string& pdf, bool layout = true);
// The pages of PdfText(pdf), each split into its rows with trailing blanks removed.
std::vector<std::vector<std::string>> PdfPages(const std::string& pdf);

// One word of pdftotext -bbox with its box in points, and the width of its page.
struct PdfWord {
    std::string text;
    double xMin = 0, xMax = 0, yMin = 0;
    double pageWidth = 0;
    int page = 0;  // from 1
};
std::vector<PdfWord> PdfWords(const std::string& pdf);

}  // namespace lum::test
