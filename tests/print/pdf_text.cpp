/*
 * Runs poppler's command line tools through a shell and turns their standard output into rows,
 * pages and positioned words for the tests. The page reader builds on the text reader, while the
 * word reader parses the tool's box output with regular expressions. File names go into the
 * command between single quotes, so a name must hold no single quote itself.
 */
#include "pdf_text.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

namespace lum::test {

std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string PdfText(const std::string& pdf, bool layout) {
    return CommandOutput(std::string("pdftotext ") + (layout ? "-layout " : "") + "'" + pdf + "' -");
}

std::vector<std::vector<std::string>> PdfPages(const std::string& pdf) {
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(PdfText(pdf));
    std::string row;
    while (std::getline(in, row)) {
        // getline splits at line feeds alone, so a form feed arrives at the front of the next
        // page's first row: "\fabc" opens a page and leaves "abc". Two in a row leave an empty
        // page between them.
        while (!row.empty() && row.front() == '\f') {
            pages.emplace_back();
            row.erase(0, 1);
        }
        while (!row.empty() && (row.back() == ' ' || row.back() == '\r'))
            row.pop_back();
        pages.back().push_back(row);
    }
    // pdftotext ends the last page with a form feed too.
    auto blank = [](const std::vector<std::string>& page) {
        return std::all_of(page.begin(), page.end(), [](const std::string& r) { return r.empty(); });
    };
    if (pages.size() > 1 && blank(pages.back()))
        pages.pop_back();
    return pages;
}

std::vector<PdfWord> PdfWords(const std::string& pdf) {
    const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' -");
    const std::regex pageRe(R"re(<page width="([0-9.]+)")re");
    const std::regex wordRe(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    double pageWidth = 0;
    int page = 0;
    std::istringstream in(html);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, pageRe)) {
            pageWidth = std::stod(m[1]);
            ++page;
        } else if (std::regex_search(line, m, wordRe)) {
            // PdfWord wants xMin, xMax, yMin, but the tool writes yMin before xMax, hence groups
            // 1, 3, 2.
            words.push_back({m[4], std::stod(m[1]), std::stod(m[3]), std::stod(m[2]), pageWidth, page});
        }
    }
    return words;
}

}  // namespace lum::test
